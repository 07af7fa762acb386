/*
 * Checks that SetPriorityClass with the idle class sets the nice value 19 on the calling thread,
 * on a thread already running, and on a thread started afterwards.
 */
#include "platform/system/Process_Priority.h"

#include <atomic>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

int Nice_Of(pid_t thread) {
    return getpriority(PRIO_PROCESS, static_cast<id_t>(thread));
}

TEST(ProcessPriority, IdleClassLowersEveryThreadAndThoseStartedLater) {
    std::atomic<pid_t> helper{0};
    std::atomic<bool> done{false};
    // The helper publishes its kernel thread id, then stays alive until done, so its own nice
    // value can be read after the class is set.
    std::thread running([&] {
        helper = static_cast<pid_t>(syscall(SYS_gettid));
        while (!done)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    while (helper == 0)
        std::this_thread::yield();

    EXPECT_TRUE(SetPriorityClass(GetCurrentProcess(), IDLE_PRIORITY_CLASS));
    EXPECT_EQ(Nice_Of(0), 19);
    EXPECT_EQ(Nice_Of(helper), 19);
    int later = -1;
    // A thread created now inherits the caller's nice value, so reading its own value shows what
    // later threads get.
    std::thread([&] { later = Nice_Of(0); }).join();
    EXPECT_EQ(later, 19);

    done = true;
    running.join();
    // Only the two known classes; raising the priority again is not an ordinary user's right.
    EXPECT_FALSE(SetPriorityClass(GetCurrentProcess(), 0x80));
}

} // namespace
