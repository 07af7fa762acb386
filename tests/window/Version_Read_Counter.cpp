#include "Version_Read_Counter.h"

#include <cstdint>

int Version_Block_Reads = 0;
std::function<void(int read)> Before_Version_Block_Read;

// The linker sends every call of GetFileVersionInfoA(const char*, uint32_t, uint32_t, void*)
// from the other objects here.
extern "C" int __real__Z19GetFileVersionInfoAPKcjjPv(const char* file_name, std::uint32_t handle,
                                                     std::uint32_t size, void* data);
extern "C" int __wrap__Z19GetFileVersionInfoAPKcjjPv(const char* file_name, std::uint32_t handle,
                                                     std::uint32_t size, void* data) {
    ++Version_Block_Reads;
    if (Before_Version_Block_Read)
        Before_Version_Block_Read(Version_Block_Reads);
    return __real__Z19GetFileVersionInfoAPKcjjPv(file_name, handle, size, data);
}
