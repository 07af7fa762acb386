/*
 * Fills a form's menu bar with the actions of the top-level entries.
 */
#include "TMainMenu.h"

#include "TForm.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

TMainMenu::TMainMenu(TComponent* owner) : TComponent(owner), m_items(new TMenuItem(this)) {}

void TMainMenu::Attach(TForm* form) {
    QMenuBar* bar = form->Window()->menuBar();
    // Clearing first keeps a repeated Attach from doubling the entries.
    bar->clear();
    for (int i = 0; i < m_items->Count(); ++i)
        bar->addAction(m_items->Items(i)->Action());
}
