#include "Hang_Guard.h"
#include "platform/widgets/TApplication.h"
#include "platform/widgets/TForm.h"
#include "platform/widgets/TLabel.h"
#include "platform/widgets/TMainMenu.h"
#include "platform/widgets/TScrollBar.h"
#include "platform/widgets/TTrackBar.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QPaintEngine>
#include <QPainter>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// A shown form holding the control under test, so that real input events reach it.
class ShownForm : public ::testing::Test {
protected:
    void SetUp() override {
        form.Window()->resize(400, 300);
        form.Window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Window(), Hang_Guard_ms));
    }
    TForm form;
};

using ScrollBarTest = ShownForm;

TEST_F(ScrollBarTest, CodeClampsAndReportsOnlyRealChanges) {
    auto* bar = new TScrollBar(&form);
    bar->SetParent(&form);
    bar->SetMax(2500);
    int changes = 0, seen = -1;
    bar->OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, bar);
        seen = bar->Position();
        ++changes;
    };
    struct Step {
        int set, want_position, want_changes;
    };
    const Step steps[] = {{500, 500, 1},   {500, 500, 1}, {9999, 2500, 2},
                          {2500, 2500, 2}, {-7, 0, 3},    {0, 0, 3}};
    for (const Step& s : steps) {
        bar->SetPosition(s.set);
        EXPECT_EQ(bar->Position(), s.want_position) << s.set;
        EXPECT_EQ(changes, s.want_changes) << s.set;
        EXPECT_EQ(static_cast<QScrollBar*>(bar->Widget())->value(), s.want_position);
    }
    EXPECT_EQ(seen, 0); // the handler reads the new position
}

TEST_F(ScrollBarTest, UserKeysMoveBySmallAndLargeChangeAndStopAtTheEnds) {
    auto* bar = new TScrollBar(&form);
    bar->SetParent(&form);
    bar->SetBounds(10, 10, 209, 20);
    bar->SetMax(62832);
    bar->SetLargeChange(20);
    bar->SetPosition(31416);
    int changes = 0;
    bar->OnChange = [&](TObject*) { ++changes; };
    QWidget* w = bar->Widget();
    w->setFocus();
    QTest::keyClick(w, Qt::Key_Right);
    EXPECT_EQ(bar->Position(), 31417);
    QTest::keyClick(w, Qt::Key_PageDown);
    EXPECT_EQ(bar->Position(), 31437);
    QTest::keyClick(w, Qt::Key_End);
    EXPECT_EQ(bar->Position(), 62832);
    EXPECT_EQ(changes, 3);
    QTest::keyClick(w, Qt::Key_Right); // already at Max: no change, no report
    EXPECT_EQ(changes, 3);
}

using TrackBarTest = ShownForm;

TEST_F(TrackBarTest, CodeReportsRealChangesUserReportsEveryNotification) {
    auto* bar = new TTrackBar(&form);
    bar->SetParent(&form);
    bar->SetBounds(0, 0, 300, 36);
    bar->SetMax(3600);
    bar->SetPageSize(10);
    int changes = 0;
    bar->OnChange = [&](TObject*) { ++changes; };
    bar->SetPosition(1800);
    bar->SetPosition(1800);
    EXPECT_EQ(changes, 1);
    bar->SetPosition(4000);
    EXPECT_EQ(bar->Position(), 3600);
    EXPECT_EQ(changes, 2);

    QWidget* w = bar->Widget();
    w->setFocus();
    QTest::keyClick(w, Qt::Key_Right); // at Max already: still one notification
    EXPECT_EQ(bar->Position(), 3600);
    EXPECT_EQ(changes, 3);
    QTest::keyClick(w, Qt::Key_Left);
    EXPECT_EQ(bar->Position(), 3599);
    EXPECT_EQ(changes, 4);
    QTest::keyClick(w, Qt::Key_PageUp);
    EXPECT_EQ(bar->Position(), 3589);
}

// Sets the application's style for the test's span, and back to the one before on every way out.
class Application_Style_Guard {
public:
    Application_Style_Guard() : m_name(QApplication::style()->name()) {}
    ~Application_Style_Guard() { QApplication::setStyle(m_name); }
    Application_Style_Guard(const Application_Style_Guard&) = delete;
    Application_Style_Guard& operator=(const Application_Style_Guard&) = delete;

private:
    QString m_name;
};

