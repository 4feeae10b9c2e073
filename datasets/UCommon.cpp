/*
 * Turns the text lines of a dataset component's DbfFields and IndexList properties into field and
 * tag definitions, creates a table file from the field lines, and derives the names of a table's
 * files. ParseDbfFields corrects each bad field definition and reports the correction.
 * CreateTableFromSchema then hands the list to the engine with halting off, reads success from the
 * engine status and clears that status. ParseIndexList and IndexListLines convert tag definitions
 * to and from pairs of lines in the same form. A process-wide flag and an optional handler record
 * a request to end the program; RequestTerminate sets the flag and then calls the handler.
 */
#include "UCommon.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/Memo.h"
#include "engine/TzNdx.h"
#include "engine/VFiles.h"
#include "engine/errors.h"
#include "engine/numbers.h"

namespace zelko::datasets {

namespace {

// Any byte at or below a space is trimmed, control characters included, so a string made only of
// such bytes becomes empty.
std::string trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return std::string(s.substr(b, e - b));
}

// Always gives at least one item, and empty items are kept: "a,,b" gives three items and a
// trailing comma gives an empty last item. So "name,C,10" yields three items, which the caller
// rejects.
std::vector<std::string> splitCommas(std::string_view line) {
    std::vector<std::string> items;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = line.find(',', start);
        items.push_back(trim(line.substr(start, comma == std::string_view::npos ? line.npos : comma - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return items;
}

// The types kept as given. Type X is dropped by the caller before this check, so any other letter,
// or a blank type, is turned into C.
bool knownType(char t) { return t == 'C' || t == 'D' || t == 'F' || t == 'L' || t == 'M' || t == 'N'; }

// Empty until SetTerminateHandler installs a handler, so by default a request only sets the flag
// below.
std::function<void()> g_terminateHandler;
bool g_terminateRequested = false;

}  // namespace

std::optional<std::vector<engine::TFieldDef>> ParseDbfFields(const std::vector<std::string>& lines,
                                                            std::string_view componentName, bool isVirtual) {
    std::vector<engine::TFieldDef> defs;
    for (const std::string& line : lines) {
        std::vector<std::string> items = splitCommas(line);
        if (items.size() != 4) return std::nullopt;
        engine::TFieldDef def;
        def.name = items[0].substr(0, 10);
        // An empty type item becomes a space. A space is not a known type, so the field is turned
        // into C and the correction is reported.
        def.type = items[1].empty() ? ' ' : char(std::toupper(static_cast<unsigned char>(items[1][0])));
        def.length = engine::TextToShort(items[2]);
        def.decimals = engine::TextToShort(items[3]);
        // X lines are skipped before any correction, so they never produce a message.
        if (def.type == 'X') continue;

        // The definition as given is kept so the corrections below can be detected and named in
        // the message.
        const engine::TFieldDef given = def;
        if (!knownType(def.type)) def.type = 'C';
        if (def.type == 'N') {
            if (def.length > 20) def.length = 20;
            if (def.decimals > 18) def.decimals = 18;
            // Example: N 5,4 leaves 5 - 4 = 1 place, which is fewer than 2, so the decimals become
            // 5 - 2 = 3.
            if (def.decimals > 0 && def.length - def.decimals < 2) def.decimals = def.length - 2;
        }
        if (def.type == 'C' && def.length == 255) {
            def.length = 254;
            def.decimals = 0;
        }
        // The comparison happens before the virtual-table memo conversion below, so that
        // conversion is never reported.
        if (def.type != given.type || def.length != given.length || def.decimals != given.decimals) {
            char text[400];
            std::snprintf(text, sizeof text,
                          "Invalid field definition for %s: %s,%c,%d,%d. Will use corrected definition: %s,%c,%d,%d",
                          std::string(componentName).c_str(), given.name.c_str(), given.type, given.length,
                          given.decimals, def.name.c_str(), def.type, def.length, def.decimals);
            engine::ShowComponentMessage(text);
        }
        // A memo number in a virtual table is a plain integer.
        if (isVirtual && def.type == 'M') {
            def.type = 'N';
            def.length = 10;
            def.decimals = 0;
        }
        defs.push_back(std::move(def));
    }
    return defs;
}

bool CreateTableFromSchema(const std::string& fileName, const std::vector<std::string>& lines,
                           std::string_view componentName, bool isVirtual) {
    if (lines.empty()) {
        engine::ShowComponentMessage("FieldList.Count is <= 0 trying to create a database");
        return false;
    }
    auto defs = ParseDbfFields(lines, componentName, isVirtual);
    if (!defs) return false;
    // Halting stays off only for the create call. The status is read right after it and reset to
    // 0, so a failed create does not leave an error behind for later engine calls.
    engine::HaltOffGuard quiet;
    engine::CreateDbf(fileName, *defs);
    const bool created = engine::EngineStatus == 0;
    engine::EngineStatus = 0;
    return created;
}

void EnsureEngineLayers() {
    engine::InstallMemoFiles();
    engine::InstallVirtualFiles();
    engine::IndexInit();
}

std::vector<TIndexTagDef> ParseIndexList(const std::vector<std::string>& lines) {
    std::vector<TIndexTagDef> tags;
    // Lines are taken in pairs, so an odd last line is ignored. For example, five lines give two
    // tags.
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        const std::string& line = lines[i];
        TIndexTagDef tag;
        std::size_t c1 = line.find(',');
        // When the line has no comma, c1 is npos, so the name is the first 10 characters and the
        // flags, expression and rest stay at their defaults.
        tag.name = line.substr(0, std::min<std::size_t>(c1, 10));
        if (c1 != std::string::npos) {
            // A flag is on only when the character right after the comma is T or t, so a value
            // written " T" with a leading space reads as off.
            tag.descending = c1 + 1 < line.size() && std::toupper(static_cast<unsigned char>(line[c1 + 1])) == 'T';
            std::size_t c2 = line.find(',', c1 + 1);
            if (c2 != std::string::npos) {
                tag.unique = c2 + 1 < line.size() && std::toupper(static_cast<unsigned char>(line[c2 + 1])) == 'T';
                std::size_t c3 = line.find(',', c2 + 1);
                // The expression is everything after the third comma, including any further
                // commas, cut to 220 characters and not trimmed.
                if (c3 != std::string::npos) tag.expression = line.substr(c3 + 1, 220);
            }
        }
        tag.filter = lines[i + 1].substr(0, 220);
        tags.push_back(std::move(tag));
    }
    return tags;
}

std::vector<std::string> IndexListLines(const std::vector<TIndexTagDef>& tags) {
    std::vector<std::string> lines;
    for (const TIndexTagDef& t : tags) {
        // Flags are written as T or F so ParseIndexList reads them back. Name and expression are
        // written as they are, without the cuts ParseIndexList applies.
        lines.push_back(t.name + "," + (t.descending ? "T" : "F") + "," + (t.unique ? "T" : "F") + "," + t.expression);
        lines.push_back(t.filter);
    }
    return lines;
}

std::string NormalizeDbfFileName(std::string_view name) {
    return engine::WithDefaultExtension(trim(name), "DBF");
}

// File names are case-sensitive here, so a companion file keeps the table's base name exactly
// as given and takes the extension in the letter case the file formats use ("foods30.dbf" ->
// "foods30.MDX"); names are upper-cased only on copies, for comparisons and messages.
std::string CompanionFileName(std::string_view tableFile, std::string_view extension) {
    std::string name(tableFile);
    std::size_t slash = name.find_last_of('/');
    std::size_t dot = name.find_last_of('.');
    // A dot counts as the start of an extension only when it comes after the last slash. So
    // "data.v2/foods" keeps its whole name and gets the extension appended, just as a name with no
    // dot does.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.resize(dot);
    return name + std::string(extension);
}

void SetTerminateHandler(std::function<void()> handler) { g_terminateHandler = std::move(handler); }

void RequestTerminate() {
    // The flag is set before the handler runs, so the handler and anything it calls already see
    // TerminateRequested() as true.
    g_terminateRequested = true;
    if (g_terminateHandler) g_terminateHandler();
}

bool TerminateRequested() { return g_terminateRequested; }
void ResetTerminateRequest() { g_terminateRequested = false; }

}  // namespace zelko::datasets
