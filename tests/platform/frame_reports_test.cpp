// Frames on a real X server, in this process through Qt's X11 platform: however many frame and
// geometry events another client causes, one report waits at a time, and none is lost; and a form
// whose bounds are set while it is framed wears the frame only if it fits the bounds set last.
//
// The model is the plainest there is: a filter of the test's own sees the same events as the
// reports do, and a report is owed for every event seen since the last report began. Checked after
// every turn of the event loop (one processEvents call), and once the events have stopped and the
// server has answered all that was asked of it:
//   - a turn runs at most one report;
//   - a report runs only when one is owed, and never after its Frame_Reports is gone;
//   - once all is answered, nothing is owed (no report was lost).
// Random sequences of writes, moves, other properties, turns and new Frame_Reports reach every
// state: nothing owed, a report waiting, events that come while it waits, and a report left
// waiting when its Frame_Reports goes. A failure prints its seed and a shortened sequence;
// UXMAR_FRAME_REPORTS_SEED=<seed> UXMAR_FRAME_REPORTS_SEQUENCES=1 replays it.

#include "platform/system/Window_Manager.h"
#include "platform/widgets/TForm.h"

#include "Hang_Guard.h"
#include "window/End_To_End_Skip.h"
#include "window/X11_Look.h"
#include "window/X11_Session.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QMainWindow>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>
#include <xcb/xcb.h>

