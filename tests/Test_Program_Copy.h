#pragma once

#include <filesystem>
#include <string>
#include <vector>

// For tests that must run in a program whose file lies somewhere else or fares otherwise than
// the test program's own: a scratch folder, and the current test run again in a copy.

// A new folder in the temporary folder, removed with all it holds with the object. Failures
// throw.
class Temporary_Folder {
public:
    Temporary_Folder();
    ~Temporary_Folder();
    Temporary_Folder(const Temporary_Folder&) = delete;
    Temporary_Folder& operator=(const Temporary_Folder&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Puts a copy of this test program at copy and runs the current test in it, with variables
// ("NAME=value") added to the environment, by which the copy knows its role. Returns the copy's
// exit code, or -1 when it did not start or did not exit normally; its output goes to ours.
int Run_Current_Test_As(const std::filesystem::path& copy,
                        const std::vector<std::string>& variables);

// As Run_Current_Test_As, for a copy of this test program that lies at name in the open folder
// (Deep_Folder::Put_Copy), whose path may be too long to be named. The copy is started by
// Path_Through, from our working folder (a test program cannot start without one whose path it
// can read), and keeps the folder open at the same number.
int Run_Current_Test_In(int folder, const std::string& name,
                        const std::vector<std::string>& variables);

// A short path to name in the open folder, whatever the length of the folder's own path: in this
// program, and in a copy that Run_Current_Test_In started.
std::string Path_Through(int folder, const std::string& name);
