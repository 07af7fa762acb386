/*
 * Draws and measures a Qt slider the way the desktop's track bar looks, as a proxy style layered
 * on a copy of the application's style. The per-bar settings come from the Look held by the
 * Track_Bar_Slider being drawn. Lay_Out turns a Look, a length and a value into pixel geometry.
 * Drawing, sub-control rectangles, hit testing and metrics all derive from Lay_Out, so they agree
 * on where the thumb is. When the application replaces its style, the shared instance rebuilds its
 * base and re-polishes the bars it serves.
 */
#include "Track_Bar_Style.h"

#include "Track_Bar_Slider.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QPolygon>
#include <QStyleFactory>
#include <QStyleOptionFocusRect>
#include <QStyleOptionSlider>
#include <algorithm>

namespace {

// Fixed in pixels for every bar, unlike the sizes that scale with the thumb length.
constexpr int Channel_Thickness = 4;
constexpr int Tick_Length = 3;

// Maps along/across to the widget's x/y.
struct Axes {
    bool Vertical;
    // Lets one drawing routine serve both orientations: a vertical bar swaps x and y, so along
    // becomes y.
    QPoint At(int along, int across) const {
        return Vertical ? QPoint(across, along) : QPoint(along, across);
    }
    QRect Box(int along, int across, int along_size, int across_size) const {
        return Vertical ? QRect(across, along, across_size, along_size)
                        : QRect(along, across, along_size, across_size);
    }
};

const QStyleOptionSlider* Slider_Option(const QStyleOptionComplex* option) {
    return qstyleoption_cast<const QStyleOptionSlider*>(option);
}

// The look of the bar being drawn; a widget that is no track bar gets the default one.
Track_Bar_Style::Look Look_Of(const QWidget* widget) {
    if (const auto* bar = dynamic_cast<const Track_Bar_Slider*>(widget))
        return bar->Look;
    return {};
}

} // namespace

Track_Bar_Style* Track_Bar_Style::Shared() {
    // A child of the application, so it ends with the application that it serves.
    static QPointer<Track_Bar_Style> shared;
    // Null on first use or once the application has deleted it, so a later call makes a fresh one.
    if (!shared)
        shared = new Track_Bar_Style(QCoreApplication::instance());
    return shared;
}

Track_Bar_Style::Track_Bar_Style(QObject* owner) {
    // Parented to the owner so it is deleted with it, which also clears the QPointer in Shared.
    setParent(owner);
    Follow_Application_Style();
}

void Track_Bar_Style::Follow_Application_Style() {
    QStyle* application = QApplication::style();
    // A base made by name: the application's own style object stays the application's. A
    // style that has no name to make it by leaves the desktop's style in its place.
    setBaseStyle(QStyleFactory::create(application->name()));
    // The application deletes the style it replaces, by then holding the new one.
    connect(application, &QObject::destroyed, this, [this] {
        // When the old style goes because the application is ending, rebuilding is skipped.
        if (QCoreApplication::closingDown())
            return;
        // Widgets are unpolished against the old base before it changes and polished against the
        // new one after, so each gets a matching pair of calls.
        const QWidgetList widgets = QApplication::allWidgets();
        for (QWidget* w : widgets)
            if (w->style() == this)
                unpolish(w);
        Follow_Application_Style();
        for (QWidget* w : widgets)
            if (w->style() == this) {
                polish(w);
                w->updateGeometry();
                w->update();
            }
    });
}

// Worked case, L 20 on a 200-pixel bar with marks below: thumb 11 wide, channel 8 to 192, channel
// across at 9, thumb across at 1, travel 192 - 8 - 11 = 173, so Min puts the thumb at 8 and Max at
// 181, its last pixel 191 being the channel's last.
Track_Bar_Style::Layout Track_Bar_Style::Lay_Out(const Look& look, int length, int min, int max,
                                                 int value, bool upside_down) {
    const int thumb_length = look.Thumb_Length;
    Layout l{};
    // The OR makes the width odd, giving the thumb a single centre pixel for its point and its
    // tick; L 20 and L 21 both give 11.
    l.Thumb_Width = (thumb_length / 2) | 1;
    const int edge = thumb_length / 4 + 3;
    l.Channel_Start = edge;
    // On a bar shorter than twice the edge, the end stays at the start, leaving an empty channel
    // rather than a reversed one.
    l.Channel_End = std::max(edge, length - edge);
    int shift = 0;
    if (look.Mark_Side == Marks::Top_Left)
        shift = look.Marks_Drawn ? 10 : 5;
    else if (look.Mark_Side == Marks::Both)
        shift = look.Marks_Drawn ? 5 : 9;
    l.Channel_Across = thumb_length / 2 - 1 + shift;
    // A thumb wider than its channel gets no travel; every value then puts it at Channel_Start.
    l.Travel = std::max(0, l.Channel_End - l.Channel_Start - l.Thumb_Width);
    l.Thumb_Along =
        l.Channel_Start + QStyle::sliderPositionFromValue(min, max, value, l.Travel, upside_down);
    // Centres the thumb across the 4-pixel channel; in the case above 9 + 2 - 10 gives 1, so the
    // thumb covers rows 1 to 20.
    l.Thumb_Across = l.Channel_Across + Channel_Thickness / 2 - thumb_length / 2;
    return l;
}

