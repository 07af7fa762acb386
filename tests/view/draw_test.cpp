#include "catalogue/Catalogue_Tables.h"
#include "platform/Pixel_Picture.h"
#include "platform/widgets/TCheckBox.h"
#include "platform/widgets/TImage.h"
#include "platform/widgets/TPanel.h"
#include "state/Main_Window_Globals.h"
#include "state/View_State.h"
#include "view/Draw_Lines.h"
#include "view/Draw_Stars.h"
#include "view/Draw_View.h"
#include "window/TForm_Main.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

// A main form with the picture panel, the visible picture, both back buffers and the 88 check
// boxes, as the main window sets them up; the catalogue holds only what a test puts in.
// The view is the heliocentric one with zoom 10 around (10, 6), so a point (x, y, z) at
// distance 10 lands on pixel (10 + x, 6 - z), and one on the sphere on (10 + x / 250, 6 - z / 250).
class DrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clear_Catalogue();
        form = std::make_unique<TForm_Main>();
        Form_Main = form.get();
        form->Panel_Bild = new TPanel(form.get());
        form->Panel_Bild->SetParent(form.get());
        form->Panel_Bild->SetBevelOuter(TBevelCut::bvLowered);
        form->Panel_Bild->SetBounds(0, 0, 22, 14);
        form->Image1 = New_Picture();
        for (TImage*& buffer : Image_Buffer)
            buffer = New_Picture();
        Buffer_Index = 0;
        for (int k = 1; k <= Max_Const; ++k)
            CheckBox_Const[k] = new TCheckBox(form.get());
        Dist_Pivot = 500.0;
        Sin_Rot = 0.0;
        Cos_Rot = 1.0;
        Zoom_Factor = 10.0f;
        Center_X = 10;
        Center_Y = 6;
    }
    void TearDown() override {
        form.reset();
        Form_Main = nullptr;
        Image_Buffer = {};
        for (int k = 1; k <= Max_Const; ++k)
            CheckBox_Const[k] = nullptr;
        Clear_Catalogue();
    }

    static void Clear_Catalogue() {
        for (int k = 1; k <= Max_Const; ++k) {
            Const_Stars[k] = ConstStar_Type{};
            Const_Lines[k] = ConstLine_Type{};
        }
    }

    // Like the main window's: a child of the picture panel, stretched, with a black bitmap.
    TImage* New_Picture() {
        auto* image = new TImage(form.get());
        image->SetParent(form->Panel_Bild);
        image->SetBounds(1, 1, 20, 12);
        image->SetStretch(true);
        TBitmap* bitmap = image->Picture()->Bitmap();
        bitmap->SetSize(20, 12);
        return image;
    }

    // A pixel (u, v) as a point at distance 10, in front (or behind with depth <= 0).
    struct Pixel {
        int u, v;
        float depth{10.0f};
    };
    static void Put_Line(int k, Pixel red1, Pixel red2, Pixel blue1, Pixel blue2) {
        ConstLine_Type& figure = Const_Lines[k];
        Line_Type& l = figure.Lines[++figure.LineCount];
        l.SphViewX1 = (red1.u - 10) * 250.0f, l.SphViewY1 = red1.depth * 250.0f;
        l.SphViewZ1 = (6 - red1.v) * 250.0f;
        l.SphViewX2 = (red2.u - 10) * 250.0f, l.SphViewY2 = red2.depth * 250.0f;
        l.SphViewZ2 = (6 - red2.v) * 250.0f;
        l.ViewX1 = float(blue1.u - 10), l.ViewY1 = blue1.depth, l.ViewZ1 = float(6 - blue1.v);
        l.ViewX2 = float(blue2.u - 10), l.ViewY2 = blue2.depth, l.ViewZ2 = float(6 - blue2.v);
        l.Dist1 = l.Dist2 = 10.0f;
    }
    // A figure line whose red and blue copies coincide, as at angle 0.
    static void Put_Line(int k, Pixel end1, Pixel end2) { Put_Line(k, end1, end2, end1, end2); }
    static void Put_Star(int k, float mag, Pixel at) {
        ConstStar_Type& block = Const_Stars[k];
        Star_Type& s = block.Stars[++block.StarCount];
        s.Mag = mag;
        s.Dist = 10.0f;
        s.ViewX = float(at.u - 10), s.ViewY = at.depth, s.ViewZ = float(6 - at.v);
    }
    static void Check(int k) { CheckBox_Const[k]->SetChecked(true); }

    static std::string Picture(TBitmap* bitmap) { return Pixel_Picture(*bitmap); }
    static TBitmap* Bitmap_Of(TImage* image) { return image->Picture()->Bitmap(); }

    std::unique_ptr<TForm_Main> form;
};

