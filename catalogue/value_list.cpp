// The named value list.
#include "catalogue/value_list.h"

namespace zelko::catalogue {

// Only the bytes A to Z are changed. Add and both lookups go through this, so names match
// regardless of ASCII letter case.
std::string LowerAscii(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

bool TDatabaseObject::Add(std::string_view name, float value, std::string_view text) {
    if (m_count >= kCapacity) return false;
    // Slots are reused after Clear, so every member is overwritten here; text is assigned even
    // when empty.
    TDatabaseRecord& r = m_records[static_cast<std::size_t>(m_count++)];
    r.name = LowerAscii(name);
    r.value = value;
    r.text.assign(text);
    return true;
}

const TDatabaseRecord* TDatabaseObject::Lookup(std::string_view lowerName) const {
    // A linear scan over the filled slots. With duplicate names, the earliest entry added is
    // returned.
    for (int i = 0; i < m_count; ++i) {
        if (m_records[static_cast<std::size_t>(i)].name == lowerName) return &m_records[static_cast<std::size_t>(i)];
    }
    return nullptr;
}

float NutrientValue(std::string_view name, const TDatabaseObject& list) {
    if (const std::size_t hash = name.find('#'); hash != std::string_view::npos) name = name.substr(0, hash);
    const TDatabaseRecord* r = list.Lookup(LowerAscii(name));
    return r ? r->value : 0.0f;
}

std::string NutrientText(std::string_view name, const TDatabaseObject& list) {
    const TDatabaseRecord* r = list.Lookup(LowerAscii(name));
    return r ? r->text : std::string();
}

}  // namespace zelko::catalogue
