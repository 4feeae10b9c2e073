// Record navigation and editing on the current work area: moving (GoTop, GoBottom, Skip, Go),
// position queries, Append, Replace, DeleteRec, RecallRec, Pack, Zap, AppendFrom, Locate,
// Continue and direct field access in the file (Peek, Poke). Navigation follows the
// controlling index when the index layer reports one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelko::engine {

void GoTop();
void GoBottom();
void Skip(std::int64_t n = 1);
void Go(std::int64_t n);
std::uint32_t RecCount();
std::uint32_t RecNo();
std::uint32_t RecSize();
bool dEOF();
bool dBOF();

// Adds the value record as a new last record (needs the file or append lock in shared use).
void Append();
// Writes the value record over the current record (needs the file lock or the record's lock).
void Replace();
void DeleteRec();
void RecallRec();
bool Pack();
bool Zap();
// Appends the records of another table (a file name, or a virtual table open in some area).
void AppendFrom(std::string_view source, bool fromCurrent = false);

// Value given in the field's typed form: text for C and M, a date text for D, a number
// text for N and F, "T"/"F" (or "Y"/"N") for L.
bool Locate(std::string_view field, std::string_view value, bool nocase = false, bool exact = false);
void Continue();

std::string Peek(int field, std::uint32_t record);
void Poke(std::string_view text, int field, std::uint32_t record);

}  // namespace zelko::engine
