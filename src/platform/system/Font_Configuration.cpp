#include "Font_Configuration.h"

#include <fontconfig/fontconfig.h>

void Load_Font_Configuration() {
    // The result is Qt's to act on: should the configuration not load, Qt's own first request
    // tries again and handles the failure as it always does.
    FcInit();
}
