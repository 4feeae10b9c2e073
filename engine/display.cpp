/*
 * Routes the engine's fatal errors, information and progress messages to a replaceable display. By
 * default fatal and information texts become lines on standard error, and transient messages are
 * dropped. SetDisplay installs another display, or restores the default on null. TzProgress100
 * shows a bar of 100 '|' while it lives, one character shorter per step.
 */
#include "display.h"

#include <cstdio>

namespace zelko::engine {

namespace {

// Without a windowing layer the engine's windows become lines on standard error.
class StderrDisplay final : public EngineDisplay {
public:
    void showFatal(std::string_view text, std::string_view caption) override {
        std::fprintf(stderr, "%.*s: %.*s\n", int(caption.size()), caption.data(), int(text.size()),
                     text.data());
    }
    void showInformation(std::string_view text) override {
        std::fprintf(stderr, "%.*s\n", int(text.size()), text.data());
    }
    void showMessage(std::string_view, std::string_view) override {}
    void hideMessage() override {}
};

StderrDisplay g_default;
EngineDisplay* g_display = &g_default;

constexpr int kProgressWidth = 100;

}  // namespace

EngineDisplay& Display() { return *g_display; }
void SetDisplay(EngineDisplay* display) { g_display = display ? display : &g_default; }

TzProgress100::TzProgress100(std::string caption)
    : m_caption(std::move(caption)), m_text(kProgressWidth, '|') {
    Display().showMessage(m_text, m_caption);
}

TzProgress100::~TzProgress100() { Display().hideMessage(); }

// After 100 steps the bar is empty; the next step refills it to 100.
void TzProgress100::step() {
    if (m_text.empty())
        m_text.assign(kProgressWidth, '|');
    else
        m_text.pop_back();
    Display().showMessage(m_text, m_caption);
}

}  // namespace zelko::engine
