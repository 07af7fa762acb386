/*
 * Registers a fallback for a missing form font, once per process, and builds fonts by pixel height
 * that always go through that registration first.
 */
#include "Font_Substitutes.h"

#include <QFont>
#include <QStringList>

void Substitute_Missing_Fonts() {
    // The flag registers the substitution only once.
    static bool done = false;
    if (done)
        return;
    done = true;
    // Qt uses a substitute only when the family itself is missing.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
}

QFont Pixel_Font(const std::string& family, int char_height, bool bold) {
    Substitute_Missing_Fonts();
    QFont font(QString::fromStdString(family));
    font.setPixelSize(char_height);
    font.setBold(bold);
    return font;
}
