/*
 * Builds a chain of nested folders below a base folder, so that the deepest path has exactly the
 * requested length. The constructor extends the chain one name at a time and keeps each folder
 * open in m_folders, with the names in m_names. Remove tears the chain down from the bottom and
 * runs from the destructor and on a failed construction. Put_Copy copies a file into the folder
 * that Fd() gives.
 */
#include "Deep_Folder.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

// The longest name a folder may have (NAME_MAX).
constexpr std::size_t Longest_Name = 255;

int Open_Folder(int parent, const char* name) {
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(), "cannot open a deep folder");
    return fd;
}

// Removes the files in the folder; the chain's folders are removed by their parents.
void Remove_Files_In(int folder) noexcept {
    // closedir also closes its descriptor, so the listing reads from a duplicate and the folder
    // itself stays open for unlinkat.
    const int listing = ::dup(folder);
    DIR* entries = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!entries) {
        if (listing >= 0)
            ::close(listing);
        return;
    }
    // The names are gathered first and unlinked only after the listing is closed.
    std::vector<std::string> files;
    while (const dirent* entry = ::readdir(entries))
        if (entry->d_type != DT_DIR)
            files.emplace_back(entry->d_name);
    ::closedir(entries);
    for (const std::string& file : files)
        ::unlinkat(folder, file.c_str(), 0);
}

[[noreturn]] void Copy_Failed(int error) {
    throw std::system_error(error, std::generic_category(), "cannot copy into a deep folder");
}

} // namespace

Deep_Folder::Deep_Folder(std::size_t path_length) : m_path(m_base.Path().string()) {
    // At least a slash and a one-character name must fit below the base.
    if (path_length < m_path.size() + 2)
        throw std::invalid_argument("a deep folder lies below the temporary folder");
    try {
        m_folders.push_back(Open_Folder(AT_FDCWD, m_path.c_str()));
        while (m_path.size() < path_length) {
            // Each step is a slash and a name; no step may be left with a slash alone.
            const std::size_t left = path_length - m_path.size();
            std::size_t name_length = std::min(Longest_Name, left - 1);
            // Example: left 257 gives 255, which would leave 1 for a lone slash; 254 leaves 2, and
            // the next step takes a one-character name.
            if (left - (name_length + 1) == 1)
                --name_length;
            const std::string name(name_length, 'd');
            if (::mkdirat(m_folders.back(), name.c_str(), 0700) != 0)
                throw std::system_error(errno, std::generic_category(),
                                        "cannot make a deep folder");
            m_names.push_back(name);
            m_folders.push_back(Open_Folder(m_folders.back(), name.c_str()));
            m_path += "/" + name;
        }
    } catch (...) {
        // A throwing constructor never reaches the destructor, so the partial chain is removed
        // here.
        Remove();
        throw;
    }
}

Deep_Folder::~Deep_Folder() {
    Remove();
}

void Deep_Folder::Remove() noexcept {
    // From the deepest folder up: empty it, close it, and remove it from its parent.
    for (std::size_t level = m_names.size(); level > 0; --level) {
        // When a folder was made but could not be opened, there is no descriptor at this level,
        // and only the unlinkat runs.
        if (level < m_folders.size()) {
            Remove_Files_In(m_folders[level]);
            ::close(m_folders[level]);
        }
        ::unlinkat(m_folders[level - 1], m_names[level - 1].c_str(), AT_REMOVEDIR);
    }
    if (!m_folders.empty())
        ::close(m_folders.front());
    m_names.clear();
    m_folders.clear();
}

void Deep_Folder::Put_Copy(const std::string& from, const std::string& name) const {
    const int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0)
        Copy_Failed(errno);
    // O_EXCL makes the copy fail if the name already exists.
    const int copy = ::openat(Fd(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0700);
    if (copy < 0) {
        const int error = errno;
        ::close(source);
        Copy_Failed(error);
    }
    std::vector<char> buffer(1 << 16);
    ssize_t got = 0;
    int error = 0;
    while (error == 0 && (got = ::read(source, buffer.data(), buffer.size())) > 0)
        for (ssize_t at = 0; error == 0 && at < got;) {
            const ssize_t put =
                ::write(copy, buffer.data() + at, static_cast<std::size_t>(got - at));
            if (put < 0)
                error = errno;
            else
                at += put;
        }
    if (got < 0)
        error = errno;
    ::close(source);
    // The first error wins; a close error is kept only when nothing failed before it.
    if (::close(copy) != 0 && error == 0)
        error = errno;
    if (error != 0)
        Copy_Failed(error);
}