TEST_F(TrackBarTest, EveryBarIsDrawnByOneStyleThatFollowsTheApplicationsStyle) {
    const Application_Style_Guard guard;
    auto* first = new TTrackBar(&form);
    first->SetParent(&form);
    first->SetThumbLength(30);
    QStyle* style = first->Widget()->style();
    EXPECT_NE(style, QApplication::style()); // the bars' own look on top of it
    // A measure the two styles tell apart and that the track-bar style takes from its base.
    const auto extent = [](const QStyle* s) {
        return s->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, nullptr);
    };
    const QStringList names = QStyleFactory::keys();
    ASSERT_TRUE(names.contains(QStringLiteral("Windows")) &&
                names.contains(QStringLiteral("Fusion")));
    const std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_NE(extent(windows.get()), extent(fusion.get()));
    for (const char* name : {"Windows", "Fusion", "Windows"}) {
        QApplication::setStyle(QString::fromLatin1(name));
        auto* later = new TTrackBar(&form);
        later->SetParent(&form);
        EXPECT_EQ(later->Widget()->style(), style) << name;
        EXPECT_EQ(first->Widget()->style(), style) << name;
        EXPECT_EQ(extent(style), extent(QApplication::style())) << name;
        // Each bar keeps its own look.
        EXPECT_EQ(style->pixelMetric(QStyle::PM_SliderThickness, nullptr, first->Widget()), 30);
        EXPECT_EQ(style->pixelMetric(QStyle::PM_SliderThickness, nullptr, later->Widget()), 20);
    }
}

TEST_F(TrackBarTest, VerticalBarHasMinAtTheTopAndDownMovesTowardsMax) {
    auto* bar = new TTrackBar(&form);
    bar->SetParent(&form);
    bar->SetOrientation(TTrackBarOrientation::trVertical);
    bar->SetBounds(0, 0, 36, 250);
    bar->SetMax(1800);
    bar->SetPosition(900);
    QWidget* w = bar->Widget();
    w->setFocus();
    QTest::keyClick(w, Qt::Key_Down);
    EXPECT_EQ(bar->Position(), 901);
    // A click near the top of the channel pages towards Min.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(18, 5));
    EXPECT_LT(bar->Position(), 901);
}

// A track bar as the stored form sets them up: ticks every 100 positions on the top side,
// a thumb 30 pixels long.
TTrackBar* Marked_Bar(TForm& form, TTrackBarOrientation orientation, TTickStyle ticks) {
    auto* bar = new TTrackBar(&form);
    bar->SetParent(&form);
    bar->SetOrientation(orientation);
    bar->SetMax(3600);
    bar->SetPosition(1800);
    bar->SetPageSize(10);
    bar->SetFrequency(100);
    bar->SetTickMarks(TTickMark::tmTopLeft);
    bar->SetTickStyle(ticks);
    bar->SetThumbLength(30);
    return bar;
}

// The bar on a blue ground, so that the thumb's face stands out from it.
QImage Shot_Of(const TControl* control) {
    QWidget* w = control->Widget();
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, QColor(0, 96, 160));
    w->setPalette(palette);
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool Is_Ink(QRgb p) {
    return qGray(p) < 40;
}

// The rows (or columns) of one line through the picture that differ from the background.
std::vector<int> Marked(const QImage& shot, bool along_x, int at, QRgb background) {
    std::vector<int> marked;
    const int n = along_x ? shot.width() : shot.height();
    for (int i = 0; i < n; ++i)
        if ((along_x ? shot.pixel(i, at) : shot.pixel(at, i)) != background)
            marked.push_back(i);
    return marked;
}

