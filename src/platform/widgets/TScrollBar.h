#pragma once

#include "TRange_Control.h"

enum class TScrollBarKind { sbHorizontal, sbVertical };

// A scroll bar. The user's moves (arrows +-SmallChange, trough +-LargeChange, thumb, Home/End)
// are clamped and report real changes only.
class TScrollBar : public TRange_Control {
public:
    explicit TScrollBar(TComponent* owner);

    // The arrows move every scroll bar of the program by one.
    static constexpr int SmallChange = 1;
    int LargeChange() const { return m_large_change; }
    void SetLargeChange(int change);
    void SetKind(TScrollBarKind kind);

private:
    int m_large_change{1};
};
