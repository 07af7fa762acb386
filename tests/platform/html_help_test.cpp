#include "platform/Version_Fixtures.h"
#include "platform/system/Html_Help.h"

#include <QDesktopServices>
#include <QDir>
#include <QObject>
#include <QUrl>
#include <gtest/gtest.h>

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