namespace {

struct Step {
    enum Kind { Write_Frames, Move, Other_Property, Other_Window, Turns, Settle, New_Reports };
    Kind kind;
    int count; // frames written or turns run
};

std::string Text(const std::vector<Step>& steps) {
    static const char* const names[] = {"write frames", "move",   "other property", "other window",
                                        "turns",        "settle", "new reports"};
    std::ostringstream out;
    for (const Step& s : steps) {
        out << "  " << names[s.kind];
        if (s.kind == Step::Write_Frames || s.kind == Step::Turns)
            out << " x" << s.count;
        out << "\n";
    }
    return out.str();
}

std::string Text(QSize size) {
    return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

// Counts the events that the reports must answer: the window's frame changes and geometries.
struct Event_Counter : QAbstractNativeEventFilter {
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const int kind = event->response_type & ~0x80;
        if (kind == XCB_CONFIGURE_NOTIFY)
            seen += reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window == window;
        else if (kind == XCB_PROPERTY_NOTIFY) {
            const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            seen += p->window == window && p->atom == extents;
        }
        return false;
    }
    std::uint32_t window{0};
    std::uint32_t extents{0};
    long seen{0};
};

class Frame_Reports_On_X11 : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        session = new X11_Session(1280, 1024);
        if (!session->Missing().empty())
            return;
        qputenv("DISPLAY", QByteArray::fromStdString(session->Display()));
        qputenv("QT_QPA_PLATFORM", "xcb");
        static int argc = 1;
        static char name[] = "frame_reports_tests";
        static char* argv[] = {name, nullptr};
        application = new QApplication(argc, argv);
    }

    // Lets the form take in what the writer and the form itself asked of the server: a round
    // trip on each connection, then turns of the event loop until the form's window has the size
    // that the server holds. Bounded only against a hang.
    static bool Settle(const X11_Look& writer, const TForm& form) {
        const auto id = static_cast<xcb_window_t>(form.Window()->winId());
        xcb_connection_t* own =
            qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(Hang_Guard_s);
        while (std::chrono::steady_clock::now() < deadline) {
            writer.Values(id, "_NET_FRAME_EXTENTS");
            std::free(xcb_get_input_focus_reply(own, xcb_get_input_focus(own), nullptr));
            QCoreApplication::processEvents();
            // A window that Qt was asked to give no width or height it unmaps instead.
            const QSize size = form.Window()->geometry().size();
            if (size.isEmpty() || size == writer.Client_Rect(id).size())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    static void TearDownTestSuite() {
        delete application;
        application = nullptr;
        delete session;
        session = nullptr;
    }

    // Runs the steps on a new window; the first broken rule, or empty.
    std::string Run(const std::vector<Step>& steps) {
        QWindow window;
        window.setGeometry(100, 100, 400, 300);
        window.show();
        QWindow other;
        other.setGeometry(600, 100, 100, 100);
        other.show();
        const auto id = static_cast<xcb_window_t>(window.winId());
        const auto other_id = static_cast<xcb_window_t>(other.winId());
        X11_Look writer(*session);

        Event_Counter counter;
        counter.window = id;
        counter.extents = writer.Atom("_NET_FRAME_EXTENTS");
        QCoreApplication::instance()->installNativeEventFilter(&counter);

        long reports = 0;
        long seen_at_last_report = 0;
        std::string broken;
        auto report = [&] {
            ++reports;
            if (counter.seen == seen_at_last_report && broken.empty())
                broken = "a report ran with no event since the last one";
            seen_at_last_report = counter.seen;
        };
        // A report of a Frame_Reports that has gone must not run.
        int generation = 0;
        const auto new_reports = [&] {
            return std::make_unique<Frame_Reports>(&window, [&, own = ++generation] {
                if (own == generation)
                    report();
                else if (broken.empty())
                    broken = "a report ran after its Frame_Reports had gone";
            });
        };
        auto frame_reports = new_reports();
        // Start from nothing owed: the window's own start-up events are taken in first.
        const auto turn = [&]() -> std::string {
            const long reports_before = reports;
            QCoreApplication::processEvents();
            if (reports - reports_before > 1)
                return std::to_string(reports - reports_before) + " reports ran in one turn";
            return broken;
        };
        const auto settle = [&]() -> std::string {
            // A round trip: the server has carried out every write before it.
            writer.Values(id, "_NET_FRAME_EXTENTS");
            // Qt reads the server's events on a thread of its own: quiet turns in a row tell that
            // they are all in. Bounded only against a hang.
            int quiet = 0;
            for (int i = 0; i < 100000 && quiet < 5; ++i) {
                const long seen_before = counter.seen;
                if (std::string rule = turn(); !rule.empty())
                    return rule;
                quiet = counter.seen == seen_before ? quiet + 1 : 0;
                if (quiet)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            if (quiet < 5)
                return "events did not stop coming";
            // The waiting report has asked the server for a marker, which a round trip on the
            // program's own connection sees answered; the report looks for the answer every
            // millisecond, and then runs.
            xcb_connection_t* own =
                qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
            std::free(xcb_get_input_focus_reply(own, xcb_get_input_focus(own), nullptr));
            for (int i = 0; i < 3; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                if (std::string rule = turn(); !rule.empty())
                    return rule;
            }
            return counter.seen != seen_at_last_report ? "a report is owed once all is answered"
                                                       : "";
        };
        broken = settle();
        seen_at_last_report = counter.seen;
        const std::vector<std::uint32_t> frames[] = {
            {640, 640, 512, 512}, {1, 1, 20, 4}, {0, 0, 0, 0}, {4294967295u, 1, 1, 1}};
        const QRect places[] = {{100, 100, 400, 300}, {120, 80, 300, 200}, {0, 0, 1, 1}};

        for (std::size_t n = 0; n < steps.size() && broken.empty(); ++n) {
            const Step& s = steps[n];
            switch (s.kind) {
            case Step::Write_Frames:
                for (int i = 0; i < s.count; ++i)
                    writer.Set_Property(id, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL, 32,
                                        frames[(n + i) % std::size(frames)]);
                break;
            case Step::Move:
                writer.Configure(id, places[n % std::size(places)]);
                break;
            case Step::Other_Property:
                writer.Set_Property(id, "_UXMAR_TEST_OTHER", XCB_ATOM_CARDINAL, 32, {1, 2});
                break;
            case Step::Other_Window:
                writer.Set_Property(other_id, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL, 32,
                                    frames[0]);
                break;
            case Step::Turns:
                for (int i = 0; i < s.count && broken.empty(); ++i)
                    broken = turn();
                break;
            case Step::Settle:
                broken = settle();
                break;
            case Step::New_Reports:
                // A report left waiting goes with its Frame_Reports; the new one owes nothing.
                frame_reports.reset();
                frame_reports = new_reports();
                seen_at_last_report = counter.seen;
                break;
            }
        }
        if (broken.empty())
            broken = settle();
        frame_reports.reset();
        QCoreApplication::instance()->removeNativeEventFilter(&counter);
        return broken;
    }

    static X11_Session* session;
    static QApplication* application;
};

X11_Session* Frame_Reports_On_X11::session = nullptr;
QApplication* Frame_Reports_On_X11::application = nullptr;

// Random steps, weighted so that reports wait often while more events come.
std::vector<Step> Random_Steps(std::mt19937& random, int length) {
    std::vector<Step> steps;
    for (int i = 0; i < length; ++i) {
        const int pick = int(random() % 20);
        if (pick < 6)
            steps.push_back({Step::Write_Frames, 1 + int(random() % (pick < 3 ? 3 : 300))});
        else if (pick < 8)
            steps.push_back({Step::Move, 1});
        else if (pick < 9)
            steps.push_back({Step::Other_Property, 1});
        else if (pick < 10)
            steps.push_back({Step::Other_Window, 1});
        else if (pick < 16)
            steps.push_back({Step::Turns, 1 + int(random() % 3)});
        else if (pick < 18)
            steps.push_back({Step::Settle, 1});
        else
            steps.push_back({Step::New_Reports, 1});
    }
    return steps;
}

// A number from the environment, in plain digits; -1, after a failure that says why, for any
// other text, so that a mistyped replay is not run with other values.
long Setting(const char* name, long otherwise) {
    const char* text = std::getenv(name);
    if (!text || !*text)
        return otherwise;
    const std::string_view digits(text);
    long value = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || value < 0) {
        ADD_FAILURE() << name << "=\"" << text << "\" is refused: plain digits only";
        return -1;
    }
    return value;
}

TEST_F(Frame_Reports_On_X11, OneReportWaitsAtATimeAndNoneIsLost) {
    END_TO_END_NEEDS(session->Missing());
    const long first_seed = Setting("UXMAR_FRAME_REPORTS_SEED", 1);
    const long sequences = Setting("UXMAR_FRAME_REPORTS_SEQUENCES", 40);
    if (first_seed < 0 || sequences < 0)
        return;
    for (long n = 0; n < sequences; ++n) {
        const long seed = first_seed + n;
        std::mt19937 random(static_cast<std::uint32_t>(seed));
        std::vector<Step> steps = Random_Steps(random, 24);
        std::string broken = Run(steps);
        if (broken.empty())
            continue;
        // Shorten: drop steps one at a time while the sequence still breaks a rule. Events reach
        // the program on Qt's own thread, so a replay may batch them otherwise; what is printed
        // broke a rule when it was run.
        for (std::size_t i = steps.size(); i-- > 0;) {
            std::vector<Step> shorter;
            for (std::size_t j = 0; j < steps.size(); ++j)
                if (j != i)
                    shorter.push_back(steps[j]);
            if (std::string rule = Run(shorter); !rule.empty()) {
                steps = shorter;
                broken = rule;
            }
        }
        FAIL() << "seed " << seed << ": " << broken << ", after\n" << Text(steps);
    }
}

// Another client states a frame of 100 + 100 pixels across, then the program sets the form's
// bounds twice: the frame counts only if the size set last can wear it with a client area left.
TEST_F(Frame_Reports_On_X11, BoundsSetTwiceWhileFramedWearTheFrameOnlyIfTheLastSizeCan) {
    END_TO_END_NEEDS(session->Missing());
    struct Case {
        QSize first, last;
        QSize client; // on the server, after the last
    };
    const Case cases[] = {
        {{400, 300}, {150, 300}, {150, 300}}, // the frame is wider than the last: none
        {{150, 300}, {400, 300}, {200, 260}}, // the last wears it
        {{400, 300}, {420, 320}, {220, 280}}, // both do
    };
    X11_Look writer(*session);
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.first.width()) + " to " +
                     std::to_string(c.last.width()) + " across");
        TForm form;
        form.SetBounds(50, 60, 300, 200);
        form.Window()->show();
        const auto id = static_cast<xcb_window_t>(form.Window()->winId());
        writer.Set_Property(id, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL, 32, {100, 100, 30, 10});
        ASSERT_TRUE(Settle(writer, form));

        form.SetBounds(50, 60, c.first.width(), c.first.height());
        form.SetBounds(50, 60, c.last.width(), c.last.height());
        ASSERT_TRUE(Settle(writer, form));
        EXPECT_TRUE(writer.Viewable(id)) << "the window was unmapped";
        EXPECT_EQ(Text(writer.Client_Rect(id).size()), Text(c.client)) << "client area";
        EXPECT_EQ(Text(QSize(form.Width(), form.Height())), Text(c.last)) << "outer size";
    }
}

} // namespace