// One open memo file (.dbt of dBase III or IV, .fpt of FoxPro): its header, reading a memo by
// block number, placing a new memo and freeing an old one. Nothing here reports: every
// operation answers 0 or the engine code of its failure, and the memo layer words the message.
// Every read is bounded by the file's size, so a damaged file gives a code, never a read
// outside the file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "os_file.h"

namespace zelko::engine {

// Memo formats, named by the table version byte that selects them.
enum class MemoType : std::uint8_t { DBase3 = 0x83, DBase4 = 0x8B, FoxPro = 0xF5 };

// The memo format of a table with this version byte; other bytes take the default's format.
MemoType MemoTypeOfVersion(std::uint8_t version, std::uint8_t defaultVersion);

constexpr std::uint16_t kDefaultMemoBlockSize = 512;
// Memos of dBase IV files end at the latest after this many free groups are visited.
constexpr int kMaxChainWalk = 100;

// Codes answered by the store (texts in errors.cpp).
constexpr int kInvalidMemoAddress = 1003;
constexpr int kMemoWriteError = 1005;

// Where a memo being written goes; made by beginWrite, consumed by finishWrite.
struct MemoSlot {
    std::int32_t block = 0;
    // dBase IV memo of unknown size placed at the end: the chain entry (0 = the file header)
    // whose next field must point past the memo once its size is known.
    std::optional<std::uint32_t> tail;
};

class MemoStore {
public:
    // Writes a new, empty memo file of the type (dBase IV: the 24-byte header naming the
    // table; dBase III: 513 bytes; FoxPro: 512 bytes). The dBase III format always has
    // 512-byte blocks. 0 or a code.
    static int Create(const std::string& path, MemoType type, std::uint16_t blockSize, std::string_view tableName);

    // Opens an existing file and reads its block size (dBase IV: offset 20, FoxPro: offset 6,
    // big-endian; dBase III: 512). A size of 0 in the header means 512. 0 or a code.
    int open(const std::string& path, OpenMode mode, MemoType type);
    void close() { m_file.close(); }
    bool isOpen() const { return m_file.isOpen(); }

    MemoType type() const { return m_type; }
    std::uint32_t blockSize() const { return m_blockSize; }
    OsFile& file() { return m_file; }
    const OsFile& file() const { return m_file; }

    // The text of the memo that starts at the block: 0 with an empty text for block 0, 1003
    // for a block outside the file, or the I/O code. A length beyond the end of the file is
    // cut at the end of the file; a text memo without end mark runs to the end of the file.
    // At most two reads for a memo with a length header.
    int read(std::int32_t block, std::string* text) const;

    // Prepares the place of a new memo that replaces the memo at oldBlock (0 for none); size
    // is the memo's length when known. Pads the file to whole blocks first. dBase III and
    // FoxPro memos go at the end of the file; a dBase IV memo reuses the old memo's blocks
    // when they suffice, else takes the first free group that is large enough, else goes at
    // the end; old blocks that are not reused are freed. The caller holds the write lock.
    int beginWrite(std::int32_t oldBlock, std::optional<std::uint64_t> size, MemoSlot* slot);
    // Writes the memo's text at the slot in the file's format (dBase IV: group header;
    // FoxPro: type 1 and length; dBase III: the text and two end marks) and moves the
    // file's next-block field past it where needed. 0 or a code.
    int finishWrite(const MemoSlot& slot, std::string_view text);

    // Frees the blocks of the dBase IV memo at the block (other formats keep no free space,
    // and a block that holds no dBase IV memo is left alone). 0 or a code.
    int release(std::int32_t block);

    // Sets the first header field (next block to append at) to the file's size in blocks.
    int sealHeader();

    // Blocks before this one hold the header and never hold a memo.
    std::uint32_t firstDataBlock() const;

private:
    int fileSize(std::uint64_t* size) const { return m_file.size(size); }
    // Pads the file with zero bytes to whole blocks and returns the block at its end.
    int padToBlocks(std::uint32_t* endBlock);
    int readGroup(std::uint32_t block, std::uint32_t* next, std::uint32_t* count, bool* inUse) const;
    int setNext(std::uint32_t entry, std::uint32_t next);
    int readHeaderNext(std::uint32_t* next) const;
    int writeHeaderNext(std::uint32_t next);
    int freeGroup(std::uint32_t block, std::uint32_t count, std::uint32_t fileBlocks);
    // Blocks of the dBase IV memo at the block by its group header, cut at the end of the
    // file; 0 when the block holds no such memo.
    int memoBlocks(std::uint32_t block, std::uint32_t fileBlocks, std::uint32_t* blocks) const;
    std::uint32_t blocksFor(std::uint64_t bytes) const;

    OsFile m_file;
    MemoType m_type = MemoType::DBase4;
    std::uint32_t m_blockSize = kDefaultMemoBlockSize;
};

}  // namespace zelko::engine
