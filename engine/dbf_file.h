// File-level routines of a dBase table: open and validate, create, read and write records,
// write the deletion flag, flush the header, close, and the physical pack and zap.
// Every failure is reported through ReportError with the operation's bracketed name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "workarea.h"

namespace zelko::engine {

// A field of a table to create: name, type letter, length, decimals.
struct TFieldDef {
    std::string name;
    char type = 'C';
    int length = 0;
    int decimals = 0;
};

// Opens and validates the table file into the area (file, header, fields, raw buffer, count).
bool OpenDbf(TWorkArea& area, const std::string& fileName, OpenMode mode);
// Creates the table file (and its memo file through the memo layer) and leaves it closed.
bool CreateDbf(const std::string& fileName, const std::vector<TFieldDef>& defs);
// Reads record n into the raw buffer and makes it current.
bool GetDbfRecord(TWorkArea& area, std::uint32_t n);
// Reads `count` records from record `first` on in one call into out (count * record length bytes,
// the file's own bytes, no code-page translation); 0 or the engine's I/O code (213 when the file
// ends before them). Neither the raw buffer nor the position changes.
int ReadDbfRecords(TWorkArea& area, std::uint32_t first, std::uint32_t count, std::uint8_t* out);
// Writes the raw buffer as record n; n beyond the count appends.
bool PutDbfRecord(TWorkArea& area, std::uint32_t n);
// Writes only the deletion flag of record n.
bool PutDeletionFlag(TWorkArea& area, std::uint32_t n, std::string_view operation);
// Writes back the header (and the end-of-file byte after appends) when changed.
bool FlushDbf(TWorkArea& area, bool flushBuffers);
void CloseDbf(TWorkArea& area);
// The record count the file size gives.
std::uint32_t RecordCountFromSize(const TWorkArea& area);
bool PackDbfFile(TWorkArea& area);
bool ZapDbfFile(TWorkArea& area);

// "X.DBF" when the name has no extension.
std::string WithDefaultExtension(std::string name, std::string_view extension);
// The name expanded to a full path (against the current directory), letter case kept.
std::string FullPath(const std::string& name);

}  // namespace zelko::engine
