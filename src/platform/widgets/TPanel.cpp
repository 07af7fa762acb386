/*
 * Paints a panel as a fill of its colour, an optional centred caption and an outer bevel of nested
 * one-pixel outlines. It reports the area inside the bevel as where docked children go. Each
 * setter stores its value and asks for a repaint, and a bevel change also realigns the children.
 */
#include "TPanel.h"

#include "Hooked_Widget.h"

#include <QPainter>
#include <QWidget>

class Panel_Widget : public Hooked_Widget<QWidget> {
public:
    explicit Panel_Widget(TPanel* panel) : Hooked_Widget<QWidget>(panel), m_panel(panel) {}

protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_panel)
            return;
        QPainter p(this);
        const QRect r = rect();
        p.fillRect(r, m_panel->m_color);
        if (!m_panel->m_caption.empty()) {
            p.setPen(palette().color(QPalette::WindowText));
            p.drawText(r, Qt::AlignCenter, QString::fromLatin1(m_panel->m_caption.c_str()));
        }
        if (m_panel->m_bevel_outer != TBevelCut::bvNone) {
            const bool lowered = m_panel->m_bevel_outer == TBevelCut::bvLowered;
            const QColor light = palette().color(QPalette::Light);
            const QColor dark = palette().color(QPalette::Dark);
            // A lowered bevel swaps the light and dark edges, so the panel looks sunk rather than
            // raised.
            const QColor top_left = lowered ? dark : light;
            const QColor bottom_right = lowered ? light : dark;
            // QRect's right() and bottom() are the last column and row already.
            for (int i = 0; i < m_panel->m_bevel_width; ++i) {
                // Each pass shrinks the outline by one pixel per side, giving a bevel
                // m_bevel_width pixels thick.
                const QRect e = r.adjusted(i, i, -i, -i);
                p.setPen(top_left);
                p.drawLine(e.topLeft(), e.topRight());
                p.drawLine(e.topLeft(), e.bottomLeft());
                p.setPen(bottom_right);
                p.drawLine(e.bottomLeft(), e.bottomRight());
                p.drawLine(e.topRight(), e.bottomRight());
            }
        }
    }

private:
    TPanel* m_panel;
};

TPanel::TPanel(TComponent* owner) : TWinControl(owner, new Panel_Widget(this)) {
    // Starts in the palette's button colour.
    SetColor(Widget()->palette().color(QPalette::Button));
}

void TPanel::SetBevelOuter(TBevelCut bevel) {
    m_bevel_outer = bevel;
    // Whether a bevel is drawn changes the inner area, so the children are placed again.
    Realign();
    Widget()->update();
}

void TPanel::SetColor(const QColor& color) {
    m_color = color;
    // A panel fills all of itself with its colour; an opaque one hides whatever lies beneath,
    // which Qt then need not paint first.
    Widget()->setAttribute(Qt::WA_OpaquePaintEvent, color.alpha() == 255);
    Widget()->update();
}

void TPanel::SetCaption(const std::string& caption) {
    m_caption = caption;
    Widget()->update();
}

TWinControl::Client_Area TPanel::Align_Area() const {
    const int b = m_bevel_outer == TBevelCut::bvNone ? 0 : m_bevel_width;
    // Example: a 100 x 40 panel with a bevel of width 1 gives children {1, 1, 98, 38}; with bvNone
    // they get {0, 0, 100, 40}.
    return {b, b, Width() - 2 * b, Height() - 2 * b};
}
