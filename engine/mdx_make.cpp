// Building index files (MakeIndex, CreateMdxHeader, AddIndexTag), rebuilding them (Reindex),
// the tag list of a file and the semaphore file helpers of the public API.
#include <cctype>
#include <new>

#include "TzNdx.h"
#include "dates.h"
#include "errors.h"
#include "mdx_area.h"
#include "mdx_build.h"
#include "mdx_tree.h"
#include "os_misc.h"
#include "workarea.h"

namespace zelko::engine {

using namespace mdx;

namespace {

// Suffix appended to each error that AddIndexTag reports.
const char* const kAddContext = " [AddIndexTag()]";

// The cast to unsigned char keeps bytes above 127 from reaching toupper as negative values.
std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) < 33) ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) < 33) --e;
    return std::string(s.substr(b, e - b));
}

// Table file name without its directory and last extension, e.g. "DATA.DBF" gives "DATA"; a new
// header records it.
std::string tableBaseName(const TWorkArea& area) {
    std::string directory, name;
    SplitPath(area.fileName, &directory, &name);
    if (auto dot = name.find_last_of('.'); dot != std::string::npos) name.resize(dot);
    return name;
}

// True when another open of the file (here or in another program) keeps an erase out.
bool fileInUse(const std::string& path) {
    // With sharing off nothing counts as in use. Otherwise only the exclusive open's code 32
    // counts, and any other failure gives false.
    if (!Settings.SharingOn) return false;
    OsFile probe;
    return probe.open(path, OpenMode::Exclusive()) == 32;
}

// Holds a shared table exclusively while its index is rebuilt, and gives it back afterwards.
class ExclusiveTable {
public:
    explicit ExclusiveTable(TWorkArea& area) : m_area(area) {}
    // If acquire succeeded and release was never reached (an early return or exception), the table
    // is reopened in its own mode here.
    ~ExclusiveTable() {
        if (m_reopened) {
            m_area.exclusive = false;
            m_area.file.open(m_area.fileName, m_area.openMode);
        }
    }
    bool acquire() {
        // A refused exclusive open is followed by a reopen in the area's own mode, so the area
        // keeps a usable file.
        if (m_area.file.open(m_area.fileName, OpenMode::Exclusive()) != 0) {
            m_area.file.open(m_area.fileName, m_area.openMode);
            return false;
        }
        // The shared description went with the reopen, and with it this area's locks.
        m_area.lockState = LockState::None;
        m_area.recordLocks.clear();
        m_area.countFreshUnderLock = false;
        m_area.exclusive = true;
        m_reopened = true;
        return true;
    }
    // Back to shared use; the open's code (0 when nothing was reopened).
    int release() {
        if (!m_reopened) return 0;
        m_reopened = false;
        m_area.exclusive = false;
        return m_area.file.open(m_area.fileName, m_area.openMode);
    }

private:
    TWorkArea& m_area;
    bool m_reopened = false;
};

// The key expression stays installed as the engine's current one while its tag is built.
class CurrentKey {
public:
    explicit CurrentKey(TCompiledExpr* expr) { SetCurrentKeyExpr(expr); }
    ~CurrentKey() { SetCurrentKeyExpr(nullptr); }
};

// Compiles with halting suspended; a failure is reported again with the context.
TExprPtr compile(const std::string& text, const std::string& context) {
    TExprPtr expr;
    int code = 0;
    std::string message;
    {
        // The code and message are taken inside the guard, before EngineStatus is cleared, and
        // reported once the guard ends. Code 0 falls back to 351.
        HaltOffGuard quiet;
        expr = AssignExpr(text);
        if (!expr) {
            code = LastErrorCode();
            message = LastErrorMessage();
            EngineStatus = 0;
        }
    }
    if (!expr) ReportError(code ? code : 351, message + context);
    return expr;
}

// Entry numbers start at 1, so 0 means that no entry has the name.
int findEntry(const HeaderBlock& h, const std::string& name) {
    for (int n = 1; n <= TagsInUse(h); ++n)
        if (TagEntryName(h, n) == name) return n;
    return 0;
}