TEST_F(DrawTest, ClearBlackensTheWholePictureEvenBeyond4000By2000WhateverTheSelection) {
    TBitmap* b = Bitmap_Of(Image_Buffer[0]);
    b->SetSize(4001, 2001);
    b->Canvas()->Brush.Color = clWhite;
    b->Canvas()->FillRect(Rect(0, 0, 4001, 2001));
    Put_Line(1, {2, 2}, {8, 2}); // not checked
    Draw_Lines(Image_Buffer[0]);
    EXPECT_EQ(b->Canvas()->Pixels(0, 0), clBlack);
    EXPECT_EQ(b->Canvas()->Pixels(5, 2), clBlack);
    EXPECT_EQ(b->Canvas()->Pixels(3999, 1999), clBlack);
    // A picture larger than 4000 x 2000 is cleared whole.
    EXPECT_EQ(b->Canvas()->Pixels(4000, 10), clBlack);
    EXPECT_EQ(b->Canvas()->Pixels(10, 2000), clBlack);
    EXPECT_EQ(b->Canvas()->Pixels(4000, 2000), clBlack);
    EXPECT_EQ(b->Canvas()->Brush.Color, clBlack);
    EXPECT_EQ(b->Canvas()->Pen.Color, clBlue);
}

TEST_F(DrawTest, AllRedLinesBeforeTheFirstBlueOne) {
    Put_Line(1, {0, 0}, {0, 1}, {5, 0}, {5, 12});  // blue: column 5
    Put_Line(2, {0, 3}, {20, 3}, {0, 0}, {0, 0});  // red: row 3; its blue has no length
    Put_Line(3, {0, 9}, {20, 9}, {0, 9}, {20, 9}); // red and blue on each other: blue hides red
    Put_Line(4, {0, 11}, {20, 11});                // not checked
    Check(1), Check(2), Check(3);
    Draw_Lines(Image_Buffer[0]);
    EXPECT_EQ(Picture(Bitmap_Of(Image_Buffer[0])), "R....B..............\n"
                                                   ".....B..............\n"
                                                   ".....B..............\n"
                                                   "RRRRRBRRRRRRRRRRRRRR\n"
                                                   ".....B..............\n"
                                                   ".....B..............\n"
                                                   ".....B..............\n"
                                                   ".....B..............\n"
                                                   ".....B..............\n"
                                                   "BBBBBBBBBBBBBBBBBBBB\n"
                                                   ".....B..............\n"
                                                   ".....B..............\n");
}

TEST_F(DrawTest, LinesWithAnEndBehindTheViewerAreNotDrawn) {
    TCanvas* canvas = Image_Buffer[0]->Canvas();
    const Pixel behind{1, 1, 0.0f}; // depth exactly 0 counts as behind
    Put_Line(1, {2, 2}, {6, 2});
    Put_Line(1, behind, {15, 10}); // end 1 behind: not even a pen move
    Check(1);
    Draw_Lines(Image_Buffer[0]);
    EXPECT_EQ(canvas->PenPos().X, 6);
    EXPECT_EQ(canvas->PenPos().Y, 2);

    Put_Line(1, {3, 8}, {12, 5, -1.0f}); // end 2 behind: the pen moves to end 1, nothing drawn
    Draw_Lines(Image_Buffer[0]);
    EXPECT_EQ(canvas->PenPos().X, 3);
    EXPECT_EQ(canvas->PenPos().Y, 8);
    EXPECT_EQ(Picture(Bitmap_Of(Image_Buffer[0])), "....................\n"
                                                   "....................\n"
                                                   "..BBBB..............\n"
                                                   "....................\n"
                                                   "....................\n"
                                                   "....................\n"
                                                   "....................\n"
                                                   "....................\n"
                                                   "....................\n"
                                                   "....................\n"
                                                   "....................\n"
                                                   "....................\n");
}

