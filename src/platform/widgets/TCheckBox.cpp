/*
 * Wraps a QCheckBox as a control and sends both user clicks and state changes made through
 * SetChecked to OnClick, so a handler hears every change of state but not repeated assignments of
 * the same one.
 */
#include "TCheckBox.h"

#include "Hooked_Widget.h"

#include <QCheckBox>

namespace {
// The cast holds because the constructor always creates the widget as a hooked QCheckBox.
QCheckBox* Box(const TCheckBox* c) {
    return static_cast<QCheckBox*>(c->Widget());
}
} // namespace

TCheckBox::TCheckBox(TComponent* owner) : TWinControl(owner, new Hooked_Widget<QCheckBox>(this)) {
    // clicked is emitted for the user's mouse click and space bar, not for setChecked.
    QObject::connect(Box(this), &QCheckBox::clicked, [this] {
        if (OnClick)
            OnClick(this);
    });
}

bool TCheckBox::Checked() const {
    return Box(this)->isChecked();
}

void TCheckBox::SetChecked(bool checked) {
    if (checked == Checked())
        return;
    // The clicked connection does not fire for this call, so OnClick is run here instead.
    Box(this)->setChecked(checked);
    if (OnClick)
        OnClick(this);
}

void TCheckBox::SetCaption(const std::string& caption) {
    m_caption = caption;
    // Each byte of the caption is read as one Latin-1 character.
    Box(this)->setText(QString::fromLatin1(caption.c_str()));
}
