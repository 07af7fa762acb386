// The about panel as the user sees it, on the real main window of a test program that carries
// the program's version block: where it lies while the window changes size, every text of its
// grid whole, the type name in the user's own script, and the version read from a program that
// lies in a folder whose name is not in the locale's encoding, or whose file was replaced or
// deleted while it ran, or whose path is too long for the system to tell.

#include "Deep_Folder.h"
#include "Default_Locale_Guard.h"
#include "Main_Window_Fixture.h"
#include "Test_Program_Copy.h"
#include "platform/system/Running_Program.h"
#include "platform/widgets/TButton.h"
#include "platform/widgets/TImage.h"
#include "platform/widgets/TLabel.h"
#include "platform/widgets/TMenuItem.h"
#include "platform/widgets/TPanel.h"
#include "platform/widgets/TStringGrid.h"
#include "platform/widgets/TTrackBar.h"

#include <QFontMetrics>
#include <QMimeDatabase>
#include <QStyle>
#include <QTableWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// A control's rectangle in the window's coordinates.
QRect In_Window(TForm_Main* form, const TControl* control) {
    const QWidget* w = control->Widget();
    return QRect(w->mapTo(form->Window(), QPoint(0, 0)), w->size());
}

TEST_F(Main_Window, TheVersionGridsTableIsMadeWhenThePanelFirstShows) {
    // Until then the grid's place is held by a plain widget, filled by the activation as the
    // window comes up without anything being made.
    Show_With_Client(1016, 749);
    QWidget* place = form->StringGrid_VersionsInfo->Widget();
    EXPECT_EQ(place->findChild<QTableWidget*>(), nullptr);
    EXPECT_FALSE(form->StringGrid_VersionsInfo->Cells(1, 1).empty());

    form->Version1->Click();
    const auto* table = place->findChild<QTableWidget*>();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(form->StringGrid_VersionsInfo->Table(), table);
    EXPECT_TRUE(table->isVisible());
    EXPECT_EQ(table->geometry(), place->rect());
    EXPECT_EQ(table->item(1, 1)->text().toStdString(), form->StringGrid_VersionsInfo->Cells(1, 1));
    EXPECT_EQ(table->focusPolicy(), QTableWidget().focusPolicy());
    // It follows the grid's bounds from then on.
    form->StringGrid_VersionsInfo->SetWidth(200);
    EXPECT_EQ(table->geometry(), place->rect());
    EXPECT_EQ(table->width(), 200);
}

TEST_F(Main_Window, AboutPanelStaysWhereItIsAndAboveThePictureWhenTheWindowChangesSize) {
    Show_With_Client(1016, 749);
    form->Version1->Click();
    const QRect bounds(form->Panel_About->Left(), form->Panel_About->Top(),
                       form->Panel_About->Width(), form->Panel_About->Height());
    const QRect widget = form->Panel_About->Widget()->geometry();
    ASSERT_EQ(widget, bounds);

    struct Step {
        int Width, Height;
        bool Turn; // the picture is turned as well, and so drawn anew under the panel
    };
    const Step steps[] = {
        {1300, 950, false}, {900, 650, true}, {760, 640, false}, {1016, 749, true}};
    for (const Step& step : steps) {
        Set_Client(step.Width, step.Height);
        if (step.Turn)
            form->TrackBar_Azim->SetPosition(form->TrackBar_Azim->Position() + 150);
        QApplication::processEvents();
        const std::string size = std::to_string(step.Width) + "x" + std::to_string(step.Height);
        EXPECT_EQ(QRect(form->Panel_About->Left(), form->Panel_About->Top(),
                        form->Panel_About->Width(), form->Panel_About->Height()),
                  bounds)
            << size;
        EXPECT_EQ(form->Panel_About->Widget()->geometry(), widget) << size;
        EXPECT_TRUE(form->Panel_About->Widget()->isVisible()) << size;

        // Between the grid and the OK button the panel shows only its own colour; where the
        // picture lay over it, that strip would be the black picture.
        const QImage shot = form->Window()->grab().toImage();
        const QRect panel = In_Window(form, form->Panel_About);
        const QRect strip = QRect(panel.left() + 3, panel.top() + 392, panel.width() - 6, 20)
                                .intersected(In_Window(form, form->Image1));
        ASSERT_GT(strip.width() * strip.height(), 2000) << size;
        const QRgb panel_colour = shot.pixel(strip.topLeft());
        EXPECT_NE(qGray(panel_colour), 0) << size;
        int other = 0;
        for (int y = strip.top(); y <= strip.bottom(); ++y)
            for (int x = strip.left(); x <= strip.right(); ++x)
                other += shot.pixel(x, y) != panel_colour;
        EXPECT_EQ(other, 0) << size;
    }
    // The picture under the panel was drawn all along: it holds Orion's stars.
    const TCanvas* picture = form->Image1->Picture()->Bitmap()->Canvas();
    int white = 0;
    for (int y = 0; y < form->Image1->Height(); ++y)
        for (int x = 0; x < form->Image1->Width(); ++x)
            white += picture->Pixels(x, y) == clWhite;
    EXPECT_GT(white, 50);
}