void Track_Bar_Style::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                         QPainter* painter, const QWidget* widget) const {
    const QStyleOptionSlider* slider = Slider_Option(option);
    if (control != CC_Slider || !slider) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const Look look = Look_Of(widget);
    const Axes axes{slider->orientation == Qt::Vertical};
    const int length = axes.Vertical ? slider->rect.height() : slider->rect.width();
    const Layout l = Lay_Out(look, length, slider->minimum, slider->maximum, slider->sliderPosition,
                             slider->upsideDown);
    const QPalette& palette = slider->palette;
    const QColor light = palette.color(QPalette::Light);
    const QColor dark = palette.color(QPalette::Shadow);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    const auto line = [&](const QColor& colour, int a1, int c1, int a2, int c2) {
        painter->setPen(colour);
        painter->drawLine(axes.At(a1, c1), axes.At(a2, c2));
    };

    // The channel, sunken.
    const int c0 = l.Channel_Across, c1 = c0 + Channel_Thickness - 1;
    const int s = l.Channel_Start, e = l.Channel_End - 1;
    // With L 20 on a 16-pixel bar, start and end are both 8, so e is 7 and no channel is drawn.
    if (e > s) {
        painter->fillRect(axes.Box(s, c0, e - s + 1, Channel_Thickness),
                          palette.color(QPalette::Base));
        line(dark, s, c0, e, c0);
        line(dark, s, c0, s, c1);
        line(light, s + 1, c1, e, c1);
        line(light, e, c0 + 1, e, c1);
    }

    // The tick marks, ending one pixel before the thumb's marked side.
    const int w = l.Thumb_Width, t = l.Thumb_Across, len = look.Thumb_Length;
    const Marks marks = look.Mark_Side;
    if (look.Marks_Drawn && slider->maximum > slider->minimum) {
        const int frequency = std::max(1, slider->tickInterval);
        const QColor ink = palette.color(QPalette::WindowText);
        const auto tick = [&](int value) {
            const Layout at =
                Lay_Out(look, length, slider->minimum, slider->maximum, value, slider->upsideDown);
            // The thumb's centre pixel, exact because the width is odd.
            const int a = at.Thumb_Along + w / 2;
            if (marks != Marks::Bottom_Right)
                line(ink, a, t - 1 - Tick_Length, a, t - 2);
            if (marks != Marks::Top_Left)
                line(ink, a, t + len + 1, a, t + len + Tick_Length);
        };
        // Ticks closer than a pixel fill every pixel between Min and Max whatever their step,
        // and so does a step of the value a pixel stands for (rounded down): the same marks at
        // one tick per pixel, however large the range.
        const long long range = static_cast<long long>(slider->maximum) - slider->minimum;
        // A range of 1000 over 173 pixels gives 5, so a frequency of 1 becomes a step of 5: ticks
        // at 0, 5, ... 995 and then Max. With no travel the step is the whole range, leaving just
        // Min and Max.
        const long long per_pixel = l.Travel > 0 ? range / l.Travel : range;
        const long long step = std::max<long long>(frequency, per_pixel);
        // Counted in long long so adding the step past a Max near the int limit cannot overflow.
        for (long long v = slider->minimum; v < slider->maximum; v += step)
            tick(static_cast<int>(v));
        // Max always gets its mark, even when it is no multiple of the step from Min.
        tick(slider->maximum);
    }

    // The thumb, pointed towards its marks; lit on the top and left, shadowed below and right.
    const int a0 = l.Thumb_Along, a1 = a0 + w - 1, half = w / 2;
    const int b = t + len - 1;
    QPolygon outline;
    if (marks == Marks::Top_Left)
        outline << axes.At(a0, t + half) << axes.At(a0 + half, t) << axes.At(a1, t + half)
                << axes.At(a1, b) << axes.At(a0, b);
    else if (marks == Marks::Bottom_Right)
        outline << axes.At(a0, t) << axes.At(a1, t) << axes.At(a1, b - half)
                << axes.At(a0 + half, b) << axes.At(a0, b - half);
    else
        outline << axes.At(a0, t) << axes.At(a1, t) << axes.At(a1, b) << axes.At(a0, b);
    painter->setPen(Qt::NoPen);
    painter->setBrush(palette.color(QPalette::Button));
    painter->drawPolygon(outline);
    painter->setBrush(Qt::NoBrush);
    if (marks == Marks::Top_Left) {
        line(light, a0, t + half, a0, b);
        line(light, a0, t + half, a0 + half, t);
        line(dark, a0 + half, t, a1, t + half);
        line(dark, a1, t + half, a1, b);
        line(dark, a0, b, a1, b);
    } else if (marks == Marks::Bottom_Right) {
        line(light, a0, t, a1, t);
        line(light, a0, t, a0, b - half);
        line(dark, a1, t, a1, b - half);
        line(dark, a1, b - half, a0 + half, b);
        line(dark, a0, b - half, a0 + half, b);
    } else {
        line(light, a0, t, a1, t);
        line(light, a0, t, a0, b);
        line(dark, a1, t, a1, b);
        line(dark, a0, b, a1, b);
    }
    painter->restore();

    if (slider->state & State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Copies the shared fields such as state, palette and direction but not the option type,
        // so the focus option keeps its own type for the primitive to read.
        focus.QStyleOption::operator=(*slider);
        focus.rect = slider->rect;
        proxy()->drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
    }
}

