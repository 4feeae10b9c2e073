// Window placement between a window and the settings store: SaveWindowPlacement,
// RestoreWindowPlacement and RestoreWindowPosition under the window's object name.
#pragma once

#include "platform/settings_store.h"

class QWidget;

namespace zelko::gui {

// Writes the window's left, top, width and height (of its normal, not maximised, state).
platform::IoResult SaveWindowPlacement(platform::AppSettingsStore& store, const QWidget& window);
// Applies a stored placement. A position that would put the window's top left corner off every
// screen (a monitor since removed) is not applied, so the window never opens out of reach;
// sizes are held to the window's minimum. Returns whether anything was applied.
bool RestoreWindowPlacement(const platform::AppSettingsStore& store, QWidget& window);
bool RestoreWindowPosition(const platform::AppSettingsStore& store, QWidget& window);

}  // namespace zelko::gui