bool addTag(TWorkArea& area, TIndexFile& index, const TTagDef& def) {
    // The name is trimmed, uppercased and cut to kMaxTagName before the search, so it is compared
    // in the form the entries store.
    std::string name = upper(trim(def.name));
    if (name.size() > std::size_t(kMaxTagName)) name.resize(kMaxTagName);
    const std::string forText = trim(def.forExpr);
    if (!forText.empty()) {
        if (int code = CheckExpr(forText); code != 0) {
            ReportError(code, "Invalid FOR expression for " + name + kAddContext);
            return false;
        }
    }
    // The length limit applies to the untrimmed key text.
    if (def.keyExpr.size() > kMaxExprText) {
        ReportError(300, std::string("Expression length exceeds 100 bytes") + kAddContext);
        return false;
    }
    TOpenTag tag;
    tag.name = name;
    tag.keyExpr = compile(def.keyExpr, kAddContext);
    if (!tag.keyExpr) return false;
    CurrentKey current(tag.keyExpr.get());
    tag.type = ExprType(tag.keyExpr.get());
    // Type F is stored as an N key.
    if (tag.type == 'F') tag.type = 'N';
    if (tag.type != 'C' && tag.type != 'N' && tag.type != 'D') {
        ReportError(254, std::string("Wrong parser return type") + kAddContext);
        return false;
    }
    // A C key's length is whatever the expression yields on the record the area stands on now.
    tag.keyLength = tag.type == 'N' ? kNumericKeyLength
                    : tag.type == 'D' ? kDateKeyLength
                                      : int(EvaluateText(tag.keyExpr.get()).size());
    if (tag.keyLength < 1 || tag.keyLength > kMaxKeyLength) {
        ReportError(266, std::string("Incorrect key length: Must be 1 to 100.") + kAddContext);
        return false;
    }
    const int existing = findEntry(index.header, name);
    // Replacing a tag of an existing name needs no free slot; only a new name is refused at
    // kMaxTags.
    if (existing == 0 && TagsInUse(index.header) >= kMaxTags) {
        ReportError(220, "Index file holds 47 tags already: " + name + kAddContext);
        return false;
    }
    tag.itemLength = ItemLength(tag.type, tag.keyLength);
    tag.maxKeys = MaxKeysPerNode(tag.itemLength);
    tag.descending = def.descending;
    tag.unique = def.unique;
    tag.decimals = ExprDecimals(tag.keyExpr.get());
    tag.compare = CompareFor(tag.type);
    if (!forText.empty()) {
        tag.forExpr = compile(forText, kAddContext);
        if (!tag.forExpr) return false;
    }
    const TagLayout layout{tag.type, tag.keyLength, tag.descending, tag.unique, def.keyExpr, forText};
    // The header is first set up with root 0 for the build, then set again with the root and key
    // flag the build returns.
    InitTagHeader(tag.header, layout, 0, false);

    std::uint32_t root = 0;
    bool holdsKeys = false;
    if (!BuildTagTree(area, index, tag, &root, &holdsKeys)) return false;
    InitTagHeader(tag.header, layout, root, holdsKeys);
    NodeBlock block{};
    std::memcpy(block.data(), tag.header.data(), tag.header.size());
    std::uint32_t page = 0;
    // The tag header takes a block appended after the tree's nodes, and its page goes into the
    // directory entry.
    if (int code = index.file.appendBlock(block.data(), &page); code != 0) {
        ReportError(code, "Error writing index file: " + index.name + kAddContext);
        return false;
    }

    // A tag of the same name gives way; the last entry moves into its place.
    HeaderBlock& h = index.header;
    int count = TagsInUse(h);
    if (existing != 0) {
        // With 5 entries and the name at entry 2, entry 5 is copied into 2 and then cleared,
        // leaving 4. The new entry then goes in at 5.
        if (existing != count) std::memcpy(TagEntry(h, existing), TagEntry(h, count), kTagEntrySize);
        std::memset(TagEntry(h, count), 0, kTagEntrySize);
        --count;
    }
    std::uint8_t* entry = TagEntry(h, count + 1);
    std::memset(entry, 0, kTagEntrySize);
    Put32(entry, page);
    std::memcpy(entry + 4, name.data(), name.size());
    entry[19] = 2;
    entry[20] = std::uint8_t(tag.type);
    h[header::kTagsInUse] = std::uint8_t(count + 1);
    // The name tree is rebuilt from the entries after every change to them.
    RebuildNameTree(h);
    Put32(&h[header::kPageMarker], page);
    // The header stays marked dirty until a write succeeds, so CloseMdxBuild writes it again after
    // a failure.
    index.headerDirty = true;
    if (int code = index.file.writeHeader(h); code != 0) {
        ReportError(code, "Error writing index file: " + index.name + kAddContext);
        return false;
    }
    index.headerDirty = false;
    return true;
}

