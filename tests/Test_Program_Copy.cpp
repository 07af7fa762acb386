#include "Test_Program_Copy.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

Temporary_Folder::Temporary_Folder() {
    std::string base = (std::filesystem::temp_directory_path() / "uxmar-XXXXXX").string();
    if (!::mkdtemp(base.data()))
        throw std::runtime_error("cannot make a temporary folder");
    m_path = base;
}

Temporary_Folder::~Temporary_Folder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

int Run_Current_Test_As(const std::filesystem::path& copy,
                        const std::vector<std::string>& variables) {
    std::filesystem::copy_file("/proc/self/exe", copy);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
    const ::testing::TestInfo* self = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string program = copy.string();
    std::string filter =
        std::string("--gtest_filter=") + self->test_suite_name() + "." + self->name();
    char* argv[] = {program.data(), filter.data(), nullptr};
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e)
        envp.push_back(*e);
    for (const std::string& v : variables)
        envp.push_back(const_cast<char*>(v.c_str()));
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
        return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
