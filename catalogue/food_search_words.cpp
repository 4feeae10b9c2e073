// The text rules of the word search.
#include "catalogue/food_search_words.h"

#include <limits>

#include "catalogue/value_list.h"

namespace zelko::catalogue {
namespace {

// Blanks appear here as separators. Tabs do not: they are only trimmed at the ends of a piece, so
// "a\tb" stays one piece.
constexpr std::string_view kSeparators = " ,;/()-";

// Every byte from 0 to 32 counts as blank. Bytes of 128 and up do not, because of the unsigned
// cast.
bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Calls take(piece) for every trimmed piece of the text in order; stops when it returns false.
template <typename Take>
void ForEachPiece(std::string_view text, Take take) {
    std::size_t start = 0;
    // Using <= takes the text after the last separator even when it is empty. "egg," yields "egg"
    // and then "".
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(kSeparators, start);
        if (end == std::string_view::npos) end = text.size();
        if (!take(Trimmed(text.substr(start, end - start)))) return;
        start = end + 1;
    }
}

// Only lower-case ASCII letters qualify, so the text must be lower-cased first. Pieces starting
// with a digit or an accented letter are refused.
bool StartsWithLetter(std::string_view word) {
    return !word.empty() && word.front() >= 'a' && word.front() <= 'z';
}

// Adds the piece to the list unless it is refused or already there; false once the list is full.
bool Accept(std::vector<std::string>& list, std::string_view piece, std::size_t limit) {
    // The limit is checked before the piece is looked at. Refused and repeated pieces return true
    // so that splitting goes on.
    if (list.size() >= limit) return false;
    if (!StartsWithLetter(piece)) return true;
    for (const std::string& w : list) {
        if (w == piece) return true;
    }
    list.emplace_back(piece);
    return true;
}

}  // namespace

std::vector<std::string> SplitWords(std::string_view lowerText, std::size_t limit) {
    std::vector<std::string> words;
    ForEachPiece(lowerText, [&](std::string_view piece) { return Accept(words, piece, limit); });
    return words;
}

SearchTerms MakeSearchTerms(std::string_view text) {
    const std::string lower = LowerAscii(Trimmed(text));
    SearchTerms terms;
    terms.words = SplitWords(lower);
    // Keys of the words taken, so that the key read always belongs to a word the names must hold.
    for (const std::string& word : terms.words) {
        // Each key is the first four letters of a word, with repeats collapsed. "chicken chickpea"
        // gives the one key "chic", while "egg eggs" gives "egg" and "eggs".
        Accept(terms.keys, Trimmed(std::string_view(word).substr(0, kKeyLength)), kMaxSearchWords);
    }
    return terms;
}

void KeyCounts::set(std::string_view key, int rows) {
    const std::string_view bare = Trimmed(key);
    // Blank keys are dropped, and setting the same key again overwrites its count.
    if (!bare.empty()) m_rows[std::string(bare)] = rows;
}

long KeyCounts::rowsStartingWith(std::string_view prefix) const {
    long rows = 0;
    // The transparent map comparator allows lookup by string_view, and keys that begin with the
    // prefix sit together. With "egg" = 5 and "eggs" = 7, the prefix "egg" gives 12 and "eggs"
    // gives 7.
    for (auto it = m_rows.lower_bound(prefix); it != m_rows.end() && it->first.starts_with(prefix); ++it) {
        rows += it->second;
    }
    return rows;
}

// With keys "chic" (300 rows) and "soup" (80), the result is "soup ". With 300 and 150, it is
// "soup" for having fewer. With empty counts every key has 0 rows, so the first key wins.
std::string ChooseIndexKey(const std::vector<std::string>& keys, const KeyCounts& counts) {
    std::string chosen;
    long fewest = std::numeric_limits<long>::max();
    for (const std::string& key : keys) {
        const long rows = counts.rowsStartingWith(key);
        if (rows <= kCommonKeyRows) {
            chosen = key;
            break;
        }
        if (rows < fewest) {
            fewest = rows;
            chosen = key;
        }
    }
    if (!chosen.empty()) chosen.resize(kKeyLength, ' ');
    return chosen;
}

// For the words "chick" and "soup": "Chicken soup" gives 1, "Soup, chicken" gives 2, and "Chicken
// broth" gives 0. SplitWords drops repeated name words, which shifts the positions used for the
// order test.
int NameRank(std::string_view name, const std::vector<std::string>& words) {
    if (words.empty()) return 0;
    const std::vector<std::string> nameWords =
        SplitWords(LowerAscii(name), std::numeric_limits<std::size_t>::max());
    bool inOrder = true;
    for (std::size_t j = 0; j < words.size(); ++j) {
        bool found = false;
        for (const std::string& w : nameWords) {
            if (w.starts_with(words[j])) {
                found = true;
                break;
            }
        }
        if (!found) return 0;
        if (j >= nameWords.size() || !nameWords[j].starts_with(words[j])) inOrder = false;
    }
    return inOrder ? 1 : 2;
}

bool WorthSearchingWhileTyping(std::string_view text) {
    for (const std::string& word : MakeSearchTerms(text).words) {
        // The size is counted in bytes. "eg ch" is not worth searching; "egg" is.
        if (word.size() >= 3) return true;
    }
    return false;
}

}  // namespace zelko::catalogue