// The room that the style leaves for an item's text: the column less its grid line and the
// margin on either side of the text.
int Text_Room(QTableWidget* table, int col) {
    const int margin =
        table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    return table->columnWidth(col) - (table->showGrid() ? 1 : 0) - 2 * margin;
}

void Expect_Every_Cell_Whole(TForm_Main* form) {
    QTableWidget* table = form->StringGrid_VersionsInfo->Table();
    ASSERT_EQ(table->columnCount(), 2);
    ASSERT_EQ(table->rowCount(), 17);
    EXPECT_EQ(table->columnWidth(1), 165);
    for (int row = 0; row < 17; ++row)
        for (int col = 0; col < 2; ++col) {
            const QTableWidgetItem* item = table->item(row, col);
            ASSERT_NE(item, nullptr);
            QFont font = table->font();
            if (item->data(Qt::FontRole).isValid())
                font = item->font().resolve(font);
            const int width = QFontMetrics(font).horizontalAdvance(item->text());
            EXPECT_LE(width, Text_Room(table, col))
                << "row " << row << ", column " << col << ": \"" << item->text().toStdString()
                << "\" in " << QFontInfo(font).family().toStdString();
        }
}

TEST_F(Main_Window, EveryTextOfTheVersionGridFitsItsColumn) {
    Show_With_Client(1016, 749);
    form->Version1->Click();
    // The program's own values, none of them empty but the ones stored empty.
    EXPECT_EQ(form->StringGrid_VersionsInfo->Cells(1, 1), "The Uxmar Project");
    EXPECT_EQ(form->StringGrid_VersionsInfo->Cells(1, 2), "Constellations in 3-D");
    EXPECT_EQ(form->StringGrid_VersionsInfo->Cells(1, 5), "(C) The Uxmar Project");
    EXPECT_FALSE(form->StringGrid_VersionsInfo->Cells(1, 0).empty());
    Expect_Every_Cell_Whole(form);
}

bool Has_Letter_Of(const QString& text, char16_t first, char16_t last) {
    return std::any_of(text.begin(), text.end(),
                       [&](QChar c) { return c.unicode() >= first && c.unicode() <= last; });
}

TEST_F(Main_Window, TypeNameShowsInTheScriptOfTheUsersLanguage) {
    Show_With_Client(1016, 749);
    const struct {
        QLocale Locale;
        char16_t First, Last; // the script's letters
    } cases[] = {{QLocale(QLocale::Russian, QLocale::Russia), u'\u0400', u'\u04FF'},
                 {QLocale(QLocale::Greek, QLocale::Greece), u'\u0370', u'\u03FF'}};
    for (const auto& c : cases) {
        const Default_Locale_Guard locale(c.Locale);
        const QString expected =
            QMimeDatabase().mimeTypeForName(QStringLiteral("application/x-executable")).comment();
        ASSERT_TRUE(Has_Letter_Of(expected, c.First, c.Last)) << expected.toStdString();
        form->Version1->Click();
        // The record holds the name in the locale's encoding, and the grid shows it decoded.
        EXPECT_EQ(form->StringGrid_VersionsInfo->Cells(1, 0), expected.toLocal8Bit().toStdString());
        EXPECT_EQ(form->StringGrid_VersionsInfo->Table()->item(0, 1)->text(), expected);
        EXPECT_EQ(form->StringGrid_VersionsInfo->Cells(1, 3), "1.8.0.0");
        Expect_Every_Cell_Whole(form);
    }
}

// A folder whose name is bytes that are no UTF-8, removed with the object.
class Odd_Folder {
public:
    Odd_Folder() : m_path(m_base.Path() / "sterne-\xFF\xFE-folder") {
        std::filesystem::create_directory(m_path);
    }
    const std::filesystem::path& Path() const { return m_path; }

private:
    Temporary_Folder m_base;
    std::filesystem::path m_path;
};

