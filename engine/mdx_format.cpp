/*
 * Lays out and reads the index file's header block, tag headers and keys as plain bytes.
 * InitHeader and InitTagHeader write fresh blocks field by field, and RebuildNameTree links the
 * tag table entries into a search tree by name. The key helpers turn values into the stored C, N
 * and D forms and decode them again. The comparison functions give the ascending key orders, and
 * SortPrefix yields eight bytes whose unsigned order agrees with them as far as those bytes reach.
 */
#include "mdx_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace zelko::engine::mdx {

namespace {

// For 123 the three digits before the point raise the exponent to 55; for 0.05 the one zero after
// the point lowers it to 51.
constexpr int kNumericBias = 52;  // exponent byte of a value whose first digit is the units digit - 1
// Twenty digits fill the ten nibble-packed bytes out[2..11] of a 12-byte key.
constexpr int kMaxDigits = 20;

// Copies at most room - 1 bytes and zero-fills the rest, so the field always ends in a zero; room
// must be at least 1.
void putText(std::uint8_t* at, std::size_t room, std::string_view text) {
    std::size_t n = std::min(text.size(), room - 1);
    std::memcpy(at, text.data(), n);
    std::memset(at + n, 0, room - n);
}

}  // namespace

// --- Header block ------------------------------------------------------------------------------

void InitHeader(HeaderBlock& h, std::string_view tableBaseName, int year, int month, int day) {
    h.fill(0);
    h[header::kVersion] = 2;
    h[header::kCreated] = std::uint8_t(year % 100);
    h[header::kCreated + 1] = std::uint8_t(month);
    h[header::kCreated + 2] = std::uint8_t(day);
    putText(&h[header::kTableName], 16, tableBaseName.substr(0, 15));
    Put16(&h[header::kBlockPages], 2);
    Put16(&h[header::kBlockBytes], std::uint16_t(kBlockSize));
    h[header::kProduction] = 1;
    h[header::kEntryCount] = kTagTableEntries;
    Put16(&h[header::kEntryLength], kTagEntrySize);
    h[header::kUpdated] = std::uint8_t(year % 100);
    h[header::kUpdated + 1] = std::uint8_t(month);
    h[header::kUpdated + 2] = std::uint8_t(day);
}

bool HeaderLayoutValid(const HeaderBlock& h) {
    return Get16(&h[header::kBlockPages]) == 2 && Get16(&h[header::kBlockBytes]) == kBlockSize &&
           h[header::kEntryCount] == kTagTableEntries && Get16(&h[header::kEntryLength]) == kTagEntrySize &&
           h[header::kTagsInUse] <= kMaxTags;
}

std::uint32_t TagEntryPage(const HeaderBlock& h, int n) { return Get32(TagEntry(h, n)); }

std::string TagEntryName(const HeaderBlock& h, int n) {
    const std::uint8_t* name = TagEntry(h, n) + 4;
    std::size_t len = 0;
    while (len < std::size_t(kMaxTagName) && name[len] != 0) ++len;
    return std::string(reinterpret_cast<const char*>(name), len);
}

void RebuildNameTree(HeaderBlock& h) {
    const int n = TagsInUse(h);
    // Clears the left (16), right (17) and parent (18) bytes of entries 0..n before linking, so
    // links left over from removed tags do not survive.
    for (int i = 0; i <= n; ++i) {
        std::uint8_t* e = TagEntry(h, i);
        e[16] = e[17] = e[18] = 0;
    }
    if (n == 0) return;
    // Entry 0's right link names entry 1 as the root; the root's own parent byte stays 0.
    TagEntry(h, 0)[17] = 1;
    for (int i = 2; i <= n; ++i) {
        std::uint8_t* entry = TagEntry(h, i);
        int at = 1;
        for (;;) {
            std::uint8_t* node = TagEntry(h, at);
            // Bytes 4..14 are the name field. With names B, A, C in entries 1-3, A goes left of B
            // (entry 1 byte 16 = 2) and C goes right (entry 1 byte 17 = 3).
            std::size_t side = std::memcmp(entry + 4, node + 4, 11) < 0 ? 16 : 17;
            if (node[side] == 0) {
                node[side] = std::uint8_t(i);
                entry[18] = std::uint8_t(at);
                break;
            }
            at = node[side];
        }
    }
}

