#include "TTrackBar.h"

#include "Keyed_Slider.h"
#include "Track_Bar_Style.h"

#include <QSlider>

namespace {
QSlider* Slider_Of(const TTrackBar* t) {
    return static_cast<QSlider*>(t->Widget());
}
} // namespace

TTrackBar::TTrackBar(TComponent* owner)
    : TRange_Control(owner, new Keyed_Slider<QSlider>(this, Qt::Horizontal), 10) {
    QSlider* s = Slider_Of(this);
    s->setSingleStep(1);
    s->setPageStep(2);
    // The thumb, the channel and the tick marks as the desktop's track bar lays them out.
    m_style = new Track_Bar_Style();
    s->setStyle(m_style);
    m_style->setParent(s);
    Apply_Ticks();
    // Every notification of the user's interaction reaches OnChange: a move that changes the
    // position through valueChanged, one that leaves it (an arrow at the end of the range,
    // the release of the thumb) directly.
    QObject::connect(s, &QSlider::valueChanged, [this](int value) {
        Take_User_Position(value);
        Report_Change();
    });
    QObject::connect(s, &QSlider::actionTriggered, [this](int) {
        if (Slider_Of(this)->sliderPosition() == Position())
            Report_Change();
    });
    QObject::connect(s, &QSlider::sliderReleased, [this] { Report_Change(); });
}

void TTrackBar::SetOrientation(TTrackBarOrientation orientation) {
    QSlider* s = Slider_Of(this);
    const bool vertical = orientation == TTrackBarOrientation::trVertical;
    s->setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
    // Min at the top: a vertical bar grows downwards.
    s->setInvertedAppearance(vertical);
}

void TTrackBar::SetPageSize(int size) {
    Slider_Of(this)->setPageStep(size);
}
void TTrackBar::SetFrequency(int frequency) {
    Slider_Of(this)->setTickInterval(frequency);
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
    if (m_tick_style != TTickStyle::tsNone)
        position = m_tick_marks == TTickMark::tmTopLeft       ? QSlider::TicksAbove
                   : m_tick_marks == TTickMark::tmBottomRight ? QSlider::TicksBelow
                                                              : QSlider::TicksBothSides;
    Slider_Of(this)->setTickPosition(position);
    m_style->Set_Marks(m_tick_marks == TTickMark::tmTopLeft ? Track_Bar_Style::Marks::Top_Left
                       : m_tick_marks == TTickMark::tmBottomRight
                           ? Track_Bar_Style::Marks::Bottom_Right
                           : Track_Bar_Style::Marks::Both,
                       m_tick_style != TTickStyle::tsNone);
    Slider_Of(this)->update();
}

void TTrackBar::SetThumbLength(int length) {
    m_style->Set_Thumb_Length(length);
    Slider_Of(this)->update();
}

int TTrackBar::ThumbLength() const {
    return m_style->Thumb_Length();
}
