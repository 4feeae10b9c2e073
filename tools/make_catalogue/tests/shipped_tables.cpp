// Reading a whole table with the engine, for the tests of the shipped catalogue.
#include "tools/make_catalogue/tests/shipped_tables.h"

#include <algorithm>

#include "engine/errors.h"
#include "engine/navigation.h"
#include "engine/workarea.h"

namespace zelko::tools::test {
namespace {
// Both ends are trimmed; for an all-blank string find_first_not_of gives npos, and the min caps
// the erase at the string's size, leaving it empty.
std::string Trimmed(std::string s) {
    s.erase(0, std::min(s.find_first_not_of(' '), s.size()));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}
}  // namespace

// Linear search over the field names, which ReadTable stores in lower case, so the name given must
// be lower case too; an unknown name throws std::out_of_range naming the field.
int TableImage::column(const std::string& name) const {
    const auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) throw std::out_of_range("no field " + name);
    return static_cast<int>(it - names.begin());
}

TableImage ReadTable(const std::filesystem::path& file) {
    // The earlier exception setting is kept and put back after the table is closed, so callers see
    // their own setting again.
    const bool raise = engine::SetRaiseExceptions(true);
    engine::Select(0);
    engine::Use(file.string());
    TableImage image;
    // Field numbers run from 1 to FieldCount.
    for (int f = 1; f <= engine::FieldCount(); ++f) {
        std::string name = engine::Field(f);
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        image.names.push_back(name);
        image.types.push_back(engine::FieldType(f));
        image.lengths.push_back(engine::FieldLen(f));
        image.decimals.push_back(engine::FieldDec(f));
    }
    // Each field's text as stored, cut from the raw record (cheaper than formatting the values).
    const engine::TWorkArea& area = *engine::CurrentArea();
    // Records are numbered from 1; each Go loads record r into the area's raw buffer, which the
    // loop below slices.
    for (std::uint32_t r = 1; r <= engine::RecCount(); ++r) {
        engine::Go(r);
        std::vector<std::string> row;
        row.reserve(area.fields.size());
        for (const engine::TFieldDesc& f : area.fields) {
            // Each field is cut at its offset and length within the raw record, then trimmed at
            // both ends, so numbers and text both come back without padding.
            row.push_back(Trimmed(std::string(reinterpret_cast<const char*>(area.raw.data()) + f.offset, f.length)));
        }
        image.rows.push_back(std::move(row));
        // The first byte of the raw record holds the deletion mark, so deleted records stay in
        // rows and are only flagged here.
        image.deleted.push_back(area.raw[0] == engine::kRecordDeleted);
    }
    engine::CloseArea();
    engine::SetRaiseExceptions(raise);
    return image;
}

}  // namespace zelko::tools::test
