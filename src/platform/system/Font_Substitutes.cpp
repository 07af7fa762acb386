#include "Font_Substitutes.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>
#include <map>
#include <utility>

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
    if (font.family().compare(Design_Family, Qt::CaseInsensitive) != 0)
        return font;
    // Asking the font system costs a match each time; a form asks for the same few fonts for
    // many controls, so each answer is kept. Whether the design family is installed is asked
    // once: Qt's list of the installed fonts is read once and never changes while the program
    // runs, and each question walks all of it.
    // Fonts are asked for on the user-interface thread only.
    static std::map<std::pair<int, bool>, bool> narrowed;
    const auto [known, added] = narrowed.try_emplace({char_height, bold}, false);
    if (added) {
        static const bool design_installed = QFontDatabase::hasFamily(Design_Family);
        known->second = !design_installed && QFontInfo(font).family() == Narrowed_Substitute;
    }
    if (known->second)
        font.setStretch(Substitute_Stretch);
    return font;
}
