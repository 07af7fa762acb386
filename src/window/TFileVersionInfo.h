#pragma once

#include <string>

// What a file says about itself: the shell's type name, the string values of its version block
// and the flags and kind of file of the block's fixed part. Empty or false where nothing was read.
struct TFileVersionInfo {
    std::string FileType;
    std::string CompanyName;
    std::string FileDescription;
    std::string FileVersion;
    std::string InternalName;
    std::string LegalCopyRight;
    std::string LegalTradeMarks;
    std::string OriginalFileName;
    std::string ProductName;
    std::string ProductVersion;
    std::string Comments;
    std::string SpecialBuildStr;
    std::string PrivateBuildStr;
    std::string FileFunction;
    bool DebugBuild{false};
    bool PreRelease{false};
    bool SpecialBuild{false};
    bool PrivateBuild{false};
    bool Patched{false};
    bool InfoInferred{false};
};
