/*
 * Serializes a day image into the save journal's bytes and reads it back. Payload walks the image
 * in a fixed order, and ReadPayload must consume the fields in that same order through Reader,
 * which refuses any read past the end. EncodeJournal puts magic, format, length and checksum
 * before the payload, and DecodeJournal checks all four before parsing. A decode fails as a whole:
 * any short, mismatched or leftover field yields nothing.
 */
#include "diary/journal_format.h"

#include <array>
#include <bit>

namespace zelko::diary {

namespace {

constexpr std::string_view kMagic = "ZJNL";
constexpr std::uint32_t kFormat = 1;
// 20 bytes: magic, format, payload length, CRC.
constexpr std::size_t kHeaderSize = 4 + 4 + 8 + 4;
std::uint32_t Crc32(std::string_view data) {
    // Byte-at-a-time lookup table for the reflected CRC-32, computed on first use. The running
    // value starts and ends inverted.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : data) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Least significant byte first, matching Reader::u32.
void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}
void Put64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}
void PutText(std::string& out, std::string_view text) {
    Put32(out, std::uint32_t(text.size()));
    out.append(text);
}

// Reads the payload; every length is checked against what is left.
class Reader {
public:
    explicit Reader(std::string_view data) : m_data(data) {}
    // m_at never passes the end, so this subtraction cannot wrap.
    bool u32(std::uint32_t& v) {
        if (m_data.size() - m_at < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) v |= std::uint32_t(std::uint8_t(m_data[m_at + std::size_t(i)])) << (8 * i);
        m_at += 4;
        return true;
    }
    bool u64(std::uint64_t& v) {
        std::uint32_t lo, hi;
        if (!u32(lo) || !u32(hi)) return false;
        v = std::uint64_t(hi) << 32 | lo;
        return true;
    }
    bool text(std::string& out) {
        std::uint32_t n;
        if (!u32(n) || n > m_data.size() - m_at) return false;
        out.assign(m_data.substr(m_at, n));
        m_at += n;
        return true;
    }
    bool byte(std::uint8_t& b) {
        if (m_at >= m_data.size()) return false;
        b = std::uint8_t(m_data[m_at++]);
        return true;
    }
    // A count of items that each take at least `least` bytes.
    bool count(std::uint32_t& n, std::size_t least) { return u32(n) && n <= (m_data.size() - m_at) / least; }
    bool done() const { return m_at == m_data.size(); }

private:
    std::string_view m_data;
    std::size_t m_at = 0;
};

std::string Payload(const DayImage& image) {
    std::string out;
    Put32(out, std::uint32_t(image.person));
    PutText(out, image.date);
    Put32(out, std::uint32_t(image.records.size()));
    for (const ImageRecord& r : image.records) {
        Put32(out, std::uint32_t(r.texts.size()));
        for (const auto& [name, text] : r.texts) {
            PutText(out, name);
            PutText(out, text);
        }
        Put32(out, std::uint32_t(r.numbers.size()));
        for (const auto& [name, value] : r.numbers) {
            PutText(out, name);
            // bit_cast keeps the double's exact bits, so every value round-trips unchanged.
            Put64(out, std::bit_cast<std::uint64_t>(value));
        }
        out.push_back(r.memo ? 1 : 0);
        if (r.memo) PutText(out, *r.memo);
    }
    return out;
}

std::optional<DayImage> ReadPayload(std::string_view payload) {
    Reader in(payload);
    DayImage image;
    std::uint32_t person, records;
    // A record takes at least 9 bytes (two 4-byte counts and the memo flag), a text pair 8 and a
    // number 12. Bounding each count by the bytes left keeps resize from allocating for a count
    // the data could not hold.
    if (!in.u32(person) || !in.text(image.date) || !in.count(records, 9)) return std::nullopt;
    // The person was written as the unsigned bits of an int; going through int32 restores negative
    // values.
    image.person = int(std::int32_t(person));
    image.records.resize(records);
    for (ImageRecord& r : image.records) {
        std::uint32_t n;
        if (!in.count(n, 8)) return std::nullopt;
        r.texts.resize(n);
        for (auto& [name, text] : r.texts)
            if (!in.text(name) || !in.text(text)) return std::nullopt;
        if (!in.count(n, 12)) return std::nullopt;
        r.numbers.resize(n);
        for (auto& [name, value] : r.numbers) {
            std::uint64_t bits;
            if (!in.text(name) || !in.u64(bits)) return std::nullopt;
            value = std::bit_cast<double>(bits);
        }
        std::uint8_t hasMemo;
        if (!in.byte(hasMemo) || hasMemo > 1) return std::nullopt;
        if (hasMemo) {
            std::string memo;
            if (!in.text(memo)) return std::nullopt;
            r.memo = std::move(memo);
        }
    }
    // Leftover bytes inside the checked length mean the payload does not match this layout.
    if (!in.done()) return std::nullopt;
    return image;
}

}  // namespace

std::string EncodeJournal(const DayImage& image) {
    const std::string payload = Payload(image);
    std::string out(kMagic);
    Put32(out, kFormat);
    Put64(out, payload.size());
    Put32(out, Crc32(payload));
    return out + payload;
}

std::optional<DayImage> DecodeJournal(std::string_view bytes) {
    if (bytes.size() < kHeaderSize || bytes.substr(0, 4) != kMagic) return std::nullopt;
    Reader header(bytes.substr(4, kHeaderSize - 4));
    std::uint32_t format, crc;
    std::uint64_t length;
    // The header reader holds exactly 16 bytes, so these reads cannot fail and their results go
    // unchecked.
    header.u32(format);
    header.u64(length);
    header.u32(crc);
    // The length is compared with what follows the header, not required to equal it.
    if (format != kFormat || length > bytes.size() - kHeaderSize) return std::nullopt;
    const std::string_view payload = bytes.substr(kHeaderSize, std::size_t(length));
    // The checksum is checked before parsing, so ReadPayload only sees bytes exactly as they were
    // written.
    if (Crc32(payload) != crc) return std::nullopt;
    return ReadPayload(payload);
}

}  // namespace zelko::diary
