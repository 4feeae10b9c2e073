// The dBase table file layout: the 32-byte header, field descriptors and record encodings.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zelko::engine {

constexpr std::uint8_t kRecordActive = 0x20;
constexpr std::uint8_t kRecordDeleted = 0x2A;  // '*'
constexpr std::uint8_t kHeaderTerminator = 0x0D;
constexpr std::uint8_t kEndOfFile = 0x1A;
constexpr int kMaxFields = 255;

// The first 32 bytes of a table file, kept as read and written back with only bytes 1-7 changed.
struct TDbfHeader {
    std::array<std::uint8_t, 32> bytes{};

    std::uint8_t version() const { return bytes[0]; }
    std::uint32_t recordCount() const;
    std::uint16_t headerLength() const;
    std::uint16_t recordLength() const;
    bool hasProductionIndex() const { return bytes[28] == 1; }
    std::uint8_t language() const { return bytes[29]; }
};

// One field of an open table (in-memory form shared with the index, expression and memo layers).
struct TFieldDesc {
    std::string name;        // upper case, at most 10 characters
    char type = 'C';         // C D F L M N (B, G, P read as M)
    std::uint8_t length = 0;
    std::uint8_t decimals = 0;
    std::uint16_t offset = 0;  // in the raw record; the first field is at 1
};

// Write states of an open table.
enum class WriteState : std::uint8_t { Closed = 0, Clean = 1, Modified = 2, Appended = 3 };

}  // namespace zelko::engine
