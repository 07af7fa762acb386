// The about panel, the window caption and the help command, on the real main window of a test
// program that carries the program's version block.

#include "Main_Window_Fixture.h"
#include "platform/widgets/TButton.h"
#include "platform/widgets/TLabel.h"
#include "platform/widgets/TMenuItem.h"
#include "platform/widgets/TPanel.h"
#include "platform/widgets/TStringGrid.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

namespace {

TEST_F(Main_Window, VersionCommandCentresThePanelOnTheOuterSizeAndFillsIt) {
    Show_With_Client(800, 600);
    struct Case {
        int width, height, want_left, want_top;
    };
    // Outer sizes; the division truncates toward zero, negative results included.
    const Case cases[] = {{1024, 807, 339, 167}, {1024, 400, 339, -36}, {300, 807, -22, 167}};
    for (const Case& c : cases) {
        form->SetBounds(0, 0, c.width, c.height);
        QApplication::processEvents();
        ASSERT_EQ(form->Width(), c.width);
        ASSERT_EQ(form->Height(), c.height);
        Redraws = 0;
        form->Version1->Click();
        EXPECT_EQ(form->Panel_About->Left(), c.want_left) << c.width << "x" << c.height;
        EXPECT_EQ(form->Panel_About->Top(), c.want_top) << c.width << "x" << c.height;
        EXPECT_TRUE(form->Panel_About->Visible());
        EXPECT_EQ(Redraws, 0); // the about panel draws no picture
    }
    EXPECT_EQ(form->StringGrid_VersionsInfo->Cells(1, 3), "1.8.0.0");
    EXPECT_EQ(form->Label_Uxmar->Caption(), "Uxmar 1.8.0.0");
    for (int row = 0; row < 17; ++row)
        EXPECT_FALSE(form->StringGrid_VersionsInfo->Cells(0, row).empty()) << row;

    form->Button_About_OK->Click();
    EXPECT_FALSE(form->Panel_About->Visible());
    EXPECT_EQ(form->Label_Uxmar->Caption(), "Uxmar 1.8.0.0"); // texts stay
    EXPECT_EQ(Redraws, 0);
}

TEST_F(Main_Window, ActivationSetsTheCaptionFromTheFileVersion) {
    EXPECT_EQ(form->Caption(), "Uxmar"); // the stored caption until the first activation
    form->FormActivate(form);
    EXPECT_EQ(Caption_Text, "Uxmar 1.8.0.0");
    EXPECT_EQ(form->Caption(), "Uxmar 1.8.0.0");
    // Exactly this, with nothing appended by the toolkit.
    EXPECT_EQ(form->Window()->windowTitle(), QString("Uxmar 1.8.0.0"));
    // The language leaves the caption, the grid and the about label alone.
    form->Version1->Click();
    form->Opt_English->Click();
    EXPECT_EQ(form->Caption(), "Uxmar 1.8.0.0");
    EXPECT_EQ(form->Label_Uxmar->Caption(), "Uxmar 1.8.0.0");
}

// Catches the viewer requests so that no real viewer starts.
struct Opened_Urls : QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void Open(const QUrl& url) { urls.append(url); }
};

// The help command hands the viewer the help file of the language in force: both files lie in
// the working folder, and the help file name is set to the other language's before each choice.
TEST_F(Main_Window, HelpCommandOpensTheHelpFileOfTheLanguageInTheViewer) {
    EXPECT_FALSE(form->Help2->Enabled());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"UxmarDE.chm", "UxmarEN.chm"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("ITSF");
    }
    const QString old_folder = QDir::currentPath();
    QDir::setCurrent(folder.path());
    Opened_Urls opened;
    QDesktopServices::setUrlHandler("file", &opened, "Open");
    const QString german = QFileInfo(folder.filePath("UxmarDE.chm")).absoluteFilePath();
    const QString english = QFileInfo(folder.filePath("UxmarEN.chm")).absoluteFilePath();

    ASSERT_EQ(Language, 0); // German since start-up
    app->SetHelpFile("UxmarEN.chm");
    form->Help2Click(form);
    EXPECT_EQ(app->HelpFile(), "UxmarDE.chm");
    form->Opt_English->Click();
    app->SetHelpFile("UxmarDE.chm");
    form->Help2Click(form);
    EXPECT_EQ(app->HelpFile(), "UxmarEN.chm");
    form->Opt_Deutsch->Click();
    form->Help2Click(form);
    const QStringList want = {german, english, german};
    QStringList got;
    for (const QUrl& url : opened.urls)
        got.append(url.toLocalFile());
    EXPECT_EQ(got.join(" | ").toStdString(), want.join(" | ").toStdString());

    // The disabled entry runs nothing.
    app->SetHelpFile("unchanged");
    form->Help2->Click();
    EXPECT_EQ(app->HelpFile(), "unchanged");
    EXPECT_EQ(opened.urls.size(), 3);
    QDesktopServices::unsetUrlHandler("file");
    QDir::setCurrent(old_folder);
}

} // namespace

#include "about_panel_test.moc"
