// Fuzzes the food selector's word rules with any typed or pasted text and any food name: the
// words and keys of a search are well formed, the index key is one of the keys, and a name's
// rank agrees with the words (a text always finds itself, in order).
// Input: one byte n, then n bytes of search text, then the food name.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/food_search_words.h"

using namespace zelko::catalogue;

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

constexpr std::string_view kSeparators = " ,;/()-";

void CheckWord(const std::string& word) {
    Check(!word.empty());
    Check(word.front() >= 'a' && word.front() <= 'z');
    Check(word.find_first_of(kSeparators) == std::string::npos);
    Check(static_cast<unsigned char>(word.back()) > ' ');
    for (char c : word) Check(!(c >= 'A' && c <= 'Z'));
}

KeyCounts Counts() {
    KeyCounts counts;
    for (const char* key : {"and ", "beef", "raw ", "with", "or  ", "a   ", "egg ", "eggs", "chic"})
        counts.set(key, 150);
    counts.set("soup", 90);
    return counts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t textLength = std::min<std::size_t>(data[0], size - 1);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), textLength);
    const std::string_view name(reinterpret_cast<const char*>(data + 1 + textLength), size - 1 - textLength);

    const SearchTerms terms = MakeSearchTerms(text);
    Check(terms.words.size() <= kMaxSearchWords && terms.keys.size() <= kMaxSearchWords);
    Check(terms.keys.size() <= terms.words.size());
    for (std::size_t i = 0; i < terms.words.size(); ++i) {
        CheckWord(terms.words[i]);
        Check(std::count(terms.words.begin(), terms.words.end(), terms.words[i]) == 1);
    }
    for (const std::string& key : terms.keys) {
        CheckWord(key);
        Check(key.size() <= kKeyLength);
        Check(std::any_of(terms.words.begin(), terms.words.end(),
                          [&](const std::string& w) { return w.starts_with(key); }));
    }

    static const KeyCounts counts = Counts();
    const std::string key = ChooseIndexKey(terms.keys, counts);
    Check(key.empty() == terms.keys.empty());
    if (!key.empty()) {
        Check(key.size() == kKeyLength);
        std::string bare = key;
        bare.erase(bare.find_last_not_of(' ') + 1);
        Check(std::find(terms.keys.begin(), terms.keys.end(), bare) != terms.keys.end());
    }

    const int rank = NameRank(name, terms.words);
    Check(rank >= 0 && rank <= 2);
    Check((rank == 0) == (terms.words.empty() || !NameMatches(name, terms.words)));
    // Every word a name is found by must begin one of the name's words.
    if (rank > 0) {
        for (const std::string& w : terms.words) Check(NameRank(name, {w}) > 0);
    }
    // A text finds itself, in order.
    if (!terms.words.empty()) Check(NameRank(text, terms.words) == 1);
    return 0;
}