TEST_F(DrawTest, DiscsLieOverTheLinesAndTheFaintestAreSinglePixels) {
    Put_Line(1, {0, 3}, {20, 3});
    Put_Star(1, 5.0f, {5, 3});         // r = 1: box 4..6 x 2..4
    Put_Star(1, 6.5f, {9, 3});         // r = 0: one pixel
    Put_Star(1, 2.0f, {15, 6, -3.0f}); // behind: nothing
    Put_Star(1, 3.75f, {15, 8});       // r = 3, box 12..18 x 5..11
    Put_Star(1, 9.5f, {2, 10});        // past the cut: ends this block
    Put_Star(1, 1.0f, {2, 6});         // never looked at
    Put_Star(2, 9.0f, {18, 1});        // another block goes on: r = 0
    Put_Star(3, 1.0f, {1, 1});         // not checked
    Check(1), Check(2);
    Draw_Lines(Image_Buffer[0]);
    Draw_Stars(Image_Buffer[0]);
    EXPECT_EQ(Picture(Bitmap_Of(Image_Buffer[0])), "....................\n"
                                                   "..................W.\n"
                                                   "....WW..............\n"
                                                   "BBBBWWBBBWBBBBBBBBBB\n"
                                                   "....................\n"
                                                   ".............WWWW...\n"
                                                   "............WWWWWW..\n"
                                                   "............WWWWWW..\n"
                                                   "............WWWWWW..\n"
                                                   "............WWWWWW..\n"
                                                   ".............WWWW...\n"
                                                   "....................\n");
}

TEST_F(DrawTest, StarPenAndBrushAreSetEvenWithNothingChecked) {
    TCanvas* canvas = Image_Buffer[1]->Canvas();
    canvas->Pen.Color = clRed;
    canvas->Brush.Color = clBlue;
    canvas->Brush.Style = TBrushStyle::bsClear;
    Put_Star(1, 1.0f, {5, 5});
    Draw_Stars(Image_Buffer[1]);
    EXPECT_EQ(canvas->Pen.Color, clWhite);
    EXPECT_EQ(canvas->Brush.Color, clWhite);
    EXPECT_EQ(canvas->Brush.Style, TBrushStyle::bsSolid);
    EXPECT_EQ(canvas->Pixels(5, 5), clBlack);
}

TEST_F(DrawTest, FramesAlternateBuffersHideThemAndShowTheSamePicture) {
    Put_Line(7, {1, 1}, {18, 10});
    Put_Star(7, 2.5f, {10, 6});
    Check(7);
    ASSERT_TRUE(Image_Buffer[0]->Visible());
    ASSERT_TRUE(Image_Buffer[1]->Visible());

    Draw_View();
    EXPECT_EQ(Buffer_Index, 1);
    EXPECT_FALSE(Image_Buffer[0]->Visible());
    EXPECT_TRUE(Image_Buffer[1]->Visible());
    const std::string first = Picture(Bitmap_Of(form->Image1));
    EXPECT_EQ(first, Picture(Bitmap_Of(Image_Buffer[0])));
    EXPECT_NE(first.find('B'), std::string::npos);
    EXPECT_NE(first.find('W'), std::string::npos);

    Draw_View();
    EXPECT_EQ(Buffer_Index, 0);
    EXPECT_FALSE(Image_Buffer[1]->Visible());
    EXPECT_EQ(Picture(Bitmap_Of(form->Image1)), first);

    Draw_View();
    EXPECT_EQ(Buffer_Index, 1);
    EXPECT_FALSE(Image_Buffer[0]->Visible());
    EXPECT_EQ(Picture(Bitmap_Of(form->Image1)), first);
}

