// The engine's windows (fatal box, information box, message window, progress window)
// behind a small interface; the application installs a Qt implementation, the default
// writes to standard error.
#pragma once

#include <string>
#include <string_view>

namespace zelko::engine {

class EngineDisplay {
public:
    virtual ~EngineDisplay() = default;
    // Fatal box: caption "Program halted.", stop icon.
    virtual void showFatal(std::string_view text, std::string_view caption) = 0;
    // Information box of a component message.
    virtual void showInformation(std::string_view text) = 0;
    // The message window (TTzMsg): shows or replaces its text; caption empty for the borderless form.
    virtual void showMessage(std::string_view text, std::string_view caption) = 0;
    virtual void hideMessage() = 0;
};

// The display in use; never null. Passing nullptr restores the default.
EngineDisplay& Display();
void SetDisplay(EngineDisplay* display);

// The progress window (TTzProgress100): a row of 100 "|" that loses one character a step
// and starts full again when empty. Shown through the display's message window.
class TzProgress100 {
public:
    explicit TzProgress100(std::string caption = "Progress");
    ~TzProgress100();
    void step();
    const std::string& text() const { return m_text; }

private:
    std::string m_caption;
    std::string m_text;
};

}  // namespace zelko::engine
