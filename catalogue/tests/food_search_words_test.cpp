// The text rules of the word search: splitting, keys, the choice of the index key, name ranks.
#include "catalogue/food_search_words.h"

#include <gtest/gtest.h>

namespace zelko::catalogue::test {
namespace {

using Words = std::vector<std::string>;

// The common keys and their row counts as the selector was first tuned (another catalogue).
KeyCounts ReferenceCounts() {
    KeyCounts counts;
    const std::pair<const char*, int> rows[] = {
        {"and ", 336}, {"bean", 101}, {"beef", 200}, {"boil", 141}, {"cann", 284}, {"cere", 262},
        {"chee", 157}, {"chic", 126}, {"cook", 475}, {"drai", 135}, {"dry ", 220}, {"fast", 103},
        {"fat ", 126}, {"food", 117}, {"froz", 132}, {"lean", 124}, {"meat", 109}, {"mix ", 101},
        {"or  ", 113}, {"prep", 189}, {"raw ", 303}, {"read", 230}, {"salt", 228}, {"seed", 122},
        {"sepa", 104}, {"soup", 126}, {"with", 582}};
    for (const auto& [key, n] : rows) counts.set(key, n);
    return counts;
}

TEST(SearchTerms, SplitsLowersDropsDuplicatesAndNonWords) {
    struct Case {
        const char* text;
        Words words;
        Words keys;
    };
    const Case cases[] = {
        {"  Raw Beef ", {"raw", "beef"}, {"raw", "beef"}},
        {"beef,raw;(lean)/ground-chuck",
         {"beef", "raw", "lean", "ground", "chuck"},
         {"beef", "raw", "lean", "grou", "chuc"}},
        {"milk 2%", {"milk"}, {"milk"}},
        {"2%", {}, {}},
        {"1/2", {}, {}},
        {"beef beef BEEF", {"beef"}, {"beef"}},
        {"chicken chickpea", {"chicken", "chickpea"}, {"chic"}},
        {"\tapple\t pie", {"apple", "pie"}, {"appl", "pie"}},
        {"caf\xe9 \xe9"
         "clair",
         {"caf\xe9"},
         {"caf\xe9"}},  // a word must begin with a-z
        {"abc\x01"
         "d",
         {"abc\x01"
          "d"},
         {"abc"}},  // a key is trimmed of control characters too
        {"", {}, {}},
    };
    for (const Case& c : cases) {
        const SearchTerms terms = MakeSearchTerms(c.text);
        EXPECT_EQ(terms.words, c.words) << c.text;
        EXPECT_EQ(terms.keys, c.keys) << c.text;
    }
}

TEST(SearchTerms, TakesAtMostTwentyFourWords) {
    std::string text;
    for (char c = 'a'; c <= 'z'; ++c) text += std::string(1, c) + "x ";
    const SearchTerms terms = MakeSearchTerms(text);
    ASSERT_EQ(terms.words.size(), kMaxSearchWords);
    EXPECT_EQ(terms.words.back(), "xx");  // the 24th letter's word; y and z are dropped
    EXPECT_EQ(terms.keys.size(), kMaxSearchWords);

    // Keys come from the words taken only: a key of a dropped word would miss foods.
    std::string same;
    for (int i = 0; i < 30; ++i) same += "salad" + std::to_string(i) + " ";
    const SearchTerms salads = MakeSearchTerms(same + "beef");
    EXPECT_EQ(salads.words.size(), kMaxSearchWords);
    EXPECT_EQ(salads.keys, Words({"sala"}));
}

TEST(SearchTerms, LongPasteIsCutNotRefused) {
    const std::string paste(10 * 1024, 'a');
    const SearchTerms terms = MakeSearchTerms(paste + " beef");
    EXPECT_EQ(terms.words, Words({paste, "beef"}));
    EXPECT_EQ(terms.keys, Words({"aaaa", "beef"}));
}

TEST(IndexKey, ChoosesTheRarestKeyOrTheFirstUncommonOne) {
    const KeyCounts counts = ReferenceCounts();
    struct Case {
        const char* text;
        const char* key;
    };
    const Case cases[] = {
        {"raw beef", "beef"},           // 200 rows over 303
        {"chicken with rice", "rice"},  // not a common key: taken at once
        {"chicken with", "chic"},       // 126 over 582
        {"with chicken", "chic"},
        {"beef or", "or  "},   // short words are padded
        {"lean fat", "lean"},  // 124 over 126
        {"fat lean", "lean"},
        {"boil soup", "soup"},     // 126 over 141
        {"soup chicken", "soup"},  // equal counts: the first
        {"milk 2%", "milk"},
        {"2%", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseIndexKey(MakeSearchTerms(c.text).keys, counts), c.key) << c.text;
}

TEST(IndexKey, AShortWordCountsEveryKeyItBegins) {
    KeyCounts counts;
    counts.set("egg ", 60);
    counts.set("eggs", 70);
    counts.set("eggp", 5);
    counts.set("oil ", 20);
    EXPECT_EQ(counts.rowsStartingWith("egg"), 135);
    EXPECT_EQ(counts.rowsStartingWith("eggs"), 70);
    EXPECT_EQ(counts.rowsStartingWith("e"), 135);
    EXPECT_EQ(counts.rowsStartingWith("x"), 0);
    // "egg" reads 135 rows and so is common; "oil" is not.
    EXPECT_EQ(ChooseIndexKey({"egg", "oil"}, counts), "oil ");
    EXPECT_EQ(ChooseIndexKey({"egg", "eggs"}, counts), "eggs");
}

TEST(NameRank, WordsBeginNameWordsInOrderOrNot) {
    struct Case {
        const char* name;
        const char* search;
        int rank;
    };
    const Case cases[] = {
        {"Peanut Butter Cookies", "peanut butter", 1},
        {"Peanut Butter Cookies", "pea but", 1},
        {"Peanut Butter Cookies", "butter peanut", 2},
        {"Peanut Butter Cookies", "cookies", 2},
        {"Peanut Butter Cookies", "peanut jelly", 0},
        {"Peanut Butter Cookies", "eanut", 0},  // a word must begin a word of the name
        {"Beef, ground, raw", "beef raw", 2},
        {"Beef, ground, raw", "beef ground", 1},
        {"Milk, reduced fat, fluid, 2% milkfat", "milk 2%", 1},
        {"Milk, reduced fat, fluid, 2% milkfat", "milkfat", 2},
        // Every word must match, also when two words share their first four letters.
        {"Chicken, broilers", "chicken chickpea", 0},
        {"Hummus (chickpeas) with chicken", "chicken chickpea", 2},
        {"Chicken chickpea stew", "chicken chickpea", 1},
        {"Oil, olive", "oil", 1},
        {"", "oil", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NameRank(c.name, MakeSearchTerms(c.search).words), c.rank) << c.name << " / " << c.search;
    }
    EXPECT_EQ(NameRank("Oil, olive", {}), 0);
}

TEST(TypingSearch, NeedsAWordOfThreeLetters) {
    EXPECT_FALSE(WorthSearchingWhileTyping(""));
    EXPECT_FALSE(WorthSearchingWhileTyping("be"));
    EXPECT_FALSE(WorthSearchingWhileTyping("a b 2%"));
    EXPECT_TRUE(WorthSearchingWhileTyping("bee"));
    EXPECT_TRUE(WorthSearchingWhileTyping("a egg"));
}

}  // namespace
}  // namespace zelko::catalogue::test
