// The form as a window: outer bounds, window state, and its resize, activate, close and wheel
// events.

#include "Hang_Guard.h"
#include "platform/system/Font_Substitutes.h"
#include "platform/widgets/TApplication.h"
#include "platform/widgets/TForm.h"
#include "platform/widgets/TPanel.h"
#include "platform/widgets/TScrollBar.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMainWindow>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

TEST(Form, HiddenFormKeepsItsBoundsAndStateAndHasNoWindowYet) {
    TForm form;
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetBounds(5, 6, 70, 80);
    panel->SetAlign(TAlign::alClient);
    form.SetBounds(231, 141, 1024, 807);
    form.SetWindowState(TWindowState::wsMaximized);
    EXPECT_FALSE(form.Visible());
    EXPECT_FALSE(form.Window()->isVisible());
    EXPECT_EQ(form.Left(), 231);
    EXPECT_EQ(form.Top(), 141);
    EXPECT_EQ(form.Width(), 1024);
    EXPECT_EQ(form.Height(), 807);
    EXPECT_EQ(form.WindowState(), TWindowState::wsMaximized);
    // Nothing has made the window yet, so docking waits and set places stand.
    EXPECT_FALSE(form.Window_Exists());
    EXPECT_EQ(panel->Left(), 5);
    EXPECT_EQ(panel->Width(), 70);
}

TEST(Form, ResizeRunsOnlyOnceShownAndSeesTheNewClientArea) {
    TForm form;
    int resizes = 0;
    QSize seen;
    form.OnResize = [&](TObject* sender) {
        EXPECT_EQ(sender, &form);
        ++resizes;
        seen = QSize(form.ClientWidth(), form.ClientHeight());
    };
    form.SetBounds(0, 0, 500, 400);
    form.SetBounds(0, 0, 510, 410);
    EXPECT_EQ(resizes, 0);

    form.Window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Window(), Hang_Guard_ms));
    EXPECT_GE(resizes, 1);
    EXPECT_EQ(seen, QSize(form.ClientWidth(), form.ClientHeight()));

    resizes = 0;
    form.Window()->resize(640, 480);
    QApplication::processEvents();
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(seen.width(), 640);
    EXPECT_EQ(form.Width(), form.Window()->frameGeometry().width());
}

TEST(Form, ShowMaximizedFillsTheAvailableScreenArea) {
    TForm form;
    form.SetBounds(231, 141, 300, 200);
    form.Show_Maximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Window(), Hang_Guard_ms));
    QApplication::processEvents();
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(form.WindowState(), TWindowState::wsMaximized);
    EXPECT_EQ(form.Window()->frameGeometry().size(),
              form.Window()->screen()->availableGeometry().size());
}

TEST(Form, ActivateRunsWhenTheFormTakesOverFromNoFormOrAnotherForm) {
    TForm first, second;
    int first_activations = 0, second_activations = 0;
    first.OnActivate = [&](TObject*) { ++first_activations; };
    second.OnActivate = [&](TObject*) { ++second_activations; };
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(first.Window(), &activate);
    EXPECT_EQ(first_activations, 1);
    // Coming back from another program: still the same active form, no event.
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(first.Window(), &deactivate);
    QApplication::sendEvent(first.Window(), &activate);
    EXPECT_EQ(first_activations, 1);
    QApplication::sendEvent(second.Window(), &activate);
    QApplication::sendEvent(first.Window(), &activate);
    EXPECT_EQ(second_activations, 1);
    EXPECT_EQ(first_activations, 2);
}

