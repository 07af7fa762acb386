/*
 * Writes a Version_Node tree depth-first into the layout that the parser reads. Write_Node
 * reserves the six-byte header and writes the key, padding, value and each child after 4-byte
 * padding. It then goes back and fills in its own length once the children are known.
 * Build_Version_Block assembles the standard tree from a Version_Description and hands it to the
 * same writer.
 */
#include "Version_Block_Writer.h"

#include <cstdio>
#include <stdexcept>

namespace {

// Every length and value size passes through here, so anything over 65535 throws instead of being
// cut down to fit the 16-bit field.
void Put_U16(std::vector<unsigned char>& out, std::size_t at, std::size_t number) {
    if (number > 0xFFFF)
        throw std::length_error("version block: node longer than 65535 bytes");
    out[at] = static_cast<unsigned char>(number & 0xFF);
    out[at + 1] = static_cast<unsigned char>(number >> 8);
}

// Little-endian: 0x00010000 is appended as the bytes 00 00 01 00.
void Append_U32(std::vector<unsigned char>& out, std::uint32_t number) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<unsigned char>(number >> shift));
}

void Pad_To_4(std::vector<unsigned char>& out) {
    while (out.size() % 4 != 0)
        out.push_back(0);
}

void Write_Node(std::vector<unsigned char>& out, const Version_Node& node) {
    if (node.Key.find('\0') != std::string::npos)
        throw std::invalid_argument("version block: key with a NUL in it");
    const std::size_t start = out.size();
    // The length at start stays zero until the whole node, children included, has been written.
    out.resize(start + Version_Node_Header_Size);
    Put_U16(out, start + 2, node.Value.size());
    Put_U16(out, start + 4, node.Type);
    out.insert(out.end(), node.Key.begin(), node.Key.end());
    out.push_back(0);
    Pad_To_4(out);
    out.insert(out.end(), node.Value.begin(), node.Value.end());
    // Padding goes before each child and not after the last one, so the node's length leaves out
    // trailing padding, as the layout requires.
    for (const Version_Node& child : node.Children) {
        Pad_To_4(out);
        Write_Node(out, child);
    }
    Put_U16(out, start, out.size() - start);
}

std::vector<unsigned char> Fixed_Info_Bytes(const VS_FIXEDFILEINFO& fixed) {
    std::vector<unsigned char> bytes;
    for (std::uint32_t field :
         {fixed.dwSignature, fixed.dwStrucVersion, fixed.dwFileVersionMS, fixed.dwFileVersionLS,
          fixed.dwProductVersionMS, fixed.dwProductVersionLS, fixed.dwFileFlagsMask,
          fixed.dwFileFlags, fixed.dwFileOS, fixed.dwFileType, fixed.dwFileSubtype,
          fixed.dwFileDateMS, fixed.dwFileDateLS})
        Append_U32(bytes, field);
    return bytes;
}

} // namespace

std::vector<unsigned char> Write_Version_Block(const Version_Node& root) {
    std::vector<unsigned char> out;
    Write_Node(out, root);
    return out;
}

Version_Node Version_Text_Node(const std::string& key, const std::string& text) {
    Version_Node node{key, Version_Value_Text, {text.begin(), text.end()}, {}};
    node.Value.push_back(0);
    return node;
}

std::string Version_Table_Name(Version_Translation translation) {
    char name[9];
    // Language 0x0409 and code page 0x04B0 give "040904B0"; nine bytes hold the eight digits and
    // the NUL.
    std::snprintf(name, sizeof name, "%04X%04X", translation.Language, translation.Code_Page);
    return name;
}

std::vector<unsigned char> Build_Version_Block(const Version_Description& description) {
    Version_Node root{
        "VS_VERSION_INFO", Version_Value_Binary, Fixed_Info_Bytes(description.Fixed), {}};
    Version_Node strings{"StringFileInfo", Version_Value_Text, {}, {}};
    for (const Version_String_Table& table : description.String_Tables) {
        Version_Node table_node{Version_Table_Name(table.Translation), Version_Value_Text, {}, {}};
        for (const auto& [name, value] : table.Strings)
            table_node.Children.push_back(Version_Text_Node(name, value));
        strings.Children.push_back(std::move(table_node));
    }
    root.Children.push_back(std::move(strings));
    if (!description.Translations.empty()) {
        Version_Node translation{"Translation", Version_Value_Binary, {}, {}};
        for (const Version_Translation& entry : description.Translations)
            Append_U32(translation.Value, static_cast<std::uint32_t>(entry.Language) |
                                              static_cast<std::uint32_t>(entry.Code_Page) << 16);
        root.Children.push_back(
            Version_Node{"VarFileInfo", Version_Value_Text, {}, {std::move(translation)}});
    }
    return Write_Version_Block(root);
}