constexpr const char* As_Copy = "UXMAR_TEST_RUNS_AS_ODD_COPY";

// The test runs twice: here, where it puts a copy of this test program into a folder whose name
// is no UTF-8 and starts it; and in that copy, which reads its own version information from
// there and shows it on the about panel and in the caption.
TEST_F(Main_Window, VersionReadsFromAProgramInAFolderWhoseNameIsNoUtf8) {
    if (!std::getenv(As_Copy)) {
        Odd_Folder folder;
        EXPECT_EQ(
            Run_Current_Test_As(folder.Path() / "about_tests", {"UXMAR_TEST_RUNS_AS_ODD_COPY=1"}),
            0)
            << "the copy in the odd folder failed (its output is above)";
        return;
    }

    const std::string exe = app->ExeName();
    EXPECT_NE(exe.find("/sterne-\xFF\xFE-folder/about_tests"), std::string::npos) << exe;
    Show_With_Client(1016, 749);
    form->Version1->Click();
    EXPECT_EQ(form->StringGrid_VersionsInfo->Cells(1, 3), "1.8.0.0");
    EXPECT_EQ(form->StringGrid_VersionsInfo->Cells(1, 1), "The Uxmar Project");
    EXPECT_EQ(form->StringGrid_VersionsInfo->Cells(1, 12), "Application");
    EXPECT_EQ(form->StringGrid_VersionsInfo->Cells(1, 0),
              QMimeDatabase()
                  .mimeTypeForName(QStringLiteral("application/x-executable"))
                  .comment()
                  .toLocal8Bit()
                  .toStdString());
    EXPECT_EQ(form->Label_Uxmar->Caption(), "Uxmar 1.8.0.0");
    form->FormActivate(form);
    EXPECT_EQ(form->Caption(), "Uxmar 1.8.0.0");
}

