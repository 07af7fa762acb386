#pragma once

#include "platform/system/Version_Block_Writer.h"

#include <QTemporaryDir>
#include <string>
#include <vector>

// Programs the build made for the version tests.
namespace Fixture_Paths {
// The real program, with the version block of version_info.json.
inline const std::string Program = UXMAR_PROGRAM;
// A small position-independent program without a version section.
inline const std::string Small_Program = UXMAR_SMALL_PROGRAM;
// The same, linked at a fixed address.
inline const std::string Small_Fixed_Program = UXMAR_SMALL_FIXED_PROGRAM;
// A shared library.
inline const std::string Library = UXMAR_FIXTURE_LIBRARY;
} // namespace Fixture_Paths

// The description the program's block is built from (version_info.json), for tests to vary.
Version_Description Program_Description();

// A fixed part with the given flags, mask, type and subtype; version 1.8.0.0.
VS_FIXEDFILEINFO Fixed_Info(std::uint32_t mask, std::uint32_t flags, std::uint32_t type = 1,
                            std::uint32_t subtype = 0);

// A temporary folder of fixture files, removed with the object. Failures throw.
class Fixture_Folder {
public:
    Fixture_Folder();
    std::string Path(const std::string& name) const;
    std::string Write(const std::string& name, const std::string& bytes, bool executable = false);
    std::string Copy(const std::string& name, const std::string& source, bool executable = true);
    // A copy of the small program carrying block as its version section.
    std::string Program_With_Block(const std::string& name,
                                   const std::vector<unsigned char>& block);
    // A copy of program with its version section removed.
    std::string Without_Version_Section(const std::string& name, const std::string& program);

private:
    QTemporaryDir m_dir;
};
