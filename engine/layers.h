// The seams through which the index layer, the memo layer and the virtual-file manager plug
// into the work-area layer. The work-area layer never calls those layers directly: each one
// installs itself here, and an absent layer is simply not called.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelko::engine {

struct TWorkArea;

// Index operations on the current work area, called by navigation, append, replace, pack,
// zap and close.
class IndexLayer {
public:
    virtual ~IndexLayer() = default;
    virtual bool IndexActive() = 0;
    // Record numbers; record count + 1 when the index holds no key.
    virtual std::uint32_t IndexFirst() = 0;
    virtual std::uint32_t IndexLast() = 0;
    // The same record number as before when there is no next/previous key.
    virtual std::uint32_t IndexNext() = 0;
    virtual std::uint32_t IndexPrior() = 0;
    virtual bool IndexAtEnd() = 0;
    virtual bool IndexAtBegin() = 0;
    virtual void IndexSetBegin() = 0;
    virtual void IndexSetEnd() = 0;
    virtual void IndexSeekCurrent() = 0;
    virtual void IndexNoteKeys() = 0;
    virtual void IndexReadSemaphore(bool on) = 0;
    virtual void IndexLockSemaphore(bool on) = 0;
    virtual void IndexAddKeys() = 0;
    virtual void IndexSaveOldKeys() = 0;
    virtual void IndexUpdateKeys() = 0;
    virtual void IndexRebuildAll() = 0;
    // Closes the current area's index file; true when one was open.
    virtual bool IndexCloseAll() = 0;
};

// Memo files of tables with memo fields.
class MemoLayer {
public:
    virtual ~MemoLayer() = default;
    // Creates an empty memo file; returns 0 or an engine code (already reported).
    virtual int CreateMemoFile(const std::string& path, std::uint8_t version, std::uint16_t blockSize,
                               std::string_view operation) = 0;
    // Opens the memo file of the area (its name is derived from the table name); 0 or a code.
    virtual int OpenMemo(TWorkArea& area) = 0;
    virtual void CloseMemo(TWorkArea& area) = 0;
    // Compacts the memo file after a pack; false on failure (already reported).
    virtual bool PackMemo(TWorkArea& area) = 0;
    // Re-creates the memo file empty after a zap and reopens it; false on failure.
    virtual bool ZapMemo(TWorkArea& area) = 0;
    virtual std::string ReadMemo(TWorkArea& area, std::int32_t block) = 0;
    // Stores the text as a new memo and returns its first block (0 for an empty text).
    virtual std::int32_t WriteMemo(TWorkArea& area, std::string_view text) = 0;
};

// Operation codes sent to the virtual-file manager for a virtual area.
enum class VirtualOp : int {
    Close = 1, Delete = 2, Go = 3, Init = 4, Pack = 5, Write = 8, Recall = 9, Zap = 12,
};

class VirtualFileLayer {
public:
    virtual ~VirtualFileLayer() = default;
    // Opens a virtual table in the current (already closed) area from the upper-cased command.
    virtual void OpenVirtual(int areaNumber, std::string_view command, std::uint8_t* valueRecord,
                             std::size_t size) = 0;
    // Performs a forwarded operation; n is a record number for Go and Write.
    virtual void Forward(TWorkArea& area, VirtualOp op, std::uint32_t n) = 0;
};

void InstallIndexLayer(IndexLayer* layer);
void InstallMemoLayer(MemoLayer* layer);
void InstallVirtualFileLayer(VirtualFileLayer* layer);
IndexLayer* InstalledIndexLayer();
MemoLayer* InstalledMemoLayer();
VirtualFileLayer* InstalledVirtualFileLayer();

}  // namespace zelko::engine
