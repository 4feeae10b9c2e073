// Reading the engine's date and number settings from a locale.
#include "app/system_locale.h"

#include <QLocale>

namespace zelko::app {

EngineLocale EngineLocaleOf(const QLocale& locale) {
    EngineLocale out;
    // The C locale returns the default EngineLocale untouched, so the pattern and both separators
    // keep the engine's own values.
    if (locale.language() == QLocale::C) return out;
    const QString pattern = locale.dateFormat(QLocale::ShortFormat);
    out.shortDatePattern = pattern.toStdString();
    for (const QChar c : pattern) {
        const char16_t u = c.unicode();
        // Quote characters are skipped because date patterns use them around literal text. For
        // "dd.MM.yyyy" the loop stops at '.'.
        if (u < 0x80 && !c.isLetter() && u != '\'') {
            out.dateSeparator = static_cast<char>(u);
            break;
        }
    }
    const QString decimal = locale.decimalPoint();
    // A decimal point of several characters, or a non-ASCII one, leaves decimalSeparator at its
    // default.
    if (decimal.size() == 1 && decimal[0].unicode() < 0x80) out.decimalSeparator = static_cast<char>(decimal[0].unicode());
    return out;
}

}  // namespace zelko::app
