// Conversions between the raw record (the file's bytes) and the value record (typed image).
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "dates.h"
#include "workarea.h"

namespace zelko::engine {

namespace {

// Trimmed view of a stored numeric text.
std::string_view trimmed(const std::uint8_t* p, std::size_t n) {
    // Blanks and zero bytes are stripped from both ends; an all-blank field gives an empty view,
    // which both readers turn into 0.
    std::size_t b = 0, e = n;
    while (b < e && (p[b] == ' ' || p[b] == 0)) ++b;
    while (e > b && (p[e - 1] == ' ' || p[e - 1] == 0)) --e;
    return {reinterpret_cast<const char*>(p + b), e - b};
}

double readDouble(std::string_view s) {
    if (s.empty()) return 0.0;
    double v = 0.0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // strtod needs a zero-terminated text, so at most 255 bytes are copied. Commas become points,
    // so ",5" reads as 0.5.
    if (r.ec != std::errc()) {
        // "+1.5" and ",5" style texts are not valid for from_chars; fall back to the lenient reader.
        char buf[256];
        std::size_t n = std::min(s.size(), sizeof buf - 1);
        std::memcpy(buf, s.data(), n);
        buf[n] = 0;
        for (std::size_t i = 0; i < n; ++i)
            if (buf[i] == ',') buf[i] = '.';
        return std::strtod(buf, nullptr);
    }
    return std::isfinite(v) ? v : 0.0;
}

std::int32_t readInteger(std::string_view s) {
    if (s.empty()) return 0;
    std::size_t i = 0;
    // One leading '+' is skipped because from_chars does not accept it.
    if (s[0] == '+') i = 1;
    long long v = 0;
    auto r = std::from_chars(s.data() + i, s.data() + s.size(), v);
    // from_chars stops at the first non-digit, so "12.7" reads as 12 with no rounding. An
    // overflowing text clamps to the int32 end of its sign.
    if (r.ec == std::errc::result_out_of_range) return (s[i] == '-') ? INT32_MIN : INT32_MAX;
    // Only text with no leading integer, such as ".5" or "-", falls back to readDouble, clamped
    // into int32; ".5" gives 0.
    if (r.ec != std::errc()) return std::int32_t(std::clamp(readDouble(s), -2147483648.0, 2147483647.0));
    return std::int32_t(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

// Right-aligns text in the field, or fills it with '*' when it does not fit.
void putRightAligned(std::uint8_t* out, std::size_t width, const char* text, std::size_t n) {
    if (n > width) {
        std::memset(out, '*', width);
        return;
    }
    std::memset(out, ' ', width - n);
    std::memcpy(out + width - n, text, n);
}

}  // namespace

std::uint32_t ValueSize(const TFieldDesc& f) {
    switch (f.type) {
        // A C value is a length byte followed by the bytes, and a D value a length byte plus up to
        // 10 date characters. N and F hold a double with decimals and an int32 without; M holds an
        // int32 block number.
        case 'C': return std::uint32_t(f.length) + 1;
        case 'D': return 11;
        case 'N':
        case 'F': return f.decimals > 0 ? 8 : 4;
        case 'L': return 1;
        default: return 4;  // M
    }
}

void FormatNumberField(std::uint8_t* out, const TFieldDesc& f, double value) {
    char buf[400];
    // to_chars with a precision rounds exactly as printf's %.*f does, at a fraction of the cost.
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, int(f.decimals));
    if (r.ec != std::errc() || !std::isfinite(value)) {
        std::memset(out, '*', f.length);
        return;
    }
    std::size_t n = std::size_t(r.ptr - buf);
    // The terminating zero lets strspn stop at the end of the text.
    buf[n < sizeof buf ? n : sizeof buf - 1] = 0;
    // A negative value that rounds to zero is written without its sign.
    if (buf[0] == '-' && std::strspn(buf + 1, "0.") == n - 1) {
        std::memmove(buf, buf + 1, n - 1);
        --n;
    }
    // Example: 3.14159 with 2 decimals in a field of length 6 gives "  3.14"; a text longer than
    // the field becomes all asterisks.
    putRightAligned(out, f.length, buf, n);
}

void FormatIntegerField(std::uint8_t* out, const TFieldDesc& f, std::int64_t value) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    putRightAligned(out, f.length, buf, std::size_t(r.ptr - buf));
}

namespace {

void decodeField(TWorkArea& area, std::size_t i) {
    const TFieldDesc& f = area.fields[i];
    // Each field's typed value sits at its own offset in the value record; byte 0 of that record
    // is the deleted flag.
    std::uint8_t* out = area.valueRecord + area.valueOffsets[i];
    const std::uint8_t* in = area.raw.data() + f.offset;
    switch (f.type) {
        case 'C':
            out[0] = f.length;
            std::memcpy(out + 1, in, f.length);
            break;
        case 'D': {
            // Only the first eight stored bytes are converted, and at most ten result characters
            // are kept, which fits ValueSize's eleven bytes.
            std::string text = YmdToDate(std::string_view(reinterpret_cast<const char*>(in), std::min<std::size_t>(f.length, 8)));
            std::size_t n = std::min<std::size_t>(text.size(), 10);
            out[0] = std::uint8_t(n);
            std::memcpy(out + 1, text.data(), n);
            break;
        }
        case 'N':
        case 'F':
            if (f.decimals > 0) {
                double d = readDouble(trimmed(in, f.length));
                std::memcpy(out, &d, 8);
            } else {
                std::int32_t n = readInteger(trimmed(in, f.length));
                std::memcpy(out, &n, 4);
            }
            break;
        case 'L':
            // Only T, t, Y or y count as true; a blank or any other byte is false.
            out[0] = (f.length > 0 && (in[0] == 'T' || in[0] == 't' || in[0] == 'Y' || in[0] == 'y')) ? 1 : 0;
            break;
        default: {  // M: block number; a non-number reads as no memo
            std::int32_t n = readInteger(trimmed(in, f.length));
            std::memcpy(out, &n, 4);
            break;
        }
    }
}

}  // namespace

void RawToValue(TWorkArea& area) {
    if (area.isVirtual) return;  // the value record is the record itself
    // Decoding every field at once also ends any pending lazy decode.
    area.valuePending = false;
    area.valueRecord[0] = area.raw[0] == kRecordDeleted ? 1 : 0;
    const std::size_t count = area.fields.size();
    for (std::size_t i = 0; i < count; ++i) decodeField(area, i);
}

// Only the deleted flag is set now, and every field is marked undecoded. DecodePendingField
// decodes one field on demand and ReadyValueRecord the rest; until then a field's value bytes are
// stale.
void RawToValueLater(TWorkArea& area) {
    if (area.isVirtual) return;
    area.valueRecord[0] = area.raw[0] == kRecordDeleted ? 1 : 0;
    area.fieldReady.assign(area.fields.size(), 0);
    area.valuePending = true;
}

void DecodePendingField(TWorkArea& area, std::size_t i) {
    decodeField(area, i);
    area.fieldReady[i] = 1;
}

void ReadyValueRecord(TWorkArea& area) {
    if (!area.valuePending) return;
    area.valuePending = false;
    const std::size_t count = area.fields.size();
    for (std::size_t i = 0; i < count; ++i)
        if (!area.fieldReady[i]) decodeField(area, i);
}

void ValueToRaw(TWorkArea& area) {
    if (area.isVirtual) return;
    // Pending fields are decoded first, so stale value bytes are never written over the raw
    // record.
    ReadyValueRecord(area);
    const std::uint8_t* v = area.valueRecord;
    std::uint8_t* raw = area.raw.data();
    raw[0] = v[0] ? kRecordDeleted : kRecordActive;
    const std::size_t count = area.fields.size();
    for (std::size_t i = 0; i < count; ++i) {
        const TFieldDesc& f = area.fields[i];
        const std::uint8_t* in = v + area.valueOffsets[i];
        std::uint8_t* out = raw + f.offset;
        switch (f.type) {
            case 'C': {
                // A length byte larger than the field is clamped, and a shorter text is padded
                // with blanks.
                std::size_t n = std::min<std::size_t>(in[0], f.length);
                std::memcpy(out, in + 1, n);
                std::memset(out + n, ' ', f.length - n);
                break;
            }
            case 'D': {
                std::size_t n = std::min<std::size_t>(in[0], 10);
                std::string stored = DateToStored(std::string_view(reinterpret_cast<const char*>(in + 1), n));
                // At most eight stored characters are written, and the rest of a longer field
                // stays blank.
                std::size_t w = std::min<std::size_t>(f.length, 8);
                std::memset(out, ' ', f.length);
                std::memcpy(out, stored.data(), std::min(w, stored.size()));
                break;
            }
            case 'N':
            case 'F':
                if (f.decimals > 0) {
                    double d;
                    std::memcpy(&d, in, 8);
                    FormatNumberField(out, f, d);
                } else {
                    std::int32_t n;
                    std::memcpy(&n, in, 4);
                    FormatIntegerField(out, f, n);
                }
                break;
            case 'L':
                if (f.length > 0) {
                    out[0] = in[0] ? 'T' : 'F';
                    std::memset(out + 1, ' ', f.length - 1);
                }
                break;
            default: {  // M: no memo is written as blanks, as other dBase programs expect
                std::int32_t n;
                std::memcpy(&n, in, 4);
                // Block 0 means no memo; any other number is right-aligned like an integer.
                if (n == 0)
                    std::memset(out, ' ', f.length);
                else
                    FormatIntegerField(out, f, n);
                break;
            }
        }
    }
}

void ClearBuffers(TWorkArea& area) {
    if (area.isVirtual) {
        // A virtual record has no raw form: blank each field in value-record layout.
        std::memset(area.valueRecord, 0, area.valueRecordSize);
        for (const TFieldDesc& f : area.fields) {
            // A field whose value would run past the value record is skipped. N, L and M fields
            // stay zero from the memset.
            if (f.offset + ValueSize(f) > area.valueRecordSize) continue;
            std::uint8_t* out = area.valueRecord + f.offset;
            if (f.type == 'C') {
                out[0] = f.length;
                std::memset(out + 1, ' ', f.length);
            } else if (f.type == 'D') {
                std::string blank = YmdToDate("        ");
                out[0] = std::uint8_t(std::min<std::size_t>(blank.size(), 10));
                std::memcpy(out + 1, blank.data(), out[0]);
            }
        }
        return;
    }
    // A real record is blanked in raw form and then decoded, so texts become blanks and numbers,
    // logicals and memo blocks become 0.
    std::fill(area.raw.begin(), area.raw.end(), std::uint8_t(' '));
    RawToValue(area);
}

}  // namespace zelko::engine
