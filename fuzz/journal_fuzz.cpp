// Fuzzes the save journal's reader: any bytes either decode to a day image or are refused,
// never read outside the input; a decoded image encodes to the bytes it was read from (the
// input's beginning: what follows a journal is not part of it). The input is also
// tried behind a valid header (length and checksum made to match) so the payload reader is
// reached for every input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "diary/journal_format.h"

using namespace zelko::diary;

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

void TryBytes(const std::string& bytes) {
    const std::optional<DayImage> image = DecodeJournal(bytes);
    if (image) Check(bytes.starts_with(EncodeJournal(*image)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    TryBytes(input);
    // The same bytes as a payload behind a header that fits them: the 20-byte header of a valid
    // journal (magic, format) with this payload's length and CRC-32.
    std::string framed = EncodeJournal(DayImage{}).substr(0, 20);
    const std::uint64_t length = input.size();
    for (int i = 0; i < 8; ++i) framed[8 + std::size_t(i)] = char((length >> (8 * i)) & 0xFF);
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : input) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    crc ^= 0xFFFFFFFFu;
    for (int i = 0; i < 4; ++i) framed[16 + std::size_t(i)] = char((crc >> (8 * i)) & 0xFF);
    TryBytes(framed + input);
    return 0;
}
