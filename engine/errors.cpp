/*
 * Keeps the engine's error state in file-scope variables and turns numeric codes into texts. A
 * failure is recorded through ReportError or NoteError, which set EngineStatus, the last code and
 * the last message. HandleFailure then either throws EVovuzError or shows the fatal box through
 * the installed display and exits with the code, depending on the raise-exceptions switch.
 * LastErrorText reads and clears the recorded failure, and ResetErrorState puts every variable
 * back to its start-up value.
 */
#include "errors.h"

#include <cstdlib>
#include <string>

#include "display.h"

namespace zelko::engine {

// Starts at 0, meaning no failure; ReportError and NoteError overwrite it with their code.
int EngineStatus = 0;
// Matches the value ResetErrorState restores, so component messages are shown from start-up.
int MessageLevel = 2;

namespace {

// Set together with g_lastMessage by each report; a nonzero value marks a failure that
// LastErrorText has not yet fetched.
int g_lastCode = 0;
std::string g_lastMessage;
// Halt on error starts on, so a report made with no guard in place goes straight to HandleFailure.
bool g_haltOnError = true;
bool g_raiseExceptions = false;
// Set just before the fatal box is shown; from then on HandleFailure returns at once, so a failure
// handled while the box is up cannot show a second box or exit twice.
bool g_programEnding = false;

// Indexed by code minus 50 for codes 50 to 60; each of these tables has exactly as many entries as
// its range in CodeText, so the subtraction stays in bounds.
const char* const kNetworkTexts[] = {
    "Unsupported network request", "Remote machine not listening", "Duplicate name on network",
    "Network name not found", "Network busy", "Device no longer exists on network",
    "Net-Bios command limit exceeded", "Error in network adapter hardware",
    "Incorrect response from network", "Unexpected network error", "Remote adapter incompatible"};

const char* const kRuntimeTexts[] = {"Disk read error",
                                     "Disk write error (probable cause: Disk Full).",
                                     "File not assigned",
                                     "File not open",
                                     "File not open for input",
                                     "File not open for output",
                                     "Invalid numeric format"};

const char* const kMathTexts[] = {"Division by zero error",       "Range check error",
                                  "Stack overflow error",         "Heap overflow error",
                                  "Invalid pointer operation",    "Floating point overflow",
                                  "Floating point underflow",     "Invalid floating point operation",
                                  "Overlay-manager not installed", "Overlay file read error"};

// Codes 210 to 231 map here; for example 215 gives index 5, "No database in use", and 217 gives
// index 7, "Insufficient memory".
const char* const kDbaseTexts[] = {"Not a dBASE data file",
                                   "Invalid database field type encountered",
                                   "Request beyond range",
                                   "End of file found unexpectedly",
                                   "File already in use",
                                   "No database in use",
                                   "GP Fault",
                                   "Insufficient memory",
                                   "Invalid pointer specified",
                                   "Cannot duplicate file handle",
                                   "Invalid parameter",
                                   "Index file not open",
                                   "Corrupted index file",
                                   "Index version mismatch",
                                   "Cyclical relationship detected",
                                   "Exclusive Use() required",
                                   "BROWSE not active",
                                   "Insufficient disk space ",
                                   "Unbalanced Push/Pop operation ",
                                   "dBASE IV memo files not supported",
                                   "No dBASE memory variables loaded",
                                   "Screen library not open"};

const char* const kTimeTexts[] = {"Missing colon in time", "Non-numeric character in time",
                                  "Invalid time specified", "Negative time specified",
                                  "TimeDiff result negative"};

}  // namespace

// Explicit cases are checked first, then the table ranges, then the network range, so 1202 keeps
// its own text although it lies next to 1203 to 1299. Several pairs, such as 19 and 150, share one
// text. A code that no case or range covers, such as 7 or 37, falls through to "Undefined error".
std::string CodeText(int code) {
    switch (code) {
        case 0: return "";
        case 1: return "Invalid DOS function code";
        case 2: return "File not found";
        case 3: return "Path not found";
        case 4: case 18: return "Too many open files";
        case 5: return "File access denied";
        case 6: return "Invalid file handle";
        case 8: return "Not enough memory";
        case 9: return "Memory block address invalid";
        case 10: return "Environment invalid";
        case 11: return "Format invalid";
        case 12: return "Invalid file access code";
        case 13: return "Data invalid";
        case 14: case 20: case 151: return "Unknown unit";
        case 15: return "Invalid drive number";
        case 16: return "Cannot remove current directory";
        case 17: return "Cannot rename across drives";
        case 19: case 150: return "Disk write-protected";
        case 21: case 152: return "Drive not ready";
        case 22: case 153: return "Unknown command";
        case 23: case 154: return "CRC error in data";
        case 24: case 155: return "Bad drive request structure length";
        case 25: case 156: return "Disk seek error";
        case 26: case 157: return "Unknown media type";
        case 27: case 158: return "Disk sector not found";
        case 28: case 159: return "Printer out of paper";
        case 29: case 160: return "Device write fault";
        case 30: case 161: return "Device read fault";
        case 31: return "General failure";
        case 32: case 162: return "File sharing violation";
        case 33: return "File lock violation";
        case 34: return "Disk change invalid";
        case 35: return "File Control Block unavailable";
        case 36: return "File sharing buffer overflow";
        case 254: return "Vovuz internal error";
        case 266: return "Invalid size";
        case 1003: return "Invalid memo address";
        case 1004: return "Disk full";
        case 1005: return "Memo file write error";
        case 1007: return "Memo file is already open";
        case 1012: return "Insufficient disk space to pack memo file";
        case 1017: return "Cannot lock memo file";
        case 1018: return "Cannot unlock memo file";
        case 1019: return "Invalid memo operation: database not open or no memo field in database";
        case 1100: return "Not a valid operation on Linked List";
        case 1101: return "Virtual File Manager Unit not Linked in";
        case 1102: return "Virtual File Memory Management Error";
        case 1103: return "Invalid Operation ";
        case 1200: return "Record not locked";
        case 1201: return "File not locked";
        case 1202:
            return "Semaphore file error. Possible solutions: log into network or load SHARE.EXE before "
                   "running Windows";
        case 1300: return "File format not supported";
        default: break;
    }
    if (code >= 50 && code <= 60) return kNetworkTexts[code - 50];
    if (code >= 100 && code <= 106) return kRuntimeTexts[code - 100];
    if (code >= 200 && code <= 209) return kMathTexts[code - 200];
    if (code >= 210 && code <= 231) return kDbaseTexts[code - 210];
    if (code >= 239 && code <= 243) return kTimeTexts[code - 239];
    if (code >= 1203 && code <= 1299) return "Network Error";
    return "Undefined error";
}

// For code 2 this gives "Error # 2 (File not found)"; code 0 gives "Error # 0 ()".
std::string ErrorText(int code) {
    return "Error # " + std::to_string(code) + " (" + CodeText(code) + ")";
}

// The message is copied before HandleFailure runs, because HandleFailure builds the fatal text or
// the exception text from g_lastMessage.
void ReportError(int code, std::string_view message) {
    EngineStatus = code;
    g_lastCode = code;
    g_lastMessage.assign(message);
    if (g_haltOnError) HandleFailure();
}

// Leaves the halt switch out of play entirely; a caller that wants the fatal path after this must
// call HandleFailure itself.
void NoteError(int code, std::string_view message) {
    EngineStatus = code;
    g_lastCode = code;
    g_lastMessage.assign(message);
}

// Takes its code from EngineStatus rather than from the last recorded code, so it also acts on a
// status set directly by a caller.
void HandleFailure() {
    if (g_programEnding) return;
    g_lastCode = EngineStatus;
    if (g_lastCode == 0) return;
    std::string text = ErrorText(g_lastCode) + "\r\n" + g_lastMessage;
    if (g_raiseExceptions) {
        // The message is cleared before the throw, so a later LastErrorText gives the code's text
        // with an empty message instead of repeating what the exception already carried.
        g_lastMessage.clear();
        throw EVovuzError(text);
    }
    // Set before the display call so that any failure handled during showFatal returns early
    // instead of recursing into another box.
    g_programEnding = true;
    Display().showFatal(text, "Program halted.");
    std::exit(g_lastCode);
}

// Fetching consumes the failure: a second call right after returns an empty string until a new
// report arrives.
std::string LastErrorText() {
    if (g_lastCode == 0) return "";
    std::string text = ErrorText(g_lastCode) + "\r\n" + g_lastMessage;
    g_lastCode = 0;
    g_lastMessage.clear();
    return text;
}

int LastErrorCode() { return g_lastCode; }
const std::string& LastErrorMessage() { return g_lastMessage; }

// Returns the setting in force before the call so that a caller such as HaltOffGuard can put it
// back.
bool SetHaltOnError(bool on) {
    bool previous = g_haltOnError;
    g_haltOnError = on;
    return previous;
}
bool HaltOnError() { return g_haltOnError; }

bool SetRaiseExceptions(bool on) {
    bool previous = g_raiseExceptions;
    g_raiseExceptions = on;
    return previous;
}
bool RaiseExceptions() { return g_raiseExceptions; }

// Any level other than 2 drops the text silently; nothing is recorded.
void ShowComponentMessage(std::string_view text) {
    if (MessageLevel == 2) Display().showInformation(text);
}

// Also clears the ending flag, so HandleFailure acts again after a run that had already set it.
void ResetErrorState() {
    EngineStatus = 0;
    g_lastCode = 0;
    g_lastMessage.clear();
    g_haltOnError = true;
    g_raiseExceptions = false;
    g_programEnding = false;
    MessageLevel = 2;
}

}  // namespace zelko::engine