TEST_F(TrackBarTest, HorizontalThumbIsThirtyPixelsLongWithTicksAgainstItsTopSide) {
    TTrackBar* bar = Marked_Bar(form, TTrackBarOrientation::trHorizontal, TTickStyle::tsAuto);
    EXPECT_EQ(bar->ThumbLength(), 30);
    // Tall enough to show the whole thumb, which the 36-pixel bar clips at its bottom.
    bar->SetBounds(0, 0, 760, 50);
    const QImage shot = Shot_Of(bar);
    const QRgb background = shot.pixel(1, 49);

    // The thumb: 15 wide along the channel, 30 long across it, centred on the channel of 4
    // rows at 24; the channel runs from 10 to 750 on a 760-pixel bar, and the thumb's left
    // edge travels 725 pixels of it.
    const int thumb_left = 10 + QStyle::sliderPositionFromValue(0, 3600, 1800, 725);
    const int centre = thumb_left + 7;
    const std::vector<int> rows = Marked(shot, false, centre, background);
    // Below the tick in the centre line, the thumb from its tip to its bottom edge.
    const std::vector<int> thumb_rows(std::find(rows.begin(), rows.end(), 11), rows.end());
    ASSERT_FALSE(thumb_rows.empty());
    EXPECT_EQ(thumb_rows.back(), 40);
    EXPECT_EQ(thumb_rows.size(), 30u);
    const std::vector<int> thumb_cols = Marked(shot, true, 35, background);
    ASSERT_FALSE(thumb_cols.empty());
    EXPECT_EQ(thumb_cols.front(), thumb_left);
    EXPECT_EQ(thumb_cols.back(), thumb_left + 14);

    // Ticks: 3 pixels long in rows 7 to 9, one pixel clear of the thumb's top at 11, one at
    // every 100 positions from 0 to 3600 under the thumb's centre line.
    std::vector<int> ticks;
    for (int x = 0; x < shot.width(); ++x)
        if (Is_Ink(shot.pixel(x, 8)))
            ticks.push_back(x);
    ASSERT_EQ(ticks.size(), 37u);
    EXPECT_EQ(Marked(shot, false, centre, background).front(), 7);
    for (int k = 0; k <= 36; ++k) {
        const int x = 10 + 7 + QStyle::sliderPositionFromValue(0, 3600, k * 100, 725);
        EXPECT_EQ(ticks[static_cast<std::size_t>(k)], x) << k;
        for (int y : {7, 8, 9})
            EXPECT_TRUE(Is_Ink(shot.pixel(x, y))) << k << " row " << y;
        for (int y : {6, 10})
            EXPECT_FALSE(Is_Ink(shot.pixel(x, y))) << k << " row " << y;
    }

    // The value behaviour stays: a click beside the thumb pages by 10 towards it.
    QTest::mouseClick(bar->Widget(), Qt::LeftButton, {}, QPoint(100, 30));
    EXPECT_EQ(bar->Position(), 1790);
    QTest::mouseClick(bar->Widget(), Qt::LeftButton, {}, QPoint(700, 5));
    EXPECT_EQ(bar->Position(), 1800);
}

// A paint device that draws nothing and counts the lines painted on it.
class Line_Counter : public QPaintDevice {
public:
    Line_Counter(int width, int height) : m_width(width), m_height(height) {}
    long long Lines() const { return m_engine.Lines; }
    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return m_width;
        case PdmHeight:
            return m_height;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return 96;
        }
    }

private:
    struct Engine : QPaintEngine {
        Engine() : QPaintEngine(AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        Type type() const override { return User; }
        void updateState(const QPaintEngineState&) override {}
        void drawLines(const QLine*, int count) override { Lines += count; }
        void drawLines(const QLineF*, int count) override { Lines += count; }
        void drawRects(const QRect*, int) override {}
        void drawRects(const QRectF*, int) override {}
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawTextItem(const QPointF&, const QTextItem&) override {}
        long long Lines = 0;
    };
    int m_width, m_height;
    mutable Engine m_engine;
};

