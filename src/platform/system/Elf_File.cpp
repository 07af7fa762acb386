/*
 * Reads ELF files through an Elf_Source, a size plus a reader callback. Read_Header copies the 32-
 * or 64-bit header into one common 64-bit shape, and every later step reads section or program
 * headers through that shape. Read_Elf_Section finds a section by name through the section-name
 * string table. Is_Elf_Program decides from the file type and the program headers. Each offset and
 * count is checked with Fits against the source size before it is read, and tables are capped at
 * Max_Table_Bytes. With_Elf_File opens a regular file and lends its pread-backed Elf_Source to a
 * callback, which may use it only while it runs.
 */
#include "Elf_File.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <limits>

namespace {

// No section header table or dynamic section of a sane file comes near this.
constexpr std::uint64_t Max_Table_Bytes = 16u << 20;
// The largest 64-bit offset; table lookups check an index against it before multiplying, so Shoff
// or Phoff plus index times entry size never wraps.
constexpr std::uint64_t Max_Offset = std::numeric_limits<std::uint64_t>::max();

// The headers of one ELF class in a common, 64-bit shape.
struct Elf_Header {
    // e_type, which Is_Elf_Program tests for ET_EXEC or ET_DYN; the 32-bit header's offsets are
    // widened into these 64-bit fields.
    std::uint16_t Type{0};
    std::uint64_t Phoff{0}, Shoff{0};
    std::uint16_t Phentsize{0}, Phnum{0}, Shentsize{0}, Shnum{0}, Shstrndx{0};
};

// Only the section header fields used here. Name is an offset into the section-name table, and
// Link and Info are read from section 0 for extended numbering.
struct Section {
    std::uint32_t Name{0}, Type{0}, Link{0}, Info{0};
    std::uint64_t Offset{0}, Size{0};
};

struct Segment {
    std::uint32_t Type{0};
    std::uint64_t Offset{0}, File_Size{0};
};

// The subtraction is done only after offset <= Size holds, so offset + count is never formed and
// cannot wrap: with Size 100, offset 90 and count 20, 20 <= 10 fails.
bool Fits(const Elf_Source& source, std::uint64_t offset, std::uint64_t count) {
    return offset <= source.Size && count <= source.Size - offset;
}

// The source's reader is called only for a non-empty range that Fits has accepted.
bool Read_At(const Elf_Source& source, std::uint64_t offset, void* out, std::size_t count) {
    // An empty section or table has nothing to read and may have no buffer either.
    if (count == 0)
        return Fits(source, offset, 0);
    return Fits(source, offset, count) && source.Read(offset, out, count);
}

// Copies the record's bytes straight into the native struct. This is correct only because
// Read_Header accepts nothing but little-endian files on a little-endian host.
template <typename T> bool Read_Record(const Elf_Source& source, std::uint64_t offset, T& out) {
    return Read_At(source, offset, &out, sizeof out);
}

// The file's class (ELFCLASS32 or ELFCLASS64) and header, or 0 when it is no ELF file we read.
int Read_Header(const Elf_Source& source, Elf_Header& header) {
    // On a big-endian host, raw record copies would swap every field, so no file is read there.
    if constexpr (std::endian::native != std::endian::little)
        return 0;
    unsigned char ident[EI_NIDENT];
    if (!Read_At(source, 0, ident, sizeof ident) || std::memcmp(ident, ELFMAG, SELFMAG) != 0 ||
        ident[EI_DATA] != ELFDATA2LSB)
        return 0;
    // The identification bytes fix the class, and so which header size and layout the full header
    // is read with.
    if (ident[EI_CLASS] == ELFCLASS64) {
        Elf64_Ehdr h;
        if (!Read_Record(source, 0, h))
            return 0;
        header = {h.e_type,  h.e_phoff,     h.e_shoff, h.e_phentsize,
                  h.e_phnum, h.e_shentsize, h.e_shnum, h.e_shstrndx};
        return ELFCLASS64;
    }
    if (ident[EI_CLASS] == ELFCLASS32) {
        Elf32_Ehdr h;
        if (!Read_Record(source, 0, h))
            return 0;
        header = {h.e_type,  h.e_phoff,     h.e_shoff, h.e_phentsize,
                  h.e_phnum, h.e_shentsize, h.e_shnum, h.e_shstrndx};
        return ELFCLASS32;
    }
    return 0;
}

bool Read_Section(const Elf_Source& source, int elf_class, const Elf_Header& header,
                  std::uint64_t index, Section& section) {
    // A declared entry size smaller than the struct would make consecutive records overlap, so it
    // is refused. A larger one is stepped over, reading only the leading bytes of each entry.
    const std::size_t size = elf_class == ELFCLASS64 ? sizeof(Elf64_Shdr) : sizeof(Elf32_Shdr);
    // Overflow guard: with Shoff = max - 10 and Shentsize 64, (max - Shoff) / 64 is 0, so any
    // index above 0 is refused.
    if (header.Shoff == 0 || header.Shentsize < size ||
        index > (Max_Offset - header.Shoff) / header.Shentsize)
        return false;
    const std::uint64_t at = header.Shoff + index * header.Shentsize;
    if (elf_class == ELFCLASS64) {
        Elf64_Shdr s;
        if (!Read_Record(source, at, s))
            return false;
        section = {s.sh_name, s.sh_type, s.sh_link, s.sh_info, s.sh_offset, s.sh_size};
    } else {
        Elf32_Shdr s;
        if (!Read_Record(source, at, s))
            return false;
        section = {s.sh_name, s.sh_type, s.sh_link, s.sh_info, s.sh_offset, s.sh_size};
    }
    return true;
}

bool Read_Segment(const Elf_Source& source, int elf_class, const Elf_Header& header,
                  std::uint64_t index, Segment& segment) {
    // Same checks as Read_Section, applied to program headers.
    const std::size_t size = elf_class == ELFCLASS64 ? sizeof(Elf64_Phdr) : sizeof(Elf32_Phdr);
    if (header.Phoff == 0 || header.Phentsize < size ||
        index > (Max_Offset - header.Phoff) / header.Phentsize)
        return false;
    const std::uint64_t at = header.Phoff + index * header.Phentsize;
    if (elf_class == ELFCLASS64) {
        Elf64_Phdr p;
        if (!Read_Record(source, at, p))
            return false;
        segment = {p.p_type, p.p_offset, p.p_filesz};
    } else {
        Elf32_Phdr p;
        if (!Read_Record(source, at, p))
            return false;
        segment = {p.p_type, p.p_offset, p.p_filesz};
    }
    return true;
}

// Section 0 holds the real count and string-table index when they do not fit the header.
bool Section_Table(const Elf_Source& source, int elf_class, const Elf_Header& header,
                   std::uint64_t& count, std::uint64_t& names_index) {
    count = header.Shnum;
    names_index = header.Shstrndx;
    const std::size_t entry = elf_class == ELFCLASS64 ? sizeof(Elf64_Shdr) : sizeof(Elf32_Shdr);
    if (header.Shoff == 0 || header.Shentsize < entry)
        return false;
    // Shnum 0 or Shstrndx SHN_XINDEX marks extended numbering. Reading entry 0 needs only the
    // Shoff and Shentsize checks, not a known count.
    if (count == 0 || names_index == SHN_XINDEX) {
        Section first;
        if (!Read_Section(source, elf_class, header, 0, first))
            return false;
        if (count == 0)
            count = first.Size;
        if (names_index == SHN_XINDEX)
            names_index = first.Link;
    }
    // Every entry must be in the file, which also bounds the loop below.
    return count > 0 && count <= Max_Table_Bytes / header.Shentsize &&
           Fits(source, header.Shoff, count * header.Shentsize) && names_index < count;
}

// Returns 0 for any unusable table, which makes the caller's loop run no times. PN_XNUM means the
// real count is in section 0's Info.
std::uint64_t Segment_Count(const Elf_Source& source, int elf_class, const Elf_Header& header) {
    std::uint64_t count = header.Phnum;
    const std::size_t entry = elf_class == ELFCLASS64 ? sizeof(Elf64_Phdr) : sizeof(Elf32_Phdr);
    if (header.Phoff == 0 || header.Phentsize < entry)
        return 0;
    if (count == PN_XNUM) {
        Section first;
        count = Read_Section(source, elf_class, header, 0, first) ? first.Info : 0;
    }
    // The count is capped first, so count times Phentsize stays at most 16 MiB and cannot overflow
    // before Fits sees it.
    if (count > Max_Table_Bytes / header.Phentsize ||
        !Fits(source, header.Phoff, count * header.Phentsize))
        return 0;
    return count;
}

// Walks the dynamic entries in order. The first DT_FLAGS_1 decides by its DF_1_PIE bit, and
// DT_NULL or the end of the segment without one gives false.
bool Marked_As_Pie(const Elf_Source& source, int elf_class, const Segment& dynamic) {
    if (dynamic.File_Size > Max_Table_Bytes || !Fits(source, dynamic.Offset, dynamic.File_Size))
        return false;
    const std::size_t entry = elf_class == ELFCLASS64 ? sizeof(Elf64_Dyn) : sizeof(Elf32_Dyn);
    // A trailing partial entry, shorter than one record, is not read.
    for (std::uint64_t at = 0; at + entry <= dynamic.File_Size; at += entry) {
        std::int64_t tag = 0;
        std::uint64_t value = 0;
        if (elf_class == ELFCLASS64) {
            Elf64_Dyn d;
            if (!Read_Record(source, dynamic.Offset + at, d))
                return false;
            tag = d.d_tag;
            value = d.d_un.d_val;
        } else {
            Elf32_Dyn d;
            if (!Read_Record(source, dynamic.Offset + at, d))
                return false;
            tag = d.d_tag;
            value = d.d_un.d_val;
        }
        // DT_NULL ends the array; anything after it is ignored.
        if (tag == DT_NULL)
            return false;
        if (tag == DT_FLAGS_1)
            return (value & DF_1_PIE) != 0;
    }
    return false;
}

} // namespace

