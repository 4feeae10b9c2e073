// The engine's windows in Qt: its fatal and information boxes go through the dialog service,
// its message window (progress of long table work) is a small borderless text window.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <memory>

#include "engine/display.h"

class QLabel;

namespace zelko::gui {
class DialogService;
}

namespace zelko::app {

class QtEngineDisplay final : public engine::EngineDisplay {
  public:
    explicit QtEngineDisplay(gui::DialogService& dialogs);
    ~QtEngineDisplay() override;

    void showFatal(std::string_view text, std::string_view caption) override;
    void showInformation(std::string_view text) override;
    void showMessage(std::string_view text, std::string_view caption) override;
    void hideMessage() override;

  private:
    gui::DialogService& m_dialogs;
    std::unique_ptr<QLabel> m_window;
    // Progress comes in many small steps: the window is repainted at most every few hundredths
    // of a second, which is all the eye sees, instead of at every step.
    QElapsedTimer m_sinceRepaint;
};

// Installs the display for the engine while alive, and the default again afterwards.
class EngineDisplayScope {
  public:
    explicit EngineDisplayScope(gui::DialogService& dialogs);
    ~EngineDisplayScope();
    EngineDisplayScope(const EngineDisplayScope&) = delete;
    EngineDisplayScope& operator=(const EngineDisplayScope&) = delete;

  private:
    QtEngineDisplay m_display;
};

}  // namespace zelko::app
