// Table work started from a window: an engine failure in it becomes a message in the window
// (or is passed over quietly where the work is optional) instead of stopping the program.
#pragma once

#include <exception>
#include <utility>

#include "engine/errors.h"
#include "gui/dialogs.h"

namespace zelko::catalogue::ui {

// Runs work with engine failures raised as exceptions; true when it ran through. A failure is
// shown through dialogs when they are given.
template <typename Work>
bool Guarded(Work&& work, gui::DialogService* dialogs = nullptr) {
    const bool previous = engine::SetRaiseExceptions(true);
    bool ok = true;
    try {
        std::forward<Work>(work)();
    } catch (const std::exception& failure) {
        ok = false;
        if (dialogs) dialogs->showMessage(gui::MessageKind::Error, QString::fromLocal8Bit(failure.what()));
    }
    engine::SetRaiseExceptions(previous);
    return ok;
}

}  // namespace zelko::catalogue::ui
