#include "TScrollBar.h"

#include "Keyed_Slider.h"

#include <QScrollBar>

TScrollBar::TScrollBar(TComponent* owner)
    : TRange_Control(owner, new Keyed_Slider<QScrollBar>(this, Qt::Horizontal), 100) {
    QAbstractSlider* bar = Slider();
    // A scroll bar here is a control of its own that the tab key and a click reach, not part
    // of a scrolled area as Qt's default has it.
    bar->setFocusPolicy(Qt::StrongFocus);
    bar->setSingleStep(SmallChange);
    bar->setPageStep(m_large_change);
    // Qt reports only real changes of the user's moves, already clamped to the range.
    QObject::connect(bar, &QAbstractSlider::valueChanged, [this](int value) {
        if (value == Position())
            return;
        Take_User_Position(value);
        Report_Change();
    });
}

void TScrollBar::SetLargeChange(int change) {
    m_large_change = change;
    Slider()->setPageStep(change);
}

void TScrollBar::SetKind(TScrollBarKind kind) {
    Slider()->setOrientation(kind == TScrollBarKind::sbHorizontal ? Qt::Horizontal : Qt::Vertical);
}
