// Keeping every tag current: the keys of an appended record go into each tag, and a replaced
// record's entries move when its key or its FOR result changed. Node splits only move the header
// block's page marker, which nothing reads: the header is written when the index is closed.
#include <cstring>
#include <vector>

#include "errors.h"
#include "mdx_keys.h"
#include "mdx_ops.h"
#include "mdx_tree.h"
#include "workarea.h"

namespace zelko::engine::mdx {

namespace {

// Puts the controlling tag on the current record unless it stands there already.
void settleControl(TIndexArea& ia, TWorkArea& area) {
    TOpenTag* control = ia.control();
    if (!control) return;
    ia.walk = 0;
    if (control->cursor.pos == CursorPos::OnEntry && TagTree(ia.index, *control).recno() == area.recNo) return;
    SyncTag(ia, area, *control);
}

std::string notFound(const TIndexArea& ia, const TOpenTag& tag, std::uint32_t recno) {
    return "Record number " + std::to_string(recno) + " not found in index." + TagDescription(ia.index, tag) +
           " [CompareKeys]";
}

}  // namespace

void AppendNewKey(TIndexArea& ia, TWorkArea& area) {
    const std::uint32_t recno = area.recNo;
    std::vector<TOpenTag*> added;
    // Takes the keys added so far out again; gives the tag whose key could not be found.
    auto rollback = [&]() -> TOpenTag* {
        HaltOffGuard quiet;
        TOpenTag* failed = nullptr;
        for (auto it = added.rbegin(); it != added.rend(); ++it) {
            TOpenTag& tag = **it;
            bool found = false;
            TagTree tree(ia.index, tag);
            if (!tree.remove(tag.newKey.data(), recno, EntryLimit(area), &found) || !found) failed = &tag;
        }
        EngineStatus = 0;
        return failed;
    };
    auto reportRollback = [&](TOpenTag* failed) {
        if (failed) ReportError(254, "Index file corrupted. " + TagDescription(ia.index, *failed) + " [AppendNewKey]");
    };
    try {
        for (auto& entry : ia.tags) {
            TOpenTag& tag = *entry;
            if (!PassesFor(tag)) continue;
            bool inserted = false;
            if (!MakeKey(area, ia.index, tag, tag.newKey.data(), " [AppendNewKey]") ||
                !TagTree(ia.index, tag).insert(tag.newKey.data(), recno, &inserted)) {
                const int code = EngineStatus;
                TOpenTag* failed = rollback();
                EngineStatus = code;
                reportRollback(failed);
                return;
            }
            if (inserted) added.push_back(&tag);
        }
    } catch (const EVovuzError&) {
        const int code = EngineStatus;
        TOpenTag* failed = rollback();
        EngineStatus = code;
        reportRollback(failed);
        throw;
    }
    settleControl(ia, area);
}

void SaveOldKeys(TIndexArea& ia, TWorkArea& area) {
    for (auto& entry : ia.tags) {
        TOpenTag& tag = *entry;
        tag.oldValid = false;
        tag.oldRecno = area.recNo;
        tag.oldIn = PassesFor(tag);
        if (tag.oldIn && !MakeKey(area, ia.index, tag, tag.oldKey.data(), " [StoreKeys]")) return;
        tag.oldValid = true;
    }
}

void CompareKeys(TIndexArea& ia, TWorkArea& area) {
    const std::uint32_t recno = area.recNo;
    for (auto& entry : ia.tags) {
        TOpenTag& tag = *entry;
        if (!tag.oldValid || tag.oldRecno != recno) {
            ReportError(254, notFound(ia, tag, recno));
            return;
        }
        tag.oldValid = false;
        const bool newIn = PassesFor(tag);
        if (newIn && !MakeKey(area, ia.index, tag, tag.newKey.data(), " [CompareKeys]")) return;
        if (tag.oldIn == newIn && (!newIn || tag.cmp(tag.oldKey.data(), tag.newKey.data()) == 0)) continue;
        TagTree tree(ia.index, tag);
        if (tag.oldIn) {
            bool found = false;
            if (!tree.remove(tag.oldKey.data(), recno, EntryLimit(area), &found)) return;
            if (!found && !tag.unique && !tag.hasFor()) {
                ReportError(254, notFound(ia, tag, recno));
                return;
            }
        }
        bool inserted = false;
        if (newIn && !tree.insert(tag.newKey.data(), recno, &inserted)) return;
    }
    settleControl(ia, area);
}

}  // namespace zelko::engine::mdx
