// The layout at every change of the window's size.

#include "Main_Window_Fixture.h"
#include "platform/widgets/TButton.h"
#include "platform/widgets/TImage.h"
#include "platform/widgets/TLabel.h"
#include "platform/widgets/TPanel.h"
#include "platform/widgets/TTrackBar.h"
#include "state/View_State.h"

namespace {

struct Bounds {
    int Left, Top, Width, Height;
    bool operator==(const Bounds&) const = default;
};
Bounds Of(const TControl* c) {
    return {c->Left(), c->Top(), c->Width(), c->Height()};
}
void PrintTo(const Bounds& b, std::ostream* os) {
    *os << "(" << b.Left << "," << b.Top << " " << b.Width << "x" << b.Height << ")";
}

// What the layout gives a client area of cw x ch.
void Expect_Layout(TForm_Main* form, int cw, int ch) {
    EXPECT_EQ(Of(form->Panel_Bttm), (Bounds{0, ch - 34, cw, 34}));
    EXPECT_EQ(Of(form->Panel_Rght), (Bounds{cw - 244, 0, 244, ch - 34}));
    EXPECT_EQ(Of(form->Panel_Bild), (Bounds{0, 0, cw - 244, ch - 34}));
    EXPECT_EQ(Of(form->Image1), (Bounds{1, 1, cw - 246, ch - 36}));
    for (TImage* buffer : Image_Buffer) {
        EXPECT_EQ(buffer->Picture()->Bitmap()->Width(), cw - 246);
        EXPECT_EQ(buffer->Picture()->Bitmap()->Height(), ch - 36);
    }
    EXPECT_EQ(form->Image1->Picture()->Bitmap()->Width(), cw - 246);
    EXPECT_EQ(form->Image1->Picture()->Bitmap()->Height(), ch - 36);
    EXPECT_EQ(Center_X, (cw - 244) / 2);
    EXPECT_EQ(Center_Y, (ch - 34) / 2);
    EXPECT_EQ(form->TrackBar_Incl->Left(), -4);
    EXPECT_EQ(form->TrackBar_Incl->Top(), -3);
    EXPECT_EQ(form->TrackBar_Incl->Height(), ch - 59);
    EXPECT_EQ(form->Label_Incl->Top(), ch - 49);
    EXPECT_EQ(Of(form->TrackBar_Azim), (Bounds{4, -9, cw - 284, 36}));
    EXPECT_EQ(form->Label_Azim->Left(), cw - 259);
    EXPECT_EQ(form->Button_Heliozentrisch->Left(), cw - 194);
    EXPECT_EQ(form->Button_Heliozentrisch->Top(), 5);
}

TEST_F(Main_Window, LayoutAtTheStoredFormsClientArea) {
    Show_With_Client(1016, 749);
    Expect_Layout(form, 1016, 749);
    // The stored form's figures, spelled out.
    EXPECT_EQ(Center_X, 386);
    EXPECT_EQ(Center_Y, 357);
    EXPECT_EQ(form->TrackBar_Incl->Height(), 690);
    EXPECT_EQ(form->Label_Incl->Top(), 700);
    EXPECT_EQ(form->TrackBar_Azim->Width(), 732);
    EXPECT_EQ(form->Label_Azim->Left(), 757);
    EXPECT_EQ(form->Button_Heliozentrisch->Left(), 822);
}

TEST_F(Main_Window, LayoutAtOddSizesAndAgainForTheSameSize) {
    Show_With_Client(1017, 750); // a picture panel of 773 x 716
    Expect_Layout(form, 1017, 750);
    EXPECT_EQ(Center_X, 386);
    EXPECT_EQ(Center_Y, 358);

    // Every size change lays out, turns twice and redraws three times; the same size again
    // gives the same layout and the same picture.
    const QImage before = form->Image1->Picture()->Bitmap()->Image().copy();
    Redraws = 0;
    form->FormResize(form);
    EXPECT_EQ(Redraws, 3);
    Expect_Layout(form, 1017, 750);
    EXPECT_EQ(form->Image1->Picture()->Bitmap()->Image(), before);

    Set_Client(1300, 901);
    Expect_Layout(form, 1300, 901);
}

TEST_F(Main_Window, LayoutShowsOrionCentredInThePicture) {
    Show_With_Client(1016, 749);
    // Orion's brightest stars lie around the middle of the picture, none near its corner.
    const TCanvas* canvas = form->Image1->Picture()->Bitmap()->Canvas();
    int white_near_centre = 0, white_near_corner = 0;
    for (int y = 0; y < 713; ++y)
        for (int x = 0; x < 770; ++x)
            if (canvas->Pixels(x, y) == clWhite) {
                if (std::abs(x - 386) < 250 && std::abs(y - 357) < 250)
                    ++white_near_centre;
                else if (x < 100 && y < 100)
                    ++white_near_corner;
            }
    EXPECT_GT(white_near_centre, 50);
    EXPECT_EQ(white_near_corner, 0);
}

// Every control under parent, the run-time ones included, as the layout left it.
void Expect_No_Negative_Size(const TWinControl* parent, const QSize& client) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
        const TControl* c = parent->Controls(i);
        EXPECT_GE(c->Width(), 0) << c->Name() << " at " << client.width() << "x" << client.height();
        EXPECT_GE(c->Height(), 0) << c->Name() << " at " << client.width() << "x"
                                  << client.height();
        if (const auto* inner = dynamic_cast<const TWinControl*>(c))
            Expect_No_Negative_Size(inner, client);
    }
}

