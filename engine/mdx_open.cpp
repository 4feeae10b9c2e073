// Opening and closing a work area's index file (SetIndexTo, CloseIndex): the header, each tag
// with its compiled expressions, checks that the file describes a layout this engine can walk,
// and the first tag's first record.
#include <new>

#include "TzNdx.h"
#include "errors.h"
#include "mdx_area.h"
#include "mdx_tree.h"
#include "navigation.h"
#include "os_misc.h"
#include "workarea.h"

namespace zelko::engine {

using namespace mdx;

namespace {

// Compiles with halts off and clears the status, so a bad expression yields null without leaving
// an error behind.
TExprPtr compileQuietly(const std::string& text) {
    HaltOffGuard quiet;
    TExprPtr expr = AssignExpr(text);
    EngineStatus = 0;
    return expr;
}

// Reads and compiles tag entryNo; 0 or the failure's code (222 damaged, 266 key length).
int openTag(TIndexArea& ia, int entryNo, std::unique_ptr<TOpenTag>* out) {
    // Every check must pass before *out is set, and on failure *out is left untouched. The
    // compiled type must match the header's type byte. Numeric and date keys have fixed lengths.
    // Each item holds the key plus 4 bytes, so a 10-byte key needs an item length of at least 14.
    // maxKeys items must fit in kNodeRoom.
    auto tag = std::make_unique<TOpenTag>();
    tag->entryNo = entryNo;
    tag->name = TagEntryName(ia.index.header, entryNo);
    tag->headerPage = TagEntryPage(ia.index.header, entryNo);
    if (ia.index.file.readTagHeader(tag->headerPage, tag->header) != 0) return 222;
    const TagHeader& h = tag->header;

    tag->keyExpr = compileQuietly(TagText(h, tag::kKeyExpr));
    if (!tag->keyExpr) return 222;
    tag->type = ExprType(tag->keyExpr.get());
    if ((tag->type != 'C' && tag->type != 'N' && tag->type != 'D') || h[tag::kKeyType] != std::uint8_t(tag->type))
        return 222;
    tag->keyLength = Get16(&h[tag::kKeyLength]);
    tag->itemLength = Get16(&h[tag::kItemLength]);
    tag->maxKeys = Get16(&h[tag::kMaxKeys]);
    if ((tag->type == 'N' && tag->keyLength != kNumericKeyLength) ||
        (tag->type == 'D' && tag->keyLength != kDateKeyLength) || tag->keyLength < 1 || tag->keyLength > kMaxKeyLength)
        return 222;
    if (tag->itemLength < tag->keyLength + 4 || tag->maxKeys < 1 ||
        std::int64_t(tag->maxKeys) * tag->itemLength > std::int64_t(kNodeRoom))
        return 222;
    tag->descending = (h[tag::kFormat] & tag::kFormatDescending) != 0;
    tag->unique = (h[tag::kFormat] & tag::kFormatUnique) != 0;
    tag->decimals = ExprDecimals(tag->keyExpr.get());
    tag->compare = CompareFor(tag->type);
    if (tag->hasFor()) {
        tag->forExpr = compileQuietly(TagText(h, tag::kForExpr));
        if (!tag->forExpr || ExprType(tag->forExpr.get()) != 'L') return 222;
    }
    const std::uint32_t root = tag->rootPage();
    // The root must lie at or after the first block page, and its whole block must fit inside the
    // file: root × kPageSize + kBlockSize ≤ file size.
    if (root < kFirstBlockPage || std::uint64_t(root) * kPageSize + kBlockSize > ia.index.file.size()) return 222;
    if (tag->type == 'C') {
        HaltOffGuard quiet;
        // A character key expression is evaluated once. Its text length must equal the stored key
        // length, or the tag is refused with code 266.
        std::string_view key = EvaluateText(tag->keyExpr.get());
        const bool evaluated = EngineStatus == 0;
        EngineStatus = 0;
        if (!evaluated) return 222;
        if (int(key.size()) != tag->keyLength) return 266;
    }
    *out = std::move(tag);
    return 0;
}

// Logs out again unless the open went through.
class LoginGuard {
public:
    // Logs out on every early return of an open on a shared index. The destructor swallows logout
    // errors so that it never throws.
    LoginGuard(TIndexArea& ia, TWorkArea& area) : m_ia(ia), m_area(area) {}
    ~LoginGuard() {
        if (m_armed && m_ia.shared) {
            try {
                m_ia.semaphore.logout(m_area);
            } catch (const EVovuzError&) {
            }
        }
    }
    void release() { m_armed = false; }

private:
    TIndexArea& m_ia;
    TWorkArea& m_area;
    bool m_armed = true;
};

// An override wins. A shared index opens shared. Otherwise the sharing setting picks exclusive or
// compatibility mode.
OpenMode indexOpenMode(const TIndexArea& ia) {
    if (Settings.OpenModeOverride) return *Settings.OpenModeOverride;
    if (ia.shared) return OpenMode::Shared();
    return Settings.SharingOn ? OpenMode::Exclusive() : OpenMode::Compatibility();
}

}  // namespace

void SetIndexTo(std::string_view fileName) {
    TWorkArea* area = RequireArea("SetIndexTo()");
    if (!area) return;
    const int areaNo = CurrentWorkArea();
    // Any index already open is closed first, so a failed open leaves the area with no index.
    CloseIndexArea(areaNo, *area);
    EngineStatus = 0;
    const std::string path = IndexFilePath(*area, fileName);
    if (!IsFile(path)) {
        ReportError(2, "SetIndexTo(" + std::string(fileName) + ")");
        return;
    }
    auto ia = std::make_unique<TIndexArea>();
    ia->index.name = path;
    ia->index.areaNo = areaNo;
    ia->shared = IndexShared(*area);
    // A failed login reports its own error.
    if (ia->shared && !ia->semaphore.login(*area, areaNo)) return;
    LoginGuard login(*ia, *area);

    if (int code = ia->index.file.open(path, indexOpenMode(*ia)); code != 0) {
        ReportError(code, "Unable to open index: " + path);
        return;
    }
    // A file smaller than kSmallestFile cannot hold a header and is reported as damaged.
    if (ia->index.file.size() < kSmallestFile) {
        ReportError(222, "Unable to open index: " + path);
        return;
    }
    const std::string damaged = "Invalid dBASE key expression or corrupted index file " + path;
    {
        // The header and every tag are read within one read state, which ends before GoTop runs.
        ReadBracket read(*ia, *area);
        if (!read.ok()) return;
        if (ia->index.file.readHeader(ia->index.header) != 0 || !HeaderLayoutValid(ia->index.header)) {
            ReportError(222, damaged);
            return;
        }
        const int count = TagsInUse(ia->index.header);
        for (int n = 1; n <= count; ++n) {
            std::unique_ptr<TOpenTag> tag;
            int code = 0;
            try {
                code = openTag(*ia, n, &tag);
            } catch (const std::bad_alloc&) {
                // Running out of memory while opening a tag becomes code 217, so it is reported
                // rather than thrown further.
                code = 217;
            }
            if (code != 0) {
                ReportError(code, code == 217   ? "Insufficient memory to open index: " + path
                                  : code == 266 ? "Incorrect key length: Must be 1 to 100. " + path
                                                : damaged);
                return;
            }
            ia->tags.push_back(std::move(tag));
        }
    }
    // Released before ownership is handed on, so the guard never logs out an index the area now
    // holds.
    login.release();
    // The first tag controls. With no tags the area uses record order.
    ia->controlling = ia->tags.empty() ? 0 : 1;
    // Kept as a reference because ia is moved away on the next line.
    TIndexArea& state = *ia;
    SetIndexArea(areaNo, std::move(ia));
    if (state.controlling == 0) return;
    if (area->recordCount > 0) {
        // With records present, GoTop moves to the first record in the first tag's order. An empty
        // table is placed at both end and beginning at once.
        GoTop();
    } else {
        TagCursor& cursor = state.control()->cursor;
        cursor.pos = CursorPos::AtEnd;
        cursor.eof = cursor.bof = true;
        area->atEnd = area->atBeginning = true;
    }
}

bool CloseIndex() {
    TWorkArea* area = CurrentArea();
    if (!area) return false;
    return CloseIndexArea(CurrentWorkArea(), *area);
}

bool IndexIsOpen() { return IndexAreaOf(CurrentWorkArea()) != nullptr; }

std::string IndexFileName() {
    TIndexArea* ia = IndexAreaOf(CurrentWorkArea());
    return ia ? ia->index.name : std::string();
}

int TagCount() {
    TIndexArea* ia = IndexAreaOf(CurrentWorkArea());
    // 0 when no index is open.
    return ia ? int(ia->tags.size()) : 0;
}

}  // namespace zelko::engine
