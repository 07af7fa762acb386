// A memory shortage at a change of the window's size passes: the next frame shows the sky again,
// without the user resizing the window.

#include "Main_Window_Fixture.h"
#include "platform/widgets/Pixel_Store.h"
#include "platform/widgets/TButton.h"
#include "platform/widgets/TImage.h"
#include "platform/widgets/TTrackBar.h"

#include <QImage>
#include <string>

namespace {

// Pixels of a and b, two pictures of the same size, that differ.
int Differing(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

std::string Size_Of(const QImage& picture) {
    return std::to_string(picture.width()) + " x " + std::to_string(picture.height());
}

int Not_Black(const QImage& picture) {
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            n += (picture.pixel(x, y) & 0xFFFFFF) != 0;
    return n;
}

TEST_F(Main_Window, TheSkyComesBackInTheFrameAfterAShortageAtASizeChange) {
    struct Memory_Back_At_The_End {
        ~Memory_Back_At_The_End() { Set_Pixel_Store_Shortage(Pixel_Store_Shortage::None); }
    } memory_back;
    struct Case {
        const char* Name;
        Pixel_Store_Shortage Shortage;
        bool Leaves_No_Pixels;
    };
    // Without memory the size leaves the back buffers without pixels; without the block of
    // black they get stores made black by hand, which must show the same sky.
    const Case cases[] = {
        {"without memory", Pixel_Store_Shortage::No_Memory, true},
        {"without the block of black", Pixel_Store_Shortage::No_Black_Block, false},
    };
    constexpr int Client_W = 900, Client_H = 700;
    Show_With_Client(Client_W, Client_H);
    form->Button_Alle->Click();
    const auto shown = [this] { return form->Image1->Picture()->Bitmap()->Image().copy(); };
    const int azimuth = form->TrackBar_Azim->Position();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The sky of a window that had no shortage, at the size and in the two states the
        // frames after the shortage show; each of those frames is drawn in one back buffer.
        // A resize first, which sizes the buffers anew whatever an earlier case left.
        Set_Client(Client_W - 50, Client_H - 50);
        Set_Client(Client_W, Client_H);
        form->TrackBar_Azim->SetPosition(azimuth + 40);
        const QImage turned_before = shown();
        form->TrackBar_Azim->SetPosition(azimuth);
        const QImage straight_before = shown();
        ASSERT_GT(Not_Black(straight_before), 1000);
        ASSERT_GT(Differing(turned_before, straight_before), 1000);

        Set_Client(Client_W - 100, Client_H - 100);
        Set_Pixel_Store_Shortage(c.Shortage);
        Set_Client(Client_W, Client_H);
        for (TImage* buffer : Image_Buffer)
            ASSERT_EQ(buffer->Picture()->Bitmap()->Has_Pixels(), !c.Leaves_No_Pixels);
        Set_Pixel_Store_Shortage(Pixel_Store_Shortage::None);

        // Memory is back; the view is turned and back, and the window keeps its size.
        form->TrackBar_Azim->SetPosition(azimuth + 40);
        const QImage turned_after = shown();
        form->TrackBar_Azim->SetPosition(azimuth);
        const QImage straight_after = shown();
        ASSERT_EQ(Size_Of(turned_after), Size_Of(turned_before));
        ASSERT_EQ(Size_Of(straight_after), Size_Of(straight_before));
        EXPECT_EQ(Differing(turned_after, turned_before), 0);
        EXPECT_EQ(Differing(straight_after, straight_before), 0);
    }
}

} // namespace
