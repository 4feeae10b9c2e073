// The named value list through which one row's nutrients and derived values reach displays,
// totals and reports: up to 100 entries of a lower-case name, a single-precision value and a
// text (for character fields).
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zelko::catalogue {

struct TDatabaseRecord {
    std::string name;  // lower case
    float value = 0;
    std::string text;
};

class TDatabaseObject {
public:
    static constexpr int kCapacity = 100;

    // Appends an entry; an entry beyond the 100th is dropped (false). The name is stored
    // lower-cased.
    bool Add(std::string_view name, float value, std::string_view text = {});
    void Clear() { m_count = 0; }

    int Count() const { return m_count; }
    const TDatabaseRecord& operator[](int i) const { return m_records[static_cast<std::size_t>(i)]; }
    // The first entry with this (already lower-case) name, or nullptr.
    const TDatabaseRecord* Lookup(std::string_view lowerName) const;

private:
    std::array<TDatabaseRecord, kCapacity> m_records;
    int m_count = 0;
};

// The value of the first entry named name (compared lower-cased); a name containing "#" is
// cut before it, so a display-column entry ("cal#45") can be passed as it is. 0 when absent.
float NutrientValue(std::string_view name, const TDatabaseObject& list);

// The text of the entry named name (lower-cased); empty when absent.
std::string NutrientText(std::string_view name, const TDatabaseObject& list);

// name in lower case (ASCII letters only; other bytes are kept).
std::string LowerAscii(std::string_view name);

}  // namespace zelko::catalogue
