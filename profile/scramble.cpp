// Scrambling of profile texts.
#include "profile/scramble.h"

namespace zelko::profile {
namespace {

std::string_view EffectiveKey(std::string_view key) {
    // Using the default key for an empty key also keeps the modulo by key.size() below from
    // dividing by zero.
    return key.empty() ? kDefaultScrambleKey : key;
}

}  // namespace

std::string ScrambleText(std::string_view text, std::string_view key) {
    key = EffectiveKey(key);
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        int code = static_cast<unsigned char>(out[i]) + static_cast<unsigned char>(key[i % key.size()]);
        while (code > 126) code -= 94;
        out[i] = static_cast<char>(code);
    }
    return out;
}

std::string UnscrambleText(std::string_view text, std::string_view key) {
    key = EffectiveKey(key);
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        int code = static_cast<unsigned char>(out[i]) - static_cast<unsigned char>(key[i % key.size()]);
        while (code <= 32) code += 94;
        out[i] = static_cast<char>(code);
    }
    return out;
}

bool IsScramblable(std::string_view text) {
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Spaces, control characters and bytes above 126 fail the check. An empty text passes.
        if (u < 33 || u > 126) return false;
    }
    return true;
}

}  // namespace zelko::profile
