// The index file layout in bytes: numeric packed-decimal keys, date keys, key orders, node and
// item sizes, and the tag-name tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/mdx_format.h"

namespace zelko::engine::mdx {
namespace {

// Checks the index file's byte layout against fixed bytes and against its own comparison
// functions. Numeric keys are packed decimals built from a value or from its printed text, and
// they must sort, round and decode like the values they hold. Date keys are day numbers stored as
// doubles, with the blank key above every date. The tests also cover sort prefixes against the
// full key order, item and node sizes, header and tag-header fields, and the tag-name tree.
// numeric() gives every case a full-length key as a vector so whole keys compare at once, and
// fixed seeds make each run check the same random values.
std::vector<std::uint8_t> numeric(double value, int decimals) {
    std::vector<std::uint8_t> key(kNumericKeyLength);
    EncodeNumeric(value, decimals, key.data());
    return key;
}

struct NumericCase {
    double value;
    int decimals;
    std::vector<std::uint8_t> prefix;  // the first bytes; the rest must be zero
};

// Zero has one key whatever the decimals or sign: 0, 0 with two decimals and -0.0 all expect the
// same bytes, so a negative zero sorts and matches as zero.
TEST(MdxNumericKey, EncodesPackedDecimal) {
    const NumericCase cases[] = {
        {0, 0, {0x34, 0x01}},
        {0, 2, {0x34, 0x01}},
        {-0.0, 2, {0x34, 0x01}},
        {12.5, 1, {0x36, 0x0D, 0x12, 0x50}},
        {100, 0, {0x37, 0x29, 0x10}},
        {-0.05, 2, {0x33, 0x85, 0x50}},
        {1, 0, {0x35, 0x29, 0x10}},
        {-12.5, 1, {0x36, 0x8D, 0x12, 0x50}},
        {0.5, 1, {0x34, 0x05, 0x50}},
        {1234.56, 2, {0x38, 0x19, 0x12, 0x34, 0x56}},
        {120, 1, {0x37, 0x29, 0x12}},
        {12.346, 2, {0x36, 0x11, 0x12, 0x35}},  // rounded to the decimals: 12.35, 4 digits
        {0.001, 3, {0x32, 0x05, 0x10}},
    };
    for (const auto& c : cases) {
        auto key = numeric(c.value, c.decimals);
        std::vector<std::uint8_t> expected = c.prefix;
        expected.resize(kNumericKeyLength, 0);
        EXPECT_EQ(key, expected) << c.value << " with " << c.decimals << " decimals";
    }
}

// The expected order comes from the values as rounded to the decimals, not from the raw doubles.
// With 0 decimals -0.05, -0.001, 0, 0.001 and 0.05 all print as 0 or -0, so their keys must
// compare equal, and 9.99 must equal 10.
TEST(MdxNumericKey, OrderFollowsTheValues) {
    const double values[] = {-1e15, -1000, -12.5, -1, -0.5, -0.05, -0.001, 0, 0.001, 0.05, 0.5,
                             1,     9.99,  10,    12.5, 100, 1000.25, 1e6, 123456789012.0, 1e15};
    for (int decimals : {0, 2, 3}) {
        std::vector<std::vector<std::uint8_t>> keys;
        std::vector<double> rounded;
        for (double v : values) {
            keys.push_back(numeric(v, decimals));
            char text[64];
            // Printing with "%.*f" and reading back gives the rounded value that the key holds, so
            // ties after rounding expect 0.
            std::snprintf(text, sizeof text, "%.*f", decimals, v);
            rounded.push_back(std::atof(text));
        }
        for (std::size_t i = 0; i < keys.size(); ++i) {
            for (std::size_t j = 0; j < keys.size(); ++j) {
                int expected = rounded[i] < rounded[j] ? -1 : rounded[i] > rounded[j] ? 1 : 0;
                EXPECT_EQ(CompareNumeric(keys[i].data(), keys[j].data()), expected)
                    << values[i] << " vs " << values[j] << " with " << decimals << " decimals";
            }
        }
    }
}

TEST(MdxNumericKey, ValuesAreRoundedAsTheirPrintedFormIs) {
    // Keys are made from the value printed with the decimals; halves of the exact binary value
    // decide the rounding (2.675 is 2.67499.. and gives 2.67).
    std::mt19937 random(21);
    std::uniform_real_distribution<double> wide(-1e7, 1e7);
    std::vector<double> values = {2.675, 1.005, 0.125, -0.125, 2.5, 3.5, -2.5, 0.0049, 1e12 + 0.5, 123456789.125};
    // Odd i adds a wide random double; even i adds an integer over 1000, which has at most three
    // decimals and so often lands on halves when printed with fewer.
    for (int i = 0; i < 20000; ++i) values.push_back(i % 2 ? wide(random) : double(int(wide(random))) / 1000);
    for (double v : values) {
        for (int decimals : {0, 1, 2, 3, 4}) {
            char text[128];
            std::snprintf(text, sizeof text, "%.*f", decimals, v);
            std::uint8_t expected[kNumericKeyLength];
            EncodeNumericText(text, decimals, expected);
            // 20010 values times five decimal counts gives 100050 checks; ASSERT stops at the
            // first mismatch so one fault prints one line.
            ASSERT_EQ(numeric(v, decimals), std::vector<std::uint8_t>(expected, expected + 12)) << text;
        }
    }
}

// 12.5 keeps 3 digits and 12.50 keeps 4, so byte 1 differs. CompareNumeric must still find them
// equal, which a plain byte comparison of the keys would not.
TEST(MdxNumericKey, SameValueWithOtherDigitCountsCompareEqual) {
    std::uint8_t a[kNumericKeyLength], b[kNumericKeyLength];
    EncodeNumericText("12.5", 1, a);
    EncodeNumericText("12.50", 2, b);
    EXPECT_NE(a[1], b[1]) << "the digit counts differ";
    EXPECT_EQ(CompareNumeric(a, b), 0);
}

TEST(MdxNumericKey, DecodesBackToTheValue) {
    // Every value has at most three decimals, so encoding with 3 and decoding must give it back
    // within EXPECT_DOUBLE_EQ's tolerance.
    for (double v : {0.0, 1.0, -1.0, 12.5, -0.05, 0.001, 1234.56, 100.0, 987654321.0, -42.75}) {
        EXPECT_DOUBLE_EQ(DecodeNumeric(numeric(v, 3).data()), v) << v;
    }
}

TEST(MdxNumericKey, MoreThanTwentyDigitsAreCut) {
    auto big = numeric(1e30, 0);  // 31 digits: only the first 20 are stored, and only they count
    EXPECT_EQ((big[1] >> 2) & 0x1F, 20);
    EXPECT_EQ(big[0], 52 + 20);
    // Losing the digits past the twentieth must not change the order: the cut 1e30 key still sorts
    // above 1e15.
    EXPECT_GT(CompareNumeric(big.data(), numeric(1e15, 0).data()), 0);
}

// EncodeDate takes a day number and stores it as an 8-byte double. The blank key must compare
// above every real date, so blank dates come last in an ascending tag.
TEST(MdxDateKey, DayNumberAsDoubleAndBlankAboveAll) {
    std::uint8_t early[8], late[8], blank[8];
    EncodeDate(2451545, early);  // 1 January 2000
    EncodeDate(2461000, late);
    EncodeDate(kBlankDateKey, blank);
    EXPECT_DOUBLE_EQ(DecodeDate(early), 2451545);
    const std::uint8_t expected[8] = {0, 0, 0, 0x80, 0x2C, 0xB4, 0x42, 0x41};  // 2451545.0, little-endian
    EXPECT_TRUE(std::equal(early, early + 8, expected));
    EXPECT_LT(CompareDate(early, late), 0);
    EXPECT_LT(CompareDate(late, blank), 0);
    EXPECT_EQ(CompareDate(blank, blank), 0);
}

// A prefix may tie on unequal numeric keys, so only differing prefixes must agree with
// CompareNumeric, with the result negated for a descending tag. Equal keys, made every tenth round
// by y = x, must give equal prefixes. For dates the prefix must match the full comparison both
// ways.
TEST(MdxSortPrefix, AgreesWithTheKeyOrder) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> value(-1e6, 1e6);
    for (int i = 0; i < 2000; ++i) {
        double x = value(random), y = value(random);
        if (i % 10 == 0) y = x;
        for (int decimals : {0, 2}) {
            auto a = numeric(x, decimals), b = numeric(y, decimals);
            for (bool descending : {false, true}) {
                auto pa = SortPrefix('N', a.data(), 12, descending), pb = SortPrefix('N', b.data(), 12, descending);
                int r = CompareNumeric(a.data(), b.data());
                if (descending) r = -r;
                if (pa != pb) {
                    EXPECT_EQ(pa < pb, r < 0) << x << " " << y;
                }
                if (r == 0) {
                    EXPECT_EQ(pa, pb);
                }
            }
        }
        std::uint8_t da[8], db[8];
        // Adding 2e6 to a value drawn from -1e6 to 1e6 keeps every day number at 1e6 or above.
        EncodeDate(std::floor(x) + 2e6, da);
        EncodeDate(std::floor(y) + 2e6, db);
        auto pa = SortPrefix('D', da, 8, false), pb = SortPrefix('D', db, 8, false);
        EXPECT_EQ(pa < pb, CompareDate(da, db) < 0);
        EXPECT_EQ(pa == pb, CompareDate(da, db) == 0);
    }
    // A prefix alone decides the order for an 8-byte date or character key, but not for a 9-byte
    // character key or a 12-byte numeric key; the latter is why the numeric loop above accepts
    // tied prefixes.
    EXPECT_TRUE(PrefixDecides('D', 8));
    EXPECT_TRUE(PrefixDecides('C', 8));
    EXPECT_FALSE(PrefixDecides('C', 9));
    EXPECT_FALSE(PrefixDecides('N', 12));
}

// Each row pairs a key type and length with its item length and the keys one node holds. Larger
// items fit fewer keys: 104-byte items fit 9, 8-byte items fit 126.
TEST(MdxLayout, ItemLengthsAndKeysPerNode) {
    struct Case {
        char type;
        int keyLength, item, maxKeys;
    };
    const Case cases[] = {{'C', 16, 20, 50}, {'C', 10, 16, 63}, {'N', 12, 20, 50}, {'D', 8, 12, 84},
                          {'C', 100, 104, 9}, {'C', 1, 8, 126}, {'C', 30, 36, 28}};
    for (const auto& c : cases) {
        EXPECT_EQ(ItemLength(c.type, c.keyLength), c.item) << c.type << c.keyLength;
        EXPECT_EQ(MaxKeysPerNode(c.item), c.maxKeys) << c.type << c.keyLength;
    }
}

// A new header keeps the year as its last two digits (2026 gives 26) and cuts the table name to 15
// characters. It starts with no tags in use at byte 28, and a count of 48 must fail
// HeaderLayoutValid.
TEST(MdxLayout, NewHeaderAndTagHeaderBytes) {
    HeaderBlock h;
    InitHeader(h, "a_table_name_longer_than_15", 2026, 12, 12);
    EXPECT_EQ(h[0], 2);
    EXPECT_EQ(h[1], 26);
    EXPECT_EQ(h[2], 12);
    EXPECT_EQ(h[3], 12);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&h[4])), "a_table_name_lo");
    EXPECT_EQ(Get16(&h[20]), 2);
    EXPECT_EQ(Get16(&h[22]), 1024);
    EXPECT_EQ(h[24], 1);
    EXPECT_EQ(h[25], 48);
    EXPECT_EQ(Get16(&h[26]), 32);
    EXPECT_EQ(h[28], 0);
    EXPECT_EQ(h[44], 26);
    EXPECT_TRUE(HeaderLayoutValid(h));
    h[28] = 48;
    EXPECT_FALSE(HeaderLayoutValid(h)) << "more than 47 tags";

    // The 50 and 20 read back here are the keys per node and item length that the layout test
    // gives a 16-byte character key. The key expression is stored at offset 24 and the FOR text at
    // 762.
    TagHeader t;
    InitTagHeader(t, {'C', 16, true, true, "Str(person, 3) + date", "count > 0"}, 6, true);
    EXPECT_EQ(Get32(&t[0]), 6u);
    EXPECT_EQ(t[8], 0x10 | 0x08 | 0x40);
    EXPECT_EQ(t[9], 'C');
    EXPECT_EQ(Get16(&t[12]), 16);
    EXPECT_EQ(Get16(&t[14]), 50);
    EXPECT_EQ(Get16(&t[16]), 0);
    EXPECT_EQ(Get16(&t[18]), 20);
    EXPECT_EQ(t[23], 1);
    EXPECT_EQ(TagText(t, 24), "Str(person, 3) + date");
    EXPECT_EQ(t[245], 1);
    EXPECT_EQ(t[246], 1);
    EXPECT_EQ(TagText(t, 762), "count > 0");
    // Reusing the same buffer checks that InitTagHeader rewrites the flag byte and clears bytes
    // 245 and 246 rather than keeping the earlier tag's values.
    InitTagHeader(t, {'N', 12, false, false, "count", ""}, 6, true);
    EXPECT_EQ(t[8], 0x10);
    EXPECT_EQ(Get16(&t[16]), 1);
    EXPECT_EQ(t[245], 0);
    EXPECT_EQ(t[246], 0) << "only a tag with a FOR condition marks that it holds keys";
}