// Locates the name table first, then scans the section headers in order for an exact name and
// returns the first match's bytes. Any read failure along the way gives nullopt rather than a
// partial answer.
std::optional<std::vector<unsigned char>>
Read_Elf_Section(const Elf_Source& source, std::string_view name, std::size_t max_size) {
    Elf_Header header;
    const int elf_class = Read_Header(source, header);
    std::uint64_t count = 0, names_index = 0;
    Section names;
    // A SHT_NOBITS name table has no bytes in the file, so names could not be read from it.
    if (elf_class == 0 || !Section_Table(source, elf_class, header, count, names_index) ||
        !Read_Section(source, elf_class, header, names_index, names) || names.Type == SHT_NOBITS ||
        names.Size > Max_Table_Bytes || !Fits(source, names.Offset, names.Size))
        return std::nullopt;
    // Its size was capped at Max_Table_Bytes just above, so this allocation is bounded.
    std::vector<char> name_table(names.Size);
    if (!Read_At(source, names.Offset, name_table.data(), name_table.size()))
        return std::nullopt;

    // Index 0 is the reserved null section and is never matched.
    for (std::uint64_t index = 1; index < count; ++index) {
        // With a 10-byte table, Name 6 and name "abc": 10 - 6 = 4 exceeds 3, so bytes 6 to 8 are
        // compared and byte 9 must be the NUL.
        Section section;
        if (!Read_Section(source, elf_class, header, index, section))
            return std::nullopt;
        // The name must end, with its NUL, inside the table.
        if (section.Name >= name_table.size() || name_table.size() - section.Name <= name.size() ||
            std::memcmp(name_table.data() + section.Name, name.data(), name.size()) != 0 ||
            name_table[section.Name + name.size()] != '\0')
            continue;
        // The first section with the name decides. If it is NOBITS, larger than max_size or
        // outside the file, the result is nullopt, and later sections of the same name are not
        // tried.
        if (section.Type == SHT_NOBITS || section.Size > max_size ||
            !Fits(source, section.Offset, section.Size))
            return std::nullopt;
        // An empty section yields an empty vector, since Read_At accepts a zero count without
        // calling the reader.
        std::vector<unsigned char> contents(section.Size);
        if (!Read_At(source, section.Offset, contents.data(), contents.size()))
            return std::nullopt;
        return contents;
    }
    return std::nullopt;
}

