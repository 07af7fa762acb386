#include "Wait_ms.h"

#include "platform/system/Tick_Count.h"
#include "platform/widgets/TApplication.h"

void Wait_ms(std::int64_t milliseconds) {
    const std::uint32_t start = GetTickCount();
    for (;;) {
        // Unsigned subtraction counts the time across a wrap of the counter correctly.
        const std::uint32_t elapsed = GetTickCount() - start;
        if (static_cast<std::int64_t>(elapsed) >= milliseconds)
            return;
        Application->ProcessMessages();
    }
}
