#pragma once

#include "TControl.h"

#include <string>

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
enum class TTextLayout { tlTop, tlCenter, tlBottom };

// A one-line text on its parent's colour. It takes the size of its caption; a right-aligned label
// keeps its right edge where it is when the text changes.
class TLabel : public TControl {
public:
    explicit TLabel(TComponent* owner);

    const std::string& Caption() const { return m_caption; }
    void SetCaption(const std::string& caption);

    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment alignment);
    TTextLayout Layout() const { return m_layout; }
    void SetLayout(TTextLayout layout);

    // Font by family and character height in pixels (without internal leading).
    void SetFont(const std::string& family, int char_height, bool bold);

private:
    void Adjust_Size();
    std::string m_caption;
    TAlignment m_alignment{TAlignment::taLeftJustify};
    TTextLayout m_layout{TTextLayout::tlTop};
};
