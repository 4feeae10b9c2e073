// The locale's date and number texts as the table engine takes them.
#pragma once

#include "app/engine_start.h"

class QLocale;

namespace zelko::app {

// The locale's short date pattern, its date separator (the pattern's first ASCII character
// that is not a letter) and its decimal separator ("." when the locale's is not one ASCII
// character). The C locale, which stands for "no locale chosen", keeps the engine's own
// American form.
EngineLocale EngineLocaleOf(const QLocale& locale);

}  // namespace zelko::app
