// The real program on a bare X server, as a user sees it: the inclination read-out at -90.0
// with its minus sign, the azimuth bar's thumb and tick marks, and the language drop-down with
// the radio mark on the language in force, before and after a switch. The screenshots are kept
// in test-artifacts/.

#include "End_To_End_Skip.h"
#include "Hang_Guard.h"
#include "Uxmar_On_X11.h"
#include "X11_Session.h"

#include <QDir>
#include <QProcess>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr int Screen_W = 1280;
constexpr int Screen_H = 1024;

bool Is_Ink(QRgb p) {
    return qGray(p) < 80;
}

int Count_Ink(const QImage& shot, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += Is_Ink(shot.pixel(x, y));
    return n;
}

// The width of the flat stroke the read-out's text begins with at its area's left edge: ink
// in one or two rows only, ended by a clear column. A minus sign cut by the panel's edge
// shows narrower, or not at all.
int Minus_Stroke_Width(const QImage& shot, const QRect& area) {
    int width = 0, top = area.bottom(), bottom = area.top();
    for (int x = area.left(); x <= area.right(); ++x) {
        int column_top = -1, column_bottom = -1;
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (Is_Ink(shot.pixel(x, y))) {
                if (column_top < 0)
                    column_top = y;
                column_bottom = y;
            }
        if (column_top < 0) {
            if (width > 0)
                break;
            continue;
        }
        top = std::min(top, column_top);
        bottom = std::max(bottom, column_bottom);
        if (bottom - top > 1)
            return 0; // a taller glyph: no minus sign first
        ++width;
    }
    return width;
}

QString Artifact(const QString& name) {
    const QString artifacts = QStringLiteral(UXMAR_ARTIFACTS_DIR);
    QDir().mkpath(artifacts);
    return artifacts + QStringLiteral("/") + name;
}

class Visible_Program : public ::testing::Test {
protected:
    void SetUp() override {
        END_TO_END_NEEDS(x11.Missing({"xdotool"}));
        ASSERT_TRUE(Start_On(x11, program, QStringLiteral(UXMAR_EXE)));
        ASSERT_TRUE(
            Wait_For(program, [&] { return (window = x11.Window_Of(program.processId())) != 0; }));
        ASSERT_TRUE(Wait_For(program, [&] { return (client_top = Client_Top(x11.Grab())) > 0; }));
        // The window fills the screen; the panels lie where the layout puts them.
        panel_h = Screen_H - client_top - 34;
    }
    void TearDown() override {
        if (window == 0)
            return;
        x11.Ask_To_Close(window);
        ASSERT_TRUE(program.waitForFinished(Hang_Guard_ms));
        EXPECT_EQ(program.exitCode(), 0);
    }

    X11_Session x11{Screen_W, Screen_H};
    QProcess program;
    std::uint32_t window{0};
    int client_top{-1}, panel_h{0};
};

