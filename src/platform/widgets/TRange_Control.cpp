/*
 * Keeps the position within 0..Max, and updates the slider with its signals blocked so that
 * OnChange runs once per real change.
 */
#include "TRange_Control.h"

#include <QAbstractSlider>
#include <QSignalBlocker>
#include <algorithm>

TRange_Control::TRange_Control(TComponent* owner, QAbstractSlider* slider, int max)
    : TWinControl(owner, slider), m_max(max) {
    slider->setRange(Min, m_max);
}

QAbstractSlider* TRange_Control::Slider() const {
    return static_cast<QAbstractSlider*>(Widget());
}

void TRange_Control::SetPosition(int position) {
    // std::clamp needs its low bound at most its high one; a negative Max pins the position to 0.
    position = std::clamp(position, Min, std::max(Min, m_max));
    if (position == m_position)
        return;
    m_position = position;
    {
        // The widget follows quietly; the change is reported once, here.
        const QSignalBlocker quiet(Slider());
        Slider()->setValue(position);
    }
    Report_Change();
}

void TRange_Control::SetMax(int max) {
    m_max = max;
    {
        const QSignalBlocker quiet(Slider());
        Slider()->setMaximum(max);
    }
    // Lowering Max below the position pulls it down through SetPosition, which reports the change.
    if (m_position > max)
        SetPosition(max);
}
