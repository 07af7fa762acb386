#pragma once

#include <cstddef>
#include <string_view>

// What a lookup found: the value's bytes inside the block.
struct Version_Value {
    const unsigned char* Data{nullptr};
    std::size_t Length{0};
};

// The length a version-information block at data declares for itself (its root's length), or 0
// when the first size bytes cannot hold such a block.
std::size_t Version_Block_Length(const unsigned char* data, std::size_t size);

// Looks up sub_block in the block's first size bytes (Version_Block_Layout.h). The path names
// nodes from the root, separated by backslashes, each name matched without regard to ASCII case;
// "" and "\" name the root. Found:
// - the root only with a complete fixed file information as its value;
// - a text value only when it holds its terminating NUL, so that it can be read as a string;
// - an empty value as a pointer to an empty string inside the block, with length 0.
// A node that does not fit inside its parent makes the lookup fail; nothing outside the first
// size bytes is read, whatever the block says.
bool Find_Version_Value(const unsigned char* block, std::size_t size, std::string_view sub_block,
                        Version_Value& value);