QRect Track_Bar_Style::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                      SubControl sub, const QWidget* widget) const {
    const QStyleOptionSlider* slider = Slider_Option(option);
    if (control != CC_Slider || !slider)
        return QProxyStyle::subControlRect(control, option, sub, widget);
    const Axes axes{slider->orientation == Qt::Vertical};
    const int length = axes.Vertical ? slider->rect.height() : slider->rect.width();
    const int thickness = axes.Vertical ? slider->rect.width() : slider->rect.height();
    const Look look = Look_Of(widget);
    const Layout l = Lay_Out(look, length, slider->minimum, slider->maximum, slider->sliderPosition,
                             slider->upsideDown);
    switch (sub) {
    case SC_SliderGroove:
        // The thumb's travel along, the whole bar across.
        return axes.Box(l.Channel_Start, 0, l.Channel_End - l.Channel_Start, thickness);
    case SC_SliderHandle:
        return axes.Box(l.Thumb_Along, l.Thumb_Across, l.Thumb_Width, look.Thumb_Length);
    case SC_SliderTickmarks:
        return axes.Box(0, l.Thumb_Across - 1 - Tick_Length, length, Tick_Length);
    default:
        return QProxyStyle::subControlRect(control, option, sub, widget);
    }
}

QStyle::SubControl Track_Bar_Style::hitTestComplexControl(ComplexControl control,
                                                          const QStyleOptionComplex* option,
                                                          const QPoint& position,
                                                          const QWidget* widget) const {
    if (control != CC_Slider || !Slider_Option(option))
        return QProxyStyle::hitTestComplexControl(control, option, position, widget);
    // The thumb is tested first, so a point on the thumb grabs it even where the thumb overlaps
    // the channel.
    if (subControlRect(control, option, SC_SliderHandle, widget).contains(position))
        return SC_SliderHandle;
    // Any other point in the bar counts as the groove, the part a slider pages from.
    return option->rect.contains(position) ? SC_SliderGroove : SC_None;
}

int Track_Bar_Style::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                 const QWidget* widget) const {
    switch (metric) {
    case PM_SliderLength:
        // The same odd width Lay_Out gives the thumb, so Qt's own uses of the slider length agree
        // with the drawn thumb.
        return (Look_Of(widget).Thumb_Length / 2) | 1;
    case PM_SliderThickness:
    case PM_SliderControlThickness:
        return Look_Of(widget).Thumb_Length;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}