TEST_F(Visible_Program, InclinationAtMinus90KeepsItsMinusSignAndTheAzimuthBarShowsItsTicks) {
    const int rght_left = Screen_W - 244;
    // A click on the inclination bar, away from its thumb, gives it the focus (and pages it by
    // 10 towards Min); End takes it to Max, -90.0 degrees.
    Run_Tool(x11, "xdotool",
             {"mousemove", QString::number(rght_left + 4), QString::number(client_top + 60),
              "click", "1"});
    Run_Tool(x11, "xdotool", {"key", "End"});

    // The read-out's text is 27 pixels wide at -90.0 and ends at the panel's column 27; the
    // minus sign lies in the panel's first columns, right of the picture's bevel.
    const QRect readout(rght_left, client_top + panel_h - 15, 28, 15);
    QImage shot;
    const ::testing::AssertionResult minus_shown = Wait_For(program, [&] {
        shot = x11.Grab();
        return Minus_Stroke_Width(shot, readout) >= 3;
    });
    shot.save(Artifact(QStringLiteral("uxmar_inclination_minus_90.png")));
    shot.copy(rght_left - 40, readout.top() - 120, 284, 160)
        .save(Artifact(QStringLiteral("uxmar_inclination_minus_90_detail.png")));
    EXPECT_TRUE(minus_shown) << "no whole minus sign left of \"90.0\": a stroke "
                             << Minus_Stroke_Width(shot, readout) << " pixels wide";
    EXPECT_GE(Count_Ink(shot, readout), 40); // "-90.0" as a whole
    // Nothing of it spills over into the picture panel's bevel.
    EXPECT_EQ(Count_Ink(shot, QRect(rght_left - 1, readout.top(), 1, readout.height())), 0);

    // The bottom panel: its first row holds the last row of each tick mark, one every 100 of
    // the 3600 positions, 37 in all; the row below is the gap above the thumb.
    const int bttm_top = Screen_H - 34;
    const int bar_left = 4, bar_width = Screen_W - 244 - 40;
    std::vector<int> ticks;
    for (int x = 0; x < Screen_W; ++x)
        if (Is_Ink(shot.pixel(x, bttm_top)))
            ticks.push_back(x);
    shot.copy(0, bttm_top - 10, Screen_W, 44)
        .save(Artifact(QStringLiteral("uxmar_azimuth_bar.png")));
    ASSERT_EQ(ticks.size(), 37u);
    EXPECT_EQ(ticks.front(), bar_left + 10 + 7);
    EXPECT_EQ(ticks.back(), bar_left + bar_width - 10 - 8);
    EXPECT_EQ(Count_Ink(shot, QRect(0, bttm_top + 1, bar_left + bar_width, 1)), 0);

    // The thumb, 15 wide along the bar, stands out from the panel in its body rows and
    // reaches the bar's last row, the panel's 26th.
    const QRgb panel = shot.pixel(Screen_W - 5, bttm_top + 30);
    for (int row : {10, 26}) {
        int run = 0, longest = 0;
        for (int x = bar_left; x < bar_left + bar_width; ++x) {
            run = shot.pixel(x, bttm_top + row) != panel &&
                          !Is_Ink(shot.pixel(x, bttm_top + row)) &&
                          qGray(shot.pixel(x, bttm_top + row)) > qGray(panel)
                      ? run + 1
                      : 0;
            longest = std::max(longest, run);
        }
        EXPECT_GE(longest, 13) << "thumb row " << row; // its face between the edges
    }
}

// One entry of a drop-down menu as it shows on the screen: the rows it spans, where its text
// begins, and how many pixels stand out from its background left of the text, where a radio
// entry shows its mark.
struct Menu_Row {
    int Top{0}, Bottom{0};
    int Text_Left{0};
    int Mark_Pixels{0};
};

// Whether a pixel stands out from the background: text and marks, antialiased edges included.
bool Stands_Out(QRgb p, QRgb background) {
    return std::max({std::abs(qRed(p) - qRed(background)), std::abs(qGreen(p) - qGreen(background)),
                     std::abs(qBlue(p) - qBlue(background))}) > 60;
}

// The entries of a drop-down menu, top to bottom, from its picture. Each row's background is
// taken at its right end, past any text, so that the highlighted entry is read as well. The
// text is the last run of columns with something on them that a gap of at least five clear
// columns separates from what lies left of it.
std::vector<Menu_Row> Menu_Rows(const QImage& menu) {
    const int left = 2, right = menu.width() - 4; // inside the menu's border
    const auto background = [&](int y) { return menu.pixel(right, y); };
    std::vector<Menu_Row> rows;
    for (int y = 1; y < menu.height() - 1; ++y) {
        bool used = false;
        for (int x = left; x < right && !used; ++x)
            used = Stands_Out(menu.pixel(x, y), background(y));
        if (!used)
            continue;
        if (!rows.empty() && rows.back().Bottom == y - 1)
            rows.back().Bottom = y;
        else
            rows.push_back({y, y});
    }
    for (Menu_Row& row : rows) {
        std::vector<int> column(static_cast<std::size_t>(right), 0);
        for (int y = row.Top; y <= row.Bottom; ++y)
            for (int x = left; x < right; ++x)
                column[static_cast<std::size_t>(x)] += Stands_Out(menu.pixel(x, y), background(y));
        int last_used = -1;
        for (int x = left; x < right; ++x) {
            if (column[static_cast<std::size_t>(x)] == 0)
                continue;
            if (last_used < 0 || x - last_used > 5)
                row.Text_Left = x;
            last_used = x;
        }
        for (int x = left; x < row.Text_Left; ++x)
            row.Mark_Pixels += column[static_cast<std::size_t>(x)];
    }
    return rows;
}

