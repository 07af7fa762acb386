// The real program on an X server, with and without a window manager, while another client
// rewrites its window's frame a counted number of times: afterwards the program answers a window
// manager's pings, four times the writes have cost it no more memory than the writes once,
// and its window and picture still stand. The program is held while the writes come, as idle
// priority beside busy processes may hold it, so that all of them wait for it at once: the most
// it can find waiting, on any machine. Nothing is judged by time.

#include "End_To_End_Skip.h"
#include "Hang_Guard.h"
#include "Openbox_On_X11.h"
#include "Orion_On_Screen.h"
#include "Program_Watch.h"
#include "Uxmar_On_X11.h"
#include "X11_Look.h"
#include "X11_Session.h"
#include "catalogue/Uxmar_Unit_Variables.h"

#include <QFile>
#include <QProcess>
#include <QRect>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <string>
#include <xcb/xcb.h>

#include "Address_Sanitizer.h"

namespace {

constexpr int Screen_W = 1280;
constexpr int Screen_H = 1024;

// Frames as another client may state them (left, right, top, bottom), written in turn: the
// window could wear none of the first six with a client area left.
constexpr std::uint32_t Frames[][4] = {
    {640, 640, 512, 512},                             // the screen's width and height
    {600, 600, 500, 500},                             // fits the screen, not the restored window
    {1024, 0, 20, 4},                                 // exactly the restored window's width
    {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, // 2^32 - 1 on each side
    {0x80000000, 0, 0x7FFFFFFF, 0},                   // past what a signed side holds
    {0xFFFFFFFF, 2, 20, 4},                           // 1 across in 32 bits
    {0, 0, 0, 0},                                     // no frame
    {1, 1, 20, 4},                                    // a frame that fits
};
constexpr int Frame_Count = static_cast<int>(std::size(Frames));

// The writes of the shorter flood; the longer one writes four times as many. A multiple of the
// table, so that both end on the same frame.
constexpr int Writes = 20000 / Frame_Count * Frame_Count;
// The writer asks the server for a reply after this many writes: the server has carried them
// out by then, so that what waits is the program's queue, not the writer's.
constexpr int Writes_Per_Round_Trip = 32;

// What memory may grow by, whatever the count. The program asks the server nothing behind the
// waiting events and reads them as it handles them, as a bare Qt window does: on a quiet machine
// 80,000 writes cost it 0.5 to 1.1 MB, a bare Qt window 0.4 to 5.4 MB, and 20,000 nearly as much.
// But Qt reads the events on a thread of its own, ahead of their handling, and where a busy
// machine gives the program's handling little time (it runs at nice 19) that thread may read the
// whole backlog first, at about 80 bytes an event: 4 to 6 MB for 80,000 writes beside busy
// processes, 11 to 14 MB under AddressSanitizer, for a bare window as for this program. The
// bounds leave room for that, and no more: a report queued for each event, each with its round
// trips, costs more again and keeps the events after it waiting (16 to 22 MB for 80,000 writes;
// 30 to 33 MB under AddressSanitizer).
#ifdef UXMAR_ADDRESS_SANITIZER
constexpr long Bound_KiB = 24 * 1024;
constexpr long Slack_KiB = 16 * 1024;
#else
constexpr long Bound_KiB = 12 * 1024;
constexpr long Slack_KiB = 8 * 1024;
#endif

// Another client, on a connection of its own, that states frames on a window.
class Frame_Writer {
public:
    explicit Frame_Writer(const X11_Session& x11)
        : m_c(xcb_connect(x11.Display().c_str(), nullptr)) {
        const char* name = "_NET_FRAME_EXTENTS";
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
            m_c, xcb_intern_atom(m_c, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        m_extents = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(r);
    }
    ~Frame_Writer() { xcb_disconnect(m_c); }
    Frame_Writer(const Frame_Writer&) = delete;
    Frame_Writer& operator=(const Frame_Writer&) = delete;

    bool Up() const { return !xcb_connection_has_error(m_c) && m_extents != XCB_ATOM_NONE; }

    // Writes the frames of the table in turn, `count` writes, and returns once the server has
    // carried them all out.
    void Write(xcb_window_t window, int count) {
        for (int i = 0; i < count; ++i) {
            xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, window, m_extents, XCB_ATOM_CARDINAL,
                                32, 4, Frames[i % Frame_Count]);
            if ((i + 1) % Writes_Per_Round_Trip == 0 || i + 1 == count)
                std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
        }
    }

private:
    xcb_connection_t* m_c;
    xcb_atom_t m_extents{XCB_ATOM_NONE};
};

// A figure of the process's status in /proc, in KiB: "VmRSS" its resident memory now, "VmHWM"
// the most it has held since it started or since Reset_Peak; -1 when the process is gone.
long Status_KiB(qint64 pid, const char* field) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

// From now on the process's peak counts from its resident memory of now.
bool Reset_Peak(qint64 pid) {
    QFile clear(QStringLiteral("/proc/%1/clear_refs").arg(pid));
    return clear.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && clear.write("5") == 1;
}

bool Ended(QProcess& program) {
    return program.waitForFinished(0) || program.state() == QProcess::NotRunning;
}

// Polls until the condition holds, and returns at once when the program has ended; the time
// only guards against a hang.
template <typename Condition> bool Wait_While_Running(QProcess& program, Condition holds) {
    return Wait_For([&] { return Ended(program) || holds(); }) && !Ended(program);
}

std::string Mb(long kib) {
    return std::to_string(kib / 1024) + "." + std::to_string(kib % 1024 * 10 / 1024) + " MB";
}

class Frame_Flood : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { Fill_Catalogue(); }
    void TearDown() override { Free_Globals(); }
    bool Framed() const { return GetParam(); }

    // A fresh program, its window maximised with the first picture drawn; it is held (as idle
    // priority beside busy processes holds it) while `count` frames are written, so that all of
    // them wait for it at once. Gives how much more memory it held at most than before the
    // writes, once it has answered two pings. Each count gets an X server, window manager and
    // program of its own: memory that one flood freed would serve the next in the same program,
    // and openbox works through the property changes for a while after them.
    void Flood(int count, long& growth_kib) {
        X11_Session x11(Screen_W, Screen_H);
        END_TO_END_NEEDS(x11.Missing(Framed() ? std::initializer_list<const char*>{"openbox"}
                                              : std::initializer_list<const char*>{}));
        std::unique_ptr<Openbox_On_X11> openbox;
        if (Framed()) {
            openbox = std::make_unique<Openbox_On_X11>(x11);
            ASSERT_TRUE(openbox->Up()) << "openbox did not start";
        }
        X11_Look look(x11);
        Frame_Writer writer(x11);
        ASSERT_TRUE(writer.Up()) << "the writer cannot reach the X server";
        QProcess program;
        QProcessEnvironment environment = Program_Environment(x11);
#ifdef UXMAR_ADDRESS_SANITIZER
        // Freed blocks are reused at once, so that the resident memory is the memory in use.
        const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           asan + (asan.isEmpty() ? "" : ":") + "quarantine_size_mb=1");
#endif
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(UXMAR_EXE));
        ASSERT_TRUE(program.waitForStarted(Hang_Guard_ms));
        const qint64 pid = program.processId();
        xcb_window_t window = 0;
        const auto picture = [&] {
            return Check_Orion(x11.Grab().copy(look.Client_Rect(window))).Complete();
        };
        ASSERT_TRUE(Wait_While_Running(program,
                                       [&] {
                                           window = look.Client_Of(static_cast<std::uint32_t>(pid));
                                           return window != 0 && look.Maximized(window) &&
                                                  (!Framed() ||
                                                   look.Outer_Rect(window).isValid()) &&
                                                  picture();
                                       }))
            << "the window did not open maximised with its picture"
            << (Ended(program) ? "; the program ended" : "");
        // The watch's pings are wanted here, not its count of frames drawn.
        Program_Watch watch(x11, window, QRect(0, 0, 1, 1));
        ASSERT_EQ(watch.Failure(), "");
        ASSERT_TRUE(watch.Ping_Twice(program)) << "before the writes";

