/*
 * Walks a version-information block in place, without copying it. Version_Block_Length checks the
 * root's declared length against the buffer, and Read_Node decodes one node header and checks its
 * bounds. Find_Version_Value follows a backslash path from the root through Find_Child, which
 * scans siblings at 4-byte-aligned offsets. Each node is checked against its parent's end, so no
 * read goes past the root's length.
 */
#include "Version_Block_Parser.h"

#include "Version_Block_Layout.h"

#include <cstdint>
#include <cstring>

namespace {

// Offsets into the block for one decoded node: End is the start plus the declared length, and
// Children_Start is the aligned offset after the value.
struct Node {
    std::size_t End{0};
    std::size_t Key_Start{0};
    std::size_t Key_Length{0};
    std::size_t Value_Start{0};
    std::size_t Value_Length{0};
    std::size_t Children_Start{0};
    std::uint16_t Type{0};
};

std::uint16_t Read_U16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Offsets are at most 64 KiB, so this cannot overflow.
std::size_t Align_4(std::size_t offset) {
    return (offset + 3) & ~std::size_t{3};
}

// Reads the node at start, which must lie wholly before limit.
bool Read_Node(const unsigned char* block, std::size_t start, std::size_t limit, Node& node) {
    // Comparing start with limit before subtracting keeps limit - start from wrapping around.
    if (start > limit || limit - start < Version_Node_Header_Size)
        return false;
    const std::size_t length = Read_U16(block + start);
    node.Value_Length = Read_U16(block + start + 2);
    node.Type = Read_U16(block + start + 4);
    // A length shorter than the header would put End before Key_Start; for example, start 0, limit
    // 100 and length 120 fails here.
    if (length < Version_Node_Header_Size || length > limit - start)
        return false;
    if (node.Type != Version_Value_Binary && node.Type != Version_Value_Text)
        return false;
    node.End = start + length;
    node.Key_Start = start + Version_Node_Header_Size;
    // The key must end inside the node, so a key that runs to End without a NUL rejects the node.
    const void* nul = std::memchr(block + node.Key_Start, 0, node.End - node.Key_Start);
    if (!nul)
        return false;
    node.Key_Length =
        static_cast<std::size_t>(static_cast<const unsigned char*>(nul) - block) - node.Key_Start;
    node.Value_Start = Align_4(node.Key_Start + node.Key_Length + 1);
    // An empty value may start past End, as in a node that holds only a header and a key.
    if (node.Value_Length > 0 &&
        (node.Value_Start > node.End || node.Value_Length > node.End - node.Value_Start))
        return false;
    node.Children_Start = Align_4(node.Value_Start + node.Value_Length);
    return true;
}

char Fold_Case(unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}

bool Key_Matches(const unsigned char* block, const Node& node, std::string_view name) {
    if (node.Key_Length != name.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (Fold_Case(block[node.Key_Start + i]) != Fold_Case(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

bool Find_Child(const unsigned char* block, const Node& parent, std::string_view name,
                Node& child) {
    // Each sibling starts at the aligned end of the one before it; a malformed sibling ends the
    // search with failure instead of being skipped.
    for (std::size_t at = parent.Children_Start; at < parent.End; at = Align_4(child.End)) {
        if (!Read_Node(block, at, parent.End, child))
            return false;
        if (Key_Matches(block, child, name))
            return true;
    }
    return false;
}

} // namespace

std::size_t Version_Block_Length(const unsigned char* data, std::size_t size) {
    if (!data || size < Version_Node_Header_Size)
        return 0;
    const std::size_t length = Read_U16(data);
    return length >= Version_Node_Header_Size && length <= size ? length : 0;
}

bool Find_Version_Value(const unsigned char* block, std::size_t size, std::string_view sub_block,
                        Version_Value& value) {
    const std::size_t length = Version_Block_Length(block, size);
    Node node;
    if (length == 0 || !Read_Node(block, 0, length, node))
        return false;
    bool at_root = true;
    // Empty pieces are skipped, so leading, trailing or doubled backslashes reach the same node as
    // the plain path.
    while (!sub_block.empty()) {
        const std::size_t slash = sub_block.find('\\');
        const std::string_view name = sub_block.substr(0, slash);
        sub_block =
            slash == std::string_view::npos ? std::string_view{} : sub_block.substr(slash + 1);
        if (name.empty())
            continue;
        Node child;
        if (!Find_Child(block, node, name, child))
            return false;
        node = child;
        at_root = false;
    }
    // at_root stays true only when the path held no names, so only a root lookup demands the
    // 52-byte fixed information.
    if (at_root && node.Value_Length < sizeof(VS_FIXEDFILEINFO))
        return false;
    if (node.Value_Length == 0) {
        // The key's terminating NUL serves as the empty value.
        value = {block + node.Key_Start + node.Key_Length, 0};
        return true;
    }
    // A text value must hold a NUL within its value_length bytes, so that callers can read it as a
    // C string without leaving the block.
    if (node.Type == Version_Value_Text &&
        !std::memchr(block + node.Value_Start, 0, node.Value_Length))
        return false;
    value = {block + node.Value_Start, node.Value_Length};
    return true;
}
