#pragma once

#include <sys/types.h>

// The process-priority calls of the desktop this program comes from, on Linux scheduling.

struct Process_Handle {
    pid_t Pid;
};

inline constexpr unsigned IDLE_PRIORITY_CLASS = 0x40;
inline constexpr unsigned NORMAL_PRIORITY_CLASS = 0x20;

// The calling process.
Process_Handle GetCurrentProcess();

// Idle runs every thread of the process at the lowest scheduling priority (nice 19), normal at
// nice 0; threads started later inherit it. Raising the priority again needs privileges, so
// going back to normal fails for an ordinary user. False when a thread could not be changed or
// the class is not one of these two.
bool SetPriorityClass(Process_Handle process, unsigned priority_class);
