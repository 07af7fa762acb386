// "Alle", "Keine" and "Tierkreis", clicked with the mouse on the real main window.

#include "Interaction_Fixture.h"
#include "platform/widgets/TButton.h"
#include "platform/widgets/TCheckBox.h"
#include "platform/widgets/TMenuItem.h"

#include <vector>

namespace {

class Selection_Buttons : public Interaction {
protected:
    void SetUp() override {
        Interaction::SetUp();
        // Each box's click still redraws; the test also notes which box changed, in order.
        for (int k = 1; k <= 88; ++k) {
            TCheckBox* box = CheckBox_Const[k];
            box->OnClick = [this, k, box, redraw = box->OnClick](TObject* sender) {
                changes.push_back(box->Checked() ? k : -k);
                redraw(sender);
            };
        }
    }
    void Click(TButton* button) {
        changes.clear();
        Redraws = 0;
        Real_Input::Click(button->Widget());
    }
    std::vector<int> Checked() const {
        std::vector<int> checked;
        for (int k = 1; k <= 88; ++k)
            if (CheckBox_Const[k]->Checked())
                checked.push_back(k);
        return checked;
    }
    std::vector<int> changes; // +k checked, -k unchecked
};

const std::vector<int> Zodiac{5, 7, 12, 22, 38, 46, 48, 67, 72, 77, 78, 86};

TEST_F(Selection_Buttons, AlleChecksEveryBoxInOrderThenRedrawsOnce) {
    Click(form->Button_Alle);
    std::vector<int> want;
    for (int k = 1; k <= 88; ++k)
        if (k != 60) // Orion was checked at start-up and fires nothing
            want.push_back(k);
    EXPECT_EQ(changes, want);
    EXPECT_EQ(Redraws, 88);
    EXPECT_EQ(Checked().size(), 88u);

    Click(form->Button_Alle); // nothing left to change: the final redraw alone
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(Redraws, 1);
}

TEST_F(Selection_Buttons, TierkreisLeavesExactlyTheTwelveAndRedoesThemEveryTime) {
    Click(form->Button_Tierkreis);
    std::vector<int> want{-60};
    want.insert(want.end(), Zodiac.begin(), Zodiac.end());
    EXPECT_EQ(changes, want);
    EXPECT_EQ(Redraws, 14);
    EXPECT_EQ(Checked(), Zodiac);
    EXPECT_FALSE(CheckBox_Const[59]->Checked()); // Oph
    EXPECT_FALSE(CheckBox_Const[88]->Checked()); // Vul

    Click(form->Button_Tierkreis); // unchecked and checked again, each change redrawing
    want.clear();
    for (int k : Zodiac)
        want.push_back(-k);
    want.insert(want.end(), Zodiac.begin(), Zodiac.end());
    EXPECT_EQ(changes, want);
    EXPECT_EQ(Redraws, 25);
    EXPECT_EQ(Checked(), Zodiac);
}

TEST_F(Selection_Buttons, KeineUnchecksWhatIsCheckedThenRedrawsOnce) {
    Click(form->Button_Tierkreis);
    Click(form->Button_keine);
    std::vector<int> want;
    for (int k : Zodiac)
        want.push_back(-k);
    EXPECT_EQ(changes, want);
    EXPECT_EQ(Redraws, 13);
    EXPECT_TRUE(Checked().empty());

    Click(form->Button_keine);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(Redraws, 1);
}

TEST_F(Selection_Buttons, CaptionsStayGermanInEnglish) {
    form->Opt_English->Click();
    EXPECT_EQ(form->Button_Alle->Caption(), "Alle");
    EXPECT_EQ(form->Button_keine->Caption(), "Keine");
    EXPECT_EQ(form->Button_Tierkreis->Caption(), "Tierkreis");
}

} // namespace
