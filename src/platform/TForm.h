#pragma once

#include "TWinControl.h"

#include <string>

class QMainWindow;

// A top-level window. Its children are placed in the client area below the menu bar; Width
// and Height are the window's outer size.
class TForm : public TWinControl {
public:
    explicit TForm(TComponent* owner = nullptr);

    QMainWindow* Window() const;
    QWidget* Container_Widget() const override;

    int ClientWidth() const;
    int ClientHeight() const;
    Client_Area Align_Area() const override;

    const std::string& Caption() const { return m_caption; }
    void SetCaption(const std::string& caption);

    // Builds the form's controls from its stored description; TApplication::CreateForm runs it
    // after construction and before OnCreate. A plain form has nothing stored.
    virtual void Load_Stored_Form() {}

    // Shows the window maximised (the main form, from TApplication::Run).
    virtual void Show_Maximized();

    TNotifyEvent OnCreate;
    TNotifyEvent OnResize;
    TNotifyEvent OnActivate;

private:
    std::string m_caption;
};
