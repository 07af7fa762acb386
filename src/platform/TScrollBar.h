#pragma once

#include "TWinControl.h"

enum class TScrollBarKind { sbHorizontal, sbVertical };

// A scroll bar. Setting Position from code clamps it to Min..Max; only a real change is taken,
// shown and reported through OnChange, before the assignment returns. The user's moves (arrows
// +-SmallChange, trough +-LargeChange, thumb, Home/End) are clamped and report real changes.
class TScrollBar : public TWinControl {
public:
    explicit TScrollBar(TComponent* owner);

    int Min() const { return m_min; }
    int Max() const { return m_max; }
    int Position() const { return m_position; }
    void SetMin(int min);
    void SetMax(int max);
    void SetPosition(int position);
    int SmallChange() const { return m_small_change; }
    int LargeChange() const { return m_large_change; }
    void SetSmallChange(int change);
    void SetLargeChange(int change);
    void SetKind(TScrollBarKind kind);

    TNotifyEvent OnChange;

private:
    void User_Moved(int value);
    int m_min{0}, m_max{100}, m_position{0};
    int m_small_change{1}, m_large_change{1};
};
