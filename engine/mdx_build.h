// Building one tag's tree from a table: a disk-space check, one sequential pass over the table
// file in large chunks, keys sorted in runs of 8189 entries (runs beyond the first go through a
// temporary file and are merged), and the sorted entries packed bottom-up into full nodes that
// are appended to the index file through a write buffer.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "mdx_tag.h"

namespace zelko::engine {
struct TWorkArea;
}

namespace zelko::engine::mdx {

// Entries per sorted run.
constexpr std::size_t kRunEntries = 8189;

// Builds the tree of the tag (its expressions, key type, length and flags set) over every
// record of the table in the current work area and appends its nodes to the index file.
// *rootPage receives the root; *holdsKeys whether any record passed the FOR condition.
// False after reporting (227 for too little disk space, I/O codes with " [MakeIndex]").
bool BuildTagTree(TWorkArea& area, TIndexFile& index, TOpenTag& tag, std::uint32_t* rootPage, bool* holdsKeys);

// The progress hook: called `calls` times over each tag's build. An empty function removes it.
void SetBuildProgress(std::function<void()> step, int calls);

// Test support: the free space the disk check sees (nullopt: the real one).
void SetDiskFreeForTesting(std::optional<std::int64_t> kilobytes);

// Test support: the number of temporary run files the last build used (0 or 1).
int LastBuildTemporaryFiles();

}  // namespace zelko::engine::mdx
