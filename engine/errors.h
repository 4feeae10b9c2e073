// Engine errors: one report routine, the status word, the last-error text and the
// two switches (halt on error, raise exceptions) that decide what a report does.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace zelko::engine {

// The engine's exception: carries the composed error text only.
class EVovuzError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Code of the last failure of the current operation; operations set it to 0 on entry.
extern int EngineStatus;

// The code's own text ("File not found"), "" for code 0, "Undefined error" for unknown codes.
std::string CodeText(int code);

// "Error # <code> (<code text>)".
std::string ErrorText(int code);

// Records code and message; with halt on error on, handles the failure at once.
void ReportError(int code, std::string_view message);

// Records code and message like ReportError but never handles the failure (lock answers).
void NoteError(int code, std::string_view message);

// Handles the failure in EngineStatus: raises EVovuzError (raise exceptions on) or shows the
// fatal box and ends the program (off). Does nothing for status 0 or while the program ends.
void HandleFailure();

// Error text, CR LF and the last message; clears both. Empty when there is no last error.
std::string LastErrorText();

// Code of the last reported failure (kept until LastErrorText fetches it).
int LastErrorCode();
// Message of the last reported failure, without consuming it.
const std::string& LastErrorMessage();

// Each returns the previous setting so that callers can restore it.
bool SetHaltOnError(bool on);
bool HaltOnError();
bool SetRaiseExceptions(bool on);
bool RaiseExceptions();

// 2 (default) shows component messages; any other value drops them.
extern int MessageLevel;

// Shows an information box with the text when the message level is 2.
void ShowComponentMessage(std::string_view text);

// Switches halt on error off for a scope and restores the previous setting.
class HaltOffGuard {
public:
    HaltOffGuard() : m_previous(SetHaltOnError(false)) {}
    ~HaltOffGuard() { SetHaltOnError(m_previous); }
    HaltOffGuard(const HaltOffGuard&) = delete;
    HaltOffGuard& operator=(const HaltOffGuard&) = delete;

private:
    bool m_previous;
};

// Test support: back to the start-up state (status 0, no last error, halt on, exceptions off).
void ResetErrorState();

}  // namespace zelko::engine
