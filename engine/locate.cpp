// Locate and Continue: a sequential search of one field, compared in its stored form.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>

#include "dates.h"
#include "errors.h"
#include "layers.h"
#include "navigation.h"
#include "numbers.h"
#include "text.h"
#include "workarea.h"

namespace zelko::engine {

namespace {

// The one remembered search that Continue resumes. It holds the work area number, the 1-based
// field number and the search text. The text is already in the field's stored form, and it is
// upper-cased when nocase is set.
struct LocateState {
    int area = 0;
    int field = 0;
    std::string text;
    bool nocase = false;
    bool exact = false;
    bool active = false;
};
LocateState g_locate;

// The search value in the field's stored form.
std::string storedForm(const TFieldDesc& f, std::string_view value) {
    switch (f.type) {
        case 'D': return DateToYmd(value);
        case 'N':
        case 'F': {
            // Numeric fields are compared as the fixed-width text the table stores. A buffer of
            // f.length spaces is filled by the integer formatter when the field has no decimals,
            // and by the number formatter otherwise.
            std::string out(f.length, ' ');
            auto* o = reinterpret_cast<std::uint8_t*>(out.data());
            if (f.decimals > 0)
                FormatNumberField(o, f, TextToNumber(value));
            else
                FormatIntegerField(o, f, TextToInteger(value));
            return out;
        }
        case 'L': {
            // Only the first character counts, case-folded. "yes" gives 'Y' and so "T". "x" or an
            // empty value gives "F".
            char c = value.empty() ? 'F' : char(std::toupper(static_cast<unsigned char>(value[0])));
            return (c == 'T' || c == 'Y') ? "T" : "F";
        }
        default: return std::string(value);
    }
}

// The field arrives by value, so folding its case leaves the caller's text alone. A memo matches
// when any of its newline-separated lines contains the text anywhere. Other fields match by prefix
// unless exact: field "SMITHSON" matches text "SMITH". With exact the whole field must be equal,
// which is why Locate pads character search text to the field length.
bool matches(std::string field, const LocateState& s, bool memo) {
    if (s.nocase) field = UpperCase(field);
    if (memo) {
        std::istringstream lines(field);
        for (std::string line; std::getline(lines, line);)
            if (line.find(s.text) != std::string::npos) return true;
        return false;
    }
    if (!s.exact) return field.compare(0, s.text.size(), s.text) == 0 && field.size() >= s.text.size();
    return field == s.text;
}

// Searches from record `from` upward; true when it stopped on a visible match.
bool searchFrom(TWorkArea& a, std::uint32_t from) {
    // Field numbers are 1-based and index fields[] one lower.
    const TFieldDesc& f = a.fields[g_locate.field - 1];
    const bool memo = f.type == 'M';
    const std::uint32_t count = RecCount();
    for (std::uint32_t r = from; r <= count; ++r) {
        std::string text;
        // A virtual area or a memo field needs the record made current before reading. A memo's
        // block number is read from the field's first 4 bytes and passed to the installed memo
        // layer. A block of 0 or less, or no layer, gives empty text. Other fields are read by
        // Peek without moving.
        if (a.isVirtual || memo) {
            Go(r);
            if (EngineStatus != 0) return false;
            if (memo) {
                std::int32_t block;
                std::memcpy(&block, FieldAddress(g_locate.field), 4);
                MemoLayer* layer = InstalledMemoLayer();
                text = (block > 0 && layer) ? layer->ReadMemo(a, block) : std::string();
            } else {
                text = GetField(g_locate.field);
            }
        } else {
            text = Peek(g_locate.field, r);
            if (EngineStatus != 0) return false;
        }
        // A match is made current before it counts. When deleted records are hidden, a deleted
        // match is passed over and the scan goes on.
        if (!matches(std::move(text), g_locate, memo)) continue;
        Go(r);
        if (EngineStatus != 0) return false;
        if (Settings.HideDeleted && Deleted()) continue;
        return true;
    }
    // Nothing found: the position ends past the last record. HaltOffGuard and the status reset
    // keep the end-of-file skip from reporting anything. An empty table skips nothing.
    GoBottom();
    if (RecCount() > 0) {
        // Leave the end position; skipping past the phantom record reports nothing here.
        HaltOffGuard quiet;
        if (!dEOF()) Skip(1);
        EngineStatus = 0;
    }
    return false;
}

}  // namespace

bool Locate(std::string_view field, std::string_view value, bool nocase, bool exact) {
    TWorkArea* a = RequireArea("Locate()");
    if (!a) return false;
    if (field.empty()) {
        ReportError(220, "No field name specified [Locate/Count/Sum]");
        return false;
    }
    int n = FieldNo(field);
    if (n == 0) {
        ReportError(220, "Unrecognized field name [Locate/Count/Sum(" + std::string(field) + ")]");
        return false;
    }
    const TFieldDesc& f = a->fields[n - 1];
    std::string text = storedForm(f, value);
    // Without exact, trailing spaces are dropped so the value acts as a prefix: "ABC  " searches
    // for "ABC". With exact, a character field of length 10 turns "ABC" into "ABC" plus 7 spaces,
    // because stored character fields are space-padded.
    if (!exact)
        while (!text.empty() && text.back() == ' ') text.pop_back();
    else if (f.type == 'C' && text.size() < f.length)
        text.resize(f.length, ' ');  // the whole field, trailing spaces included
    if (nocase) text = UpperCase(text);
    // The state is saved before searching, so Continue is allowed even after a Locate that found
    // nothing.
    g_locate = {CurrentWorkArea(), n, text, nocase, exact, true};
    return searchFrom(*a, 1);
}

void Continue() {
    TWorkArea* a = RequireArea("Continue()");
    if (!a) return;
    // Continue needs a search started in this same work area, on a field number the area still
    // has.
    if (!g_locate.active || g_locate.area != CurrentWorkArea() || g_locate.field > a->fieldCount()) {
        ReportError(220, "Call to CONTINUE not preceeded by call to LOCATE. [Continue]");
        return;
    }
    // The search resumes after the current record, so the match just found is not found again.
    searchFrom(*a, a->recNo + 1);
}

}  // namespace zelko::engine
