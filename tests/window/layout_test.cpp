// The layout at every change of the window's size.

#include "Main_Window_Fixture.h"
#include "platform/TButton.h"
#include "platform/TImage.h"
#include "platform/TLabel.h"
#include "platform/TPanel.h"
#include "platform/TTrackBar.h"
#include "view/View_State.h"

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

TEST_F(Main_Window, LayoutAtTheDesignClientArea) {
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

TEST_F(Main_Window, TinyWindowsKeepNegativeSizesAwayFromBitmapsAndWidgets) {
    Show_With_Client(1016, 749);
    const QSize tiny[] = {{300, 40}, {100, 20}, {243, 33}, {1, 1}};
    for (const QSize& size : tiny) {
        form->Window()->resize(size);
        QApplication::processEvents();
        for (TImage* buffer : Image_Buffer) {
            EXPECT_GE(buffer->Picture()->Bitmap()->Width(), 0);
            EXPECT_GE(buffer->Picture()->Bitmap()->Height(), 0);
        }
        EXPECT_GE(form->TrackBar_Incl->Widget()->height(), 0);
        EXPECT_GE(form->Panel_Bild->Widget()->width(), 0);
    }
    Set_Client(1016, 749);
    Expect_Layout(form, 1016, 749);
}

} // namespace
