/*
 * Reads and writes table fields by name or by 1-based number, for code that copies diary-layout
 * records. The free functions go through the table component, choosing the real or whole-number
 * accessor from a FieldInfo's decimals. ValueRecord captures the field list, work area and
 * hide-deleted switch once. Each later access selects that work area and reads or writes the
 * engine's raw field bytes at FieldAddress, so the component's own copy of the row falls behind
 * until it moves again. Trimmed and ShortNumber tidy the texts these copies produce.
 */
#include "diary/diary_fields.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "catalogue/value_list.h"
#include "datasets/UTzFDS.h"
#include "diet/formats.h"
#include "engine/codepage.h"
#include "engine/settings.h"
#include "engine/workarea.h"

namespace zelko::diary {

using datasets::TTzCDataSet;
using datasets::TTzFileDataSet;

std::vector<FieldInfo> FieldsOf(TTzCDataSet& table) {
    std::vector<FieldInfo> fields;
    const int count = table.FieldCount();
    fields.reserve(std::size_t(count));
    // Field numbers start at 1, so vector index i holds field i + 1; ValueRecord relies on this
    // when it indexes m_fields with n - 1.
    for (int n = 1; n <= count; ++n)
        fields.push_back({catalogue::LowerAscii(table.Field(n)), table.FieldType(n), table.FieldLen(n), table.FieldDec(n)});
    return fields;
}

double NumberOf(TTzCDataSet& table, const FieldInfo& field) {
    if (field.type != 'N' && field.type != 'F') return 0;
    return field.decimals > 0 ? table.GetRealField(field.name) : double(table.GetLongField(field.name));
}

void SetNumber(TTzCDataSet& table, const FieldInfo& field, double value) {
    if (field.decimals > 0)
        table.SetRealField(field.name, value);
    else
        table.SetLongField(field.name, std::int32_t(std::llround(std::isfinite(value) ? value : 0)));
}

std::string ReadComment(TTzFileDataSet& diary, std::size_t limit) {
    // The buffer is sized to the limit first, then shrunk to the count GetBlobField returns, so a
    // record without a memo gives an empty string.
    std::string text(limit, '\0');
    text.resize(diary.GetBlobField("comments", text.data(), text.size()));
    if (diary.TableLanguage == datasets::tlOem)
        engine::OemToAnsiBuffer(reinterpret_cast<std::uint8_t*>(text.data()), text.size());
    return text;
}

ValueRecord::ValueRecord(TTzCDataSet& table)
    : m_area(table.workArea()), m_hideDeleted(table.HideDeletedRecs), m_fields(FieldsOf(table)) {}

void ValueRecord::select() const {
    // The hide-deleted value captured at construction is written back on every call, whether or
    // not the work area had to change.
    if (engine::CurrentWorkArea() != m_area) engine::Select(m_area);
    engine::Settings.HideDeleted = m_hideDeleted;
}

int ValueRecord::find(std::string_view name) const {
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name == name) return int(i) + 1;
    return 0;
}

std::uint8_t* ValueRecord::at(int n) const {
    select();
    return engine::FieldAddress(n);
}

std::string ValueRecord::text(int n) const {
    const std::uint8_t* p = at(n);
    // A character field is a length byte followed by the text; the length used is the smaller of
    // that byte and the declared width, e.g. a byte of 12 on a 10-wide field gives 10 characters.
    return p ? std::string(reinterpret_cast<const char*>(p + 1), std::min<std::size_t>(p[0], std::size_t(m_fields[std::size_t(n - 1)].length))) : std::string();
}

double ValueRecord::number(int n) const {
    const std::uint8_t* p = at(n);
    if (!p) return 0;
    const FieldInfo& f = m_fields[std::size_t(n - 1)];
    if (f.type != 'N' && f.type != 'F') return 0;
    // With decimals the field holds an 8-byte double, otherwise a 4-byte integer; memcpy copies
    // the bytes whatever their alignment.
    if (f.decimals > 0) {
        double v;
        std::memcpy(&v, p, 8);
        return v;
    }
    std::int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

void ValueRecord::setText(int n, std::string_view text) const {
    std::uint8_t* p = at(n);
    if (!p) return;
    const std::size_t length = std::size_t(m_fields[std::size_t(n - 1)].length);
    const std::size_t count = std::min(text.size(), length);
    std::memcpy(p + 1, text.data(), count);
    // Pads with blanks to the full width and stores that width in the length byte, so "abc" in a
    // 6-wide field becomes "abc   " with length 6.
    std::memset(p + 1 + count, ' ', length - count);
    p[0] = std::uint8_t(length);
}

void ValueRecord::setNumber(int n, double value) const {
    std::uint8_t* p = at(n);
    if (!p) return;
    const FieldInfo& f = m_fields[std::size_t(n - 1)];
    if (!std::isfinite(value)) value = 0;
    if (f.decimals > 0) {
        std::memcpy(p, &value, 8);
    } else {
        // Clamping to plus or minus 2e9 keeps the rounded value inside int32, whose limit is about
        // 2.147e9; 3e9 is stored as 2000000000.
        const std::int32_t v = std::int32_t(std::llround(std::clamp(value, -2e9, 2e9)));
        std::memcpy(p, &v, 4);
    }
}

std::int32_t ValueRecord::block(int n) const {
    const std::uint8_t* p = at(n);
    std::int32_t v = 0;
    // A missing field reads as block 0, the value meaning no memo.
    if (p) std::memcpy(&v, p, 4);
    return v;
}

void ValueRecord::setBlock(int n, std::int32_t block) const {
    if (std::uint8_t* p = at(n)) std::memcpy(p, &block, 4);
}

bool ValueRecord::deleted() const {
    select();
    // Field 0 is the deletion flag byte: a zero or blank byte means the record is live, and any
    // other byte means it is deleted.
    const std::uint8_t* p = engine::FieldAddress(0);
    return p && p[0] != 0 && p[0] != ' ';
}

std::string Trimmed(std::string_view text) {
    const auto b = text.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    return std::string(text.substr(b, text.find_last_not_of(' ') - b + 1));
}

std::string ShortNumber(double x, int decimals) {
    std::string text = diet::FormatFixed(x, decimals);
    // Zeros are stripped only after a decimal point, so "150" keeps its zeros, "68.40" gives
    // "68.4" and "2.000" gives "2".
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    // A small negative such as -0.001 with 2 decimals formats as "-0.00" and strips to "-0", which
    // is shown as "0".
    if (text == "-0") text = "0";
    return text;
}

}  // namespace zelko::diary
