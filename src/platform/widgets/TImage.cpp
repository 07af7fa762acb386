#include "TImage.h"

#include "Hooked_Widget.h"

#include <QPainter>
#include <QWidget>

class Image_Widget : public Hooked_Widget<QWidget> {
public:
    explicit Image_Widget(TImage* image) : Hooked_Widget<QWidget>(image), m_image(image) {}

protected:
    void resizeEvent(QResizeEvent* e) override {
        Hooked_Widget<QWidget>::resizeEvent(e);
        m_image->Update_Opaque();
    }
    void paintEvent(QPaintEvent*) override {
        const TBitmap* bitmap = m_image->m_picture.Graphic();
        if (!bitmap || bitmap->Image().isNull())
            return;
        QPainter p(this);
        const TRect dest = m_image->Dest_Rect();
        p.drawImage(QRect(dest.Left, dest.Top, dest.Right - dest.Left, dest.Bottom - dest.Top),
                    bitmap->Image());
    }

private:
    TImage* m_image;
};

TImage::TImage(TComponent* owner) : TControl(owner, new Image_Widget(this)) {
    m_picture.OnChange = [this](TObject*) { Picture_Changed(); };
}

TCanvas* TImage::Canvas() {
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

void TImage::SetProportional(bool proportional) {
    if (proportional == m_proportional)
        return;
    m_proportional = proportional;
    Picture_Changed();
}

TRect TImage::Dest_Rect() const {
    const TBitmap* bitmap = m_picture.Graphic();
    int w = bitmap ? bitmap->Width() : 0;
    int h = bitmap ? bitmap->Height() : 0;
    const int cw = Width();
    const int ch = Height();
    if (m_stretch || (m_proportional && (w > cw || h > ch))) {
        if (m_proportional && w > 0 && h > 0) {
            // Fit the longer side first, then the other if it still sticks out.
            const double aspect = static_cast<double>(w) / h;
            if (w > h) {
                w = cw;
                h = static_cast<int>(cw / aspect);
                if (h > ch) {
                    h = ch;
                    w = static_cast<int>(ch * aspect);
                }
            } else {
                h = ch;
                w = static_cast<int>(ch * aspect);
                if (w > cw) {
                    w = cw;
                    h = static_cast<int>(cw / aspect);
                }
            }
        } else {
            w = cw;
            h = ch;
        }
    }
    return Rect(0, 0, w, h);
}

void TImage::Picture_Changed() {
    Update_Opaque();
    // A hidden image repaints when it is shown again; frames drawn into it meanwhile cost nothing.
    if (Visible() && Widget())
        Widget()->update();
}

void TImage::Update_Opaque() {
    // Where the bitmap covers the whole control, Qt need not first paint what lies beneath it
    // (the form's and the panel's background): on the picture panel that is most of the window.
    QWidget* widget = Widget();
    if (!widget)
        return;
    const TBitmap* bitmap = m_picture.Graphic();
    const TRect dest = Dest_Rect();
    // A bitmap's pixels are opaque (RGB32) whenever it has any.
    const bool covers = bitmap && bitmap->Has_Pixels() && dest.Left <= 0 && dest.Top <= 0 &&
                        dest.Right >= Width() && dest.Bottom >= Height();
    if (widget->testAttribute(Qt::WA_OpaquePaintEvent) != covers)
        widget->setAttribute(Qt::WA_OpaquePaintEvent, covers);
}
