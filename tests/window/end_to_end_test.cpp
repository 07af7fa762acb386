// Starts the real program on a bare X server, waits for its first frame, checks the picture
// against the catalogue, and closes the window the way a window manager's close box does.

#include "End_To_End_Skip.h"
#include "Hang_Guard.h"
#include "Orion_On_Screen.h"
#include "Uxmar_On_X11.h"
#include "X11_Look.h"
#include "X11_Session.h"
#include "catalogue/Uxmar_Unit_Variables.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace {

constexpr int Screen_W = 1280;
constexpr int Screen_H = 1024;
constexpr int Orion = 60;

// User and system time of a process so far, in clock ticks; -1 if it cannot be read.
long Cpu_Ticks(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The fields after the command name, which is in parentheses and may hold blanks.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return fields[11].toLong() + fields[12].toLong(); // utime and stime
}

// How often the threads of a process have gone to wait so far (voluntary context switches): a
// thread that a timer or an event wakes waits again after each wake-up. -1 if it cannot be read.
long Waits(qint64 pid) {
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    const QStringList threads = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (threads.isEmpty())
        return -1;
    long waits = 0;
    for (const QString& thread : threads) {
        QFile status(tasks.filePath(thread) + QStringLiteral("/status"));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("voluntary_ctxt_switches:"))
                waits += line.mid(line.indexOf(':') + 1).trimmed().toLong();
    }
    return waits;
}

int Count_If(const QImage& shot, QRect area, auto keep) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += keep(shot.pixel(x, y));
    return n;
}

TEST(EndToEnd, FirstFrameShowsOrionThenTheCloseBoxEndsTheProgram) {
    X11_Session x11(Screen_W, Screen_H);
    END_TO_END_NEEDS(x11.Missing());
    Fill_Catalogue();

    QProcess program;
    program.setProcessEnvironment(Program_Environment(x11));
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);

    const auto start = std::chrono::steady_clock::now();
    program.start(QStringLiteral(UXMAR_EXE), {});
    ASSERT_TRUE(program.waitForStarted(Hang_Guard_ms));

    QImage shot;
    Frame_Check check;
    double first_frame_ms = -1;
    const auto deadline = start + std::chrono::seconds(Hang_Guard_s);
    while (std::chrono::steady_clock::now() < deadline) {
        shot = x11.Grab();
        check = Check_Orion(shot);
        if (check.Complete()) {
            first_frame_ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            break;
        }
        if (!How_It_Ended(program).empty())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    const QString artifacts = QStringLiteral(UXMAR_ARTIFACTS_DIR);
    QDir().mkpath(artifacts);
    shot.save(artifacts + QStringLiteral("/uxmar_first_frame.png"));
    std::ofstream(QString(artifacts + QStringLiteral("/uxmar_startup.txt")).toStdString())
        << "start-up to first frame: " << first_frame_ms << " ms\n";
    std::cout << "[ uxmar    ] start-up to first frame: " << first_frame_ms << " ms\n";
    RecordProperty("first_frame_ms", static_cast<int>(first_frame_ms));

    ASSERT_TRUE(check.Complete()) << "client top " << check.Client_Top << ", stars "
                                  << check.Stars_Found << "/" << check.Stars << ", line middles "
                                  << check.Lines_Found << "/" << check.Lines << "; "
                                  << (How_It_Ended(program).empty() ? "the program still runs"
                                                                    : How_It_Ended(program));

    // The window fills the screen: nobody maximises it on a bare server, so it did so itself.
    const std::uint32_t window = x11.Window_Of(program.processId());
    ASSERT_NE(window, 0u);
    int left, top, width, height;
    ASSERT_TRUE(x11.Geometry(window, left, top, width, height));
    EXPECT_EQ(QRect(left, top, width, height), QRect(0, 0, Screen_W, Screen_H));

    const int client_top = check.Client_Top;
    const int client_h = Screen_H - client_top;
    const int panel_w = Screen_W - 244, panel_h = client_h - 34;

    // The picture is black but for Orion's white stars and blue and red lines.
    const QRect picture(1, client_top + 1, panel_w - 2, panel_h - 2);
    const int stray = Count_If(shot, picture, [](QRgb p) {
        return !(Is(p, 0, 0, 0) || Is(p, 255, 255, 255) || Is(p, 0, 0, 255) || Is(p, 255, 0, 0));
    });
    EXPECT_EQ(stray, 0);
    const int black = Count_If(shot, picture, [](QRgb p) { return Is(p, 0, 0, 0); });
    EXPECT_GT(black, picture.width() * picture.height() * 9 / 10);
    const int blue = Count_If(shot, picture, [](QRgb p) { return Is(p, 0, 0, 255); });
    EXPECT_GT(blue, 500);

    // The right panel: 88 boxes of four columns, each with its white check square; only Ori's
    // holds a check mark.
    const QRgb panel_colour = shot.pixel(Screen_W - 30, client_top + panel_h - 40);
    EXPECT_FALSE(Is(panel_colour, 0, 0, 0));
    const int rght_left = Screen_W - 244;
    for (int k = 1; k <= 88; ++k) {
        const int i = (k - 1) / 22 + 1, j = (k - 1) % 22 + 1;
        const QRect box(rght_left + (i - 1) * 56 + 28, client_top + (j - 1) * 22 + 4, 16, 20);
        const int white = Count_If(shot, box, [](QRgb p) { return qGray(p) >= 240; });
        const int dark = Count_If(shot, box, [](QRgb p) { return qGray(p) < 60; });
        EXPECT_GE(white, 40) << "box " << k;
        if (k == Orion)
            EXPECT_GE(dark, 5) << "box " << k << " should be checked";
        else
            EXPECT_LT(dark, 5) << "box " << k << " should be unchecked";
    }

    // The bottom strip: the panel colour right of the heliocentric button, over the full width.
    const QRect strip_end(Screen_W - 90, Screen_H - 30, 80, 25);
    EXPECT_EQ(Count_If(shot, strip_end, [&](QRgb p) { return p == panel_colour; }),
              strip_end.width() * strip_end.height());

    // Idle, the program waits for events: there is no timer, and no work goes on. Once it has
    // answered two pings it has done what its start-up left to do, however long that took on a
    // busy machine; the second it is then given shows only what it does unasked. A timer shows
    // in the wake-ups (one every 1 ms made about 900 in the second, and 1 to 4 ticks), busy
    // work in the processor time; the idle program had none of either.
    X11_Look look(x11);
    look.Watch(window);
    ASSERT_TRUE(look.Ping_Twice(program));
    const long ticks_before = Cpu_Ticks(program.processId());
    const long waits_before = Waits(program.processId());
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const long idle_ticks = Cpu_Ticks(program.processId()) - ticks_before;
    const long wake_ups = Waits(program.processId()) - waits_before;
    EXPECT_GE(ticks_before, 0);
    EXPECT_GE(waits_before, 0);
    EXPECT_LE(idle_ticks, 5) << "ticks of 10 ms used in one idle second";
    EXPECT_LE(wake_ups, 5) << "wake-ups in one idle second";

    // The close box, through the window system; the program ends of itself with exit code 0.
    x11.Ask_To_Close(window);
    ASSERT_TRUE(program.waitForFinished(Hang_Guard_ms));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    Free_Globals();
}

} // namespace
