#pragma once

#include "TRange_Control.h"

enum class TTrackBarOrientation { trHorizontal, trVertical };
enum class TTickMark { tmBottomRight, tmTopLeft, tmBoth };
enum class TTickStyle { tsNone, tsAuto, tsManual };

// A track bar (slider), Min at the left or at the top. The user's interaction reports every
// notification through OnChange, also one that leaves the position as it was (such as the end
// of a drag). Arrow keys move by one, page keys and channel clicks by PageSize.
class TTrackBar : public TRange_Control {
public:
    explicit TTrackBar(TComponent* owner);

    void SetOrientation(TTrackBarOrientation orientation);
    void SetPageSize(int size);
    void SetFrequency(int frequency);
    void SetTickMarks(TTickMark marks);
    void SetTickStyle(TTickStyle style);
    // The thumb's size across the channel; along it the thumb is half as wide.
    int ThumbLength() const;
    void SetThumbLength(int length);

private:
    void Apply_Ticks();
    TTickMark m_tick_marks{TTickMark::tmBottomRight};
    TTickStyle m_tick_style{TTickStyle::tsAuto};
};
