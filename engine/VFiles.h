// Virtual files: tables that live only in memory. A virtual file occupies a work area like a
// table file and is opened with Use ("<name> VIRTUAL FILE [ALIAS a] [mode]" or "... LINKED
// LIST"), with a value-record buffer that the caller owns. Navigation, Append, Replace,
// DeleteRec, RecallRec, Pack, Zap and closing reach it through the work-area layer; the
// records are copies of the value record, kept in one of five orders.
//
// The operations below act on the current work area; each reports 215 when it is empty and
// 1100 when it holds a table file, and every failure leaves the records as they were.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dbf_format.h"

namespace zelko::engine {

// Installs the virtual-file manager into the work-area layer; call once at start-up.
void InstallVirtualFiles();

// Orders of a virtual file: arrival, newest first, before the current record, and by the
// key maker's keys (equal keys: a new record goes before the first record's equal key,
// otherwise after the equal key it meets).
enum VFileMode : int { FIFO = 0, LIFO = 1, INSERTION = 2, ASCENDING = 3, DESCENDING = 4 };

// Computes the sort key of the record that is in the area's value record. Keys compare as
// unsigned bytes on their first 100 characters; a prefix sorts first.
using TKeyMaker = std::function<std::string()>;

// Installs a copy of the field list. Names are right-trimmed, cut to 10 characters and upper
// cased; D fields get length 8, L 1, and M fields become N 10 0 (a memo number is a plain
// integer here). The offset of each entry is its place in the value record and must leave
// room for its value there. Fails with 211 for a C, F or N field of length 0, an unknown type
// or an offset outside the value record, leaving the previous list.
void AddStru(const std::vector<TFieldDesc>& fields);
// Installs the key maker (an empty one removes it).
void Set_VFileKey_To(TKeyMaker keyMaker);
// Changes the mode. A file holding two or more records cannot be switched into a sort mode
// it is not already in (1100); leaving a sort mode keeps the order.
void Set_VFileMode_To(int mode);
// Sorts the records by key into ASCENDING (3) or DESCENDING (4) order and goes to the top.
// Needs a key maker (1100); another mode fails with 220.
void SortVFile(int mode);
// Removes the current record. The next record becomes current, or the previous one when the
// last was removed; the value record keeps its content.
void SnipRec();

// True when the current area holds a virtual file.
bool IsVirtualFile();
// The mode of the current virtual file (-1 when the area holds none).
int VFileModeOf();

}  // namespace zelko::engine
