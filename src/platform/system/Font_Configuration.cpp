#include "Font_Configuration.h"

#include <fontconfig/fontconfig.h>

void Load_Font_Configuration() {
    // Without a configuration fontconfig falls back to its built-in one when asked, as
    // Qt would have it do.
    FcInit();
}
