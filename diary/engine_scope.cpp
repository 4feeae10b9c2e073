/*
 * Turns the exception being handled into a message. Rethrowing it inside a try picks the engine's
 * last error for EAbort, what() for standard exceptions and a fixed text otherwise. Carriage
 * returns are then dropped, and trailing newlines and blanks are trimmed.
 */
#include "diary/engine_scope.h"

namespace zelko::diary {

std::string CurrentFailureText() {
    std::string text;
    try {
        throw;
    } catch (const datasets::EAbort&) {
        text = engine::LastErrorText();
    } catch (const std::exception& e) {
        text = e.what();
    } catch (...) {
        text = "Unknown failure";
    }
    std::string out;
    for (char c : text)
        if (c != '\r') out.push_back(c);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out.empty() ? "Unknown failure" : out;
}

}  // namespace zelko::diary
