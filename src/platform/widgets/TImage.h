#pragma once

#include "TCanvas.h"
#include "TControl.h"
#include "TPicture.h"

// A control that shows its picture's bitmap: stretched over its whole area when Stretch is on,
// else at its top-left corner, unscaled. Proportional keeps the picture's aspect when it is
// stretched, and scales a picture larger than the control down until it fits. It repaints by
// itself whenever the bitmap changes (at the next dispatch of messages, while it is visible).
class TImage : public TControl {
public:
    explicit TImage(TComponent* owner);

    TPicture* Picture() { return &m_picture; }
    // The canvas of the picture's bitmap. An empty picture first gets a bitmap of the control's
    // present size.
    TCanvas* Canvas();

    bool Stretch() const { return m_stretch; }
    void SetStretch(bool stretch);
    bool Proportional() const { return m_proportional; }
    void SetProportional(bool proportional);
    // Where the picture is shown, from the control's top-left corner.
    TRect Dest_Rect() const;
    // Kept for the form's sake; the bitmap is always shown whole, after the drawing.
    bool IncrementalDisplay() const { return m_incremental_display; }
    void SetIncrementalDisplay(bool incremental) { m_incremental_display = incremental; }

private:
    friend class Image_Widget;
    void Picture_Changed();
    void Update_Opaque();

    TPicture m_picture;
    bool m_stretch{false};
    bool m_proportional{false};
    bool m_incremental_display{false};
};