// Names go in as M, C, T, A, M2, and each entry's bytes 16, 17 and 18 hold its left, right and
// parent links, with entry 0's byte 17 naming the root. M2 sorts after M, so it goes right to T;
// it sorts before T, so it becomes T's left child.
TEST(MdxLayout, NameTreeIsAnUnbalancedSearchTreeInEntryOrder) {
    HeaderBlock h;
    InitHeader(h, "t", 2026, 1, 1);
    const char* names[] = {"M", "C", "T", "A", "M2"};
    for (int i = 0; i < 5; ++i) std::memcpy(TagEntry(h, i + 1) + 4, names[i], std::strlen(names[i]));
    // The tags-in-use count must be set before RebuildNameTree so that it links all five entries.
    h[header::kTagsInUse] = 5;
    RebuildNameTree(h);
    auto links = [&](int n) {
        const std::uint8_t* e = TagEntry(h, n);
        return std::vector<int>{e[16], e[17], e[18]};
    };
    EXPECT_EQ(TagEntry(h, 0)[17], 1);
    EXPECT_EQ(links(1), (std::vector<int>{2, 3, 0}));  // M: C left, T right
    EXPECT_EQ(links(2), (std::vector<int>{4, 0, 1}));  // C: A left
    EXPECT_EQ(links(3), (std::vector<int>{5, 0, 1}));  // T: M2 left
    EXPECT_EQ(links(4), (std::vector<int>{0, 0, 2}));
    EXPECT_EQ(links(5), (std::vector<int>{0, 0, 3}));
}

}  // namespace
}  // namespace zelko::engine::mdx
