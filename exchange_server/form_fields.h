// The fields of a query string or a form body ("a=1&b=two+words"): names and values are
// percent-decoded into Windows-1252 bytes. A value can also be taken raw, before decoding, for
// texts split at their own separators first (the ingredient rows of an upload).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelko::exchange {

class FormFields {
  public:
    explicit FormFields(std::string_view encoded);

    // The decoded value of the first field called name, or nullopt.
    std::optional<std::string> value(std::string_view name) const;
    // The value of the first field called name as sent, or nullopt.
    std::optional<std::string_view> raw(std::string_view name) const;
    // A name that occurs more than once, or "" when none does.
    const std::string& duplicate() const { return m_duplicate; }
    // The decoded names, in order.
    std::vector<std::string> names() const;

  private:
    struct Field {
        std::string name;
        std::string_view raw;
    };
    std::vector<Field> m_fields;
    std::string m_duplicate;
};

}  // namespace zelko::exchange