        const long before = Status_KiB(pid, "VmRSS");
        ASSERT_TRUE(before > 0 && Reset_Peak(pid)) << "cannot read the program's memory";
        const auto grown = [&] { return Status_KiB(pid, "VmHWM") - before; };
        ::kill(static_cast<pid_t>(pid), SIGSTOP);
        writer.Write(window, count);
        ::kill(static_cast<pid_t>(pid), SIGCONT);
        // A program that piles up work for each event passes the bound long before it would
        // answer: it fails then.
        const auto asked = std::chrono::steady_clock::now();
        const bool answered =
            watch.Ping_Twice([&] { return grown() > Bound_KiB || Ended(program); });
        const auto answer_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now() - asked)
                                   .count();
        growth_kib = grown();
        std::cout << "[ flood    ] " << (Framed() ? "under openbox, " : "") << count
                  << " writes: the program grew by " << Mb(growth_kib) << " at most, "
                  << (answered ? "answered the pings after " + std::to_string(answer_ms) + " ms"
                               : "no answer")
                  << "\n";
        ASSERT_LE(growth_kib, Bound_KiB)
            << count << " writes: the program grew by " << Mb(growth_kib) << ", more than "
            << Mb(Bound_KiB) << (answered ? "" : ", before it answered the pings");
        ASSERT_TRUE(answered) << "no answer to the pings after " << count << " writes"
                              << (Ended(program) ? "; the program ended with " +
                                                       std::to_string(program.exitCode())
                                                 : "");

        // The window still stands, with a client area, and shows the sky.
        const QRect client = look.Client_Rect(window);
        EXPECT_TRUE(look.Viewable(window) && (!Framed() || look.Listed(window)) &&
                    client.width() >= 1 && client.height() >= 1)
            << count << " writes: the window is " << (look.Viewable(window) ? "" : "not ")
            << "mapped" << (Framed() && !look.Listed(window) ? ", not listed by openbox" : "")
            << ", client area " << Text(client);
        EXPECT_TRUE(Wait_While_Running(program, picture))
            << count << " writes: no picture in the window after them";

        x11.Ask_To_Close(window);
        EXPECT_TRUE(program.waitForFinished(Hang_Guard_ms)) << "the program did not end";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
    }
};

TEST_P(Frame_Flood, FourTimesTheFrameWritesCostNoMoreMemoryAndThePingsAreAnswered) {
    long shorter = -1, longer = -1;
    Flood(Writes, shorter);
    if (HasFatalFailure() || IsSkipped())
        return;
    Flood(4 * Writes, longer);
    if (HasFatalFailure())
        return;
    EXPECT_LE(longer, shorter + Slack_KiB)
        << Writes << " writes cost " << Mb(shorter) << ", four times as many " << Mb(longer)
        << ": more than " << Mb(Slack_KiB) << " more";
}

INSTANTIATE_TEST_SUITE_P(FrameFloodEndToEnd, Frame_Flood, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "UnderOpenbox"
                                                           : "WithoutWindowManager");
                         });

} // namespace
