#include "TMenuItem.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), m_action(new QAction()) {
    // Qt would toggle a checkable entry, and the others of its radio group, by itself; here only
    // OnClick and Checked decide.
    QObject::connect(m_action, &QAction::triggered, [this] {
        Show_Checks();
        Click();
    });
}

TMenuItem::~TMenuItem() {
    if (m_parent) {
        auto& list = m_parent->m_items;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    for (TMenuItem* item : m_items)
        item->m_parent = nullptr;
    delete m_menu.data();
    delete m_action.data();
}

void TMenuItem::SetCaption(const std::string& caption) {
    m_caption = caption;
    Sync();
}

void TMenuItem::SetChecked(bool checked) {
    m_checked = checked;
    if (checked && m_radio && m_parent)
        for (TMenuItem* other : m_parent->m_items)
            if (other != this && other->m_radio && other->m_group == m_group && other->m_checked) {
                other->m_checked = false;
                other->Sync();
            }
    Sync();
}

void TMenuItem::SetEnabled(bool enabled) {
    m_enabled = enabled;
    Sync();
}

void TMenuItem::SetRadioItem(bool radio) {
    m_radio = radio;
    Join_Radio_Group();
    Sync();
}

void TMenuItem::SetGroupIndex(int group) {
    m_group = group;
    Join_Radio_Group();
}

// The radio entries of one group in one drop-down share an exclusive action group, so that the
// style draws them with radio marks.
void TMenuItem::Join_Radio_Group() {
    if (!m_action)
        return;
    QActionGroup* wanted = nullptr;
    if (m_radio && m_parent && m_parent->m_menu) {
        QPointer<QActionGroup>& group = m_parent->m_radio_groups[m_group];
        if (!group) {
            group = new QActionGroup(m_parent->m_menu.data());
            group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
        }
        wanted = group.data();
    }
    if (QActionGroup* current = m_action->actionGroup(); current != wanted) {
        if (current)
            current->removeAction(m_action);
        if (wanted)
            wanted->addAction(m_action);
    }
}

void TMenuItem::Show_Checks() {
    if (!m_radio || !m_parent) {
        if (m_action)
            m_action->setChecked(m_checked);
        return;
    }
    for (TMenuItem* item : m_parent->m_items)
        if (item->m_radio && item->m_group == m_group && item->m_action)
            item->m_action->setChecked(item->m_checked);
}

void TMenuItem::SetBitmap(const QIcon& glyph) {
    if (m_action)
        m_action->setIcon(glyph);
}

void TMenuItem::SetAutoLineReduction(TMenuAutoFlag flag) {
    m_auto_line_reduction = flag;
    Apply_Line_Reduction();
}

bool TMenuItem::Reduces_Lines() const {
    for (const TMenuItem* item = this; item; item = item->m_parent)
        if (item->m_auto_line_reduction != TMenuAutoFlag::maParent)
            return item->m_auto_line_reduction == TMenuAutoFlag::maAutomatic;
    return true;
}

void TMenuItem::Apply_Line_Reduction() {
    if (m_menu)
        m_menu->setSeparatorsCollapsible(Reduces_Lines());
    for (TMenuItem* item : m_items)
        item->Apply_Line_Reduction();
}

void TMenuItem::Add(TMenuItem* item) {
    item->m_parent = this;
    m_items.push_back(item);
    if (!m_menu) {
        m_menu = new QMenu();
        // Room inside the frame, so that a separator line first or last in the drop-down shows
        // as a line of its own rather than under the frame.
        m_menu->setContentsMargins(0, 2, 0, 2);
        m_menu->setSeparatorsCollapsible(Reduces_Lines());
        if (m_action)
            m_action->setMenu(m_menu.data());
    }
    m_menu->addAction(item->m_action);
    item->Join_Radio_Group();
    item->Apply_Line_Reduction();
}

void TMenuItem::Click() {
    if (m_enabled && OnClick)
        OnClick(this);
}

void TMenuItem::Sync() {
    if (!m_action)
        return;
    const bool separator = m_caption == "-";
    m_action->setSeparator(separator);
    // A separator with a text would be drawn as a titled section.
    m_action->setText(separator ? QString() : QString::fromLatin1(m_caption.c_str()));
    m_action->setEnabled(m_enabled);
    m_action->setCheckable(m_checked || m_radio);
    m_action->setChecked(m_checked);
}
