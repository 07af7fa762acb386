// Thousands of random user events on the real main window in one process: moves and drags with
// every mix of buttons and keys, wheel turns, clicks and double clicks on every visible control
// and menu entry, keys, the swing box, and window sizes from 1 x 1 to 4000 x 2000. Events keep
// coming while swings and stops run, so they land inside the swing's waits and nest. Bounded in
// count and in time; then every running swing is stopped and played out. Run under
// AddressSanitizer and UBSan by the sanitizer pass: no crash, no leak, no undefined behaviour.
//
// The time bound only keeps the run short: the test runs the program's start-up, which lowers
// the process to idle priority, so on a busy machine far fewer events come within it. What the
// test checks holds for any number of events: the first event starts a swing, the first two
// resizes go to the extreme sizes, and every resize is checked where it happens.
//
// UXMAR_SOAK_SEED and UXMAR_SOAK_EVENTS replace the fixed seed and the event count.

#include "Interaction_Fixture.h"
#include "Scripted_Clock.h"
#include "platform/system/FloatToStrF.h"
#include "platform/widgets/TButton.h"
#include "platform/widgets/TCheckBox.h"
#include "platform/widgets/TImage.h"
#include "platform/widgets/TLabel.h"
#include "platform/widgets/TMainMenu.h"
#include "platform/widgets/TMenuItem.h"
#include "platform/widgets/TPanel.h"
#include "platform/widgets/TScrollBar.h"
#include "platform/widgets/TTrackBar.h"
#include "window/Swing.h"

#include <QApplication>
#include <QMenuBar>
#include <QSize>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A swing box click nests a call while anything runs; the soak keeps the depth moderate so that
// the stops it leaves behind play out in reasonable time (the bound itself has its own test).
constexpr int Soak_Nesting = 8;
// Decides no verdict (see above).
constexpr auto Random_Phase_Limit = std::chrono::seconds(60);

unsigned Env_Or(const char* name, unsigned fallback) {
    bool ok = false;
    const unsigned value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// QTest warns about every event it places outside the window, where positions outside are the
// point, and the offscreen platform about window features it lacks, on every drop-down.
QtMessageHandler previous_handler = nullptr;
int outside_warnings = 0;
void Quiet_Outside(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.contains(QStringLiteral("outside target window"))) {
        ++outside_warnings;
        return;
    }
    if (message.startsWith(QStringLiteral("This plugin does not support")))
        return;
    previous_handler(type, context, message);
}

class Soak : public Interaction {
protected:
    void SetUp() override {
        Interaction::SetUp();
        previous_handler = qInstallMessageHandler(&Quiet_Outside);
        seed = Env_Or("UXMAR_SOAK_SEED", 20261214u);
        budget = static_cast<int>(Env_Or("UXMAR_SOAK_EVENTS", 5000u));
        rng.seed(seed);
        Scripted_Clock::Install(1000, 5); // three dispatches in a frame's wait
        Scripted_Clock::On_Reading([this] { Post_Step(); });
        // A drop-down opened from the menu bar's overflow button runs a loop of its own until
        // the user chooses; the user here does so from a timer, which every loop runs.
        QObject::connect(&popup_user, &QTimer::timeout, [this] { Choose_In_Popup(); });
        popup_user.start(0);
    }
    void TearDown() override {
        popup_user.stop();
        Scripted_Clock::Uninstall();
        qInstallMessageHandler(previous_handler);
        Interaction::TearDown();
    }

