#include "TScrollBar.h"

#include "Keyed_Slider.h"

#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

namespace {
QScrollBar* Bar(const TScrollBar* s) {
    return static_cast<QScrollBar*>(s->Widget());
}
} // namespace

TScrollBar::TScrollBar(TComponent* owner)
    : TWinControl(owner, new Keyed_Slider<QScrollBar>(this, Qt::Horizontal)) {
    QScrollBar* bar = Bar(this);
    // A scroll bar here is a control of its own that the tab key and a click reach, not part
    // of a scrolled area as Qt's default has it.
    bar->setFocusPolicy(Qt::StrongFocus);
    bar->setRange(m_min, m_max);
    bar->setSingleStep(m_small_change);
    bar->setPageStep(m_large_change);
    // Qt reports only real changes of the user's moves, already clamped to the range.
    QObject::connect(bar, &QScrollBar::valueChanged, [this](int value) { User_Moved(value); });
}

void TScrollBar::User_Moved(int value) {
    if (value == m_position)
        return;
    m_position = value;
    if (OnChange)
        OnChange(this);
}

void TScrollBar::SetPosition(int position) {
    position = std::clamp(position, m_min, std::max(m_min, m_max));
    if (position == m_position)
        return;
    m_position = position;
    {
        const QSignalBlocker quiet(Bar(this));
        Bar(this)->setValue(position);
    }
    if (OnChange)
        OnChange(this);
}

void TScrollBar::SetMin(int min) {
    m_min = min;
    const QSignalBlocker quiet(Bar(this));
    Bar(this)->setMinimum(min);
    if (m_position < min)
        SetPosition(min);
}

void TScrollBar::SetMax(int max) {
    m_max = max;
    {
        const QSignalBlocker quiet(Bar(this));
        Bar(this)->setMaximum(max);
    }
    if (m_position > max)
        SetPosition(max);
}

void TScrollBar::SetSmallChange(int change) {
    m_small_change = change;
    Bar(this)->setSingleStep(change);
}

void TScrollBar::SetLargeChange(int change) {
    m_large_change = change;
    Bar(this)->setPageStep(change);
}

void TScrollBar::SetKind(TScrollBarKind kind) {
    Bar(this)->setOrientation(kind == TScrollBarKind::sbHorizontal ? Qt::Horizontal : Qt::Vertical);
}
