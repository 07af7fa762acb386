#include "TTrackBar.h"

#include "Track_Bar_Slider.h"
#include "Track_Bar_Style.h"

namespace {
Track_Bar_Slider* Slider_Of(const TTrackBar* t) {
    return static_cast<Track_Bar_Slider*>(t->Widget());
}
} // namespace

TTrackBar::TTrackBar(TComponent* owner)
    : TRange_Control(owner, new Track_Bar_Slider(this, Qt::Horizontal), 10) {
    QSlider* s = Slider_Of(this);
    s->setSingleStep(1);
    s->setPageStep(2);
    // The thumb, the channel and the tick marks as the desktop's track bar lays them out.
    s->setStyle(Track_Bar_Style::Shared());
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
    Track_Bar_Slider* s = Slider_Of(this);
    s->setTickPosition(position);
    s->Look.Mark_Side = m_tick_marks == TTickMark::tmTopLeft ? Track_Bar_Style::Marks::Top_Left
                        : m_tick_marks == TTickMark::tmBottomRight
                            ? Track_Bar_Style::Marks::Bottom_Right
                            : Track_Bar_Style::Marks::Both;
    s->Look.Marks_Drawn = m_tick_style != TTickStyle::tsNone;
    s->update();
}

void TTrackBar::SetThumbLength(int length) {
    Slider_Of(this)->Look.Thumb_Length = length;
    Slider_Of(this)->update();
}

int TTrackBar::ThumbLength() const {
    return Slider_Of(this)->Look.Thumb_Length;
}
