#include "Test_Program_Copy.h"
#include "platform/Version_Fixtures.h"
#include "platform/system/Html_Help.h"

#include <QDesktopServices>
#include <QDir>
#include <QObject>
#include <QUrl>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/Url_Catcher.h"

namespace {

// Takes every file URL that would go to the desktop's viewer, so that no viewer starts.
class HtmlHelp : public ::testing::Test {
protected:
    void SetUp() override {
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &viewer, "Open");
        old_folder = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(folder.Path("")));
    }
    void TearDown() override {
        QDir::setCurrent(old_folder);
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    }
    Fixture_Folder folder;
    Url_Catcher viewer;
    QString old_folder;
};

} // namespace

TEST_F(HtmlHelp, HandsTheFileOfABareNameToTheViewer) {
    const std::string help = folder.Write("UxmarEN.chm", "ITSF");
    EXPECT_NE(HtmlHelpA(0, "UxmarEN.chm", HH_DISPLAY_TOC, 0), 0u);
    EXPECT_NE(HtmlHelpA(0, "UxmarEN.chm", HH_DISPLAY_TOC, 0), 0u);
    ASSERT_EQ(viewer.Urls.size(), 2);
    EXPECT_EQ(viewer.Urls[0], QUrl::fromLocalFile(QString::fromStdString(help)));
    EXPECT_EQ(viewer.Urls[1], viewer.Urls[0]);
    // A name that a shell would act on is only a file name here.
    const std::string odd = folder.Write("a;b $(x).chm", "ITSF");
    EXPECT_NE(HtmlHelpA(0, "a;b $(x).chm", HH_DISPLAY_TOC, 0), 0u);
    ASSERT_EQ(viewer.Urls.size(), 3);
    EXPECT_EQ(viewer.Urls[2].toLocalFile().toStdString(), odd);
}

TEST_F(HtmlHelp, OpensNothingForAMissingFileAnEmptyNameOrAnotherCommand) {
    folder.Write("UxmarDE.chm", "ITSF");
    EXPECT_EQ(HtmlHelpA(0, "UxmarEN.chm", HH_DISPLAY_TOC, 0), 0u);
    EXPECT_EQ(HtmlHelpA(0, "", HH_DISPLAY_TOC, 0), 0u);
    EXPECT_EQ(HtmlHelpA(0, nullptr, HH_DISPLAY_TOC, 0), 0u);
    EXPECT_EQ(HtmlHelpA(0, "UxmarDE.chm", 0, 0), 0u);
    EXPECT_EQ(HtmlHelpA(0, folder.Path("").c_str(), HH_DISPLAY_TOC, 0), 0u) << "a folder";
    EXPECT_TRUE(viewer.Urls.isEmpty());
}

namespace {

// The path that a file URL names, as bytes.
std::string Path_Bytes(const QUrl& url) {
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

constexpr const char* Help_Folder_Variable = "UXMAR_TEST_HELP_FOLDER";
const std::string Odd_Name = "hilfe-\xFF\xFE";

} // namespace

TEST_F(HtmlHelp, FindsAndHandsOnTheFileInAFolderWhoseNameIsNoUtf8) {
    const Temporary_Folder base;
    const std::string odd = (base.Path() / Odd_Name).string();
    ASSERT_TRUE(std::filesystem::create_directory(odd));
    const std::string help = odd + "/UxmarEN.chm";
    std::ofstream(help) << "ITSF";
    ASSERT_EQ(::chdir(odd.c_str()), 0);

    // By its full name, and by its bare name from the working folder.
    EXPECT_NE(HtmlHelpA(0, help.c_str(), HH_DISPLAY_TOC, 0), 0u);
    EXPECT_NE(HtmlHelpA(0, "UxmarEN.chm", HH_DISPLAY_TOC, 0), 0u);
    EXPECT_EQ(HtmlHelpA(0, (odd + "/UxmarDE.chm").c_str(), HH_DISPLAY_TOC, 0), 0u)
        << "no such file";
    ASSERT_EQ(viewer.Urls.size(), 2);
    for (const QUrl& url : viewer.Urls) {
        EXPECT_TRUE(url.isValid()) << url.errorString().toStdString();
        EXPECT_TRUE(url.isLocalFile());
        EXPECT_EQ(Path_Bytes(url), help);
    }
}

// The test runs twice: here, where it puts a copy of this test program and a help file into a
// folder whose name is no UTF-8 and starts it; and in that copy, which finds the help file
// beside itself by the file's bare name.
TEST_F(HtmlHelp, FindsTheFileBesideAProgramInAFolderWhoseNameIsNoUtf8) {
    const char* odd = std::getenv(Help_Folder_Variable);
    if (!odd) {
        Temporary_Folder base;
        const std::filesystem::path folder = base.Path() / Odd_Name;
        std::filesystem::create_directory(folder);
        std::ofstream(folder / "UxmarEN.chm") << "ITSF";
        EXPECT_EQ(Run_Current_Test_As(folder / "version_platform_tests",
                                      {std::string(Help_Folder_Variable) + "=" + folder.string()}),
                  0)
            << "the copy in the odd folder failed (its output is above)";
        return;
    }
    // The working folder is the fixture's, which holds no help file.
    EXPECT_NE(HtmlHelpA(0, "UxmarEN.chm", HH_DISPLAY_TOC, 0), 0u);
    ASSERT_EQ(viewer.Urls.size(), 1);
    EXPECT_EQ(Path_Bytes(viewer.Urls[0]), std::string(odd) + "/UxmarEN.chm");
}
