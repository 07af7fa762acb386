/*
 * Fills a version record from a file: the shell's type name first, then, only when the shell
 * reports the file as executable and the version size is nonzero, each text field whose
 * Version_Fields row has a key, each flag field whose row has a flag, and the file function from
 * the fixed part.
 */
#include "Get_FileVersionInfo.h"

#include "Fixed_File_Info.h"
#include "Version_Fields.h"
#include "Version_Reading.h"

#include "platform/system/Shell_File_Info.h"
#include "platform/system/Version_Resource.h"

#include <cstring>

void Get_FileVersionInfo(const std::string& file_name, TFileVersionInfo& info) {
    info = TFileVersionInfo{};
    Version_Reading reading;
    reading.File_Name = file_name;

    if (SHGetFileInfoA(file_name.c_str(), 0, &reading.File_Info, sizeof reading.File_Info,
                       SHGFI_TYPENAME) != 0) {
        const char* name = reading.File_Info.szTypeName;
        // strnlen caps the copy at the buffer's size even when no terminator is found.
        info.FileType.assign(name, ::strnlen(name, sizeof reading.File_Info.szTypeName));
    }
    if (SHGetFileInfoA(file_name.c_str(), 0, &reading.File_Info, sizeof reading.File_Info,
                       SHGFI_EXETYPE) == 0)
        return;
    reading.Block_Size =
        static_cast<std::int32_t>(GetFileVersionInfoSizeA(file_name.c_str(), &reading.Handle));
    // Zero means no version resource or a failed call; either way the fields stay cleared.
    if (reading.Block_Size <= 0)
        return;
    reading.Block.assign(static_cast<std::size_t>(reading.Block_Size), 0);

    // The block is read again for every key.
    for (const Version_Field& field : Version_Fields)
        if (field.Key)
            info.*field.Text = Get_VersionString(reading, field.Key);

    const VS_FIXEDFILEINFO* fixed = Get_FixedFileInfo(reading.Block.data());
    for (const Version_Field& field : Version_Fields)
        if (field.Flag)
            info.*field.Is_Set = Has_FileFlag(fixed, field.Flag);
    info.FileFunction = FileType_Text(fixed);
}
