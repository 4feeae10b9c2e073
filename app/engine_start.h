// The table engine's start, once per program before any table opens: its memo, virtual-file
// and index layers, and the date and number texts of the user's locale.
#pragma once

#include <string>

namespace zelko::app {

// What the engine takes from the locale.
struct EngineLocale {
    std::string shortDatePattern = "MM/dd/yyyy";  // e.g. "dd.MM.yy"; the order and the century
    char dateSeparator = '/';
    char decimalSeparator = '.';
};

// Installs the engine's layers (repeating is harmless) and hands it the locale's date format,
// the century window that ends with currentYear + 29, and the decimal separator.
void StartEngine(const EngineLocale& locale, int currentYear);

}  // namespace zelko::app