TEST_F(DrawTest, VisibleBitmapTakesThePanelSizeLessTwoAndTheBuffersTopLeft) {
    form->Panel_Bild->SetBounds(0, 0, 762, 642);
    for (TImage* buffer : Image_Buffer)
        Bitmap_Of(buffer)->SetSize(800, 700); // larger than the picture: only its top left shows
    // With the centre at (381, 321) a pixel (u, v) of the fixture lands on (u + 371, v + 315):
    // this line runs along the picture's last row, 639, and beyond both its ends.
    Center_X = 381, Center_Y = 321;
    Put_Line(1, {-1000, 324}, {2000, 324});
    Check(1);
    Draw_View();
    TBitmap* shown = Bitmap_Of(form->Image1);
    EXPECT_EQ(shown->Width(), 760);
    EXPECT_EQ(shown->Height(), 640);
    TBitmap* drawn = Bitmap_Of(Image_Buffer[0]);
    for (int y = 0; y < 640; y += 7)
        for (int x = 0; x < 760; x += 5)
            ASSERT_EQ(shown->Canvas()->Pixels(x, y), drawn->Canvas()->Pixels(x, y))
                << x << "," << y;
    EXPECT_EQ(shown->Canvas()->Pixels(0, 639), clBlue);
    EXPECT_EQ(shown->Canvas()->Pixels(759, 639), clBlue);
    EXPECT_EQ(shown->Canvas()->Pixels(759, 638), clBlack);
    EXPECT_EQ(drawn->Canvas()->Pixels(799, 639), clBlue); // drawn, but outside the picture
}

TEST_F(DrawTest, PanelsOfTwoPixelsOrLessGiveAnEmptyPicture) {
    Put_Star(1, 1.0f, {5, 5});
    Check(1);
    for (int size : {2, 1, 0, -7}) {
        form->Panel_Bild->SetBounds(0, 0, size, 14);
        const std::uint8_t before = Buffer_Index;
        Draw_View();
        EXPECT_EQ(Bitmap_Of(form->Image1)->Width(), 0) << size;
        EXPECT_EQ(Bitmap_Of(form->Image1)->Height(), 12) << size;
        EXPECT_EQ(Buffer_Index, 1 - before) << size;
    }
    form->Panel_Bild->SetBounds(0, 0, 22, 14);
    Draw_View();
    EXPECT_EQ(Bitmap_Of(form->Image1)->Canvas()->Pixels(5, 5), clWhite);
}

// Where a point lands at rotation angle asin 0.6 about a pivot at 25 light years, zoom 20, centre
// (20, 15), worked out here in double precision from the steps the view takes: the horizontal
// vector (x, y - 25) turned by the angle, back by 25 along the line of sight, and the offsets
// divided by the point's own distance q. Dividing by the turned depth is what the test must tell
// apart.
struct Turned_Place {
    double u, v, depth;
};
Turned_Place Place_At_Angle(float x, float y, float z, float q, bool by_depth = false) {
    const double s = 0.6, c = 0.8, pivot = 25.0, zoom = 20.0;
    const double dy = double{y} - pivot;
    const double sideways = x * c - dy * s;
    const double depth = (x * s + dy * c) + pivot;
    const double divisor = by_depth ? depth : double{q};
    return {zoom * sideways / divisor + 20.0, 15.0 - zoom * z / divisor, depth};
}

// True when the value lies at least 0.05 pixel from a whole number, so that the test's double
// arithmetic and the view's extended precision cannot truncate it differently.
bool Clear_Of_Pixel_Edges(double value) {
    return std::fabs(value - std::round(value)) >= 0.05;
}