// --- Tag header --------------------------------------------------------------------------------

int ItemLength(char keyType, int keyLength) {
    if (keyType == 'N') return 20;
    // A C key of length 10 gives 4 + 12 = 16 bytes, so 1012 / 16 = 63 keys per node; a D key of 8
    // bytes gives 12.
    return 4 + (keyLength + 3) / 4 * 4;
}

void InitTagHeader(TagHeader& t, const TagLayout& layout, std::uint32_t rootPage, bool holdsKeys) {
    t.fill(0);
    const int item = ItemLength(layout.keyType, layout.keyLength);
    Put32(&t[tag::kRootPage], rootPage);
    // A descending unique tag gets 0x10 | 0x08 | 0x40 = 0x58.
    std::uint8_t format = tag::kFormatBase;
    if (layout.descending) format |= tag::kFormatDescending;
    if (layout.unique) format |= tag::kFormatUnique;
    t[tag::kFormat] = format;
    t[tag::kKeyType] = std::uint8_t(layout.keyType);
    Put16(&t[tag::kKeyLength], std::uint16_t(layout.keyLength));
    Put16(&t[tag::kMaxKeys], std::uint16_t(MaxKeysPerNode(item)));
    Put16(&t[tag::kNotChar], layout.keyType == 'C' ? 0 : 1);
    Put16(&t[tag::kItemLength], std::uint16_t(item));
    t[tag::kUnique] = layout.unique ? 1 : 0;
    putText(&t[tag::kKeyExpr], kMaxExprText + 1, layout.keyExpr);
    const bool hasFor = !layout.forExpr.empty();
    t[tag::kHasFor] = hasFor ? 1 : 0;
    // The holds-keys byte is set only for a tag with a FOR condition; without one it stays 0
    // whatever holdsKeys says.
    t[tag::kHoldsKeys] = hasFor && holdsKeys ? 1 : 0;
    putText(&t[tag::kForExpr], kMaxExprText + 1, layout.forExpr);
}

std::string TagText(const TagHeader& t, std::size_t offset) {
    const std::uint8_t* p = t.data() + offset;
    std::size_t len = 0;
    while (len <= kMaxExprText && offset + len < t.size() && p[len] != 0) ++len;
    return std::string(reinterpret_cast<const char*>(p), len);
}

// --- Keys --------------------------------------------------------------------------------------

void EncodeNumericText(std::string_view s, int decimals, std::uint8_t out[kNumericKeyLength]) {
    // Skips blanks, the sign and leading zeros and blanks, then packs up to 20 digits as nibbles,
    // the first in the high half of byte 2; each digit before the point adds one to the exponent.
    std::memset(out, 0, kNumericKeyLength);
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n && s[i] == ' ') ++i;
    bool negative = false;
    if (i < n && s[i] == '-') {
        negative = true;
        ++i;
    } else if (i < n && s[i] == '+') {
        ++i;
    }
    while (i < n && (s[i] == '0' || s[i] == ' ')) ++i;

    int exponent = kNumericBias;
    bool pointSeen = false;
    if (i < n && s[i] == '.') {
        // Below 1: the zeros right after the point lower the exponent.
        pointSeen = true;
        std::size_t j = i + 1;
        int zeros = 0;
        while (j < n && s[j] == '0') {
            ++zeros;
            ++j;
        }
        if (j < n && s[j] >= '1' && s[j] <= '9') {
            exponent = kNumericBias - zeros;
            i = j;
        } else {
            i = n;  // nothing but zeros: the value is zero
        }
    }
    int stored = 0;
    int trailingZeros = 0;
    // The loop ends at the 20th digit, a second point or any other non-digit; trailingZeros counts
    // the zeros ending the digits read so far, across the point.
    while (i < n && stored < kMaxDigits) {
        const char c = s[i++];
        if (c == '.' && !pointSeen) {
            pointSeen = true;
            continue;
        }
        if (c < '0' || c > '9') break;
        const int digit = c - '0';
        out[2 + stored / 2] |= std::uint8_t(stored % 2 == 0 ? digit << 4 : digit);
        if (!pointSeen) ++exponent;
        ++stored;
        trailingZeros = digit == 0 ? trailingZeros + 1 : 0;
    }
    if (stored == 0) {
        // Zero has one form whatever its sign and decimals.
        out[0] = std::uint8_t(kNumericBias);
        out[1] = 0x01;
        return;
    }
    int count = stored;
    // Trailing zeros are dropped when there is no point or when they cover all the decimals, and
    // the count is then raised to at least 10 (the extra nibbles are zero). "100" gives digits
    // 1,0,0, exponent 55 and count 10; "1.50" with 2 decimals keeps count 3.
    if (!pointSeen || trailingZeros >= decimals) {
        count -= trailingZeros;
        count = std::max(count, 10);
    }
    count = std::min(count, kMaxDigits);
    out[0] = std::uint8_t(exponent);
    // Byte 1 holds the sign in 0x80 and the digit count in bits 2-6, and always has bit 0 set.
    out[1] = std::uint8_t((negative ? 0x80 : 0) | (count << 2) | 0x01);
}

