#pragma once

#include "Raster_Surface.h"
#include "TCanvas.h"
#include "TComponent.h"
#include "TTypes.h"

#include <QImage>

// An off-screen picture: Width x Height opaque pixels in a QImage (Format_RGB32), drawn on
// through its Canvas. A new bitmap is 0 x 0. Changing the size keeps the pixels of the top-left
// part that both sizes share and makes new pixels black; a negative size is taken as 0.
class TBitmap : public TObject {
public:
    TBitmap() = default;
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void SetWidth(int width) { SetSize(width, m_height); }
    void SetHeight(int height) { SetSize(m_width, height); }
    void SetSize(int width, int height);

    TCanvas* Canvas() { return &m_canvas; }

    // The pixels as Qt shows them; a null image while either size is 0.
    const QImage& Image() const { return m_image; }
    QImage& Qt_Image() { return m_image; }

    // Called after the size or any pixel changed (the picture that shows the bitmap repaints).
    TNotifyEvent OnChange;

    // What the canvas draws on, unshared from any copy of the image taken meanwhile.
    Raster_Surface Surface();
    void Changed() {
        if (OnChange)
            OnChange(this);
    }

private:
    QImage m_image;
    int m_width{0};
    int m_height{0};
    TCanvas m_canvas{*this};
};
