/*
 * Checks that HtmlHelp_ShowContents hands the application's help file, named without a folder and
 * found in the current directory, to the desktop's file URL handler. It returns nonzero only when
 * that file exists.
 */
#include "platform/Version_Fixtures.h"
#include "platform/widgets/TApplication.h"
#include "window/HtmlHelpAPI.h"

#include <QDesktopServices>
#include <QDir>
#include <gtest/gtest.h>

#include "platform/Url_Catcher.h"

// The help file of the application goes to the desktop's viewer as it is named.
TEST(HelpContents, OpensTheApplicationsHelpFileFromItsBareName) {
    Fixture_Folder folder;
    const QString old_folder = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(folder.Path("")));
    Url_Catcher viewer;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &viewer, "Open");
    int argc = 0;
    TApplication application(argc, nullptr);

    const std::string english = folder.Write("UxmarEN.chm", "ITSF");
    application.SetHelpFile("UxmarEN.chm");
    EXPECT_NE(HtmlHelp_ShowContents(), 0u);
    EXPECT_NE(HtmlHelp_ShowContents(), 0u);
    ASSERT_EQ(viewer.Urls.size(), 2);
    EXPECT_EQ(viewer.Urls[0].toLocalFile().toStdString(), english);
    EXPECT_EQ(viewer.Urls[1], viewer.Urls[0]);
    EXPECT_EQ(application.HelpFile(), "UxmarEN.chm");

    application.SetHelpFile("UxmarDE.chm");
    // A missing file and an empty name both return 0 and open nothing.
    EXPECT_EQ(HtmlHelp_ShowContents(), 0u) << "no such file";
    application.SetHelpFile("");
    EXPECT_EQ(HtmlHelp_ShowContents(), 0u);
    EXPECT_EQ(viewer.Urls.size(), 2);

    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QDir::setCurrent(old_folder);
}
