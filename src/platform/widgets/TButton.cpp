/*
 * Wraps a Qt push button whose clicked signal is connected to Click, which runs OnClick, so clicks
 * from Qt and calls from code take one path.
 */
#include "TButton.h"

#include "Hooked_Widget.h"

#include <QPushButton>

namespace {
QPushButton* Push(const TButton* b) {
    return static_cast<QPushButton*>(b->Widget());
}
} // namespace

TButton::TButton(TComponent* owner) : TWinControl(owner, new Hooked_Widget<QPushButton>(this)) {
    QObject::connect(Push(this), &QPushButton::clicked, [this] { Click(); });
}

void TButton::SetCaption(const std::string& caption) {
    m_caption = caption;
    Push(this)->setText(QString::fromLatin1(caption.c_str()));
}

void TButton::Click() {
    if (OnClick)
        OnClick(this);
}
