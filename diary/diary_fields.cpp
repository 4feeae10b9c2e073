#include "diary/diary_fields.h"

#include <cmath>
#include <cstdint>

#include "catalogue/value_list.h"
#include "datasets/UTzFDS.h"
#include "diet/formats.h"
#include "engine/codepage.h"

namespace zelko::diary {

using datasets::TTzCDataSet;
using datasets::TTzFileDataSet;

std::vector<FieldInfo> FieldsOf(TTzCDataSet& table) {
    std::vector<FieldInfo> fields;
    const int count = table.FieldCount();
    fields.reserve(std::size_t(count));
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
    std::string text(limit, '\0');
    text.resize(diary.GetBlobField("comments", text.data(), text.size()));
    if (diary.TableLanguage == datasets::tlOem)
        engine::OemToAnsiBuffer(reinterpret_cast<std::uint8_t*>(text.data()), text.size());
    return text;
}

void WriteComment(TTzFileDataSet& diary, const std::string& text) {
    std::string stored = text;
    if (diary.TableLanguage == datasets::tlOem)
        engine::AnsiToOemBuffer(reinterpret_cast<std::uint8_t*>(stored.data()), stored.size());
    diary.SetBlobField("comments", stored.data(), stored.size());
}

std::string Trimmed(std::string_view text) {
    const auto b = text.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    return std::string(text.substr(b, text.find_last_not_of(' ') - b + 1));
}

std::string ShortNumber(double x, int decimals) {
    std::string text = diet::FormatFixed(x, decimals);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    if (text == "-0") text = "0";
    return text;
}

}  // namespace zelko::diary
