// The text rules of the food selector's word search: how a search text and a food name are cut
// into words, the four-letter keys of the word table, which key the search reads the word table
// by, and when a food name matches (and how well). Pure functions on Windows-1252 text.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zelko::catalogue {

// A search takes at most this many words; the rest of the text is ignored.
inline constexpr std::size_t kMaxSearchWords = 24;
// Keys of the word table are the first four letters of a word, blank-padded.
inline constexpr std::size_t kKeyLength = 4;
// A key with at most this many word-table rows is rare enough to be read at once.
inline constexpr int kCommonKeyRows = 100;

inline constexpr std::string_view kTooBroadText =
    "This is too broad a search; please narrow down your search by adding more search words";

// The words of a lower-case text: cut at blank, ",", ";", "/", "(", ")" and "-", each piece
// trimmed of blanks and control characters, kept when it begins with a letter a-z and is not
// already in the list, at most `limit` words.
std::vector<std::string> SplitWords(std::string_view lowerText, std::size_t limit = kMaxSearchWords);

// What a search text asks for: its words (lower case) and their distinct keys (the first four
// letters of each word, unpadded), both in the order typed.
struct SearchTerms {
    std::vector<std::string> words;
    std::vector<std::string> keys;
};
SearchTerms MakeSearchTerms(std::string_view text);

// How many word-table rows each key has. A key shorter than four letters stands for every key
// that begins with it ("egg" for "egg " and "eggs"), since a search word only has to begin a
// word of the name.
class KeyCounts {
  public:
    void set(std::string_view key, int rows);
    // Rows of every key that begins with the (unpadded) prefix.
    long rowsStartingWith(std::string_view prefix) const;
    bool empty() const { return m_rows.empty(); }

  private:
    std::map<std::string, int, std::less<>> m_rows;  // keys without their padding blanks
};

// The key the word table is read by, blank-padded to four characters: the first key that is
// not common (at most kCommonKeyRows rows), else the one with the fewest rows (the first of
// equals). Empty when there is no key: the search is too broad.
std::string ChooseIndexKey(const std::vector<std::string>& keys, const KeyCounts& counts);

// How a food name answers the search words: 0 when some word begins no word of the name; 1 when
// the name's words begin with the search words in the order typed (the j-th word of the name
// begins with the j-th search word); otherwise 2.
int NameRank(std::string_view name, const std::vector<std::string>& words);
inline bool NameMatches(std::string_view name, const std::vector<std::string>& words) {
    return NameRank(name, words) != 0;
}

// Whether a text is worth searching while it is still being typed: it holds a word of at least
// three letters.
bool WorthSearchingWhileTyping(std::string_view text);

}  // namespace zelko::catalogue
