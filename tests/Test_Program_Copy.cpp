/*
 * Makes scratch folders under the system temporary folder and runs the current gtest test again in
 * a copy of this program. Run_Current_Test_As copies the running executable and starts the copy by
 * its path; Run_Current_Test_In starts a copy already placed in an open folder through a
 * /proc/self/fd path, keeping that folder's descriptor open in the child at the same number. Both
 * pass a filter naming only the current test, wait for the child, and give back its exit code or
 * -1.
 */
#include "Test_Program_Copy.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

Temporary_Folder::Temporary_Folder() {
    // mkdtemp replaces the six trailing X characters in place, so the pattern must end with them
    // and the buffer must be writable, which base.data() provides.
    std::string base = (std::filesystem::temp_directory_path() / "uxmar-XXXXXX").string();
    if (!::mkdtemp(base.data()))
        throw std::runtime_error("cannot make a temporary folder");
    m_path = base;
}

Temporary_Folder::~Temporary_Folder() {
    // Removal errors go into an error code and are dropped, so the destructor never throws.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

namespace {

// Runs the current test in the program at path, with variables added to the environment; the
// open folder, unless it is -1, stays open in it at the same number.
int Run_Current_Test(std::string program, int folder, const std::vector<std::string>& variables) {
    const ::testing::TestInfo* self = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string filter =
        std::string("--gtest_filter=") + self->test_suite_name() + "." + self->name();
    char* argv[] = {program.data(), filter.data(), nullptr};
    std::vector<char*> envp;
    // The child's environment is our own entries, shared by pointer, followed by the added
    // variables; posix_spawn needs the list ended by a null pointer.
    for (char** e = environ; *e; ++e)
        envp.push_back(*e);
    for (const std::string& v : variables)
        envp.push_back(const_cast<char*>(v.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init(&actions) != 0)
        return -1;
    pid_t pid = 0;
    // A descriptor duplicated onto itself loses its close-on-exec flag.
    const bool started =
        (folder < 0 || ::posix_spawn_file_actions_adddup2(&actions, folder, folder) == 0) &&
        ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) == 0;
    ::posix_spawn_file_actions_destroy(&actions);
    if (!started)
        return -1;
    int status = 0;
    // A failed wait, or a child ended by a signal, gives -1 just as a failed start does; only a
    // normal exit passes its status on.
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

int Run_Current_Test_As(const std::filesystem::path& copy,
                        const std::vector<std::string>& variables) {
    // /proc/self/exe names the running executable; copy_file without options throws when copy
    // already exists.
    std::filesystem::copy_file("/proc/self/exe", copy);
    // owner_all replaces every permission bit, leaving read, write and run for the owner only.
    std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
    return Run_Current_Test(copy.string(), -1, variables);
}

int Run_Current_Test_In(int folder, const std::string& name,
                        const std::vector<std::string>& variables) {
    return Run_Current_Test(Path_Through(folder, name), folder, variables);
}

std::string Path_Through(int folder, const std::string& name) {
    // For example, descriptor 5 and "t" give "/proc/self/fd/5/t"; the path goes through the open
    // descriptor, so the folder's own path length never counts.
    return "/proc/self/fd/" + std::to_string(folder) + "/" + name;
}
