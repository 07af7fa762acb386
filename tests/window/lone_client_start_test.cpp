// The real program started on an X server that has no other client. An X server resets when its
// last client leaves and drops the connections that come meanwhile; the display probe therefore
// keeps its connection until Qt has its own. Every other end-to-end test holds a connection of
// its own to its server, so there the order could not show.

#include "End_To_End_Skip.h"
#include "Hang_Guard.h"
#include "Uxmar_On_X11.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

// A bare Xvfb that this test does not connect to. Its audit trail (level 2) reports every client
// that connects, with its process id, and every one that leaves: the server's own account of
// whether it was left without a client.
class Lone_X_Server {
public:
    Lone_X_Server() {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) {
            m_failure = "Xvfb is not on the PATH (package xvfb)";
            return;
        }
        // -displayfd picks a free display and writes its number to the given descriptor.
        m_server.start(
            xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-audit"),
                   QStringLiteral("2"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                   QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("640x480x24")});
        QByteArray number;
        while (!number.contains('\n') && m_server.waitForReadyRead(Hang_Guard_ms))
            number += m_server.readAllStandardOutput();
        if (!number.contains('\n')) {
            m_failure = "Xvfb did not start";
            return;
        }
        m_display = ":" + QString::fromLatin1(number.trimmed());
        m_server.setReadChannel(QProcess::StandardError);
    }
    ~Lone_X_Server() {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            if (!m_server.waitForFinished(5000))
                m_server.kill();
            m_server.waitForFinished(5000);
        }
    }
    Lone_X_Server(const Lone_X_Server&) = delete;
    Lone_X_Server& operator=(const Lone_X_Server&) = delete;

    const std::string& Failure() const { return m_failure; }
    const QString& Display() const { return m_display; }

    // The audit lines the server has written so far.
    const QStringList& Audit() {
        // Without an event loop the pipe is read only inside a wait.
        while (m_server.waitForReadyRead(0))
            m_pending += m_server.readAllStandardError();
        m_pending += m_server.readAllStandardError();
        for (int end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n')) {
            m_audit << QString::fromLocal8Bit(m_pending.left(end));
            m_pending.remove(0, end + 1);
        }
        return m_audit;
    }

private:
    QProcess m_server;
    QString m_display;
    std::string m_failure;
    QByteArray m_pending;
    QStringList m_audit;
};

// The server's clients as its audit lines tell them.
struct Client_Account {
    std::map<int, qint64> Open;     // client number -> process id
    int Connections_Of_Program = 0; // connections the program made
    bool Left_Alone = false;        // no client remained after one of the program's had left
};

Client_Account Account(const QStringList& audit, int from, qint64 program) {
    static const QRegularExpression connected(
        QStringLiteral("client (\\d+) connected from .*pid=(\\d+)"));
    static const QRegularExpression disconnected(QStringLiteral("client (\\d+) disconnected"));
    Client_Account account;
    for (int i = from; i < audit.size(); ++i) {
        if (const auto c = connected.match(audit[i]); c.hasMatch()) {
            const qint64 pid = c.captured(2).toLongLong();
            account.Open[c.captured(1).toInt()] = pid;
            account.Connections_Of_Program += pid == program;
        } else if (const auto d = disconnected.match(audit[i]); d.hasMatch()) {
            const auto client = account.Open.find(d.captured(1).toInt());
            if (client == account.Open.end())
                continue; // a client from before `from`
            const bool programs = client->second == program;
            account.Open.erase(client);
            account.Left_Alone |= programs && account.Open.empty();
        }
    }
    return account;
}

std::string Lines(const QStringList& audit, int from) {
    std::string lines;
    for (int i = from; i < audit.size(); ++i)
        lines += "  " + audit[i].toStdString() + "\n";
    return lines;
}

// Each start must keep the server from being left without a client and reach its window. One
// start with the probe let go first shows the reset in the audit trail every time; whether the
// reset also costs Qt its connection is a race that a connection right after the probe's loses
// about half the time, and the program's own start-up, longer than the reset, almost never: so
// the trail is what is checked, and the window besides.
TEST(LoneClient, ProgramStartsWithoutLeavingTheServerAlone) {
    Lone_X_Server server;
    END_TO_END_NEEDS(server.Failure() + Missing_Programs({"xdotool"}));
    QProcessEnvironment env = Program_Environment_Without_Display();
    env.insert(QStringLiteral("DISPLAY"), server.Display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    constexpr int starts = 3;
    for (int start = 1; start <= starts; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        // No client of an earlier start may remain. (The waits here guard against a hang alone,
        // and are generous for a sanitized program on a busy machine.)
        ASSERT_TRUE(
            Wait_For([&] { return Account(server.Audit(), 0, 0).Open.empty(); }, Hang_Guard_s))
            << Lines(server.Audit(), 0);
        const int from = int(server.Audit().size());
        QProcess program;
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(UXMAR_EXE), {});
        ASSERT_TRUE(program.waitForStarted(Hang_Guard_ms));
        const qint64 pid = program.processId();
        // The probe's connection and Qt's; the test connects to nothing before both are there.
        const ::testing::AssertionResult connected = Wait_For(program, [&] {
            return Account(server.Audit(), from, pid).Connections_Of_Program >= 2;
        });
        EXPECT_FALSE(Account(server.Audit(), from, pid).Left_Alone)
            << "the server was left without a client while the program started:\n"
            << Lines(server.Audit(), from);
        ASSERT_TRUE(connected) << "the program did not connect twice\n"
                               << Lines(server.Audit(), from);
        QProcess search;
        const ::testing::AssertionResult window = Wait_For(program, [&] {
            search.setProcessEnvironment(env);
            search.start(QStringLiteral("xdotool"),
                         {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                          QStringLiteral("--pid"), QString::number(pid)});
            return search.waitForFinished(Hang_Guard_ms) &&
                   !search.readAllStandardOutput().isEmpty();
        });
        EXPECT_TRUE(window) << "no window\n" << Lines(server.Audit(), from);
        program.terminate();
        if (!program.waitForFinished(Hang_Guard_ms))
            program.kill();
        program.waitForFinished(10000);
    }
}

} // namespace
