// The index layer's hooks into the work-area layer: navigation, key maintenance, rebuilding
// after pack and zap, closing, and the semaphore brackets, each on the current work area.
#include "TzNdx.h"

#include "errors.h"
#include "layers.h"
#include "mdx_ops.h"
#include "mdx_tree.h"
#include "workarea.h"

namespace zelko::engine {

using namespace mdx;

namespace {

// Pairs the current work area's index area with its table area. It is true only when both exist,
// so each hook below does nothing, or returns 0 or true, when the area lacks either.
struct Current {
    TIndexArea* ia = nullptr;
    TWorkArea* area = nullptr;
    explicit operator bool() const { return ia && area; }
};

// Looks both up again on every call from the current work-area number, so each hook acts on
// whichever area is current at that moment rather than on a remembered one.
Current current() {
    const int n = CurrentWorkArea();
    return {IndexAreaOf(n), CurrentArea()};
}

class MdxIndexLayer final : public IndexLayer {
public:
    bool IndexActive() override {
        Current c = current();
        // Active only when the index area has at least one open tag; an index area with no tags
        // counts as inactive.
        return c && !c.ia->tags.empty();
    }
    std::uint32_t IndexFirst() override {
        Current c = current();
        return c ? NavFirst(*c.ia, *c.area) : 0;
    }
    std::uint32_t IndexLast() override {
        Current c = current();
        return c ? NavLast(*c.ia, *c.area) : 0;
    }
    std::uint32_t IndexNext() override {
        Current c = current();
        return c ? NavNext(*c.ia, *c.area) : 0;
    }
    std::uint32_t IndexPrior() override {
        Current c = current();
        return c ? NavPrior(*c.ia, *c.area) : 0;
    }
    bool IndexAtEnd() override {
        Current c = current();
        if (!c) return true;
        TOpenTag* tag = c.ia->control();
        // With no controlling tag (record order), the end and beginning flags come from the
        // table's own area instead of a tag cursor. The setters below choose the same way.
        return tag ? tag->cursor.eof : c.area->atEnd;
    }
    bool IndexAtBegin() override {
        Current c = current();
        if (!c) return true;
        TOpenTag* tag = c.ia->control();
        return tag ? tag->cursor.bof : c.area->atBeginning;
    }
    void IndexSetBegin() override {
        Current c = current();
        if (!c) return;
        if (TOpenTag* tag = c.ia->control())
            tag->cursor.bof = true;
        else
            c.area->atBeginning = true;
    }
    void IndexSetEnd() override {
        Current c = current();
        if (!c) return;
        if (TOpenTag* tag = c.ia->control())
            tag->cursor.eof = true;
        else
            c.area->atEnd = true;
    }
    void IndexSeekCurrent() override {
        Current c = current();
        // Moves the controlling tag's cursor to the area's current record. In record order there
        // is no cursor to move.
        if (c && c.ia->control()) SyncTag(*c.ia, *c.area, *c.ia->control());
    }
    // The entry under the controlling tag's cursor is its current key; nothing to compute.
    void IndexNoteKeys() override {}
    void IndexReadSemaphore(bool on) override {
        Current c = current();
        if (!c) return;
        if (on)
            BeginRead(*c.ia, *c.area);
        else
            EndRead(*c.ia);
    }
    void IndexLockSemaphore(bool on) override {
        Current c = current();
        if (!c) return;
        if (on)
            BeginWrite(*c.ia, *c.area);
        else
            EndWrite(*c.ia);
    }
    void IndexAddKeys() override {
        Current c = current();
        if (c) AppendNewKey(*c.ia, *c.area);
    }
    void IndexSaveOldKeys() override {
        Current c = current();
        if (c) SaveOldKeys(*c.ia, *c.area);
    }
    void IndexUpdateKeys() override {
        Current c = current();
        if (c) CompareKeys(*c.ia, *c.area);
    }
    // Pack and zap rebuild the index when the area has one.
    void IndexRebuildAll() override {
        // Rebuilds only when an index area exists for the current area; Reindex itself works from
        // the open file's tag definitions.
        if (current()) Reindex();
    }
    bool IndexCloseAll() override {
        TWorkArea* area = CurrentArea();
        // Needs only the table area, not a Current pair; false when no table is open or
        // CloseIndexArea reports nothing closed.
        return area && CloseIndexArea(CurrentWorkArea(), *area);
    }
};

MdxIndexLayer g_layer;

}  // namespace

void IndexInit() { InstallIndexLayer(&g_layer); }

bool TryBeginIndexWrite(std::uint64_t waitMs) {
    Current c = current();
    // An area without an index area has nothing to lock, so the write counts as granted.
    if (!c) return true;
    bool refused = false;
    if (TryBeginWrite(*c.ia, *c.area, waitMs, &refused)) return true;
    // Status 33 is set only when other programs' readers refused the write; any other failure
    // returns false with the status left untouched.
    if (refused) EngineStatus = 33;
    return false;
}

void EndIndexWrite() {
    Current c = current();
    if (c) EndWrite(*c.ia);
}

}  // namespace zelko::engine
