#pragma once

#include "TComponent.h"
#include "TTypes.h"

#include <QPointer>

#include <QWidget>
class QMouseEvent;
class TWinControl;

// A visible control over one Qt widget. Left, Top, Width and Height are the control's own
// values, in pixels from its parent's client area, as a handler set them; the widget is given
// the same geometry (a negative size shows as empty). Visible is the control's own flag, not
// whether its parents show.
class TControl : public TComponent {
public:
    TControl(TComponent* owner, QWidget* widget);
    ~TControl() override;

    QWidget* Widget() const { return m_widget; }

    int Left() const { return m_left; }
    int Top() const { return m_top; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void SetLeft(int left) { SetBounds(left, m_top, m_width, m_height); }
    void SetTop(int top) { SetBounds(m_left, top, m_width, m_height); }
    void SetWidth(int width) { SetBounds(m_left, m_top, width, m_height); }
    void SetHeight(int height) { SetBounds(m_left, m_top, m_width, height); }
    virtual void SetBounds(int left, int top, int width, int height);

    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);

    TWinControl* Parent() const { return m_parent; }
    virtual void SetParent(TWinControl* parent);

    TAlign Align() const { return m_align; }
    void SetAlign(TAlign align);

    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;

    // Called by the widget after its own handling of the event.
    void Widget_Mouse_Pressed(QMouseEvent* event);
    void Widget_Mouse_Moved(QMouseEvent* event);
    void Widget_Mouse_Released(QMouseEvent* event);
    virtual void Widget_Resized() {}
    virtual void Widget_Shown() {}

    // Sets the bounds without asking the parent to lay out again (the parent's own layout).
    void Set_Aligned_Bounds(int left, int top, int width, int height);

protected:
    static TShiftState Shift_Of(const QMouseEvent* event);
    // Gives the widget the control's bounds; a top-level window converts its outer size.
    virtual void Apply_Geometry();
    // Takes bounds the widget already has (a window moved or sized by the user) without
    // applying them again.
    void Take_Bounds(int left, int top, int width, int height);

private:
    QPointer<QWidget> m_widget;
    TWinControl* m_parent{nullptr};
    int m_left{0}, m_top{0}, m_width{0}, m_height{0};
    bool m_visible{true};
    bool m_enabled{true};
    TAlign m_align{TAlign::alNone};
};
