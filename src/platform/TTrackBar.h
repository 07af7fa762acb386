#pragma once

#include "TWinControl.h"

enum class TTrackBarOrientation { trHorizontal, trVertical };
enum class TTickMark { tmBottomRight, tmTopLeft, tmBoth };
enum class TTickStyle { tsNone, tsAuto, tsManual };

// A track bar (slider), Min at the left or at the top. Setting Position from code clamps it and
// reports only a real change through OnChange, before the assignment returns; the user's
// interaction reports every notification, also one that leaves the position as it was (such as
// the end of a drag). Arrow keys move by LineSize, page keys and channel clicks by PageSize.
class TTrackBar : public TWinControl {
public:
    explicit TTrackBar(TComponent* owner);

    int Min() const { return m_min; }
    int Max() const { return m_max; }
    int Position() const { return m_position; }
    void SetMin(int min);
    void SetMax(int max);
    void SetPosition(int position);
    void SetOrientation(TTrackBarOrientation orientation);
    void SetPageSize(int size);
    void SetLineSize(int size);
    void SetFrequency(int frequency);
    void SetTickMarks(TTickMark marks);
    void SetTickStyle(TTickStyle style);
    void SetThumbLength(int length);

    TNotifyEvent OnChange;

private:
    void User_Notified();
    void Apply_Ticks();
    int m_min{0}, m_max{10}, m_position{0};
    TTickMark m_tick_marks{TTickMark::tmBottomRight};
    TTickStyle m_tick_style{TTickStyle::tsAuto};
};
