// Query strings and form bodies.
#include "exchange_server/form_fields.h"

#include <unordered_set>

#include "recipes/exchange_text.h"

namespace zelko::exchange {

// Splits at each '&' and skips empty pairs, so "a=1&&b" gives fields a and b, and a pair without
// '=' gets an empty value. Names are decoded at once, but values stay views into encoded, so the
// text passed in must outlive this object. Only the first repeated name is kept as the duplicate.
FormFields::FormFields(std::string_view encoded) {
    std::unordered_set<std::string> seen;
    while (!encoded.empty()) {
        const std::size_t amp = encoded.find('&');
        const std::string_view pair = encoded.substr(0, amp);
        encoded.remove_prefix(amp == std::string_view::npos ? encoded.size() : amp + 1);
        if (pair.empty()) continue;
        const std::size_t eq = pair.find('=');
        Field field{recipes::PercentDecode(pair.substr(0, eq)),
                    eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1)};
        if (!seen.insert(field.name).second && m_duplicate.empty()) m_duplicate = field.name;
        m_fields.push_back(std::move(field));
    }
}

// The first field of that name wins, and its value is decoded only when asked for.
std::optional<std::string> FormFields::value(std::string_view name) const {
    const auto r = raw(name);
    if (!r) return std::nullopt;
    return recipes::PercentDecode(*r);
}

std::optional<std::string_view> FormFields::raw(std::string_view name) const {
    for (const Field& field : m_fields) {
        if (field.name == name) return field.raw;
    }
    return std::nullopt;
}

std::vector<std::string> FormFields::names() const {
    std::vector<std::string> out;
    out.reserve(m_fields.size());
    for (const Field& field : m_fields) out.push_back(field.name);
    return out;
}

}  // namespace zelko::exchange
