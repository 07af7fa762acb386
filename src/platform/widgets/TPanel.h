#pragma once

#include "TWinControl.h"

#include <QColor>
#include <string>

enum class TBevelCut { bvNone, bvLowered, bvRaised };

// A panel: a plain area in one colour with an optional outer bevel and a centred caption.
// Docked children share the area inside the bevel.
class TPanel : public TWinControl {
public:
    explicit TPanel(TComponent* owner);

    TBevelCut BevelOuter() const { return m_bevel_outer; }
    void SetBevelOuter(TBevelCut bevel);

    const QColor& Color() const { return m_color; }
    void SetColor(const QColor& color);

    const std::string& Caption() const { return m_caption; }
    void SetCaption(const std::string& caption);

    Client_Area Align_Area() const override;

private:
    friend class Panel_Widget;
    TBevelCut m_bevel_outer{TBevelCut::bvRaised};
    int m_bevel_width{1};
    QColor m_color;
    std::string m_caption;
};
