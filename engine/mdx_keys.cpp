/*
 * Builds the bytes a tag stores and searches with, and turns stored bytes back into text. MakeKey
 * evaluates the tag's key expression on the current record: N and D keys go through their
 * fixed-size encoders, and C text is copied only when its length equals the tag's key length.
 * MakeSearchKey builds the same kind of key from a caller's text and pads a short C text so that
 * it positions at one edge of its range. KeyText reverses the encoding, and C bytes are converted
 * between ANSI and OEM only for an area with OEM translation on.
 */
#include "mdx_keys.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "codepage.h"
#include "dates.h"
#include "errors.h"
#include "expr_values.h"
#include "numbers.h"
#include "workarea.h"

namespace zelko::engine::mdx {

namespace {

// Conversion is only attempted when at least one of the n bytes has bit 7 set, so plain ASCII keys
// skip it.
bool hasHighBytes(const std::uint8_t* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] & 0x80) return true;
    return false;
}

// Drops bytes below 33 (space and control characters) from both ends; an all-blank text becomes an
// empty string.
std::string trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) < 33) ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) < 33) --e;
    return std::string(s.substr(b, e - b));
}

}  // namespace

// The expected length is right-aligned in three places, so 8 prints as "  8".
std::string KeyLengthMessage(int expected, std::string_view key, std::string_view context) {
    char width[16];
    std::snprintf(width, sizeof width, "%3d", expected);
    return "Incorrect key length: Must be 1 to 100.\n\rExpected Length= " + std::string(width) + "\n\rKey= [" +
           std::string(key) + "] " + std::string(context);
}

bool MakeKey(const TWorkArea& area, const TIndexFile& index, TOpenTag& tag, std::uint8_t* out,
             std::string_view operation) {
    switch (tag.type) {
        // Numeric and date encodings have a fixed size, so only C text can come out with the wrong
        // length.
        case 'N': EncodeNumeric(EvaluateNumber(tag.keyExpr.get()), tag.decimals, out); return true;
        case 'D': EncodeDate(EvaluateNumber(tag.keyExpr.get()), out); return true;
        default: break;
    }
    std::string_view text = EvaluateText(tag.keyExpr.get());
    // A text of any other length is refused, e.g. 7 bytes for a tag of length 8 reports 266 and
    // leaves out unwritten.
    if (int(text.size()) != tag.keyLength) {
        ReportError(266, KeyLengthMessage(tag.keyLength, text, TagDescription(index, tag) + std::string(operation)));
        return false;
    }
    std::memcpy(out, text.data(), text.size());
    if (area.oemTranslation && hasHighBytes(out, text.size())) AnsiToOemBuffer(out, text.size());
    return true;
}

bool PassesFor(TOpenTag& tag) { return !tag.forExpr || EvaluateLogical(tag.forExpr.get()); }

SearchKey MakeSearchKey(const TWorkArea& area, const TOpenTag& tag, std::string_view text, bool exact) {
    SearchKey key;
    if (tag.type == 'N') {
        EncodeNumeric(TextToNumber(text), tag.decimals, key.bytes.data());
        key.compareLength = kNumericKeyLength;
        return key;
    }
    if (tag.type == 'D') {
        std::string date = trim(text);
        // A text that DateValid rejects, blank included, is encoded as kBlankDateKey.
        double day = kBlankDateKey;
        if (DateValid(date)) day = expr::DayNumberFromStored(DateToYmd(date));
        EncodeDate(day, key.bytes.data());
        key.compareLength = kDateKeyLength;
        return key;
    }
    const std::size_t length = std::size_t(tag.keyLength);
    std::uint8_t* bytes = key.bytes.data();
    // A longer text is cut to the key length. For key length 10 and "SMITH", exact pads five
    // spaces and compares all 10 bytes, while a plain Find compares only 5.
    std::size_t n = std::min(text.size(), length);
    std::memcpy(bytes, text.data(), n);
    if (exact) {
        std::memset(bytes + n, ' ', length - n);
        n = length;
    }
    // Only the n compared bytes are converted; the fill written next stays as it is.
    if (area.oemTranslation && hasHighBytes(bytes, n)) AnsiToOemBuffer(bytes, n);
    // Positioning on a shorter text: zeros after it find the first key beginning with it; a
    // descending tag needs the highest such key, so it is padded with 0xFE.
    std::memset(bytes + n, tag.descending ? 0xFE : 0x00, length - n);
    key.compareLength = int(n);
    return key;
}

std::string KeyText(const TWorkArea& area, const TOpenTag& tag, const std::uint8_t* key) {
    switch (tag.type) {
        // The number is formatted in the key expression's own width, so shown keys line up with
        // the field.
        case 'N': return NumberToText(DecodeNumeric(key), ExprLength(tag.keyExpr.get()), tag.decimals);
        case 'D': {
            // Eight date bytes with no terminator, hence the explicit view length.
            char ymd[8];
            expr::StoredFromDayNumber(DecodeDate(key), ymd);
            return YmdToDate(std::string_view(ymd, 8));
        }
        default: break;
    }
    std::string text(reinterpret_cast<const char*>(key), std::size_t(tag.keyLength));
    // Unlike MakeKey, this converts the whole key without first checking for high bytes.
    if (area.oemTranslation) OemToAnsiBuffer(reinterpret_cast<std::uint8_t*>(text.data()), text.size());
    return text;
}

}  // namespace zelko::engine::mdx