    // One user event at a time, from the message queue, as the window system would deliver it.
    void Post_Step() {
        if (step_pending || done)
            return;
        step_pending = true;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this] {
                step_pending = false;
                Step();
            },
            Qt::QueuedConnection);
    }

    bool Random_Phase_Over() const {
        return budget <= 0 || Clock::now() - started > Random_Phase_Limit;
    }

    void Step() {
        max_nesting = std::max(max_nesting, Swing_Nesting());
        if (Random_Phase_Over())
            Wind_Down();
        else
            Random_Event();
    }

    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng); }

    Qt::KeyboardModifiers Random_Keys(double p) {
        Qt::KeyboardModifiers keys;
        if (Chance(p))
            keys |= Qt::ShiftModifier;
        if (Chance(p))
            keys |= Qt::ControlModifier;
        if (Chance(p))
            keys |= Qt::AltModifier;
        return keys;
    }
    Qt::MouseButton Random_Button() {
        const int r = Uniform(0, 9);
        return r < 7 ? Qt::LeftButton : r < 9 ? Qt::RightButton : Qt::MiddleButton;
    }

    QWidget* Main_Window_Widget() const { return form->Window(); }
    QWidget* Picture() const { return form->Image1->Widget(); }

    // A place in or near a widget, sometimes well outside it.
    QPoint Random_Point(const QWidget* w, int margin) {
        return {Uniform(-margin, std::max(0, w->width() - 1) + margin),
                Uniform(-margin, std::max(0, w->height() - 1) + margin)};
    }

    // Every visible widget of the window, the menu bar and the swing box included.
    QWidget* Random_Control() {
        QList<QWidget*> all = Main_Window_Widget()->findChildren<QWidget*>();
        all.removeIf([this](QWidget* w) {
            return !w->isVisible() ||
                   (w == form->CheckBox_Swing1->Widget() && Swing_Nesting() >= Soak_Nesting);
        });
        if (all.isEmpty())
            return Main_Window_Widget();
        return all[Uniform(0, static_cast<int>(all.size()) - 1)];
    }

    void Random_Event() {
        --budget;
        if (!swing_opened) {
            // From the first event on, the events land inside a swing's waits.
            swing_opened = true;
            ++counts["swing left click"];
            Real_Input::Click(form->CheckBox_Swing1->Widget(), {8, 10});
            return;
        }
        const int r = Uniform(0, 99);
        if (r < 30)
            Move();
        else if (r < 42)
            Press_Or_Release();
        else if (r < 54)
            Wheel();
        else if (r < 74)
            Click_Control();
        else if (r < 80)
            Menu_Entry();
        else if (r < 86)
            Swing_Box();
        else if (r < 94)
            Key();
        else
            Resize();
    }

    void Move() {
        ++counts["move"];
        Real_Input::Move(Picture(), Random_Point(Picture(), 300), Random_Keys(0.15));
    }

    void Press_Or_Release() {
        const Qt::MouseButton b = Random_Button();
        const QPoint at = Random_Point(Picture(), 100);
        if (held & b) {
            ++counts["release"];
            held &= ~b;
            Real_Input::Release(Picture(), at, b, Random_Keys(0.1));
        } else {
            ++counts["press"];
            held |= b;
            Real_Input::Press(Picture(), at, b, Random_Keys(0.1));
        }
    }

    void Wheel() {
        ++counts["wheel"];
        static const int deltas[] = {120, -120, 1, -1, 960, -960, 0, 240, -240};
        QWidget* over = Chance(0.6) ? Picture() : Random_Control();
        Real_Input::Wheel(over, Random_Point(over, 0), deltas[Uniform(0, 8)],
                          Chance(0.2) ? held : Qt::MouseButtons(), Random_Keys(0.1));
    }

    void Click_Control() {
        QWidget* w = Random_Control();
        const QPoint at = Random_Point(w, 2);
        if (Chance(0.05)) {
            ++counts["double click"];
            QTest::mouseDClick(Real_Input::Window_Of(w), Qt::LeftButton, {},
                               Real_Input::In_Window(w, at));
        } else {
            ++counts["click"];
            Real_Input::Click(w, at, Random_Button(), Random_Keys(0.05));
        }
    }

    // Opens a drop-down from the bar with a click; the user's choice in it follows from the
    // timer (Choose_In_Popup). Disabled entries (help) take no click.
    void Menu_Entry() {
        ++counts["menu"];
        QMenuBar* menu_bar = form->Window()->menuBar();
        const QList<QAction*> titles = menu_bar->actions();
        if (!menu_bar->isVisible() || titles.isEmpty())
            return;
        const QRect r = menu_bar->actionGeometry(titles[Uniform(0, titles.size() - 1)]);
        // At a narrow width the bar keeps the titles that do not fit behind its overflow button.
        Real_Input::Click(menu_bar, r.isEmpty() ? QPoint(menu_bar->width() - 5, 5) : r.center());
    }

    void Swing_Box() {
        if (Swing_Nesting() >= Soak_Nesting)
            return Move();
        QWidget* box = form->CheckBox_Swing1->Widget();
        const QPoint at(8, 10);
        const int r = Uniform(0, 9);
        if (r < 6) {
            ++counts["swing left click"];
            Real_Input::Click(box, at);
        } else if (r < 8) {
            ++counts["swing right or middle click"];
            Real_Input::Click(box, at, Chance(0.5) ? Qt::RightButton : Qt::MiddleButton);
        } else if (r < 9) {
            ++counts["swing double click"];
            QTest::mouseDClick(Real_Input::Window_Of(box), Qt::LeftButton, {},
                               Real_Input::In_Window(box, at));
        } else {
            ++counts["swing space"];
            box->setFocus();
            Real_Input::Key(box, Qt::Key_Space);
        }
    }

    void Key() {
        ++counts["key"];
        static const Qt::Key keys[] = {Qt::Key_Space, Qt::Key_Tab,    Qt::Key_Backtab,
                                       Qt::Key_Left,  Qt::Key_Right,  Qt::Key_Up,
                                       Qt::Key_Down,  Qt::Key_PageUp, Qt::Key_PageDown,
                                       Qt::Key_Home,  Qt::Key_End,    Qt::Key_Escape};
        QTest::keyClick(Real_Input::Window_Of(Picture()), keys[Uniform(0, 11)]);
    }

    // The window's client area to w x h, as a user's drag of the frame leaves it.
    void Resize_Client(int w, int h) {
        QWidget* window = Main_Window_Widget();
        const int extra_h = window->height() - form->ClientHeight();
        window->resize(w, h + extra_h);
        QApplication::processEvents();
    }

    // The first two resizes go to 1 x 1 and to 4000 x 2000, later ones to those now and then.
    void Resize() {
        const int nth = ++counts["resize"];
        const int r = nth <= 2 ? nth - 1 : Uniform(0, 9);
        QSize asked(1, 1);
        if (r == 1)
            asked = QSize(4000, 2000);
        else if (r > 1)
            asked = QSize(Uniform(1, 2000), Uniform(1, 1200));
        Resize_Client(asked.width(), asked.height());
        const QSize got(form->ClientWidth(), form->ClientHeight());
        sizes_seen.insert({got.width(), got.height()});
        if (got != asked && ++sizes_missed <= 5)
            misses << " " << asked.width() << "x" << asked.height() << " came to " << got.width()
                   << "x" << got.height() << ";";
    }

    // In an open drop-down: an entry, or Escape.
    void Choose_In_Popup() {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        ++counts["drop-down choice"];
        const QList<QAction*> actions = menu->actions();
        if (actions.isEmpty() || Chance(0.3)) {
            QTest::keyClick(Real_Input::Window_Of(menu), Qt::Key_Escape);
            return;
        }
        QAction* action = actions[Uniform(0, actions.size() - 1)];
        const QRect r = menu->actionGeometry(action);
        if (r.isEmpty()) {
            QTest::keyClick(Real_Input::Window_Of(menu), Qt::Key_Escape);
            return;
        }
        ++counts["entry " +
                 (action->isSeparator() ? std::string("line") : action->text().toStdString())];
        Real_Input::Click(menu, r.center());
    }

    // Lets go of everything, shows the window at a moderate size with nothing to draw, so that
    // the stops still to come play out quickly, and stops every running swing.
    void Wind_Down() {
        if (!wound_down) {
            wound_down = true;
            wind_down_started = Clock::now();
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
                if (held & b)
                    Real_Input::Release(Picture(), {10, 10}, b);
            held = {};
            Resize_Client(1016, 749);
            Real_Input::Click(form->Button_keine->Widget());
        }
        if (Swing_Nesting() == 0 || Stop_Swing)
            return;
        // A left click on the checked box, or a right click on the unchecked one, stops.
        const bool checked = form->CheckBox_Swing1->Checked();
        Real_Input::Click(form->CheckBox_Swing1->Widget(), {8, 10},
                          checked ? Qt::LeftButton : Qt::RightButton);
        ++stops_to_wind_down;
    }

    unsigned seed{0};
    int budget{0};
    std::mt19937 rng;
    Clock::time_point started{Clock::now()};
    Clock::time_point wind_down_started{};
    Qt::MouseButtons held;
    bool step_pending{false};
    bool wound_down{false};
    bool swing_opened{false};
    bool done{false};
    int max_nesting{0};
    int stops_to_wind_down{0};
    std::map<std::string, int> counts;
    std::set<std::pair<int, int>> sizes_seen;
    int sizes_missed{0};
    std::ostringstream misses; // the first few client sizes not reached
    QTimer popup_user;
};

