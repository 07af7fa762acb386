#pragma once

#include "TWinControl.h"

#include <string>

// A push button; OnClick runs for a mouse click, the space bar, or Click() from code.
class TButton : public TWinControl {
public:
    explicit TButton(TComponent* owner);

    const std::string& Caption() const { return m_caption; }
    void SetCaption(const std::string& caption);
    void Click();

    TNotifyEvent OnClick;

private:
    std::string m_caption;
};
