/*
 * Shows a picture's bitmap in a widget that paints it at the top-left corner or stretched over the
 * whole control. A picture change or a stretch switch asks for a repaint, and asking for a canvas
 * first sizes an empty picture to the control.
 */
#include "TImage.h"

#include "Hooked_Widget.h"

#include <QPainter>
#include <QWidget>

class Image_Widget : public Hooked_Widget<QWidget> {
public:
    explicit Image_Widget(TImage* image) : Hooked_Widget<QWidget>(image), m_image(image) {}

protected:
    void paintEvent(QPaintEvent*) override {
        const TBitmap* bitmap = m_image->m_picture.Graphic();
        if (!bitmap || bitmap->Image().isNull())
            return;
        QPainter p(this);
        if (m_image->m_stretch)
            p.drawImage(rect(), bitmap->Image());
        else
            p.drawImage(0, 0, bitmap->Image());
    }

private:
    TImage* m_image;
};

TImage::TImage(TComponent* owner) : TControl(owner, new Image_Widget(this)) {
    m_picture.OnChange = [this](TObject*) { Picture_Changed(); };
}

TCanvas* TImage::Canvas() {
    // With no graphic yet, the bitmap is sized to the control so that drawing has room; a picture
    // that already holds one keeps its size.
    if (!m_picture.Graphic())
        m_picture.Bitmap()->SetSize(Width(), Height());
    return m_picture.Bitmap()->Canvas();
}

void TImage::SetStretch(bool stretch) {
    if (stretch == m_stretch)
        return;
    m_stretch = stretch;
    Picture_Changed();
}

void TImage::Picture_Changed() {
    // A hidden image repaints when it is shown again; frames drawn into it meanwhile cost nothing.
    if (Visible() && Widget())
        Widget()->update();
}
