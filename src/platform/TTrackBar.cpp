/*
 * Maps a track bar onto a Qt slider and keeps Min, Max and Position in fields, so code can read
 * them without asking the widget. Changes made from code run with the slider's signals blocked and
 * report through OnChange themselves, once and only for a real change. The user's moves reach
 * OnChange through three slider signals. Tick placement depends on two stored settings together,
 * so either setter recomputes it.
 */
#include "TTrackBar.h"

#include "Keyed_Slider.h"

#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>

namespace {
QSlider* Slider(const TTrackBar* t) {
    return static_cast<QSlider*>(t->Widget());
}
} // namespace

TTrackBar::TTrackBar(TComponent* owner)
    : TWinControl(owner, new Keyed_Slider<QSlider>(this, Qt::Horizontal)) {
    QSlider* s = Slider(this);
    s->setRange(m_min, m_max);
    s->setSingleStep(1);
    // Default steps: arrow keys move by 1, page keys and channel clicks by 2, until SetLineSize or
    // SetPageSize change them.
    s->setPageStep(2);
    // Every notification of the user's interaction reaches OnChange: a move that changes the
    // position through valueChanged, one that leaves it (an arrow at the end of the range,
    // the release of the thumb) directly.
    QObject::connect(s, &QSlider::valueChanged, [this](int value) {
        m_position = value;
        User_Notified();
    });
    QObject::connect(s, &QSlider::actionTriggered, [this](int) {
        // A slider position equal to the stored one means the action moved nothing, such as an
        // arrow at the end of the range; an action that moved it is reported by valueChanged.
        if (Slider(this)->sliderPosition() == m_position)
            User_Notified();
    });
    QObject::connect(s, &QSlider::sliderReleased, [this] { User_Notified(); });
}

void TTrackBar::User_Notified() {
    if (OnChange)
        OnChange(this);
}

void TTrackBar::SetPosition(int position) {
    // std::max keeps the clamp well-formed when Min exceeds Max: with Min 5 and Max 2, any value
    // becomes 5.
    position = std::clamp(position, m_min, std::max(m_min, m_max));
    if (position == m_position)
        return;
    m_position = position;
    {
        const QSignalBlocker quiet(Slider(this));
        Slider(this)->setValue(position);
    }
    if (OnChange)
        OnChange(this);
}

void TTrackBar::SetMin(int min) {
    m_min = min;
    {
        const QSignalBlocker quiet(Slider(this));
        Slider(this)->setMinimum(min);
    }
    // The widget clamps its own value silently, and SetPosition brings the field along and reports
    // it: position 3 followed by SetMin(5) gives 5 and one OnChange.
    if (m_position < min)
        SetPosition(min);
}

void TTrackBar::SetMax(int max) {
    m_max = max;
    {
        const QSignalBlocker quiet(Slider(this));
        Slider(this)->setMaximum(max);
    }
    if (m_position > max)
        SetPosition(max);
}

void TTrackBar::SetOrientation(TTrackBarOrientation orientation) {
    QSlider* s = Slider(this);
    const bool vertical = orientation == TTrackBarOrientation::trVertical;
    s->setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
    // Min at the top: a vertical bar grows downwards.
    s->setInvertedAppearance(vertical);
}

void TTrackBar::SetPageSize(int size) {
    Slider(this)->setPageStep(size);
}
void TTrackBar::SetLineSize(int size) {
    Slider(this)->setSingleStep(size);
}
void TTrackBar::SetFrequency(int frequency) {
    Slider(this)->setTickInterval(frequency);
}

void TTrackBar::SetTickMarks(TTickMark marks) {
    m_tick_marks = marks;
    Apply_Ticks();
}

void TTrackBar::SetTickStyle(TTickStyle style) {
    m_tick_style = style;
    Apply_Ticks();
}

void TTrackBar::Apply_Ticks() {
    QSlider::TickPosition position = QSlider::NoTicks;
    // tsNone hides the ticks whatever the marks are; tmBoth gives ticks on both sides.
    if (m_tick_style != TTickStyle::tsNone)
        position = m_tick_marks == TTickMark::tmTopLeft       ? QSlider::TicksAbove
                   : m_tick_marks == TTickMark::tmBottomRight ? QSlider::TicksBelow
                                                              : QSlider::TicksBothSides;
    Slider(this)->setTickPosition(position);
}

void TTrackBar::SetThumbLength(int) {
    // The thumb's size belongs to the desktop style here.
}
