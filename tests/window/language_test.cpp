// The two language commands.

#include "Main_Window_Fixture.h"
#include "platform/widgets/TButton.h"
#include "platform/widgets/TCheckBox.h"
#include "platform/widgets/TLabel.h"
#include "platform/widgets/TMenuItem.h"
#include "state/View_State.h"

namespace {

TEST_F(Main_Window, EnglishAndBackChangeTheNineCaptionsOnly) {
    // Clicking English changes exactly nine captions: the six menu items from Sprache1 to
    // Version1, the heliocentric button and labels 3 and 2.
    const double azim = Azim_Deg;
    // Counting redraws from zero here means the checks at 30 and 43 cover only the two language
    // clicks.
    Redraws = 0;
    form->Opt_English->Click();
    // Language holds 1 for English; clicking Deutsch at 37 sets it back to 0.
    EXPECT_EQ(Language, 1);
    EXPECT_TRUE(form->Opt_English->Checked());
    EXPECT_FALSE(form->Opt_Deutsch->Checked());
    // The language menu takes the German word under English, and the English word under German at
    // 41.
    EXPECT_EQ(form->Sprache1->Caption(), "&Sprache");
    EXPECT_EQ(form->File1->Caption(), "&File");
    EXPECT_EQ(form->Exit1->Caption(), "E&xit");
    EXPECT_EQ(form->Help1->Caption(), "&Help");
    EXPECT_EQ(form->Help2->Caption(), "Uxmar &Help");
    EXPECT_EQ(form->Version1->Caption(), "Uxmar &Version informations");
    EXPECT_EQ(form->Button_Heliozentrisch->Caption(), "Heliozentric");
    EXPECT_EQ(form->Label3->Caption(), "Distance to rotation point (Ly)");
    EXPECT_EQ(form->Label2->Caption(), "Rotation angle (rad)");
    // Nothing else: no redraw, no change of view or selection, the rest stays German.
    EXPECT_EQ(Redraws, 0);
    EXPECT_EQ(Azim_Deg, azim);
    EXPECT_TRUE(CheckBox_Const[60]->Checked());
    EXPECT_EQ(form->Button_Alle->Caption(), "Alle");
    EXPECT_EQ(form->Label1->Caption(), "Zoom");
    // Help2 gets an English caption but stays disabled.
    EXPECT_FALSE(form->Help2->Enabled());

    form->Opt_Deutsch->Click();
    EXPECT_EQ(Language, 0);
    EXPECT_TRUE(form->Opt_Deutsch->Checked());
    EXPECT_FALSE(form->Opt_English->Checked());
    EXPECT_EQ(form->Sprache1->Caption(), "&Language");
    EXPECT_EQ(form->Button_Heliozentrisch->Caption(), "Heliozentrisch");
    EXPECT_EQ(Redraws, 0);
}

} // namespace
