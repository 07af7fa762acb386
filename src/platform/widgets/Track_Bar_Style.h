#pragma once

#include <QProxyStyle>
#include <QRect>

// How a track bar lays itself out and draws, as the desktop's own track-bar control does it,
// on top of the application's style for everything else. All sizes follow from the thumb
// length L, the thumb's size across the channel:
//   - the thumb is L across and (L / 2) | 1 along the channel, pointed towards the side that
//     carries the tick marks (square when both sides carry them);
//   - the channel is 4 pixels across and leaves L / 4 + 3 pixels free at either end; the thumb
//     travels between those ends;
//   - across, the channel lies L / 2 - 1 pixels from the top (left) edge, 10 pixels further
//     down when the marks are on the top (left) side and drawn, 5 when that side is chosen
//     but no marks are drawn; with marks on both sides 5 (drawn) or 9 (not drawn); the thumb
//     is centred on the channel and may reach past the control's far edge, which clips it;
//   - a tick mark is 3 pixels long and ends one pixel before the thumb's side, one at every
//     multiple of the frequency from Min and one at Max, each at the thumb's centre line for
//     that position; ticks closer than a pixel mark every pixel between Min and Max.
// A click anywhere outside the thumb pages towards it, as on that desktop.
//
// One style serves every bar: what differs from bar to bar (its Look) the bar's widget holds.
// Everything else comes from a copy of the application's style, made anew when the
// application changes its style, so that the bars follow it.
class Track_Bar_Style : public QProxyStyle {
public:
    enum class Marks { Bottom_Right, Top_Left, Both };
    struct Look {
        int Thumb_Length{20};
        Marks Mark_Side{Marks::Bottom_Right};
        bool Marks_Drawn{true};
    };

    // The style of every track bar, made on first use; the application owns it.
    static Track_Bar_Style* Shared();

    // The geometry for a bar of the given length along the channel (orientation aside):
    // "along" runs with the channel, "across" from the top (left) edge.
    struct Layout {
        int Channel_Start, Channel_End; // along, the end excluded
        int Channel_Across;             // the channel's first row (column) across
        int Thumb_Along;                // the thumb's first pixel along, for the position
        int Thumb_Width;                // along
        int Thumb_Across;               // the thumb's first row (column) across
        int Travel;                     // how far the thumb moves from Min to Max, in pixels
    };
    static Layout Lay_Out(const Look& look, int length, int min, int max, int value,
                          bool upside_down);

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget = nullptr) const override;
    SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     const QPoint& position,
                                     const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;

private:
    explicit Track_Bar_Style(QObject* owner);
    // Takes a copy of the application's current style as the base, and watches for its end.
    void Follow_Application_Style();
};
