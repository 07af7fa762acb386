/*
 * Keeps a QLabel's text, alignment and font in step with the label's properties, and after every
 * caption or font change resizes the control to its text. Adjust_Size measures with the widget's
 * current font and keeps the aligned edge still.
 */
#include "TLabel.h"

#include "Hooked_Widget.h"
#include "platform/system/Font_Substitutes.h"

#include <QFontMetrics>
#include <QLabel>

namespace {
QLabel* Text_Widget(const TLabel* l) {
    return static_cast<QLabel*>(l->Widget());
}
} // namespace

TLabel::TLabel(TComponent* owner) : TControl(owner, new Hooked_Widget<QLabel>(this)) {
    // A label shows its parent's colour.
    Text_Widget(this)->setAutoFillBackground(false);
    SetAlignment(m_alignment);
}

void TLabel::SetCaption(const std::string& caption) {
    m_caption = caption;
    // The caption's bytes are read as Latin-1; the control then takes the new text's size.
    Text_Widget(this)->setText(QString::fromLatin1(caption.c_str()));
    Adjust_Size();
}

void TLabel::SetAlignment(TAlignment alignment) {
    m_alignment = alignment;
    Qt::Alignment a = alignment == TAlignment::taRightJustify ? Qt::AlignRight
                      : alignment == TAlignment::taCenter     ? Qt::AlignHCenter
                                                              : Qt::AlignLeft;
    // The vertical part comes from m_layout, so SetLayout re-runs this to rebuild both parts at
    // once.
    a |= m_layout == TTextLayout::tlCenter   ? Qt::AlignVCenter
         : m_layout == TTextLayout::tlBottom ? Qt::AlignBottom
                                             : Qt::AlignTop;
    Text_Widget(this)->setAlignment(a);
}

void TLabel::SetLayout(TTextLayout layout) {
    m_layout = layout;
    SetAlignment(m_alignment);
}

void TLabel::SetFont(const std::string& family, int char_height, bool bold) {
    Text_Widget(this)->setFont(Pixel_Font(family, char_height, bold));
    Adjust_Size();
}

void TLabel::Adjust_Size() {
    const QFontMetrics metrics(Text_Widget(this)->font());
    const int width = metrics.horizontalAdvance(Text_Widget(this)->text());
    const int height = metrics.height();
    // Example: a right-justified label at Left 100 and Width 50 whose new text measures 30 moves
    // to 120, keeping its right edge at 150.
    int left = Left();
    // The edge the text is aligned to stays where it is.
    if (m_alignment == TAlignment::taRightJustify)
        left = Left() + Width() - width;
    else if (m_alignment == TAlignment::taCenter)
        left = Left() + (Width() - width) / 2;
    SetBounds(left, Top(), width, height);
}