// The tick marks' columns are those of every multiple of the frequency from Min, and of Max,
// for ranges finer and coarser than a pixel: a plain loop over the values as the model.
TEST_F(TrackBarTest, TickMarksStandAtEveryMultipleOfTheFrequencyAndAtMaxWhateverTheRange) {
    struct Case {
        int Max, Frequency, Length;
    } const cases[] = {
        {3600, 100, 760}, {1800, 100, 760},  {10, 1, 760},        {5000, 3, 760}, {2176, 2, 760},
        {2175, 3, 760},   {100'000, 7, 760}, {1'000'000, 1, 300}, {7000, 13, 40}, {7000, 1, 35},
    };
    for (const Case& c : cases) {
        TTrackBar* bar = Marked_Bar(form, TTrackBarOrientation::trHorizontal, TTickStyle::tsAuto);
        bar->SetBounds(0, 0, c.Length, 50);
        bar->SetMax(c.Max);
        bar->SetFrequency(c.Frequency);
        bar->SetPosition(0);
        const QImage shot = Shot_Of(bar);
        // The thumb's centre line at Min lies at 10 + 7; it travels the bar's length less the
        // channel's free ends and the thumb's width.
        const int travel = std::max(0, c.Length - 2 * 10 - 15);
        std::vector<bool> model(static_cast<std::size_t>(c.Length), false);
        const auto mark = [&](int value) {
            model[static_cast<std::size_t>(
                17 + QStyle::sliderPositionFromValue(0, c.Max, value, travel))] = true;
        };
        for (int v = 0; v < c.Max; v += c.Frequency)
            mark(v);
        mark(c.Max);
        int wrong = 0;
        for (int x = 0; x < c.Length; ++x)
            if (Is_Ink(shot.pixel(x, 8)) != model[static_cast<std::size_t>(x)] && ++wrong <= 3)
                ADD_FAILURE() << "Max " << c.Max << ", frequency " << c.Frequency << ", length "
                              << c.Length << ": column " << x;
        EXPECT_EQ(wrong, 0) << c.Max << " " << c.Frequency << " " << c.Length;
    }
}

// Ticks finer than a pixel cost a line per pixel of the thumb's travel, not one per value.
TEST_F(TrackBarTest, TicksFinerThanAPixelTakeALinePerPixelAtMost) {
    TTrackBar* bar = Marked_Bar(form, TTrackBarOrientation::trHorizontal, TTickStyle::tsAuto);
    bar->SetBounds(0, 0, 760, 50);
    bar->SetMax(1'000'000);
    bar->SetFrequency(1);
    bar->SetPosition(0);
    QWidget* w = bar->Widget();
    QStyleOptionSlider option;
    option.initFrom(w);
    option.orientation = Qt::Horizontal;
    option.minimum = 0;
    option.maximum = bar->Max();
    option.sliderPosition = option.sliderValue = bar->Position();
    option.tickInterval = 1;
    option.tickPosition = QSlider::TicksAbove;
    Line_Counter counter(w->width(), w->height());
    {
        QPainter painter(&counter);
        w->style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, w);
    }
    EXPECT_GT(counter.Lines(), 726);
    EXPECT_LT(counter.Lines(), 2 * 726 + 20) << "lines for a bar of 726 tick positions";
}

TEST_F(TrackBarTest, VerticalThumbWithoutTicksIsThirtyPixelsAcrossAndMovesDownwards) {
    TTrackBar* bar = Marked_Bar(form, TTrackBarOrientation::trVertical, TTickStyle::tsNone);
    bar->SetBounds(0, 0, 50, 250);
    for (const int position : {0, 1800}) {
        bar->SetPosition(position);
        const QImage shot = Shot_Of(bar);
        const QRgb background = shot.pixel(49, 1);
        // The channel lies at columns 19 to 22 (5 further in for the marked side without
        // marks); the thumb, centred on it, spans columns 6 to 35. Min at the top.
        const int thumb_top = 10 + QStyle::sliderPositionFromValue(0, 3600, position, 215);
        // Through the thumb's point, then through its body.
        const std::vector<int> cols = Marked(shot, true, thumb_top + 7, background);
        ASSERT_FALSE(cols.empty()) << position;
        EXPECT_EQ(cols.front(), 6) << position;
        EXPECT_EQ(cols.back(), 35) << position;
        const std::vector<int> thumb_rows = Marked(shot, false, 30, background);
        ASSERT_FALSE(thumb_rows.empty());
        EXPECT_EQ(thumb_rows.front(), thumb_top) << position;
        EXPECT_EQ(thumb_rows.back(), thumb_top + 14) << position;
        // No tick marks anywhere.
        int ink = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < 6; ++x)
                ink += Is_Ink(shot.pixel(x, y));
        EXPECT_EQ(ink, 0) << position;
    }
}

using LabelTest = ShownForm;

TEST_F(LabelTest, RightAlignedAutoSizeKeepsTheRightEdge) {
    auto* label = new TLabel(&form);
    label->SetParent(&form);
    label->SetAlignment(TAlignment::taRightJustify);
    label->SetBounds(212, 526, 28, 16);
    const int right = label->Left() + label->Width();
    for (const char* text : {"500", "2500", "-1.57080", "0"}) {
        label->SetCaption(text);
        EXPECT_EQ(label->Left() + label->Width(), right) << text;
        EXPECT_GT(label->Width(), 0) << text;
    }
    auto* left = new TLabel(&form);
    left->SetParent(&form);
    left->SetBounds(35, 570, 125, 16);
    left->SetCaption("Rotation angle (rad)");
    EXPECT_EQ(left->Left(), 35);
}

using MenuTest = ShownForm;