TEST(Form, CloseAsksTheHandlerAndClosingTheMainFormEndsTheApplication) {
    int argc = 0;
    TApplication app(argc, nullptr);
    TForm* main_form = nullptr;
    app.CreateForm(main_form);
    main_form->Window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main_form->Window(), Hang_Guard_ms));

    TCloseAction answer = TCloseAction::caNone;
    int closes = 0;
    main_form->OnClose = [&](TObject* sender, TCloseAction& action) {
        EXPECT_EQ(sender, main_form);
        EXPECT_EQ(action, TCloseAction::caHide); // what a form is offered
        action = answer;
        ++closes;
    };
    // The close box goes through the same handler; caNone keeps everything as it is.
    main_form->Window()->close();
    app.ProcessMessages();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(app.Terminated());
    EXPECT_TRUE(main_form->Window()->isVisible());

    // Any other answer ends the application; the window stays until the loop has ended.
    answer = TCloseAction::caHide;
    main_form->Close();
    EXPECT_EQ(closes, 2);
    EXPECT_TRUE(main_form->Window()->isVisible());
    app.ProcessMessages();
    EXPECT_TRUE(app.Terminated());

    // A form that is not the main form is hidden by caHide.
    TForm* other = nullptr;
    app.CreateForm(other);
    other->Window()->show();
    other->Close();
    EXPECT_FALSE(other->Window()->isVisible());
}

class Form_Wheel : public ::testing::Test {
protected:
    void SetUp() override {
        form.SetBounds(0, 0, 400, 300);
        bar = new TScrollBar(&form);
        bar->SetParent(&form);
        bar->SetBounds(10, 10, 200, 20);
        bar->SetMax(100);
        bar->SetPosition(50);
        form.Window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Window(), Hang_Guard_ms));
    }
    // A turn of the wheel over the middle of the scroll bar, as the window receives it.
    void Turn(QPoint angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              Qt::MouseButtons buttons = Qt::NoButton) {
        const QPoint local = bar->Widget()->mapTo(form.Window(), QPoint(100, 10));
        const QPoint global = form.Window()->mapToGlobal(local);
        QWheelEvent wheel(local, global, QPoint(), angle, buttons, modifiers, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(form.Window()->windowHandle(), &wheel);
    }
    TForm form;
    TScrollBar* bar{nullptr};
};

TEST_F(Form_Wheel, TheFormSeesTheTurnFirstAndCanKeepItFromTheControl) {
    int calls = 0;
    int delta = 0;
    TShiftState shift = 0xFF;
    bool handle = true;
    form.OnMouseWheel = [&](TObject* sender, TShiftState s, int d, const TPoint&, bool& handled) {
        EXPECT_EQ(sender, &form);
        EXPECT_FALSE(handled);
        ++calls;
        delta = d;
        shift = s;
        handled = handle;
    };
    Turn(QPoint(0, 120));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(delta, 120);
    EXPECT_EQ(shift, 0);
    EXPECT_EQ(bar->Position(), 50); // handled: the bar never saw it

    handle = false;
    Turn(QPoint(0, -120), Qt::ShiftModifier, Qt::LeftButton);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(delta, -120);
    EXPECT_EQ(shift, ssShift | ssLeft);
    EXPECT_NE(bar->Position(), 50); // not handled: the bar under the pointer scrolled

    // A sideways turn is no wheel turn of the form's.
    Turn(QPoint(120, 0));
    EXPECT_EQ(calls, 2);
}

} // namespace

namespace {

TEST(Fonts, TheStoredFormsFontFallsBackToADebianFontAtTheSamePixelHeight) {
    for (int height : {13, 20}) {
        const QFont font = Pixel_Font("MS Sans Serif", height, height == 20);
        const QFontInfo shown(font);
        EXPECT_EQ(shown.pixelSize(), height);
        if (!QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif"))) {
            EXPECT_TRUE(shown.family() == QStringLiteral("Liberation Sans") ||
                        shown.family() == QStringLiteral("DejaVu Sans"))
                << shown.family().toStdString();
            // Liberation Sans comes narrowed towards the widths of MS Sans Serif.
            if (shown.family() == QStringLiteral("Liberation Sans")) {
                EXPECT_EQ(font.stretch(), Substitute_Stretch);
            }
        }
        // Other families stay as they are.
        EXPECT_EQ(Pixel_Font("DejaVu Sans", height, false).stretch(), QFont::AnyStretch);
    }
}

} // namespace
