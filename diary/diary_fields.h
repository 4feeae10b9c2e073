// Reading and writing the fields of a diary-layout table (the diary, its older layouts, the
// day table) by name, the way every diary operation copies them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelko::datasets {
class TTzCDataSet;
class TTzFileDataSet;
}  // namespace zelko::datasets

namespace zelko::diary {

struct FieldInfo {
    std::string name;  // lower case
    char type = 'C';
    int length = 0;
    int decimals = 0;
};

// The table's fields in order.
std::vector<FieldInfo> FieldsOf(datasets::TTzCDataSet& table);

// A numeric field's value whether it has decimals or not (0 for a missing field).
double NumberOf(datasets::TTzCDataSet& table, const FieldInfo& field);
// Sets a numeric field (with decimals as a real number, without as a whole number).
void SetNumber(datasets::TTzCDataSet& table, const FieldInfo& field, double value);

// The comments memo of the current record as ANSI text, at most `limit` bytes; empty without one.
std::string ReadComment(datasets::TTzFileDataSet& diary, std::size_t limit);

// A table component's current record as the engine holds it, field by field, for the diary's
// bulk copies: going through the component would convert the whole row twice for every field
// set. Each call makes the table's work area current (with its deleted-record switch); the
// component's rows are out of step afterwards until it next moves (GoTop, Go, Find).
class ValueRecord {
public:
    explicit ValueRecord(datasets::TTzCDataSet& table);
    // Makes the table's work area the engine's current one.
    void select() const;
    const std::vector<FieldInfo>& fields() const { return m_fields; }
    // 1-based number of the (lower-case) field; 0 when there is none.
    int find(std::string_view name) const;
    std::string text(int n) const;
    double number(int n) const;
    std::int32_t whole(int n) const { return std::int32_t(number(n)); }
    void setText(int n, std::string_view text) const;
    void setNumber(int n, double value) const;
    // The memo block number of an M field (0: no memo) and setting it.
    std::int32_t block(int n) const;
    void setBlock(int n, std::int32_t block) const;
    bool deleted() const;

private:
    std::uint8_t* at(int n) const;
    int m_area = 0;
    bool m_hideDeleted = false;
    std::vector<FieldInfo> m_fields;
};

// Trimmed of blanks at both ends.
std::string Trimmed(std::string_view text);
// x with up to `decimals` decimals, trailing zeros and a trailing "." dropped ("68.4", "150").
std::string ShortNumber(double x, int decimals);

}  // namespace zelko::diary
