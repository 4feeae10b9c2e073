// Reading and writing the fields of a diary-layout table (the diary, its older layouts, the
// day table) by name, the way every diary operation copies them.
#pragma once

#include <string>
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
// Stores the text as the comments memo of the record being edited (an empty text frees it).
void WriteComment(datasets::TTzFileDataSet& diary, const std::string& text);

// Trimmed of blanks at both ends.
std::string Trimmed(std::string_view text);
// x with up to `decimals` decimals, trailing zeros and a trailing "." dropped ("68.4", "150").
std::string ShortNumber(double x, int decimals);

}  // namespace zelko::diary
