#pragma once

#include "TComponent.h"
#include "TMenuItem.h"

class TForm;

// The form's menu bar; its Items are the entries of the bar.
class TMainMenu : public TComponent {
public:
    explicit TMainMenu(TComponent* owner);

    TMenuItem* Items() const { return m_items; }
    // For the whole menu, unless an entry decides for its own drop-down.
    void SetAutoLineReduction(TMenuAutoFlag flag) { m_items->SetAutoLineReduction(flag); }
    // Shows the bar in the form's window.
    void Attach(TForm* form);

private:
    TMenuItem* m_items;
};