void EncodeNumeric(double value, int decimals, std::uint8_t out[kNumericKeyLength]) {
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9,
                                         1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
    // Decimals are clamped to 0..18 to index kPowers; NaN and infinities encode as zero.
    decimals = std::clamp(decimals, 0, 18);
    if (!std::isfinite(value)) value = 0;
    // 400 bytes hold the widest %f text of any finite double: 309 integer digits, sign, point and
    // 18 decimals.
    char text[400];
    std::size_t n = 0;
    // The usual case, a value whose scaled form is well away from a half, is rounded here; the
    // rest is left to printf, which rounds the exact binary value.
    const double scaled = value * kPowers[decimals];
    const double fraction = std::fabs(scaled - std::trunc(scaled));
    if (std::fabs(scaled) < 4e12 && std::fabs(fraction - 0.5) > 0.002) {
        // 3.14159 with 2 decimals scales to 314.159, rounds to 314 and is laid out as "3.14". 0.05
        // with 3 decimals gives 50, so intDigits is 0 and the text becomes "0" "." "0" "50" =
        // "0.050".
        const long long whole = std::llround(scaled);
        char digits[32];
        auto end = std::to_chars(digits, digits + sizeof digits, whole < 0 ? -whole : whole).ptr;
        std::size_t count = std::size_t(end - digits);
        if (whole < 0) text[n++] = '-';
        const std::size_t intDigits = count > std::size_t(decimals) ? count - decimals : 0;
        if (intDigits == 0) {
            text[n++] = '0';
        } else {
            std::memcpy(text + n, digits, intDigits);
            n += intDigits;
        }
        if (decimals > 0) {
            text[n++] = '.';
            for (std::size_t z = count; z < std::size_t(decimals); ++z) text[n++] = '0';
            std::memcpy(text + n, digits + intDigits, count - intDigits);
            n += count - intDigits;
        }
    } else {
        int written = std::snprintf(text, sizeof text, "%.*f", decimals, value);
        // snprintf returns the length it wanted, so n is cut to what the buffer holds.
        n = written < 0 ? 0 : std::min<std::size_t>(std::size_t(written), sizeof text - 1);
    }
    EncodeNumericText(std::string_view(text, n), decimals, out);
}

double DecodeNumeric(const std::uint8_t key[kNumericKeyLength]) {
    // Count 0 is the zero key. For 123 (exponent 55, count 10) the mantissa is 1230000000 and the
    // scale is 55 - 52 - 10 = -7, giving 123.
    const int count = std::min((key[1] >> 2) & 0x1F, kMaxDigits);
    if (count == 0) return 0;
    long double mantissa = 0;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t byte = key[2 + i / 2];
        mantissa = mantissa * 10 + ((i % 2 == 0) ? (byte >> 4) : (byte & 0x0F));
    }
    const int scale = int(key[0]) - kNumericBias - count;
    long double value = mantissa * std::pow(10.0L, scale);
    return double((key[1] & 0x80) ? -value : value);
}

void EncodeDate(double dayNumber, std::uint8_t out[kDateKeyLength]) {
    // The double's bits are stored least significant byte first; DecodeDate reverses this exactly.
    std::uint64_t bits;
    std::memcpy(&bits, &dayNumber, 8);
    for (int i = 0; i < 8; ++i) out[i] = std::uint8_t(bits >> (8 * i));
}

