// Reading a whole catalogue table at once, for the food selector's copy of the shipped foods and
// its word table. The read goes through an engine work area of its own, opened read-only and
// shared on the component's file, so that it neither moves the component's record nor pays the
// component's per-row costs (one bulk read of the word table is over ten times faster).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelko::datasets {
class TTzFileDataSet;
}

namespace zelko::catalogue {

// One record during a read: the requested fields by their position in the request. A field the
// table lacks reads as "" and 0.
class TableRecord {
  public:
    std::uint32_t recordNumber = 0;
    std::string_view text(std::size_t field) const { return m_texts[field]; }
    double number(std::size_t field) const { return m_numbers[field]; }

    std::vector<std::string> m_texts;  // character fields, trailing blanks removed
    std::vector<double> m_numbers;     // numeric fields
};

// Calls each(record) for every record of the table that is not marked deleted, in record order.
// Falls back to walking the component itself when its file cannot be opened a second time (an
// exclusive component). False when the table could not be read at all.
bool ReadWholeTable(datasets::TTzFileDataSet& table, std::span<const std::string_view> fields,
                    const std::function<void(const TableRecord&)>& each);

}  // namespace zelko::catalogue
