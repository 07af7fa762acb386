#include "Catalogue_Tables.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

// Static storage: zero-initialised at load, fixed places for the whole run.
One_Based_Array<ConstStar_Type, Max_Const> Const_Stars;
One_Based_Array<ConstLine_Type, Max_Const> Const_Lines;

namespace {
// The whole pages of [begin, begin + bytes) are left out of child processes.
void Not_Inherited(void* begin, std::size_t bytes) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto from = (reinterpret_cast<std::uintptr_t>(begin) + page - 1) / page * page;
    const auto to = (reinterpret_cast<std::uintptr_t>(begin) + bytes) / page * page;
    if (from < to)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTFORK);
}
} // namespace

void Keep_Tables_From_Child_Processes() {
    Not_Inherited(&Const_Stars, sizeof Const_Stars);
    Not_Inherited(&Const_Lines, sizeof Const_Lines);
}
