/*
 * Sets a process's priority class by turning it into a nice value and applying that to every
 * thread listed under /proc/<pid>/task. Only the idle and normal classes are accepted.
 */
#include "Process_Priority.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

Process_Handle GetCurrentProcess() {
    return {getpid()};
}

bool SetPriorityClass(Process_Handle process, unsigned priority_class) {
    int nice_value = 0;
    // Idle maps to 19, the weakest nice value; normal maps to 0; any other class is refused.
    if (priority_class == IDLE_PRIORITY_CLASS)
        nice_value = 19;
    else if (priority_class != NORMAL_PRIORITY_CLASS)
        return false;
    // On Linux a nice value belongs to a thread: change each thread of the process.
    const std::string tasks = "/proc/" + std::to_string(process.Pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    // Without /proc, only the thread whose id equals the pid is changed.
    if (!dir)
        return setpriority(PRIO_PROCESS, static_cast<id_t>(process.Pid), nice_value) == 0;
    bool all = true;
    while (const dirent* entry = readdir(dir)) {
        // Skips "." and "..".
        if (entry->d_name[0] == '.')
            continue;
        const auto tid = static_cast<id_t>(std::strtol(entry->d_name, nullptr, 10));
        // ESRCH means the thread ended after it was listed and is not counted as a failure.
        if (setpriority(PRIO_PROCESS, tid, nice_value) != 0 && errno != ESRCH)
            all = false;
    }
    closedir(dir);
    return all;
}