// Gives two lines per tag: "NAME,desc,unique,key" with T or F flags, then the FOR text or an empty
// line.
std::vector<std::string> tagLines(const TagHeader& h, const std::string& name) {
    const bool descending = (h[tag::kFormat] & tag::kFormatDescending) != 0;
    const bool unique = (h[tag::kFormat] & tag::kFormatUnique) != 0;
    return {name + (descending ? ",T," : ",F,") + (unique ? "T," : "F,") + TagText(h, tag::kKeyExpr),
            h[tag::kHasFor] ? TagText(h, tag::kForExpr) : std::string()};
}

}  // namespace

void SetIndexProgress(std::function<void()> step, int calls) { SetBuildProgress(std::move(step), calls); }

// An existing file is opened, exclusively under sharing, and keeps its tags, so tags added later
// join them. Only a missing file is created.
bool CreateMdxHeader(std::string_view fileName) {
    TWorkArea* area = RequireArea("CreateMdxHeader()");
    if (!area) return false;
    const int areaNo = CurrentWorkArea();
    CloseIndexArea(areaNo, *area);
    EngineStatus = 0;
    const std::string path = IndexFilePath(*area, fileName);
    TIndexFile& index = StartBuildFile(areaNo);
    index.name = path;
    if (IsFile(path)) {
        const OpenMode mode = Settings.SharingOn ? OpenMode::Exclusive() : OpenMode::Compatibility();
        int code = index.file.open(path, mode);
        // A header that reads but fails the layout check counts as code 222.
        if (code == 0 && (index.file.readHeader(index.header) != 0 || !HeaderLayoutValid(index.header))) code = 222;
        if (code != 0) {
            EndBuildFile(areaNo);
            ReportError(code, "Unable to open index: " + path + " [CreateMdxHeader]");
            return false;
        }
        return true;
    }
    // A new header records the table's base name and today's date.
    const auto today = TodayYmd();
    InitHeader(index.header, tableBaseName(*area), int(today.year()), int(unsigned(today.month())),
               int(unsigned(today.day())));
    int code = index.file.create(path);
    if (code == 0) code = index.file.writeHeader(index.header);
    if (code != 0) {
        EndBuildFile(areaNo);
        ReportError(code, "Error writing index file: " + path + " [CreateMdxHeader]");
        return false;
    }
    return true;
}

bool AddIndexTag(const TTagDef& def) {
    TWorkArea* area = RequireArea("AddIndexTag()");
    if (!area) return false;
    TIndexFile* index = BuildFileOf(CurrentWorkArea());
    if (!index) {
        ReportError(220, std::string("No index file started") + kAddContext);
        return false;
    }
    try {
        return addTag(*area, *index, def);
    } catch (const std::bad_alloc&) {
        ReportError(217, std::string(" to allocate curr_index") + kAddContext);
        return false;
    }
}

// The name is copied before EndBuildFile ends the build file, because the error message needs it
// afterwards.
void CloseMdxBuild() {
    const int areaNo = CurrentWorkArea();
    TIndexFile* index = BuildFileOf(areaNo);
    if (!index) return;
    int code = index->headerDirty ? index->file.writeHeader(index->header) : 0;
    std::string name = index->name;
    EndBuildFile(areaNo);
    if (code != 0) ReportError(code, "Error writing index file: " + name + " [MakeIndex]");
}

bool MakeIndex(const std::vector<TTagDef>& tags, std::string_view fileName) {
    TWorkArea* area = RequireArea("MakeIndex()");
    if (!area) return false;
    if (area->isVirtual) {
        ReportError(1100, "Operation cannot be used on virtual files. [MakeIndex]");
        return false;
    }
    const int areaNo = CurrentWorkArea();
    const std::string path = IndexFilePath(*area, fileName);
    CloseIndexArea(areaNo, *area);
    EngineStatus = 0;
    ExclusiveTable exclusive(*area);
    // Exclusive use is sought only when the table is shared, the index exists and another open
    // holds it. If that cannot be had, 225 is reported.
    if (!area->exclusive && IsFile(path) && fileInUse(path) && !exclusive.acquire()) {
        ReportError(225, area->fileName + " MakeIndex(" + path + ")");
        return false;
    }
    // The old file is erased so that CreateMdxHeader creates a fresh one instead of opening it
    // with its old tags.
    if (IsFile(path)) {
        if (int code = EraseFile(path); code != 0) {
            ReportError(code, "Error erasing " + path);
            return false;
        }
    }
    // Closes the build on any exit, exceptions included, and swallows errors there. After the
    // explicit close below it finds no build file and does nothing.
    struct BuildEnd {
        ~BuildEnd() {
            try {
                CloseMdxBuild();
            } catch (const EVovuzError&) {
            }
        }
    } buildEnd;
    bool ok = CreateMdxHeader(path);
    for (const TTagDef& def : tags) {
        // Stops at the first failed tag or the first definition with an empty name. Tags added
        // before that stay in the file.
        if (!ok || def.name.empty()) break;
        ok = AddIndexTag(def);
    }
    CloseMdxBuild();
    // A failed reopen is reported only when no earlier error is pending, so the earlier one is not
    // masked.
    if (int code = exclusive.release(); code != 0 && EngineStatus == 0) {
        ReportError(code, "Cannot_Reopen_Database_Sharable MakeIndex(" + path + ")");
        return false;
    }
    return ok;
}