bool Is_Elf_Program(const Elf_Source& source) {
    Elf_Header header;
    const int elf_class = Read_Header(source, header);
    if (elf_class == 0)
        return false;
    // ET_EXEC counts as a program without looking at any segment.
    if (header.Type == ET_EXEC)
        return true;
    if (header.Type != ET_DYN)
        return false;
    // A bad or missing program header table gives count 0 here, so an ET_DYN file is then no
    // program.
    const std::uint64_t count = Segment_Count(source, elf_class, header);
    for (std::uint64_t index = 0; index < count; ++index) {
        Segment segment;
        if (!Read_Segment(source, elf_class, header, index, segment))
            return false;
        // Asking for a program interpreter marks a program, not a library.
        if (segment.Type == PT_INTERP)
            return true;
        if (segment.Type == PT_DYNAMIC && Marked_As_Pie(source, elf_class, segment))
            return true;
    }
    return false;
}

// Opens read-only without blocking or taking a controlling terminal. Only a regular file reaches
// use, and the descriptor is closed before returning either way.
bool With_Elf_File(const std::string& path, const std::function<void(const Elf_Source&)>& use) {
    // Non-blocking, so that opening a named pipe does not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat status {};
    // A failed fstat, like a directory or pipe, takes the same path: use is not called and the
    // result is false.
    const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    if (regular) {
        // Size is st_size at open time. The reader captures the descriptor by value, which stays
        // open only until use returns, so the source must not outlive the call.
        const Elf_Source source{static_cast<std::uint64_t>(status.st_size),
                                [fd](std::uint64_t offset, void* out, std::size_t count) {
                                    auto* bytes = static_cast<char*>(out);
                                    // pread may return fewer bytes than asked, so it is repeated,
                                    // advancing the buffer and offset, until all count bytes are
                                    // in.
                                    while (count > 0) {
                                        const ssize_t got =
                                            ::pread(fd, bytes, count, static_cast<off_t>(offset));
                                        // A read interrupted by a signal is retried.
                                        if (got < 0 && errno == EINTR)
                                            continue;
                                        // 0 means end of file (the file shrank since fstat) and is
                                        // a failure like an error.
                                        if (got <= 0)
                                            return false;
                                        bytes += got;
                                        count -= static_cast<std::size_t>(got);
                                        offset += static_cast<std::uint64_t>(got);
                                    }
                                    return true;
                                }};
        use(source);
    }
    ::close(fd);
    return regular;
}
