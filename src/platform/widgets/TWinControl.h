#pragma once

#include "TControl.h"

#include <vector>

// A control that can parent other controls and docks them by their Align. Docking takes effect
// only once the window exists (it has been shown), as the children's set positions must stand
// until then.
class TWinControl : public TControl {
public:
    TWinControl(TComponent* owner, QWidget* widget);
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(m_controls.size()); }
    TControl* Controls(int index) const { return m_controls.at(static_cast<std::size_t>(index)); }

    // The widget that children's widgets are placed in.
    virtual QWidget* Container_Widget() const { return Widget(); }

    // The area that docked children share: the client area less any border.
    struct Client_Area {
        int Left, Top, Width, Height;
    };
    virtual Client_Area Align_Area() const { return {0, 0, Width(), Height()}; }

    // Lays out the visible docked children: top, then bottom, left, right, and what is left to
    // the client-docked ones, each kind in the order the children were added.
    void Realign();
    bool Window_Exists() const;

    void Widget_Resized() override { Realign(); }
    void Widget_Shown() override;

private:
    friend class TControl;
    void Insert_Control(TControl* control);
    void Join_Tab_Order(TControl* control);
    void Remove_Control(TControl* control);

    std::vector<TControl*> m_controls;
};