TEST_F(MenuTest, RadioEntriesExcludeEachOtherAndOnlyHandlersCheckThem) {
    auto* menu = new TMainMenu(&form);
    auto* language = new TMenuItem(menu);
    language->SetCaption("&Language");
    menu->Items()->Add(language);
    auto* separator = new TMenuItem(menu);
    separator->SetCaption("-");
    auto* deutsch = new TMenuItem(menu);
    deutsch->SetCaption("Deutsch");
    auto* english = new TMenuItem(menu);
    english->SetCaption("English");
    for (TMenuItem* item : {separator, deutsch, english})
        language->Add(item);
    for (TMenuItem* item : {deutsch, english}) {
        item->SetRadioItem(true);
        item->SetGroupIndex(8);
    }
    menu->Attach(&form);
    int clicks = 0;
    english->OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, english);
        ++clicks;
    };
    deutsch->SetChecked(true);
    EXPECT_TRUE(separator->Action()->isSeparator());
    // One exclusive action group holds the two radio entries and nothing else.
    QActionGroup* group = deutsch->Action()->actionGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->isExclusive());
    EXPECT_EQ(group->actions(), (QList<QAction*>{deutsch->Action(), english->Action()}));
    EXPECT_EQ(separator->Action()->actionGroup(), nullptr);

    english->Action()->trigger(); // as the user choosing it
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(english->Checked()); // choosing runs the handler; it does not check by itself
    EXPECT_FALSE(english->Action()->isChecked());
    EXPECT_TRUE(deutsch->Action()->isChecked()); // nor does it uncheck the other
    deutsch->Action()->trigger(); // the checked one again: it stays checked, no handler
    EXPECT_TRUE(deutsch->Checked());
    EXPECT_TRUE(deutsch->Action()->isChecked());
    english->SetChecked(true);
    EXPECT_FALSE(deutsch->Checked());
    EXPECT_FALSE(deutsch->Action()->isChecked());

    english->SetEnabled(false);
    english->Click();
    english->Action()->trigger();
    EXPECT_EQ(clicks, 1);
}

// A drop-down of two entries, the first checked, as radio entries of one group or as plain
// entries, on the screen.
QImage Drop_Down(TForm& form, bool radio) {
    auto* menu = new TMainMenu(&form);
    auto* top = new TMenuItem(menu);
    top->SetCaption("&Language");
    menu->Items()->Add(top);
    std::vector<TMenuItem*> entries;
    for (const char* caption : {"Deutsch", "English"}) {
        auto* entry = new TMenuItem(menu);
        entry->SetCaption(caption);
        entry->SetRadioItem(radio);
        entry->SetGroupIndex(radio ? 8 : 0);
        top->Add(entry);
        entries.push_back(entry);
    }
    entries[0]->SetChecked(true);
    QMenu* drop_down = top->Menu();
    drop_down->popup(QPoint(0, 0));
    if (!QTest::qWaitForWindowExposed(drop_down, Hang_Guard_ms))
        return {};
    QImage shot = drop_down->grab().toImage();
    drop_down->hide();
    delete menu;
    return shot;
}

TEST_F(MenuTest, RadioEntriesShowRadioMarksNotCheckMarks) {
    const QImage radio = Drop_Down(form, true);
    const QImage plain = Drop_Down(form, false);
    ASSERT_FALSE(radio.isNull());
    ASSERT_EQ(radio.size(), plain.size());
    // The checked entry, the upper half: same caption, so only the mark can differ, and does.
    const QRect checked(0, 0, radio.width(), radio.height() / 2);
    EXPECT_NE(radio.copy(checked), plain.copy(checked));
}

TEST(ApplicationObject, TerminateIsMetByANestedDispatchAndRunReturns) {
    int argc = 0;
    TApplication app(argc, nullptr);
    EXPECT_EQ(Application, &app);
    TForm* form = nullptr;
    bool created = false;
    struct Probe : TForm {
        using TForm::TForm;
    };
    Probe* probe = nullptr;
    app.CreateForm(probe);
    form = probe;
    EXPECT_EQ(app.MainForm(), form);
    form->OnCreate = [&](TObject*) { created = true; }; // too late: CreateForm has created it
    EXPECT_FALSE(created);

    app.Terminate();
    EXPECT_FALSE(app.Terminated()); // only posted
    app.ProcessMessages();          // a nested dispatch meets it
    EXPECT_TRUE(app.Terminated());
    app.Run(); // shows the main form and returns at once, the application being marked
    EXPECT_TRUE(form->Window()->isVisible());
}

} // namespace