TEST_F(Soak, ThousandsOfRandomUserEventsInOneProcess) {
    const int events = budget;
    started = Clock::now();
    while (!Random_Phase_Over())
        Step();
    // Whatever still runs was stopped from inside its own wait; here everything has returned.
    Wind_Down();
    done = true;
    const double random_s = std::chrono::duration<double>(wind_down_started - started).count();
    const double wind_down_s =
        std::chrono::duration<double>(Clock::now() - wind_down_started).count();

    std::cout << "[ soak     ] seed " << seed << ": " << (events - std::max(budget, 0)) << " of "
              << events << " events in " << random_s << " s, then " << wind_down_s
              << " s to play out the stops; " << Scripted_Clock::Frames().size()
              << " swing frames, deepest nesting " << max_nesting << ", " << sizes_seen.size()
              << " window sizes (" << (sizes_seen.count({1, 1}) ? "1 x 1 among them" : "not 1 x 1")
              << "), " << outside_warnings << " events outside the window\n[ soak     ]";
    for (const auto& [what, n] : counts)
        std::cout << " " << what << " " << n << ";";
    std::cout << "\n";
    RecordProperty("seed", static_cast<int>(seed));
    RecordProperty("swing_frames", static_cast<int>(Scripted_Clock::Frames().size()));

    EXPECT_EQ(Swing_Nesting(), 0);
    // The first event, a click on the swing box, started a swing: the first frame is a swing's.
    const std::vector<Scripted_Clock::Frame>& frames = Scripted_Clock::Frames();
    EXPECT_TRUE(!frames.empty() && !frames.front().Stopping)
        << "the first click on the swing box started no swing";
    EXPECT_EQ(sizes_missed, 0) << "client areas that did not come to the size dragged to:"
                               << misses.str();

    // The window still works and agrees with itself.
    Real_Input::Click(form->Button_Alle->Widget());
    for (int k = 1; k <= 88; ++k)
        EXPECT_TRUE(CheckBox_Const[k]->Checked()) << k;
    const auto fixed = [](long double v, int d) {
        return FloatToStrF(v, TFloatFormat::ffFixed, 16, d);
    };
    EXPECT_EQ(form->Label_Azim->Caption(),
              fixed((1800 - form->TrackBar_Azim->Position()) / 10.0L, 1));
    EXPECT_EQ(form->Label_Incl->Caption(),
              fixed((900 - form->TrackBar_Incl->Position()) / 10.0L, 1));
    EXPECT_EQ(form->Label_zoom->Caption(), fixed(form->ScrollBar_Zoom->Position(), 0));
}

} // namespace