void Write_File(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

constexpr const char* Change_Variable = "UXMAR_TEST_PROGRAM_FILE_CHANGE";
constexpr const char* Path_Variable = "UXMAR_TEST_PROGRAM_FILE";

// What becomes of the running program's file, as an upgrade or a neighbour leaves it.
enum class File_Change { Replaced, Deleted, Deleted_And_Mark_Taken, None };
const struct {
    File_Change Change;
    const char* Name;
    const char* File_Name; // the copy's own name
} File_Changes[] = {
    // An upgrade writes the new file beside the old one and renames it over the old.
    {File_Change::Replaced, "replaced", "about_tests"},
    {File_Change::Deleted, "deleted", "about_tests"},
    // The kernel names the deleted file "<path> (deleted)"; a neighbour puts a file there.
    {File_Change::Deleted_And_Mark_Taken, "deleted-mark-taken", "about_tests"},
    // A program whose own name ends as the kernel's mark does keeps it.
    {File_Change::None, "untouched", "about_tests (deleted)"},
};

// Runs in the copy: changes the copy's file as its case says.
void Change_Own_File(File_Change change, const std::filesystem::path& file) {
    std::filesystem::path marked = file;
    marked += " (deleted)";
    switch (change) {
    case File_Change::Replaced: {
        std::filesystem::path next = file;
        next += ".new";
        Write_File(next, "#!/bin/sh\nexit 0\n");
        std::filesystem::permissions(next, std::filesystem::perms::owner_all);
        std::filesystem::rename(next, file);
        break;
    }
    case File_Change::Deleted:
        std::filesystem::remove(file);
        break;
    case File_Change::Deleted_And_Mark_Taken:
        std::filesystem::remove(file);
        Write_File(marked, "not the program\n");
        break;
    case File_Change::None:
        break;
    }
}

// The about panel and the caption show the version information of the program as it runs.
void Expect_The_Programs_Own_Version(TForm_Main* form) {
    form->Version1->Click();
    EXPECT_EQ(form->StringGrid_VersionsInfo->Cells(1, 0),
              QMimeDatabase()
                  .mimeTypeForName(QStringLiteral("application/x-executable"))
                  .comment()
                  .toLocal8Bit()
                  .toStdString());
    EXPECT_EQ(form->StringGrid_VersionsInfo->Cells(1, 1), "The Uxmar Project");
    EXPECT_EQ(form->StringGrid_VersionsInfo->Cells(1, 3), "1.8.0.0");
    EXPECT_EQ(form->StringGrid_VersionsInfo->Cells(1, 12), "Application");
    EXPECT_EQ(form->Label_Uxmar->Caption(), "Uxmar 1.8.0.0");
    form->FormActivate(form);
    EXPECT_EQ(form->Caption(), "Uxmar 1.8.0.0");
}

// The test runs in two roles: here, where it puts a copy of this test program into a temporary
// folder and starts it once for every case; and in each copy, which changes its own file as
// the case says and then shows its version information, which must still be its own.
TEST_F(Main_Window, VersionReadsFromTheRunningProgramWhenItsFileIsReplacedOrDeleted) {
    const char* change_name = std::getenv(Change_Variable);
    if (!change_name) {
        for (const auto& c : File_Changes) {
            Temporary_Folder folder;
            const std::filesystem::path copy = folder.Path() / c.File_Name;
            EXPECT_EQ(Run_Current_Test_As(copy, {std::string(Path_Variable) + "=" + copy.string(),
                                                 std::string(Change_Variable) + "=" + c.Name}),
                      0)
                << "the copy whose file was " << c.Name << " failed (its output is above)";
        }
        return;
    }

    const auto* c = std::find_if(std::begin(File_Changes), std::end(File_Changes),
                                 [&](const auto& c) { return c.Name == std::string(change_name); });
    ASSERT_NE(c, std::end(File_Changes)) << change_name;
    const std::string file = std::getenv(Path_Variable);
    Change_Own_File(c->Change, file);

    EXPECT_EQ(app->ExeName(), file);
    Show_With_Client(1016, 749);
    Expect_The_Programs_Own_Version(form);
}

constexpr const char* Deep_Case_Variable = "UXMAR_TEST_DEEP_PROGRAM_CASE";
constexpr const char* Deep_Path_Variable = "UXMAR_TEST_DEEP_PROGRAM";
constexpr const char* Deep_Reach_Variable = "UXMAR_TEST_DEEP_PROGRAM_REACHED_AT";

// A copy whose path the kernel cannot tell: readlink of the running image fails with
// ENAMETOOLONG, although the copy runs and its file may be untouched.
const struct {
    const char* Name;
    std::size_t Path_Length; // of the copy's file, in bytes
    File_Change Change;
    bool Path_Told_At_Start; // whether the path is short enough to be told before the change
} Path_Too_Long_Cases[] = {
    // Deeper than any path the system takes.
    {"deep-untouched", 5000, File_Change::None, false},
    {"deep-replaced", 5000, File_Change::Replaced, false},
    // A path that fits until the kernel appends its " (deleted)" to it.
    {"deleted-past-the-limit", 4090, File_Change::Deleted, true},
};

// The test runs in two roles: here, where it builds each case's chain of folders, puts a copy of
// this test program at its end and starts it; and in each copy, which changes its file as the
// case says (through the folder that it was handed open) and then shows its version
// information, which must still be its own.
TEST_F(Main_Window, VersionReadsFromTheRunningProgramWhosePathIsTooLongToBeTold) {
    const std::string name = "about_tests";
    const char* case_name = std::getenv(Deep_Case_Variable);
    if (!case_name) {
        for (const auto& c : Path_Too_Long_Cases) {
            const Deep_Folder folder(c.Path_Length - name.size() - 1);
            const std::string file = folder.Path() + "/" + name;
            ASSERT_EQ(file.size(), c.Path_Length);
            folder.Put_Copy("/proc/self/exe", name);
            EXPECT_EQ(Run_Current_Test_In(
                          folder.Fd(), name,
                          {std::string(Deep_Path_Variable) + "=" + file,
                           std::string(Deep_Reach_Variable) + "=" + Path_Through(folder.Fd(), name),
                           std::string(Deep_Case_Variable) + "=" + c.Name}),
                      0)
                << "the copy of the case " << c.Name << " failed (its output is above)";
        }
        return;
    }

    const auto* c = std::find_if(std::begin(Path_Too_Long_Cases), std::end(Path_Too_Long_Cases),
                                 [&](const auto& c) { return c.Name == std::string(case_name); });
    ASSERT_NE(c, std::end(Path_Too_Long_Cases)) << case_name;
    // The program's file, when its path is told, or else the running image, which opens it.
    EXPECT_EQ(app->ExeName(),
              c->Path_Told_At_Start ? std::getenv(Deep_Path_Variable) : std::string(Running_Image));
    Change_Own_File(c->Change, std::getenv(Deep_Reach_Variable));
    EXPECT_EQ(app->ExeName(), Running_Image);
    Show_With_Client(1016, 749);
    Expect_The_Programs_Own_Version(form);
}

} // namespace