void Reindex() {
    TWorkArea* area = RequireArea("Reindex()");
    if (!area) return;
    TIndexArea* ia = IndexAreaOf(CurrentWorkArea());
    if (!ia) {
        ReportError(221, "Index not open. (DBF=" + area->fileName + ") [Reindex]");
        return;
    }
    // Definitions come from the stored tag headers, gathered before MakeIndex closes this area.
    std::vector<TTagDef> defs;
    try {
        for (const auto& tag : ia->tags) {
            const TagHeader& h = tag->header;
            defs.push_back({tag->name, TagText(h, tag::kKeyExpr), h[tag::kHasFor] ? TagText(h, tag::kForExpr) : "",
                            (h[tag::kFormat] & tag::kFormatDescending) != 0, (h[tag::kFormat] & tag::kFormatUnique) != 0});
        }
    } catch (const std::bad_alloc&) {
        ReportError(217, area->fileName + " [Reindex()]");
        return;
    }
    // The controlling tag's name is saved now, while the area and its tags still exist.
    const std::string controlling = ia->control() ? ia->control()->name : std::string();
    const std::string path = ia->index.name;
    if (!MakeIndex(defs, path)) return;
    SetIndexTo(path);
    if (EngineStatus != 0) return;
    // The area is looked up again, since the old one was closed by MakeIndex.
    ia = IndexAreaOf(CurrentWorkArea());
    if (!ia) return;
    // The same tag again, by its whole name: "TAG1" must not pick a "TAG10" made before it.
    int order = 0;
    for (const auto& tag : ia->tags)
        if (tag->name == controlling) order = tag->entryNo;
    // Order stays 0 when no tag has the saved name, including when none was controlling.
    SetOrderTo(order);
}

// Reads the file directly, without opening it in a work area. Any unreadable tag header drops the
// whole list with code 222.
std::vector<std::string> IndexTagList(std::string_view fileName) {
    EngineStatus = 0;
    const std::string path(fileName);
    MdxFile file;
    HeaderBlock h{};
    int code = file.open(path, OpenMode::ReadOnlyShared());
    if (code == 0 && (file.readHeader(h) != 0 || !HeaderLayoutValid(h))) code = 222;
    std::vector<std::string> lines;
    for (int n = 1; code == 0 && n <= TagsInUse(h); ++n) {
        TagHeader t{};
        if (file.readTagHeader(TagEntryPage(h, n), t) != 0) {
            code = 222;
            break;
        }
        for (std::string& line : tagLines(t, TagEntryName(h, n))) lines.push_back(std::move(line));
    }
    if (code != 0) {
        ReportError(code, "Unable to open index: " + path);
        return {};
    }
    return lines;
}

std::vector<std::string> TagList() {
    std::vector<std::string> lines;
    TIndexArea* ia = IndexAreaOf(CurrentWorkArea());
    if (!ia) return lines;
    for (const auto& tag : ia->tags)
        for (std::string& line : tagLines(tag->header, tag->name)) lines.push_back(std::move(line));
    return lines;
}

std::string IndexSemaphoreFile(std::string_view tableFile) { return SemaphoreFileName(std::string(tableFile)); }

void SetIndexSemaphoreDirectory(std::string directory) { SetSemaphoreDirectory(std::move(directory)); }

// The semaphore file is erased only if nothing is using it; the result tells whether that
// happened.
bool EraseIndexSemaphore(std::string_view tableFile) {
    return EraseSemaphoreIfUnused(SemaphoreFileName(std::string(tableFile)));
}

}  // namespace zelko::engine
