// Memo files: the text of a table's M fields lives in a memo file beside the table (.dbt of
// dBase III or IV, .fpt of FoxPro); the record holds the number of the memo's first block
// (0 = no memo). This layer opens, creates, packs and empties memo files with their tables,
// and reads and writes memos of the current work area as whole texts, as streams through the
// area's blob descriptor, or as lines.
//
// Every operation checks that the current area holds a table (215) with a memo file (1019)
// and reports failures through ReportError with the memo file's name and the operation.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelko::engine {

// Installs the memo layer into the work-area layer; call once at start-up (repeating is harmless).
void InstallMemoFiles();

// The version byte whose memo format the current table uses: 0x83 (dBase III), 0x8B
// (dBase IV) or 0xF5 (FoxPro); 0 when no table is open.
std::uint8_t GetMemoType();

// --- Blob descriptor: one memo being read or written in the current area ---------------------

enum class BlobMode : int { Read = 1, Write = 2 };

// How a descriptor converts text between the table's OEM code page and ANSI: not at all, on
// every transfer, or from the first transfer that holds no zero byte (text rather than binary).
enum class BlobCharset : std::uint8_t { None, Translate, Decide };

// Read mode: opens the memo at the block for reading and returns the block (0 after a failure,
// 1003 for a block outside the file). Write mode: prepares a new memo of `size` bytes (unknown
// when empty) replacing the memo at the block (0 for none), takes the memo write lock, and
// returns the new memo's block; the caller stores it in the field. A write must be finished by
// DestroyBlobDescriptor. A descriptor still active is finished first.
std::int32_t CreateBlobDescriptor(std::int32_t block, BlobMode mode, std::optional<std::uint64_t> size = std::nullopt,
                                  BlobCharset charset = BlobCharset::None);
// Copies up to count bytes from the current position; returns the bytes delivered.
std::size_t ReadBlobStream(void* buffer, std::size_t count);
// Writes up to count bytes at the current position (never past a declared size); returns
// the bytes taken.
std::size_t WriteBlobStream(const void* buffer, std::size_t count);
// origin 0: from the start, 1: from the current position, 2: from the end. Returns the new
// position; a position before the start becomes 0.
std::int64_t SeekBlobStream(std::int64_t offset, int origin);
// Finishes a write (the memo reaches the file, the write lock is released, the file is
// flushed) and releases the descriptor.
void DestroyBlobDescriptor();

// Up to count bytes of the memo at the block; returns the bytes read (0 for block 0).
std::size_t GetBlobField(std::int32_t block, void* buffer, std::size_t count);
// Stores count bytes as the memo replacing the one at the block and returns the new block;
// count 0 deletes the memo (a dBase IV file frees its blocks) and returns 0.
std::int32_t SetBlobField(std::int32_t block, const void* buffer, std::size_t count);

// --- The memo write lock held across several writes ---------------------------------------------

// Takes the current area's memo write lock, waiting up to waitMs (0: one try) for another
// program's memo write to finish; reports nothing. True when held: memo writes keep it until
// UnlockMemoFile (or the table closes). False with status 33 when it stays refused.
bool LockMemoFile(std::uint64_t waitMs = 0);
void UnlockMemoFile();

// --- Whole texts and lines ---------------------------------------------------------------------

// The whole text of the memo at the block ("" for block 0).
std::string GetMemoText(std::int32_t block);
// SetBlobField for a text.
std::int32_t SetMemoText(std::int32_t block, std::string_view text);

// The memo of field n of the current record, read through the block in the value record.
std::string GetMemo(int field);
// Writes the text as field n's memo and puts the new block into the value record; the memo
// reaches the record with the next Replace or Append. An empty text deletes the memo.
void SetMemo(int field, std::string_view text);

// The memo as lines: split at carriage returns (a following line feed belongs to them), soft
// returns (0x8D) and lone line feeds; a line over 254 characters is broken after its last
// blank within the limit, or at the limit when it has none.
std::vector<std::string> ReadMemoLines(std::int32_t block);
// Writes the lines as one memo, separated by carriage return and line feed; returns the block.
std::int32_t WriteMemoLines(std::int32_t block, const std::vector<std::string>& lines);

}  // namespace zelko::engine
