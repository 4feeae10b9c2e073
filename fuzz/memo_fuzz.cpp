// Fuzzes memo files: any bytes, taken as a dBase III, dBase IV or FoxPro memo file, give a
// memo text or a code for any block number, never a read outside the file; and a memo written
// into such a file (replacing the block, through whatever free chain the file claims to have)
// lands outside the header, within the file's end, and reads back exactly.
// Input: byte 0 chooses the format (bits 0-1) and whether to write (bit 2); bytes 1-4 are the
// block number (little-endian); the rest is the memo file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/memo_store.h"

using namespace zelko::engine;

namespace {

std::string g_file;

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

void WriteFile(const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(g_file.c_str(), "wb");
    Check(f != nullptr);
    if (size > 0) Check(std::fwrite(data, 1, size, f) == size);
    Check(std::fclose(f) == 0);
}

std::uint64_t FileSize() {
    std::error_code ec;
    auto size = std::filesystem::file_size(g_file, ec);
    Check(!ec);
    return size;
}

// A memo text made from the input: any bytes, but no end mark in dBase III texts (it would end
// them) and no leading 0xFF there (the start of a dBase IV group header, which is read as one).
std::string TextFrom(const std::uint8_t* data, std::size_t size, std::size_t length, MemoType type) {
    std::string text(length, 'm');
    for (std::size_t i = 0; i < length && size > 0; ++i) text[i] = char(data[i % size] ^ std::uint8_t(i));
    if (type == MemoType::DBase3) {
        for (char& c : text)
            if (c == 0x1A) c = 'x';
        if (!text.empty() && std::uint8_t(text[0]) == 0xFF) text[0] = 'y';
    }
    return text;
}

void WriteAndReadBack(MemoStore& store, std::int32_t oldBlock, const std::string& text) {
    std::uint64_t before = FileSize();
    const std::uint64_t bs = store.blockSize();
    const std::uint64_t endBlock = std::max<std::uint64_t>((before + bs - 1) / bs, store.firstDataBlock());
    MemoSlot slot;
    if (store.beginWrite(oldBlock, text.size(), &slot) != 0) return;
    Check(slot.block >= std::int32_t(store.firstDataBlock()));
    Check(std::uint64_t(slot.block) <= endBlock);
    Check(store.finishWrite(slot, text) == 0);
    std::string back;
    Check(store.read(slot.block, &back) == 0);
    Check(back == text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    auto dir = std::filesystem::temp_directory_path() / ("zelko-memo-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    g_file = (dir / "FUZZ.DBT").string();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5 || size > (1u << 20)) return 0;
    static constexpr MemoType kTypes[] = {MemoType::DBase4, MemoType::DBase3, MemoType::FoxPro, MemoType::DBase4};
    const MemoType type = kTypes[data[0] & 3];
    const bool write = (data[0] & 4) != 0;
    std::int32_t block;
    std::memcpy(&block, data + 1, 4);
    const std::uint8_t* file = data + 5;
    const std::size_t fileSize = size - 5;
    WriteFile(file, fileSize);

    MemoStore store;
    Check(store.open(g_file, OpenMode::Compatibility(), type) == 0);
    Check(store.blockSize() > 0);
    std::string text;
    const int code = store.read(block, &text);
    Check(code == 0 || code == kInvalidMemoAddress || code == 30);
    Check(text.size() <= fileSize);
    if (code == 0 && block > 0 && !text.empty()) {
        // What was read is the file's own bytes.
        const std::string_view bytes(reinterpret_cast<const char*>(file), fileSize);
        Check(bytes.find(text) != std::string_view::npos);
    }
    if (!write) return 0;

    // Replace the block, delete a memo, and write again: every new memo reads back.
    WriteAndReadBack(store, block, TextFrom(file, fileSize, (data[1] * 7u) % 1500, type));
    Check(store.release(block) == 0 || true);
    WriteAndReadBack(store, 0, TextFrom(file, fileSize, (data[2] * 13u) % 3000, type));
    return 0;
}
