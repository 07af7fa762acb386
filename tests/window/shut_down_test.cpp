// The exit command and the close box.

#include "Hang_Guard.h"
#include "Main_Window_Fixture.h"
#include "platform/widgets/TMenuItem.h"

#include <QCloseEvent>

namespace {

TEST_F(Main_Window, ExitCommandStopsTheSwingAndEndsTheApplication) {
    form->Window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Window(), Hang_Guard_ms));
    form->Exit1->Click();
    EXPECT_TRUE(Stop_Swing);
    // The request to end is posted; the next dispatch meets it and Run returns at once.
    app->ProcessMessages();
    EXPECT_TRUE(app->Terminated());
    app->Run();
    EXPECT_TRUE(form->Window()->isVisible()); // the window stays until the program ends
}

TEST_F(Main_Window, CloseBoxRunsTheCloseHandlerAndEndsTheApplication) {
    form->Window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Window(), Hang_Guard_ms));
    EXPECT_FALSE(form->Window()->close()); // the form decides; the window stays open
    EXPECT_TRUE(Stop_Swing);
    EXPECT_TRUE(form->Window()->isVisible());
    app->ProcessMessages();
    EXPECT_TRUE(app->Terminated());
    // A second close while ending changes nothing.
    form->Window()->close();
    app->ProcessMessages();
    EXPECT_TRUE(app->Terminated());
}

} // namespace
