// The table engine's start.
#include "app/engine_start.h"

#include "datasets/UCommon.h"
#include "engine/dates.h"

namespace zelko::app {

void StartEngine(const EngineLocale& locale, int currentYear) {
    datasets::EnsureEngineLayers();
    // The layers are installed first; the locale's date pattern, both separators and the current
    // year are then passed to the engine's date settings.
    engine::InitDateSettings(locale.shortDatePattern, locale.dateSeparator, locale.decimalSeparator, currentYear);
}

}  // namespace zelko::app
