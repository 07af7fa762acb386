#include "platform/system/Tick_Count.h"
#include "platform/widgets/TApplication.h"
#include "window/Wait_ms.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <gtest/gtest.h>

namespace {

// A clock the test runs: each reading advances it by `step`; a dispatched event can jump it.
std::uint32_t fake_now = 0;
std::uint32_t fake_step = 1;
int readings = 0;
std::uint32_t Fake_Ticks() {
    ++readings;
    const std::uint32_t now = fake_now;
    fake_now += fake_step;
    return now;
}

// Counts the events it receives; an event can stand for a handler that runs a while.
struct Counting_Receiver : QObject {
    int received = 0;
    std::uint32_t runs_for = 0;
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        ++received;
        fake_now += runs_for;
        return true;
    }
};

class WaitMs : public ::testing::Test {
protected:
    void SetUp() override {
        int argc = 0;
        app = std::make_unique<TApplication>(argc, nullptr);
        fake_now = 1000;
        fake_step = 1;
        readings = 0;
        Set_Tick_Source(&Fake_Ticks);
    }
    void TearDown() override {
        Set_Tick_Source(nullptr);
        QCoreApplication::removePostedEvents(&receiver);
        app.reset();
    }
    void Post() { QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User)); }

    std::unique_ptr<TApplication> app;
    Counting_Receiver receiver;
};

TEST_F(WaitMs, ZeroOrNegativeReturnsWithoutDispatching) {
    for (std::int64_t ms : {0LL, -1LL, -5000LL}) {
        Post();
        Wait_ms(ms);
        EXPECT_EQ(receiver.received, 0) << ms;
        EXPECT_EQ(readings, 2) << ms; // the start reading and one test
        QCoreApplication::removePostedEvents(&receiver);
        readings = 0;
    }
}

TEST_F(WaitMs, ReturnsAtTheFirstReadingFifteenPastTheStart) {
    Post();
    Wait_ms(15);
    EXPECT_EQ(receiver.received, 1);
    // Readings 1000 (start) and 1001..1015: the last one ends the wait.
    EXPECT_EQ(readings, 16);
}

TEST_F(WaitMs, AHandlerThatOverrunsEndsTheWaitWithoutAnotherDispatch) {
    receiver.runs_for = 100; // the handler takes 100 ms
    Post();
    Wait_ms(15);
    EXPECT_EQ(receiver.received, 1);
    EXPECT_EQ(readings, 3); // start, the reading before the dispatch, the one after it
}

TEST_F(WaitMs, ElapsedTimeIsCountedAcrossTheWrapOfTheCounter) {
    fake_now = 0xFFFFFFF8u;
    Wait_ms(15);
    EXPECT_EQ(readings, 16);
    EXPECT_EQ(fake_now, 0xFFFFFFF8u + 16u); // wrapped to 8
}

TEST_F(WaitMs, AQuitRequestDispatchedInsideDoesNotShortenIt) {
    app->Terminate();
    Wait_ms(15);
    EXPECT_TRUE(app->Terminated());
    EXPECT_EQ(readings, 16);
}

TEST(TickCount, SystemClockIsMonotonic) {
    Set_Tick_Source(nullptr);
    std::uint32_t last = GetTickCount();
    for (int i = 0; i < 1000; ++i) {
        const std::uint32_t now = GetTickCount();
        // Never backwards: a step back shows as a difference past half the counter's range. How
        // far apart two readings lie is the machine's business.
        EXPECT_LT(static_cast<std::uint32_t>(now - last), 0x80000000u);
        last = now;
    }
}

} // namespace
