#pragma once

#include "TComponent.h"
#include "TTypes.h"

#include <QIcon>
#include <QPointer>
#include <map>
#include <string>
#include <vector>

#include <QAction>
#include <QActionGroup>
#include <QMenu>

enum class TMenuAutoFlag { maAutomatic, maManual, maParent };

// One entry of a menu: a caption ("&" marks the access key, "-" makes a separator), an optional
// glyph, radio grouping, and the entries of its drop-down.
class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;

    const std::string& Caption() const { return m_caption; }
    void SetCaption(const std::string& caption);
    bool Checked() const { return m_checked; }
    void SetChecked(bool checked); // a checked radio entry unchecks the others of its group
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool RadioItem() const { return m_radio; }
    void SetRadioItem(bool radio);
    int GroupIndex() const { return m_group; }
    void SetGroupIndex(int group);
    void SetBitmap(const QIcon& glyph);
    // Whether the drop-down hides separator lines at its ends and doubled ones. maParent takes
    // the parent entry's choice; at the top of the menu that is maAutomatic.
    TMenuAutoFlag AutoLineReduction() const { return m_auto_line_reduction; }
    void SetAutoLineReduction(TMenuAutoFlag flag);

    void Add(TMenuItem* item);
    int Count() const { return static_cast<int>(m_items.size()); }
    TMenuItem* Items(int index) const { return m_items.at(static_cast<std::size_t>(index)); }
    TMenuItem* Parent() const { return m_parent; }

    // Runs OnClick as a user's choice would.
    void Click();
    TNotifyEvent OnClick;

    QAction* Action() const { return m_action; }
    QMenu* Menu() const { return m_menu; }

private:
    void Sync();
    void Join_Radio_Group();
    void Show_Checks();
    bool Reduces_Lines() const;
    void Apply_Line_Reduction();
    TMenuAutoFlag m_auto_line_reduction{TMenuAutoFlag::maParent};
    std::string m_caption;
    bool m_checked{false}, m_enabled{true}, m_radio{false};
    int m_group{0};
    TMenuItem* m_parent{nullptr};
    std::vector<TMenuItem*> m_items;
    QPointer<QAction> m_action;
    QPointer<QMenu> m_menu;
    std::map<int, QPointer<QActionGroup>> m_radio_groups; // of the drop-down, by group index
};
