// The index layer: multiple-index (.MDX) files of the tables in the work areas. Building a file
// and its tags, opening it, choosing the controlling tag, searching for keys, keeping every tag
// current as records are appended and replaced, rebuilding, and sharing one index between
// programs through its semaphore file. Navigation (GoTop, Skip, ...) follows the controlling tag
// through the hooks that IndexInit installs in the work-area layer.
//
// Every operation works on the current work area and reports failures through the engine's
// error routine; names of files are used as given, with the extension ".MDX".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zelko::engine {

// One tag to build: name (at most 10 characters), key expression and FOR condition (at most
// 220 characters each; an empty condition indexes every record), order and uniqueness.
struct TTagDef {
    TTagDef() = default;
    TTagDef(std::string tagName, std::string key, std::string condition = {}, bool descendingOrder = false,
            bool uniqueKeys = false)
        : name(std::move(tagName)), keyExpr(std::move(key)), forExpr(std::move(condition)),
          descending(descendingOrder), unique(uniqueKeys) {}

    std::string name;
    std::string keyExpr;
    std::string forExpr;
    bool descending = false;
    bool unique = false;
};

// Installs the index hooks in the work-area layer; call once at start-up.
void IndexInit();

// --- Building ------------------------------------------------------------------------------------

// Builds a new index file with the tags, in order, up to the first definition with an empty
// name. The name gets ".MDX" and, without a folder, the table's folder; an empty name is the
// table's own name. True only when every tag was added. The file is left closed (SetIndexTo
// opens it). A shared table is reopened exclusively for the build when another program holds
// the old file (225 when that fails).
bool MakeIndex(const std::vector<TTagDef>& tags, std::string_view fileName = {});
// Starts a build: reads the header of an existing file, or writes a new file with an empty
// header. Closes the area's open index first.
bool CreateMdxHeader(std::string_view fileName);
// Builds one tag into the file started by CreateMdxHeader; a tag of the same name is replaced.
bool AddIndexTag(const TTagDef& tag);
// Ends a build started by CreateMdxHeader: writes the header and closes the file.
void CloseMdxBuild();
// Progress while a tag is built: step is called `calls` times per tag. Empty step: none.
void SetIndexProgress(std::function<void()> step, int calls);

// --- Opening and order ---------------------------------------------------------------------------

// Opens an index file (an empty name: the table's own); closes the area's open index first.
// A missing file reports code 2; a damaged one 222 (or 266 for a key of the wrong length).
// The first tag controls the order and the table stands on its first record.
void SetIndexTo(std::string_view fileName = {});
// Closes the area's index; true when one was open.
bool CloseIndex();
bool IndexIsOpen();
// The open index file's name ("" when none).
std::string IndexFileName();
int TagCount();
// 0: record order; 1..TagCount: the tag at that position of the file's tag table.
void SetOrderTo(int n);
// The first tag whose name begins with the given one (letter case ignored); "" is record order.
void SetOrderToTag(std::string_view name);
// Position of the controlling tag, 0 in record order.
int CurrentOrder();
// "<index file> [tag: <name>]" of tag n (0: the controlling one); "" when there is none.
std::string IndexTagDescription(int n = 0);
// The key of tag n's current entry as text (0: the controlling tag); in record order "Rec:" and
// the record number right-justified in 10 characters.
std::string CurrentKeyText(int n = 0);

// --- Searching -----------------------------------------------------------------------------------

// Searches the controlling tag. Find compares a shorter C text with the beginning of the keys;
// FindExact pads it with blanks to the key length first. Found: the record is current. Not
// found: the table stands at its end. Returns the found flag.
bool Find(std::string_view text);
bool FindExact(std::string_view text);
// Makes Find behave as FindExact (the exact-match setting); returns the previous setting.
bool SetFindExact(bool on);
// The result of the last Find, FindExact or positioning.
bool Found();

// --- Range reads ---------------------------------------------------------------------------------

// Visits, in the controlling tag's order, every record whose key begins with the text (compared
// as Find compares it; exact: only keys equal to the padded text, as FindExact). For each record
// the table's area is current with that record as its current record, and visit is called;
// returning false ends the walk. Records the area hides (deleted ones while they are hidden) are
// passed over. An empty text visits every record of the tag.
//
// The whole walk takes the shared index's read state once: another program's committed change is
// seen by the next range read, never halfway through one, and its writes wait until the walk
// ends, so keep visits short. Fields are decoded only when visit reads them.
//
// The walk does not move the table: afterwards it stands where it stood (record, value record,
// end flags, found flag, tag position), and the area is current again. Visit may read fields and
// memos and use other tables; it must not move, write or reindex this one.
//
// Returns the records visited; after an error (reported) the walk ends there.
std::uint32_t ReadKeyRange(std::string_view text, bool exact, const std::function<bool()>& visit);

// --- Rebuilding ----------------------------------------------------------------------------------

// Rebuilds the open index file from its own tag definitions and reopens it on the same tag.
void Reindex();

// --- Tag lists -----------------------------------------------------------------------------------

// Two lines per tag, in tag-table order: "NAME,F,F,key expression" (descending, unique) and the
// FOR condition ("" when none). Read from the named file (without opening it as the index),
// or from the open index. Empty (after reporting) when the file cannot be read.
std::vector<std::string> IndexTagList(std::string_view fileName);
std::vector<std::string> TagList();

// --- Sharing -------------------------------------------------------------------------------------

// The semaphore file of a table ("<name>.@S@"), in the table's folder or the one set here.
std::string IndexSemaphoreFile(std::string_view tableFile);
void SetIndexSemaphoreDirectory(std::string directory);
// Erases a table's semaphore file unless a program has it open; true when it is gone.
bool EraseIndexSemaphore(std::string_view tableFile);

// Takes the write side of the current area's index semaphore ahead of an append or replace,
// waiting up to waitMs for other programs' readers; reports nothing. True when held (or when the
// area has no shared index): appends and replaces made meanwhile keep it until EndIndexWrite.
// False with status 33 when readers stayed registered.
bool TryBeginIndexWrite(std::uint64_t waitMs);
void EndIndexWrite();

}  // namespace zelko::engine
