#include "Font_Configuration.h"

#include <QFontDatabase>
#include <fontconfig/fontconfig.h>

void Load_Font_Configuration() {
    // The result is Qt's to act on: should the configuration not load, Qt's own first request
    // tries again and handles the failure as it always does.
    FcInit();
}

void Load_Font_List() {
    // Any question about the list reads it first; which family is asked for does not matter.
    QFontDatabase::hasFamily(QStringLiteral("Sans Serif"));
}