TEST_F(Main_Window, TinyWindowsKeepNegativeSizesAwayFromBitmapsAndWidgets) {
    Show_With_Client(1016, 749);
    // The sizes the layout hands to the controls, before the widgets clamp anything: client
    // areas down to one pixel, as a window lower than its bottom strip or narrower than its
    // right panel has them.
    const QSize tiny[] = {{1, 1}, {0, 0}, {243, 33}, {245, 35}, {283, 58}, {300, 20}, {100, 60}};
    for (const QSize& client : tiny) {
        form->Container_Widget()->resize(client);
        ASSERT_EQ(form->ClientWidth(), client.width());
        ASSERT_EQ(form->ClientHeight(), client.height());
        const int cw = client.width(), ch = client.height();
        const auto at_least_0 = [](int size) { return std::max(0, size); };
        EXPECT_EQ(form->Panel_Bild->Width(), at_least_0(cw - 244)) << cw << "x" << ch;
        EXPECT_EQ(form->Panel_Bild->Height(), at_least_0(ch - 34)) << cw << "x" << ch;
        EXPECT_EQ(form->Panel_Rght->Height(), at_least_0(ch - 34)) << cw << "x" << ch;
        EXPECT_EQ(form->Image1->Width(), at_least_0(cw - 246)) << cw << "x" << ch;
        EXPECT_EQ(form->Image1->Height(), at_least_0(ch - 36)) << cw << "x" << ch;
        EXPECT_EQ(form->TrackBar_Incl->Height(), at_least_0(ch - 59)) << cw << "x" << ch;
        EXPECT_EQ(form->TrackBar_Azim->Width(), at_least_0(cw - 284)) << cw << "x" << ch;
        for (TImage* buffer : Image_Buffer) {
            EXPECT_EQ(buffer->Picture()->Bitmap()->Width(), at_least_0(cw - 246));
            EXPECT_EQ(buffer->Picture()->Bitmap()->Height(), at_least_0(ch - 36));
        }
        EXPECT_EQ(form->Image1->Picture()->Bitmap()->Width(), at_least_0(cw - 246));
        EXPECT_EQ(form->Image1->Picture()->Bitmap()->Height(), at_least_0(ch - 36));
        Expect_No_Negative_Size(form, client);
    }
    // The smallest window the toolkit allows, as a user makes it.
    form->Window()->resize(1, 1);
    QApplication::processEvents();
    Expect_No_Negative_Size(form, {form->ClientWidth(), form->ClientHeight()});
    Set_Client(1016, 749);
    Expect_Layout(form, 1016, 749);
}

} // namespace