double DecodeDate(const std::uint8_t key[kDateKeyLength]) {
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | key[i];
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

int CompareChar(const std::uint8_t* a, const std::uint8_t* b, int length) {
    return std::memcmp(a, b, std::size_t(length));
}

int CompareNumeric(const std::uint8_t* a, const std::uint8_t* b) {
    const bool negA = (a[1] & 0x80) != 0;
    const bool negB = (b[1] & 0x80) != 0;
    // Keys of different sign order by sign alone; the zero key is never marked negative.
    if (negA != negB) return negA ? -1 : 1;
    const int countA = (a[1] >> 2) & 0x1F;
    const int countB = (b[1] >> 2) & 0x1F;
    // A zero key counts as exponent 0, below every nonzero exponent, so 0 sorts under 0.05
    // (exponent 51), while 5 (53) sorts under 12 (54) on exponent alone.
    const int expA = countA ? a[0] : 0;
    const int expB = countB ? b[0] : 0;
    int result;
    if (expA != expB) {
        result = expA < expB ? -1 : 1;
    } else {
        // With equal exponents the digit bytes are compared over the longer key's digits, at most
        // 10 bytes.
        const std::size_t bytes = std::min<std::size_t>((std::max(countA, countB) + 1) / 2, 10);
        result = std::memcmp(a + 2, b + 2, bytes);
        result = result < 0 ? -1 : result > 0 ? 1 : 0;
    }
    // For two negative keys the larger magnitude is the smaller value, hence the flip.
    return negA ? -result : result;
}

int CompareDate(const std::uint8_t* a, const std::uint8_t* b) {
    const double x = DecodeDate(a);
    const double y = DecodeDate(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

namespace {
// These wrappers drop the length so that the N and D comparisons fit the KeyCompare signature.
int compareNumericKeys(const std::uint8_t* a, const std::uint8_t* b, int) { return CompareNumeric(a, b); }
int compareDateKeys(const std::uint8_t* a, const std::uint8_t* b, int) { return CompareDate(a, b); }
}  // namespace

KeyCompare CompareFor(char keyType) {
    switch (keyType) {
        case 'N': return compareNumericKeys;
        case 'D': return compareDateKeys;
        // Any type other than N and D compares as unsigned bytes.
        default: return CompareChar;
    }
}

std::uint64_t SortPrefix(char keyType, const std::uint8_t* key, int length, bool descending) {
    std::uint64_t prefix = 0;
    if (keyType == 'D') {
        std::uint64_t bits = 0;
        for (int i = 7; i >= 0; --i) bits = (bits << 8) | key[i];
        // Setting the sign bit of a non-negative double and inverting every bit of a negative one
        // makes unsigned order follow numeric order: 1.0 (0x3FF0...) becomes 0xBFF0..., while -1.0
        // becomes 0x400F..., which is lower.
        prefix = (bits >> 63) ? ~bits : bits | (std::uint64_t(1) << 63);
    } else if (keyType == 'N') {
        // Sign, exponent and the first six digit bytes, each inverted for a negative value.
        const bool negative = (key[1] & 0x80) != 0;
        const int count = (key[1] >> 2) & 0x1F;
        const int digitBytes = std::min((count + 1) / 2, 6);
        std::uint8_t t[8] = {};
        // Byte 0 is 0 for negatives and 1 otherwise, so every positive prefix lies above every
        // negative one. Bytes 1-7 are inverted for negatives so that larger magnitudes sort lower,
        // as in CompareNumeric.
        t[0] = negative ? 0 : 1;
        t[1] = std::uint8_t(count ? key[0] : 0);
        for (int i = 0; i < digitBytes; ++i) t[2 + i] = key[2 + i];
        if (negative)
            for (int i = 1; i < 8; ++i) t[i] = std::uint8_t(~t[i]);
        for (int i = 0; i < 8; ++i) prefix = (prefix << 8) | t[i];
    } else {
        const int n = std::min(length, 8);
        // Keys shorter than 8 bytes are padded with zero bytes.
        for (int i = 0; i < 8; ++i) prefix = (prefix << 8) | (i < n ? key[i] : 0);
    }
    return descending ? ~prefix : prefix;
}

}  // namespace zelko::engine::mdx
