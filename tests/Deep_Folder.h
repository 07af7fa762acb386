#pragma once

#include "Test_Program_Copy.h"

#include <cstddef>
#include <string>
#include <vector>

// A chain of folders in a new temporary folder whose full path is exactly as long as asked,
// which may be longer than any path the system takes (PATH_MAX). Each folder is made and opened
// relative to the one above it, which works at any depth. The chain and the files in it are
// removed with the object, step by step upwards; failures throw.
class Deep_Folder {
public:
    explicit Deep_Folder(std::size_t path_length);
    ~Deep_Folder();
    Deep_Folder(const Deep_Folder&) = delete;
    Deep_Folder& operator=(const Deep_Folder&) = delete;

    // The deepest folder, open for the calls that take a folder and a name.
    int Fd() const { return m_folders.back(); }
    // Its full path: for messages and comparisons, as it cannot be opened when it is too long.
    const std::string& Path() const { return m_path; }
    // Puts a copy of the file at from into the deepest folder as name, which only its owner may
    // read, write and run.
    void Put_Copy(const std::string& from, const std::string& name) const;

private:
    void Remove() noexcept;

    Temporary_Folder m_base;
    std::string m_path;
    std::vector<std::string> m_names; // the folders below the base, from the top down
    std::vector<int> m_folders;       // the base and each folder of m_names that is open
};
