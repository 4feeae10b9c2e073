// What the dataset components share: their property types, reading the schema lines
// (DbfFields) and tag lines (IndexList) that declare a table, the names of a table's
// companion files, and the request to end the program after a fatal component error.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dbf_file.h"

namespace zelko::datasets {

// Text in a table file: OEM code page (translated on read and write) or ANSI.
enum TTableLanguage { tlOem, tlAnsi };

// Treatment of the production index file when a table opens.
enum TCreateIndex { ciNotFound, ciAlways, ciVerifyHeader, ciNever };

// Record order of a virtual table (the virtual-file modes 0-4).
enum LStatusType { FIFO = 0, LIFO = 1, INSERTION = 2, ASCENDING = 3, DESCENDING = 4 };

// One tag of an index file as declared: two IndexList lines per tag.
struct TIndexTagDef {
    std::string name;        // at most 10 characters
    std::string expression;  // key expression, at most 220 characters
    std::string filter;      // FOR condition, empty for none
    bool descending = false;
    bool unique = false;
};

// Reads the schema lines: "name, type, length, decimals" each. Items are trimmed, the name cut
// to 10 characters, the type is the first character of the second item (upper-cased), length
// and decimals read as small numbers; a line of type X declares nothing. Each entry is
// corrected (unknown type -> C; N wider than 20 -> 20; N decimals above 18 -> 18; N decimals
// leaving fewer than 2 places -> length - 2; C 255 -> 254) and every correction is shown as a
// component message naming the component. In a virtual table a memo entry becomes N 10 0.
// Returns nothing when a line has other than three commas.
std::optional<std::vector<engine::TFieldDef>> ParseDbfFields(const std::vector<std::string>& lines,
                                                            std::string_view componentName, bool isVirtual);

// Creates the table file (replacing one that exists) from the schema lines, with halting
// switched off for the engine call. Shows "FieldList.Count is <= 0 trying to create a
// database" for an empty list; a line with the wrong number of commas creates nothing.
// True when the file was created.
bool CreateTableFromSchema(const std::string& fileName, const std::vector<std::string>& lines,
                           std::string_view componentName, bool isVirtual);

// Installs the engine's memo, virtual-file and index layers (repeating is harmless).
void EnsureEngineLayers();

// Reads the tag lines: per tag "name,descending,unique,expression" and the FOR line. The flags
// are the characters right after the first and second comma ("T" = on). The tag count is the
// line count divided by two.
std::vector<TIndexTagDef> ParseIndexList(const std::vector<std::string>& lines);

// The two lines of a tag in IndexList form ("FD1,F,F,Str(item_num, 10)" and its FOR text).
std::vector<std::string> IndexListLines(const std::vector<TIndexTagDef>& tags);

// The name a DbfFileName property holds: trimmed and, unless it ends with a full stop, given the
// extension ".DBF" when it has none.
std::string NormalizeDbfFileName(std::string_view name);

// A companion file of a table: its base name as given with the extension put in its place
// ("foods30.dbf", ".MDX" -> "foods30.MDX").
std::string CompanionFileName(std::string_view tableFile, std::string_view extension);

// Fatal component errors ask the application to end. The default only notes the request;
// the application installs what ends it.
void SetTerminateHandler(std::function<void()> handler);
void RequestTerminate();
bool TerminateRequested();
// Test support: forgets a noted request.
void ResetTerminateRequest();

}  // namespace zelko::datasets
