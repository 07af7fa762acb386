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
//     that position.
// A click anywhere outside the thumb pages towards it, as on that desktop.
class Track_Bar_Style : public QProxyStyle {
public:
    enum class Marks { Bottom_Right, Top_Left, Both };

    Track_Bar_Style();

    void Set_Thumb_Length(int length) { m_thumb_length = length; }
    int Thumb_Length() const { return m_thumb_length; }
    void Set_Marks(Marks marks, bool drawn) {
        m_marks = marks;
        m_marks_drawn = drawn;
    }

    // The geometry for a bar of the given length along the channel (orientation aside):
    // "along" runs with the channel, "across" from the top (left) edge.
    struct Layout {
        int Channel_Start, Channel_End; // along, the end excluded
        int Channel_Across;             // the channel's first row (column) across
        int Thumb_Along;                // the thumb's first pixel along, for the position
        int Thumb_Width;                // along
        int Thumb_Across;               // the thumb's first row (column) across
    };
    Layout Lay_Out(int length, int min, int max, int value, bool upside_down) const;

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
    int m_thumb_length{20};
    Marks m_marks{Marks::Bottom_Right};
    bool m_marks_drawn{true};
};
