/*
 * Runs a compiled program on a stack machine. Machine walks the instruction vector, keeping
 * numbers and logicals in the Value slots of expr.stack and texts in expr.pool, where texts lie in
 * push order and expr.poolPos marks the first free byte, so popping a text gives its bytes back.
 * Field instructions read the current record of a work area, either from its decoded value record
 * or from its raw record bytes. Failures such as a missing table, a wrong field type, division by
 * zero or pool overflow go to ReportError; when that returns, a substitute value is pushed and the
 * run goes on. Run then returns a pointer to the result held in the first stack slot or to its
 * text in the pool.
 */
#include "expr_eval.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "dates.h"
#include "errors.h"
#include "expr_values.h"
#include "layers.h"
#include "workarea.h"

namespace zelko::engine::expr {

namespace {

// Pushed as the quotient after a division by zero has been reported.
constexpr double kDivideByZeroResult = 1e250;

// Results that are built outside the pool before they are pushed (longest: two 255-character
// operands of "-" or STUFF).
char g_scratch[2 * kMaxText + 16];

// Code 354; raised when a text is longer than 255 characters or does not fit the pool space left.
void ReportPoolOverflow() { ReportError(354, "Working pool overflow [PARSER/Allocate]"); }

// Code 356; raised when a field number is out of range or the field's type differs from the one
// the program was compiled for.
void ReportFieldMismatch() {
    ReportError(356,
                "Unknown data type (none of \"C\",\"N\",\"F\",\"L\",\"D\"or\"M\") [PARSER/PushWD]");
}

// Code 215 with the area number appended to the message.
void ReportNoTable(int area) {
    ReportError(215, "No database in use [Evaluate()]  WorkArea = " + std::to_string(area));
}

// The date text of a day number in the current format; the blank text for the blank date.
std::string DateText(double dayNumber) {
    // StoredFromDayNumber writes exactly eight characters with no terminator, so the view is built
    // with an explicit length.
    char ymd[8];
    StoredFromDayNumber(dayNumber, ymd);
    return YmdToDate(std::string_view(ymd, 8));
}

double Power(double base, double exponent) {
    // A zero or negative base has a real power only for whole exponents.
    double result = std::pow(base, exponent);
    // A NaN that comes only from the base and exponent together, such as (-8)^(1/3), becomes 0,
    // while a NaN already present in an operand passes through.
    return std::isnan(result) && !std::isnan(base) && !std::isnan(exponent) ? 0 : result;
}

// Orders bytewise over the shorter length, then by length, so "ab" sorts before "abc" and "abd"
// after both.
int CompareText(std::string_view a, std::string_view b) {
    int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    if (c != 0) return c;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// F fields are treated as numeric, matching the FieldN instruction.
char FieldClass(char type) { return type == 'F' ? 'N' : type; }

class Machine {
public:
    // Each run starts with an empty pool; m_sp starts at the first stack slot and always points at
    // the next free slot.
    explicit Machine(TCompiledExpr& expr)
        : m_expr(expr), m_pool(expr.pool.data()), m_capacity(expr.poolSize), m_sp(expr.stack.data()) {
        expr.poolPos = 0;
    }

    void run() {
        // The current area is looked up once per run; when there is none the report is made and
        // area-0 fields then push blanks.
        if (m_expr.usesCurrentArea) {
            m_current = CurrentArea();
            if (!m_current) ReportNoTable(CurrentWorkArea());
        }
        for (const Instr& in : m_expr.code) {
            // End stops the loop.
            if (in.code == Code::End) break;
            step(in);
        }
    }

private:
    // --- Work stack and pool --------------------------------------------------------------------

    void pushNumber(double value) { (m_sp++)->number = value; }
    void pushLogical(bool value) { (m_sp++)->logical = value ? 1 : 0; }
    double popNumber() { return (--m_sp)->number; }
    bool popLogical() { return (--m_sp)->logical != 0; }

    // Pops a text and gives its pool bytes back; they stay readable until the next push.
    std::string_view popText() {
        // Texts sit in the pool in push order, so the popped one is the last and its offset
        // becomes the new free position.
        --m_sp;
        m_expr.poolPos = m_sp->offset;
        return {m_pool + m_sp->offset, m_sp->length};
    }

    // Pushes a text at the pool position; source may lie in the pool at or after that position.
    // A text longer than 255 characters or one that does not fit is reported and cut.
    void pushText(const char* source, std::size_t length, bool reportCut = true) {
        // The memmove below handles a source that overlaps the destination, which happens whenever
        // a popped operand is pushed again as a result.
        std::uint32_t position = m_expr.poolPos;
        if (length > kMaxText) {
            if (reportCut) ReportPoolOverflow();
            length = kMaxText;
        }
        // m_capacity is poolSize while the pool has poolSize+1 bytes, so with room 0 the
        // terminator still lands on the extra last byte.
        std::size_t room = m_capacity - position;
        if (length + 1 > room) {
            if (reportCut) ReportPoolOverflow();
            // Example: capacity 20, position 15 and length 10 leave room 5, so 4 characters are
            // kept and the terminator goes to byte 19.
            length = room ? room - 1 : 0;
        }
        if (length) std::memmove(m_pool + position, source, length);
        m_pool[position + length] = '\0';
        m_sp->offset = std::uint16_t(position);
        m_sp->length = std::uint16_t(length);
        ++m_sp;
        // Clamped so the free position never passes the capacity, even after a zero-room push.
        m_expr.poolPos = std::min<std::uint32_t>(position + std::uint32_t(length) + 1, m_capacity);
    }
    void pushText(std::string_view text) { pushText(text.data(), text.size()); }

    // --- Fields -----------------------------------------------------------------------------------

    void pushBlank(Code code, std::size_t length) {
        // A blank gives the type's empty value: spaces of the given length, the blank date, false,
        // an empty memo, or 0.
        switch (code) {
            case Code::FieldC:
                pushText(g_scratch, fillBlanks(length));
                break;
            case Code::FieldD: pushNumber(kBlankDate); break;
            case Code::FieldL: pushLogical(false); break;
            case Code::FieldM: pushText("", 0); break;
            default: pushNumber(0); break;
        }
    }

    std::size_t fillBlanks(std::size_t length) {
        // The blanks are built in the scratch buffer and never exceed 255 characters.
        length = std::min(length, kMaxText);
        std::memset(g_scratch, ' ', length);
        return length;
    }

    static std::uint32_t ValueOffset(const TWorkArea& area, std::size_t index) {
        // Precomputed offsets are used only when there is one per field; otherwise the offset is
        // summed from the value sizes of the preceding fields, starting after byte 0, which holds
        // the deletion mark that DELETED() reads.
        if (area.valueOffsets.size() == area.fields.size()) return area.valueOffsets[index];
        std::uint32_t offset = 1;
        // Example: fields of value size 9 and 8 before index 2 give offset 1 + 9 + 8 = 18.
        for (std::size_t i = 0; i < index; ++i) offset += ValueSize(area.fields[i]);
        return offset;
    }

    void fetchField(const Instr& in) {
        TWorkArea* area = m_current;
        if (in.area != 0) {
            // A named area that is not open is reported and its field then pushes a blank.
            area = AreaAt(in.area);
            if (!area) ReportNoTable(in.area);
        }
        // The compiled length bounds a text, so that the pool sized at compile time holds it.
        std::size_t compiledLength = in.b;
        if (!area) return pushBlank(in.code, compiledLength);
        // Field numbers are 1-based; a number 0 wraps to a huge index and is caught by the range
        // check below.
        std::size_t index = in.a - 1;
        static constexpr char kTypes[] = {'C', 'N', 'D', 'L', 'M'};
        // Relies on FieldC, FieldN, FieldD, FieldL and FieldM being consecutive in Code in this
        // order.
        char expected = kTypes[int(in.code) - int(Code::FieldC)];
        if (index >= area->fields.size() || FieldClass(area->fields[index].type) != expected) {
            ReportFieldMismatch();
            return pushBlank(in.code, compiledLength);
        }
        const TFieldDesc& field = area->fields[index];
        // A text never exceeds the length the program was compiled with, even when the open
        // table's field is longer, so it fits the pool sized at compile time.
        std::size_t length = std::min<std::size_t>(field.length, compiledLength);
        // An empty table has no current record, so a blank is pushed.
        if (area->recordCount == 0) return pushBlank(in.code, length);
        if (area->valueRecord) {
            std::uint32_t offset = ValueOffset(*area, index);
            // A value lying beyond the value record is taken as blank rather than read.
            if (offset + ValueSize(field) > area->valueRecordSize) return pushBlank(in.code, length);
            // Called before the value bytes are read.
            ReadyField(*area, index);
            fetchValue(in.code, *area, field, area->valueRecord + offset, length);
        } else {
            // Same bound for the raw record: a field reaching past its end gives a blank.
            if (field.offset + field.length > area->raw.size()) return pushBlank(in.code, length);
            fetchRaw(in.code, *area, field, area->raw.data() + field.offset, length);
        }
    }

    void fetchValue(Code code, TWorkArea& area, const TFieldDesc& field, const std::uint8_t* value,
                    std::size_t length) {
        switch (code) {
            case Code::FieldC:
                // Text values start with a length byte; the shorter of it and the allowed length
                // is pushed.
                pushText(reinterpret_cast<const char*>(value) + 1, std::min<std::size_t>(value[0], length));
                break;
            case Code::FieldN:
                // Numbers with decimals are stored as a double, whole numbers as a 32-bit integer.
                if (field.decimals > 0) {
                    double number;
                    std::memcpy(&number, value, sizeof number);
                    pushNumber(number);
                } else {
                    std::int32_t number;
                    std::memcpy(&number, value, sizeof number);
                    pushNumber(number);
                }
                break;
            case Code::FieldD: {
                // Dates are stored as a length-prefixed date text of at most 10 characters,
                // converted here to a day number.
                std::size_t length = std::min<std::size_t>(value[0], 10);
                std::string_view text(reinterpret_cast<const char*>(value) + 1, length);
                pushNumber(DayNumberFromStored(DateToYmd(text)));
                break;
            }
            case Code::FieldL: pushLogical(value[0] != 0); break;
            default: {
                std::int32_t block;
                std::memcpy(&block, value, sizeof block);
                pushMemo(area, block);
                break;
            }
        }
    }

    void fetchRaw(Code code, TWorkArea& area, const TFieldDesc& field, const std::uint8_t* raw,
                  std::size_t length) {
        std::string_view text(reinterpret_cast<const char*>(raw), field.length);
        switch (code) {
            case Code::FieldC: pushText(text.data(), length); break;
            case Code::FieldN: pushNumber(ReadNumber(text)); break;
            case Code::FieldD: pushNumber(DayNumberFromStored(text)); break;
            case Code::FieldL: {
                char c = text.empty() ? ' ' : text[0];
                // Y, y, T and t count as true; anything else, including a blank, is false.
                pushLogical(c == 'Y' || c == 'y' || c == 'T' || c == 't');
                break;
            }
            // The raw memo field holds the block number as text.
            default: pushMemo(area, std::int32_t(ReadNumber(text))); break;
        }
    }

    // A memo's lines joined without line breaks, cut to what the pool holds.
    void pushMemo(TWorkArea& area, std::int32_t block) {
        MemoLayer* memo = InstalledMemoLayer();
        // Block 0 or below, or no memo layer installed, gives an empty text; memo texts are cut
        // without a report since reportCut is false.
        if (block <= 0 || !memo) return pushText("", 0, false);
        std::string text = memo->ReadMemo(area, block);
        // Line breaks are removed so the memo becomes one line before it is cut to the pool.
        std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
        pushText(text.data(), text.size(), false);
    }

    // --- One instruction --------------------------------------------------------------------------

    void step(const Instr& in) {
        switch (in.code) {
            case Code::PushNumber: return pushNumber(in.number);
            case Code::PushText: return pushText(m_expr.literals.data() + in.a, in.b);
            case Code::PushLogical: return pushLogical(in.a != 0);
            case Code::FieldC: case Code::FieldN: case Code::FieldD: case Code::FieldL:
            case Code::FieldM:
                return fetchField(in);

            // Operands come off in reverse: b is the right operand because it was pushed last.
            case Code::Add: { double b = popNumber(), a = popNumber(); return pushNumber(a + b); }
            case Code::Sub: { double b = popNumber(), a = popNumber(); return pushNumber(a - b); }
            case Code::Mul: { double b = popNumber(), a = popNumber(); return pushNumber(a * b); }
            case Code::Div: {
                double b = popNumber(), a = popNumber();
                if (b == 0) {
                    // When the report returns, evaluation goes on with a large substitute
                    // quotient.
                    ReportError(358, "Error during evaluation: Divide by 0 [Evaluate/Engine]");
                    return pushNumber(kDivideByZeroResult);
                }
                return pushNumber(a / b);
            }
            case Code::Pow: { double b = popNumber(), a = popNumber(); return pushNumber(Power(a, b)); }
            case Code::Negate: return pushNumber(-popNumber());
            case Code::EqNum: { double b = popNumber(), a = popNumber(); return pushLogical(a == b); }
            case Code::NeNum: { double b = popNumber(), a = popNumber(); return pushLogical(a != b); }
            case Code::LtNum: { double b = popNumber(), a = popNumber(); return pushLogical(a < b); }
            case Code::GtNum: { double b = popNumber(), a = popNumber(); return pushLogical(a > b); }
            case Code::LeNum: { double b = popNumber(), a = popNumber(); return pushLogical(a <= b); }
            case Code::GeNum: { double b = popNumber(), a = popNumber(); return pushLogical(a >= b); }
            case Code::EqLog: { bool b = popLogical(), a = popLogical(); return pushLogical(a == b); }
            case Code::NeLog: { bool b = popLogical(), a = popLogical(); return pushLogical(a != b); }
            case Code::And: { bool b = popLogical(), a = popLogical(); return pushLogical(a && b); }
            case Code::Or: { bool b = popLogical(), a = popLogical(); return pushLogical(a || b); }
            case Code::Not: return pushLogical(!popLogical());

            case Code::Concat: {
                std::string_view b = popText(), a = popText();
                // b lies after a: moving it down joins the two in place.
                std::size_t length = std::min(a.size() + b.size(), kMaxText + 1);
                // After both pops poolPos is a's offset and b starts right after a's terminator,
                // so moving b down over that terminator joins them, and pushText then keeps them
                // in place.
                std::memmove(const_cast<char*>(a.data()) + a.size(), b.data(), length - a.size());
                return pushText(a.data(), length);
            }
            case Code::TrimConcat: {
                std::string_view b = popText(), a = popText();
                // The trailing blanks of a are moved behind b: "ab  " - "cd" gives "abcd  ".
                std::size_t kept = a.find_last_not_of(' ');
                kept = kept == std::string_view::npos ? 0 : kept + 1;
                char* out = g_scratch;
                out = std::copy_n(a.data(), kept, out);
                out = std::copy_n(b.data(), b.size(), out);
                out = std::fill_n(out, a.size() - kept, ' ');
                return pushText(g_scratch, std::size_t(out - g_scratch));
            }
            case Code::Begins: {
                std::string_view b = popText(), a = popText();
                // Text = text is true when the left starts with the right, so "abc" = "ab" is
                // true, while an empty right gives false.
                return pushLogical(!b.empty() && a.starts_with(b));
            }
            case Code::Exact: {
                std::string_view b = popText(), a = popText();
                return pushLogical(a == b);
            }
            case Code::NeText: {
                std::string_view b = popText(), a = popText();
                return pushLogical(a != b);
            }
            case Code::Contains: {
                std::string_view b = popText(), a = popText();
                // a $ b is true when a occurs in b; an empty left side gives false.
                return pushLogical(!a.empty() && b.find(a) != std::string_view::npos);
            }
            case Code::LtText:
            case Code::GtText:
            case Code::LeText:
            case Code::GeText: {
                std::string_view b = popText(), a = popText();
                int order = CompareText(a, b);
                // Uses the bytewise order of CompareText.
                bool result = in.code == Code::LtText   ? order < 0
                              : in.code == Code::GtText ? order > 0
                              : in.code == Code::LeText ? order <= 0
                                                        : order >= 0;
                return pushLogical(result);
            }
            // Every other code is a function call.
            default: return function(in);
        }
    }

    void function(const Instr& in) {
        switch (in.code) {
            case Code::Abs: return pushNumber(std::fabs(popNumber()));
            case Code::Int: return pushNumber(std::trunc(popNumber()));
            case Code::Asc: {
                std::string_view c = popText();
                // An empty text gives 0; otherwise the first byte as an unsigned value.
                return pushNumber(c.empty() ? 0 : static_cast<unsigned char>(c[0]));
            }
            case Code::Len: return pushNumber(double(popText().size()));
            case Code::Val: return pushNumber(ReadNumber(popText()));
            case Code::At: {
                // The searched text is the second argument and is popped first; the result is
                // 1-based, so AT("c", "abc") gives 3, and 0 means not found or an empty search
                // text.
                std::string_view where = popText(), what = popText();
                std::size_t found = what.empty() ? std::string_view::npos : where.find(what);
                return pushNumber(found == std::string_view::npos ? 0 : double(found + 1));
            }
            case Code::Chr: {
                // Only the low byte of the count is used.
                char c = char(ToCount(popNumber()) & 0xFF);
                return pushText(&c, 1);
            }
            case Code::Space: {
                int n = ToCount(popNumber());
                // Capped at 256, one past the limit, so a longer request is reported by pushText
                // and cut to 255.
                std::size_t length = std::size_t(std::clamp(n, 0, int(kMaxText) + 1));
                std::memset(g_scratch, ' ', length);
                return pushText(g_scratch, length);
            }
            case Code::Replicate: {
                int n = ToCount(popNumber());
                std::string_view c = popText();
                std::size_t length = 0;
                // Copies whole or partial repeats until the text passes 255 characters, so
                // REPLICATE("ab", 3) gives "ababab" and a very large count stops early with an
                // overflow report.
                for (int i = 0; i < n && !c.empty() && length <= kMaxText; ++i) {
                    std::size_t part = std::min(c.size(), kMaxText + 1 - length);
                    std::memcpy(g_scratch + length, c.data(), part);
                    length += part;
                }
                return pushText(g_scratch, length);
            }
            case Code::Str: {
                // Optional arguments are popped last to first; STR(n) alone uses width 10 and 0
                // decimals.
                int decimals = in.argc >= 3 ? ToCount(popNumber()) : 0;
                int width = in.argc >= 2 ? ToCount(popNumber()) : 10;
                double n = popNumber();
                return pushText(g_scratch, FormatStr(n, width, decimals, g_scratch));
            }
            case Code::Left:
            case Code::Right: {
                int n = ToCount(popNumber());
                std::string_view c = popText();
                // A negative count takes nothing; RIGHT takes the last count characters.
                std::size_t count = std::min<std::size_t>(std::size_t(std::max(n, 0)), c.size());
                const char* start = in.code == Code::Left ? c.data() : c.data() + c.size() - count;
                return pushText(start, count);
            }
            case Code::Substr: {
                int count = ToCount(popNumber());
                // A start below 1 is treated as 1; SUBSTR("hello", 2, 3) gives "ell", and a start
                // past the end or a count of 0 or less gives an empty text.
                int start = std::max(ToCount(popNumber()), 1);
                std::string_view c = popText();
                if (std::size_t(start) > c.size() || count <= 0) return pushText(c.data(), 0);
                return pushText(c.substr(std::size_t(start - 1), std::size_t(count)));
            }
            case Code::Stuff: {
                std::string_view replacement = popText();
                int count = ToCount(popNumber());
                int start = ToCount(popNumber());
                std::string_view c = popText();
                // The start is clamped to 1 .. length+1 and the removed count to what remains, so
                // STUFF("abcdef", 3, 2, "XY") copies "ab", "XY" and then "ef" to give "abXYef".
                std::size_t at = std::size_t(std::clamp(start, 1, int(c.size()) + 1) - 1);
                std::size_t removed = std::min<std::size_t>(std::size_t(std::max(count, 0)), c.size() - at);
                char* out = g_scratch;
                out = std::copy_n(c.data(), at, out);
                out = std::copy_n(replacement.data(), replacement.size(), out);
                out = std::copy(c.begin() + std::ptrdiff_t(at + removed), c.end(), out);
                return pushText(g_scratch, std::size_t(out - g_scratch));
            }
            case Code::Upper:
            case Code::Lower: {
                std::string_view c = popText();
                char* bytes = const_cast<char*>(c.data());  // the operand's own copy in the pool
                // Converted in place in the pool, then pushed back at the same position.
                if (in.code == Code::Upper) AnsiUpper(bytes, c.size());
                else AnsiLower(bytes, c.size());
                return pushText(c);
            }
            case Code::Ltrim: {
                std::string_view c = popText();
                std::size_t first = c.find_first_not_of(' ');
                // An all-blank text becomes empty.
                return pushText(first == std::string_view::npos ? c.substr(c.size()) : c.substr(first));
            }
            case Code::Rtrim: {
                std::string_view c = popText();
                std::size_t last = c.find_last_not_of(' ');
                return pushText(c.substr(0, last == std::string_view::npos ? 0 : last + 1));
            }
            case Code::Soundex: {
                char code[4];
                Soundex(popText(), code);
                // Soundex fills exactly four characters.
                return pushText(code, 4);
            }
            case Code::Iif: {
                std::string_view no = popText(), yes = popText();
                // The condition lies below both texts, so it is popped after them; the chosen text
                // lies at or after the free position, as pushText allows.
                return pushText(popLogical() ? yes : no);
            }
            case Code::Max: { double b = popNumber(), a = popNumber(); return pushNumber(std::max(a, b)); }
            case Code::Min: { double b = popNumber(), a = popNumber(); return pushNumber(std::min(a, b)); }
            case Code::Mod: {
                // Converted to 64-bit integers before the remainder, whose sign follows the
                // dividend: MOD(-7, 3) gives -1.
                std::int64_t b = ToInt64(popNumber()), a = ToInt64(popNumber());
                if (b == 0) {
                    ReportError(358, "Error during evaluation: Divide by 0 [Evaluate/Engine]");
                    // After the report the dividend itself is pushed.
                    return pushNumber(double(a));
                }
                // A divisor of -1 always leaves remainder 0, so % is not evaluated for it.
                return pushNumber(b == -1 ? 0.0 : double(a % b));
            }
            case Code::Round: {
                double d = popNumber(), n = popNumber();
                return pushNumber(CutDecimals(n, d));
            }
            case Code::Ctod: {
                // Only the first 10 characters are read; an invalid date text gives the blank
                // date.
                std::string text(popText().substr(0, 10));
                if (!DateValid(text)) return pushNumber(kBlankDate);
                return pushNumber(DayNumberFromStored(DateToYmd(text)));
            }
            case Code::Date: {
                std::chrono::year_month_day today = TodayYmd();
                // Today's date as a day number, the same form as every date on the stack.
                return pushNumber(DayNumber(int(today.year()), int(unsigned(today.month())),
                                            int(unsigned(today.day()))));
            }
            case Code::Dtos: {
                char ymd[8];
                StoredFromDayNumber(popNumber(), ymd);
                return pushText(ymd, 8);
            }
            // This and the date-part functions below turn the day number back into date text first
            // and take the part from that text.
            case Code::Dtoc: return pushText(DateText(popNumber()));
            case Code::Cdow: return pushText(WeekdayName(DateText(popNumber())));
            case Code::Cmonth: return pushText(MonthName(DateText(popNumber())));
            case Code::Day: return pushNumber(DateDay(DateText(popNumber())));
            case Code::Month: return pushNumber(DateMonth(DateText(popNumber())));
            case Code::Year: return pushNumber(DateYear(DateText(popNumber())));
            case Code::Dow: return pushNumber(DateWeekday(DateText(popNumber())));
            case Code::Deleted: {
                TWorkArea* area = CurrentArea();
                bool deleted = false;
                // A value record keeps the deletion mark as a nonzero byte 0, a raw record as '*'
                // in its first byte; with no area the result is false.
                if (area && area->valueRecord) {
                    deleted = area->valueRecord[0] != 0;
                } else if (area && !area->raw.empty()) {
                    deleted = area->raw[0] == '*';
                }
                return pushLogical(deleted);
            }
            case Code::Recno: {
                TWorkArea* area = CurrentArea();
                // Reads the current area at call time rather than the one resolved at the start of
                // the run; with no area the result is 0.
                return pushNumber(area ? double(area->recNo) : 0.0);
            }
            // Any other code pushes nothing.
            default: return;
        }
    }

    TCompiledExpr& m_expr;
    char* m_pool;
    std::uint32_t m_capacity;
    // Next free slot of expr.stack.
    Value* m_sp;
    // The area used for area-0 fields; null when the program has no such field or no area is open.
    TWorkArea* m_current = nullptr;
};

}  // namespace

// The result is in the first stack slot: numbers and dates are read as the double, logicals as the
// flag, and texts through their pool offset, where they end with a zero byte.
const void* Run(TCompiledExpr& expr) {
    Machine(expr).run();
    switch (expr.resultType) {
        case 'N': case 'D': return &expr.stack[0].number;
        case 'L': return &expr.stack[0].logical;
        default: return expr.pool.data() + expr.stack[0].offset;
    }
}

// Nonzero only for text and memo results; also 0 when the stack is empty.
std::size_t ResultTextLength(const TCompiledExpr& expr) {
    if (expr.resultType != 'C' && expr.resultType != 'M') return 0;
    return expr.stack.empty() ? 0 : expr.stack[0].length;
}

}  // namespace zelko::engine::expr
