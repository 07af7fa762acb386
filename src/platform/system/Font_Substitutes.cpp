#include "Font_Substitutes.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace {
const QString Design_Family = QStringLiteral("MS Sans Serif");
const QString Narrowed_Substitute = QStringLiteral("Liberation Sans");
} // namespace

void Substitute_Missing_Fonts() {
    static bool done = false;
    if (done)
        return;
    done = true;
    // Qt uses a substitute only when the family itself is missing.
    QFont::insertSubstitutions(Design_Family, {Narrowed_Substitute, QStringLiteral("DejaVu Sans")});
}

QFont Pixel_Font(const std::string& family, int char_height, bool bold) {
    Substitute_Missing_Fonts();
    QFont font(QString::fromStdString(family));
    font.setPixelSize(char_height);
    font.setBold(bold);
    if (font.family().compare(Design_Family, Qt::CaseInsensitive) == 0 &&
        !QFontDatabase::hasFamily(Design_Family) && QFontInfo(font).family() == Narrowed_Substitute)
        font.setStretch(Substitute_Stretch);
    return font;
}