// Whether the language drop-down shows its two entries, "Deutsch" and "English", with their
// text in one column and the radio mark on the checked one alone.
bool Shows_Language_Entries(const std::vector<Menu_Row>& rows, bool german_checked) {
    if (rows.size() != 2 || rows[0].Text_Left != rows[1].Text_Left)
        return false;
    const Menu_Row& checked = rows[german_checked ? 0 : 1];
    const Menu_Row& unchecked = rows[german_checked ? 1 : 0];
    return checked.Mark_Pixels >= 9 && unchecked.Mark_Pixels == 0;
}

std::string Describe(const std::vector<Menu_Row>& rows) {
    std::string text = std::to_string(rows.size()) + " rows:";
    for (const Menu_Row& row : rows)
        text += " [" + std::to_string(row.Top) + ".." + std::to_string(row.Bottom) + ", text at " +
                std::to_string(row.Text_Left) + ", " + std::to_string(row.Mark_Pixels) +
                " mark pixels]";
    return text;
}

TEST_F(Visible_Program, LanguageDropDownMarksTheLanguageInForceBeforeAndAfterASwitch) {
    const QString id = QString::number(window);
    QRect menu;
    QImage shot;
    std::vector<Menu_Row> rows;
    // Opens the drop-down with its access key and waits until it shows the entries with the
    // mark on the given one.
    const auto open_and_look = [&](const char* key, bool german_checked) {
        Run_Tool(x11, "xdotool", {"key", "--window", id, key});
        return Wait_For(program, [&] {
            const std::uint32_t popup = x11.Popup_Of(program.processId());
            int left, top, width, height;
            if (popup == 0 || !x11.Geometry(popup, left, top, width, height))
                return false;
            menu = QRect(left, top, width, height);
            shot = x11.Grab();
            rows = Menu_Rows(shot.copy(menu));
            return Shows_Language_Entries(rows, german_checked);
        });
    };

    // German is in force from the start: "&Language" in the German menu.
    const ::testing::AssertionResult german_marked = open_and_look("alt+l", true);
    shot.save(Artifact(QStringLiteral("uxmar_language_menu.png")));
    shot.copy(0, 0, 400, client_top + 120)
        .save(Artifact(QStringLiteral("uxmar_language_menu_detail.png")));
    ASSERT_TRUE(german_marked) << "German in force; the drop-down at " << menu.x() << ","
                               << menu.y() << " " << menu.width() << "x" << menu.height()
                               << " shows " << Describe(rows);

    // A click on "English" switches, and closes the drop-down.
    const QPoint english =
        menu.topLeft() + QPoint(menu.width() / 2, (rows[1].Top + rows[1].Bottom) / 2);
    Run_Tool(
        x11, "xdotool",
        {"mousemove", QString::number(english.x()), QString::number(english.y()), "click", "1"});
    ASSERT_TRUE(Wait_For(program, [&] { return x11.Popup_Of(program.processId()) == 0; }))
        << "the drop-down did not close";

    // English in force: "&Sprache".
    const ::testing::AssertionResult english_marked = open_and_look("alt+s", false);
    shot.copy(0, 0, 400, client_top + 120)
        .save(Artifact(QStringLiteral("uxmar_language_menu_english_detail.png")));
    EXPECT_TRUE(english_marked) << "English in force; the drop-down at " << menu.x() << ","
                                << menu.y() << " " << menu.width() << "x" << menu.height()
                                << " shows " << Describe(rows);
    Run_Tool(x11, "xdotool", {"key", "Escape"});
}

} // namespace
