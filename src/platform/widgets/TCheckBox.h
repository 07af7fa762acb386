#pragma once

#include "TWinControl.h"

#include <string>

// A check box. Assigning Checked a new state changes it and then runs OnClick before the
// assignment returns; assigning the current state runs nothing. A user's click, or the space
// bar, toggles it and runs the same event.
class TCheckBox : public TWinControl {
public:
    explicit TCheckBox(TComponent* owner);

    bool Checked() const;
    void SetChecked(bool checked);

    const std::string& Caption() const { return m_caption; }
    void SetCaption(const std::string& caption);

    TNotifyEvent OnClick;

private:
    std::string m_caption;
};
