#pragma once

#include "Default_Locale_Guard.h"
#include "Hang_Guard.h"
#include "Redraw_Counter.h"
#include "catalogue/Uxmar_Unit_Variables.h"
#include "platform/widgets/TApplication.h"
#include "state/Main_Window_Globals.h"
#include "window/TForm_Main.h"

#include <QApplication>
#include <QLocale>
#include <QMainWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// The main window as the program makes it: catalogue, application object, CreateForm. The
// window is not shown until a test shows it.
class Main_Window : public ::testing::Test {
protected:
    void SetUp() override {
        Fill_Catalogue();
        Stop_Swing = false;
        Language = 0;
        int argc = 0;
        app = std::make_unique<TApplication>(argc, nullptr);
        app->SetHelpFile("UxmarDE.chm");
        app->SetTitle("Uxmar");
        Redraws = 0;
        app->CreateForm(Form_Main);
        form = Form_Main;
    }
    void TearDown() override {
        app.reset(); // destroys the form and its controls
        Free_Globals();
    }

    // Shows the window restored, with a client area of the given size.
    void Show_With_Client(int width, int height) {
        form->SetWindowState(TWindowState::wsNormal);
        form->Window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Window(), Hang_Guard_ms));
        Set_Client(width, height);
    }
    void Set_Client(int width, int height) {
        // The menu bar's height depends on the width (a narrow bar wraps): settle it.
        for (int i = 0; i < 3 && (form->ClientWidth() != width || form->ClientHeight() != height);
             ++i) {
            const int extra_h = form->Window()->height() - form->ClientHeight();
            form->Window()->resize(width, height + extra_h);
            QApplication::processEvents();
        }
        ASSERT_EQ(form->ClientWidth(), width);
        ASSERT_EQ(form->ClientHeight(), height);
    }

    // The tests read numbers as the C locale writes them; a test that changes it gets it back.
    const Default_Locale_Guard locale{QLocale::c()};
    std::unique_ptr<TApplication> app;
    TForm_Main* form{nullptr};
};
