// What the work-area hooks do on an area with an open index: moving in the controlling tag's
// order (or in record order when none controls), and keeping every tag current when a record
// is appended or replaced.
#pragma once

#include <cstdint>

#include "mdx_area.h"

namespace zelko::engine {
struct TWorkArea;
}

namespace zelko::engine::mdx {

// Record numbers in key order. First/Last give record count + 1 for an empty tag; Next/Prior
// give the current record number again at the end (with the end or beginning flag set).
std::uint32_t NavFirst(TIndexArea& ia, TWorkArea& area);
std::uint32_t NavLast(TIndexArea& ia, TWorkArea& area);
std::uint32_t NavNext(TIndexArea& ia, TWorkArea& area);
std::uint32_t NavPrior(TIndexArea& ia, TWorkArea& area);

// The new record's key into every tag (AppendNewKey); keys already added are taken out again
// when a later tag fails.
void AppendNewKey(TIndexArea& ia, TWorkArea& area);
// Before a replace, with the record as it is on disk: each tag's key and whether the record is in it.
void SaveOldKeys(TIndexArea& ia, TWorkArea& area);
// After a replace: every tag whose key (or FOR result) changed gets the old entry replaced.
void CompareKeys(TIndexArea& ia, TWorkArea& area);

}  // namespace zelko::engine::mdx