// Stars whose distances differ from their turned depths, blue line ends with two different
// distances, red ends on the sphere: each lands where its own distance puts it.
TEST_F(DrawTest, TurnedViewPlacesEveryPointByItsOwnDistanceNotItsDepth) {
    Dist_Pivot = 25.0;
    Sin_Rot = 0.6;
    Cos_Rot = 0.8;
    Zoom_Factor = 20.0f;
    Center_X = 20;
    Center_Y = 15;
    TBitmap* drawn = Bitmap_Of(Image_Buffer[0]);
    drawn->SetSize(40, 30);

    struct Point {
        float x, y, z;
        float Dist() const { return static_cast<float>(std::sqrt(x * x + y * y + z * z)); }
    };
    struct Star_Case {
        Point at;
        float mag;
        int radius;
    };
    const Star_Case stars[] = {
        {{-24, 34, 9}, 4.5f, 2}, {{40, 16, 27}, 5.5f, 1}, {{-6, 7, -3}, 6.5f, 0}};
    const Point blue1{-10, 7, 3}, blue2{-28, 46, -18};
    const Point red1{300.8f, 2456.9f, -351.0f}, red2{1020.6f, 2041.2f, 1020.6f};

    for (const Star_Case& c : stars) {
        ConstStar_Type& block = Const_Stars[1];
        Star_Type& star = block.Stars[++block.StarCount];
        star.Mag = c.mag;
        star.Dist = c.at.Dist();
        star.ViewX = c.at.x, star.ViewY = c.at.y, star.ViewZ = c.at.z;
    }
    ConstLine_Type& figure = Const_Lines[1];
    figure.LineCount = 1;
    Line_Type& line = figure.Lines[1];
    line.ViewX1 = blue1.x, line.ViewY1 = blue1.y, line.ViewZ1 = blue1.z;
    line.ViewX2 = blue2.x, line.ViewY2 = blue2.y, line.ViewZ2 = blue2.z;
    line.Dist1 = blue1.Dist();
    line.Dist2 = blue2.Dist();
    line.SphViewX1 = red1.x, line.SphViewY1 = red1.y, line.SphViewZ1 = red1.z;
    line.SphViewX2 = red2.x, line.SphViewY2 = red2.y, line.SphViewZ2 = red2.z;
    Check(1);
    Draw_Lines(Image_Buffer[0]);
    Draw_Stars(Image_Buffer[0]);

    // The same picture drawn by hand from the places worked out above.
    TBitmap expected;
    expected.SetSize(40, 30);
    TCanvas& canvas = *expected.Canvas();
    auto line_between = [&](Turned_Place a, Turned_Place b, TColor color) {
        canvas.Pen.Color = color;
        canvas.MoveTo(static_cast<int>(a.u), static_cast<int>(a.v));
        canvas.LineTo(static_cast<int>(b.u), static_cast<int>(b.v));
    };
    const Turned_Place r1 = Place_At_Angle(red1.x, red1.y, red1.z, 2500.0f);
    const Turned_Place r2 = Place_At_Angle(red2.x, red2.y, red2.z, 2500.0f);
    const Turned_Place b1 = Place_At_Angle(blue1.x, blue1.y, blue1.z, blue1.Dist());
    const Turned_Place b2 = Place_At_Angle(blue2.x, blue2.y, blue2.z, blue2.Dist());
    line_between(r1, r2, clRed);
    line_between(b1, b2, clBlue);
    canvas.Pen.Color = clWhite;
    canvas.Brush.Color = clWhite;
    for (const Star_Case& c : stars) {
        const Turned_Place p = Place_At_Angle(c.at.x, c.at.y, c.at.z, c.at.Dist());
        canvas.Ellipse(static_cast<int>(p.u) - c.radius, static_cast<int>(p.v) - c.radius,
                       static_cast<int>(p.u) + c.radius, static_cast<int>(p.v) + c.radius);
        // Every place is clear of pixel edges, and dividing by the turned depth would put the
        // disc elsewhere: the case tells the two apart.
        EXPECT_TRUE(Clear_Of_Pixel_Edges(p.u) && Clear_Of_Pixel_Edges(p.v));
        EXPECT_NE(std::fabs(p.depth - c.at.Dist()), 0.0);
        const Turned_Place wrong = Place_At_Angle(c.at.x, c.at.y, c.at.z, c.at.Dist(), true);
        EXPECT_TRUE(int(wrong.u) != int(p.u) || int(wrong.v) != int(p.v));
    }
    for (const Turned_Place& p : {r1, r2, b1, b2})
        EXPECT_TRUE(Clear_Of_Pixel_Edges(p.u) && Clear_Of_Pixel_Edges(p.v));
    // End 2 at end 1's distance would land elsewhere.
    const Turned_Place b2_wrong = Place_At_Angle(blue2.x, blue2.y, blue2.z, blue1.Dist());
    EXPECT_NE(int(b2_wrong.u), int(b2.u));

    EXPECT_EQ(Picture(drawn), Picture(&expected));
    // Blue end 1, red end 1, and the centres of the brightest and the faintest disc.
    EXPECT_EQ(drawn->Canvas()->Pixels(24, 10), clBlue);
    EXPECT_EQ(drawn->Canvas()->Pixels(10, 17), clRed);
    EXPECT_EQ(drawn->Canvas()->Pixels(8, 10), clWhite);
    EXPECT_EQ(drawn->Canvas()->Pixels(32, 21), clWhite);
}

} // namespace
