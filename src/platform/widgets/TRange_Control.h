#pragma once

#include "TWinControl.h"

class QAbstractSlider;

// What scroll bars and track bars share: a position within Min..Max. Setting Position from code
// clamps it; only a real change is taken, shown and reported through OnChange, before the
// assignment returns, and the handler already reads the new position. Narrowing the range
// moves a position that falls outside it the same way.
class TRange_Control : public TWinControl {
public:
    // Every range of the program starts at 0.
    static constexpr int Min = 0;
    int Max() const { return m_max; }
    int Position() const { return m_position; }
    void SetMax(int max);
    void SetPosition(int position);

    TNotifyEvent OnChange;

protected:
    TRange_Control(TComponent* owner, QAbstractSlider* slider, int max);
    QAbstractSlider* Slider() const;
    // The user moved the control to `value` (already clamped by the widget).
    void Take_User_Position(int value) { m_position = value; }
    void Report_Change() {
        if (OnChange)
            OnChange(this);
    }

private:
    int m_max, m_position{0};
};
