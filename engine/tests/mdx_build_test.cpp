// Building index files: the bytes of a new file, key lengths, sorted runs through the temporary
// file, unique, descending and FOR tags, the progress hook, the disk space check, refused tags.
#include <map>
#include <random>

#include "engine/mdx_build.h"
#include "mdx_fixture.h"

namespace zelko::engine::test {
namespace {

using mdx::Get16;
using mdx::Get32;

// Fixture for the build tests; it adds the disk-free reset and two helpers that turn a checked tag
// into (key, record) pairs comparable with plain names.
class MdxBuildTest : public MdxTest {
protected:
    // Clears the disk-free override after every test, so a test that sets it cannot make a later
    // build fail.
    void TearDown() override {
        mdx::SetDiskFreeForTesting(std::nullopt);
        MdxTest::TearDown();
    }
    // Strips the trailing blanks of a stored key, so a C 10 key such as "A" followed by nine
    // blanks compares equal to the plain name "A".
    static std::string entryKey(const CheckedEntry& e) {
        std::string s = e.key;
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }
    // Returns the tag's entries in stored order as trimmed key and record number, ready to compare
    // with a sorted expectation.
    static std::vector<std::pair<std::string, std::uint32_t>> entries(const CheckedTag& tag) {
        std::vector<std::pair<std::string, std::uint32_t>> out;
        for (const auto& e : tag.entries) out.emplace_back(entryKey(e), e.recno);
        return out;
    }
};

TEST_F(MdxBuildTest, EmptyTableGivesOneEmptyRootLeaf) {
    peopleTable();
    ASSERT_TRUE(MakeIndex({{"NAME", "name"}, {"AMT", "amount"}}));
    const auto bytes = readBytes(path("people.MDX"));
    // Worked layout for two tags: the header takes 2048 bytes (pages 0 to 3), and each tag takes
    // 1024 bytes for its root and 1024 for its tag header. NAME therefore uses pages 4 and 6, and
    // AMT uses pages 8 and 10.
    ASSERT_EQ(bytes.size(), 2048u + 4 * 1024) << "header, then per tag a node and its tag header";
    EXPECT_EQ(bytes[28], 2) << "tags in use";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[4])), "people");
    // The tag table starts at byte 512 with 32 bytes per entry, so tag n's entry lies at 512 + 32
    // * n and the first tag is entry 1.
    const std::uint8_t* entry1 = &bytes[512 + 32];
    EXPECT_EQ(Get32(entry1), 6u) << "the tag header follows its root";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry1 + 4)), "NAME");
    EXPECT_EQ(entry1[19], 2);
    EXPECT_EQ(entry1[20], 'C');
    // 6 * 512 = 3072: the tag header page that entry 1 points to.
    const std::uint8_t* header = &bytes[6 * 512];
    // The first four bytes of a tag header hold its root page, here 4.
    EXPECT_EQ(Get32(header), 4u);
    // 10 is the width of the C 10 name field.
    EXPECT_EQ(Get16(header + 12), 10) << "the key length of the blank field";
    const std::uint8_t* root = &bytes[4 * 512];
    // The first 32-bit word of a node holds its key count, 0 in an empty root.
    EXPECT_EQ(Get32(root), 0u);
    // Items start at byte 8, so with no keys the trailing pointer sits at offset 8.
    EXPECT_EQ(Get32(root + 8), 0u) << "trailing pointer 0: a leaf";
    EXPECT_EQ(Get32(&bytes[32]), 10u) << "page marker: the last tag header";

    // On an empty tag, GoTop must leave the area at both EOF and BOF.
    SetIndexTo();
    GoTop();
    EXPECT_TRUE(dEOF());
    EXPECT_TRUE(dBOF());
}

TEST_F(MdxBuildTest, KeyLengthsItemLengthsAndKeysPerNode) {
    std::string file = path("diary.dbf");
    CreateDbf(file, {{"person", 'N', 3, 0}, {"date", 'C', 8, 0}, {"index", 'N', 2, 0}, {"subindex", 'N', 3, 0},
                     {"born", 'D', 8, 0}, {"desc", 'C', 10, 0}});
    Use(file + " EXCLUSIVE");
    ASSERT_TRUE(MakeIndex({{"TAG1", "Str(person, 3) + date + Str(Index, 2) + Str(subindex, 3)"},
                           {"DESC", "desc"},
                           {"PERS", "person"},
                           {"BORN", "born"}}));
    const auto bytes = readBytes(path("diary.MDX"));
    struct Case {
        int entry, keyLength, item, maxKeys;
        char type;
    };
    // Each case holds the tag-table entry, key length, item length, keys per node and key type.
    // TAG1's key length is 3 + 8 + 2 + 3 = 16. The keys per node fill a 1024-byte node: 50 * 20 =
    // 1000, 63 * 16 = 1008, 84 * 12 = 1008.
    for (Case c : {Case{1, 16, 20, 50, 'C'}, Case{2, 10, 16, 63, 'C'}, Case{3, 12, 20, 50, 'N'}, Case{4, 8, 12, 84, 'D'}}) {
        // The tag-table entry's first word is the tag header page; multiplying by 512 gives its
        // byte offset.
        const std::uint8_t* t = &bytes[Get32(&bytes[512 + 32 * c.entry]) * 512];
        // Tag header offsets used here: 9 for the type, 12 for key length, 14 for keys per node,
        // 18 for item length.
        EXPECT_EQ(t[9], c.type) << c.entry;
        EXPECT_EQ(Get16(t + 12), c.keyLength) << c.entry;
        EXPECT_EQ(Get16(t + 18), c.item) << c.entry;
        EXPECT_EQ(Get16(t + 14), c.maxKeys) << c.entry;
    }
}

// Records with names drawn at random (many equal) in an exclusive table.
class MdxRunsTest : public MdxBuildTest, public ::testing::WithParamInterface<int> {};

TEST_P(MdxRunsTest, SortedRunsGiveTheOrderOfAnInMemorySort) {
    // The record count doubles as the random seed, so each size always builds the same table.
    const int records = GetParam();
    peopleTable();
    std::mt19937 random(records);
    std::vector<std::pair<std::string, std::uint32_t>> expected, expectedCount;
    for (int i = 1; i <= records; ++i) {
        // Only 5000 distinct names are drawn, so large sizes repeat names often, and the order of
        // equal keys is decided by record number.
        std::string name = "n" + std::to_string(random() % 5000);
        // The value runs from -9999 to 9999, which fits the N 5 field.
        int count = int(random() % 19999) - 9999;  // fits the N 5 field
        addPerson(name, count);
        expected.emplace_back(name, i);
        expectedCount.emplace_back(std::to_string(count), i);
    }
    // The fourth field makes COUNT descending.
    ASSERT_TRUE(MakeIndex({{"NAME", "name"}, {"COUNT", "count", "", true}}));
    // Only more than 8189 records make the last build spill its sorted runs to a temporary file;
    // the sizes 8189 and 8190 straddle that limit.
    EXPECT_EQ(mdx::LastBuildTemporaryFiles(), records > 8189 ? 1 : 0) << "the last tag's build";
    SetIndexTo();
    IndexCheck check = checkIndex();
    ASSERT_TRUE(check.ok()) << check.report();
    // Sorting the pairs orders names first and then record numbers. A blank-padded key sorts the
    // same way: "n12" plus blank comes before "n123", just as the prefix "n12" comes before
    // "n123".
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entries(*check.tag("NAME")), expected);
    // Descending numbers: the highest first, equal ones in record order.
    std::vector<std::pair<int, std::uint32_t>> numbers;
    for (auto& [text, recno] : expectedCount) numbers.emplace_back(std::stoi(text), recno);
    // A descending tag reverses the values but keeps equal values in ascending record order.
    std::sort(numbers.begin(), numbers.end(), [](auto& a, auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    const CheckedTag& count = *check.tag("COUNT");
    ASSERT_EQ(count.entries.size(), numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // The record number is checked first; on failure the message shows the decoded key beside
        // the expected value.
        ASSERT_EQ(count.entries[i].recno, numbers[i].second)
            << i << " value " << numbers[i].first << " got "
            << mdx::DecodeNumeric(reinterpret_cast<const std::uint8_t*>(count.entries[i].key.data()));
        ASSERT_DOUBLE_EQ(mdx::DecodeNumeric(reinterpret_cast<const std::uint8_t*>(count.entries[i].key.data())),
                         numbers[i].first);
    }
    // Walking the controlling order must meet every record once.
    EXPECT_EQ(order().size(), std::size_t(records));
}

// Boundary sizes include 8189 and 8190, either side of the temporary-file limit checked above.
INSTANTIATE_TEST_SUITE_P(Sizes, MdxRunsTest, ::testing::Values(1, 50, 51, 2521, 8189, 8190, 30000));

TEST_F(MdxBuildTest, UniqueTagKeepsTheLowestRecordOfEachKey) {
    peopleTable();
    addPerson("A", 1);
    addPerson("B", 2);
    addPerson("A", 3);
    // The fifth field makes a tag unique; UD is both descending and unique.
    ASSERT_TRUE(MakeIndex({{"U", "name", "", false, true}, {"UD", "name", "", true, true}}));
    SetIndexTo();
    IndexCheck check = checkIndex();
    ASSERT_TRUE(check.ok()) << check.report();
    using Entries = std::vector<std::pair<std::string, std::uint32_t>>;
    // Name A occurs at records 1 and 3; the unique tag keeps only record 1.
    EXPECT_EQ(entries(*check.tag("U")), (Entries{{"A", 1}, {"B", 2}}));
    // In descending order B comes first, and A still keeps record 1, not the later 3.
    EXPECT_EQ(entries(*check.tag("UD")), (Entries{{"B", 2}, {"A", 1}}));
}

TEST_F(MdxBuildTest, ForConditionIndexesOnlyRecordsThatPassItAndDeletedOnesToo) {
    peopleTable();
    for (int i = 1; i <= 10; ++i) addPerson("p" + std::to_string(i), i);
    Go(4);
    DeleteRec();
    // Only counts 6 to 10 pass "count > 5", giving 5 keys. No count passes "count > 100", so NONE
    // stays empty.
    ASSERT_TRUE(MakeIndex({{"BIG", "count", "count > 5"}, {"NONE", "count", "count > 100"}, {"ALL", "name"}}));
    SetIndexTo();
    IndexCheck check = checkIndex();
    ASSERT_TRUE(check.ok()) << check.report();
    EXPECT_EQ(check.tag("BIG")->entries.size(), 5u);
    EXPECT_EQ(check.tag("ALL")->entries.size(), 10u) << "the deleted record 4 keeps its key";
    auto bytes = readBytes(path("people.MDX"));
    // Reads byte 246 of the tag header of the given tag-table entry.
    auto holds = [&](int entry) { return bytes[Get32(&bytes[512 + 32 * entry]) * 512 + 246]; };
    // BIG holds five keys, so its byte 246 is 1; NONE holds none, so its byte is 0.
    EXPECT_EQ(holds(1), 1);
    EXPECT_EQ(holds(2), 0);
    EXPECT_EQ(bytes[Get32(&bytes[512 + 32 * 1]) * 512 + 245], 1);
    EXPECT_EQ(holds(3), 0) << "a tag without condition leaves the byte 0";
    SetOrderToTag("BIG");
    // The counts equal the record numbers, so ascending counts above 5 give records 6 to 10.
    EXPECT_EQ(order(), (std::vector<std::uint32_t>{6, 7, 8, 9, 10}));
    SetOrderToTag("NONE");
    GoTop();
    EXPECT_TRUE(dEOF());
    EXPECT_TRUE(dBOF());
    // On the empty tag GoTop leaves the record pointer one past the last record, 10 + 1 = 11.
    EXPECT_EQ(RecNo(), 11u);
}

TEST_F(MdxBuildTest, ProgressHookIsCalledTheAskedNumberOfTimesPerTag) {
    // Record counts from 0 upward show that the call count does not depend on the table size.
    for (int records : {0, 1, 7, 120, 1000}) {
        // Each round starts from a fresh engine and a newly created table.
        ResetEngine();
        SetRaiseExceptions(true);
        std::filesystem::remove(path("people.dbf"));
        peopleTable();
        for (int i = 0; i < records; ++i) addPerson("x", i);
        int calls = 0;
        SetIndexProgress([&] { ++calls; }, 100);
        ASSERT_TRUE(MakeIndex({{"A", "name"}, {"B", "count", "count > 3"}}));
        // 100 calls per tag over two tags give 200, even with no records.
        EXPECT_EQ(calls, 200) << records << " records";
        // The hook captures this round's local counter by reference, so it is removed before that
        // counter goes out of scope.
        SetIndexProgress({}, 0);
    }
}

TEST_F(MdxBuildTest, TooLittleDiskSpaceRefusesTheBuild) {
    peopleTable();
    for (int i = 0; i < 3000; ++i) addPerson("x", i);
    // Reports only 10 KBytes free, which the 3000-record build cannot fit into.
    mdx::SetDiskFreeForTesting(10);
    // With halting off, the refusal returns false instead of raising.
    HaltOffGuard quiet;
    EXPECT_FALSE(MakeIndex({{"A", "name"}}));
    EXPECT_EQ(EngineStatus, 227);
    std::string text = LastErrorText();
    EXPECT_NE(text.find("Insufficient disk space"), std::string::npos) << text;
    EXPECT_NE(text.find("Available disk space: 10 KBytes;needed: "), std::string::npos) << text;
    EXPECT_NE(text.find(" KBytes [MakeIndex]"), std::string::npos) << text;
}

TEST_F(MdxBuildTest, RefusedTagsReportTheirCodes) {
    peopleTable();
    addPerson("x", 1);
    struct Case {
        TTagDef tag;
        int code;
        const char* message;
    };
    // LONG's expression exceeds the 100-byte limit. LOGIC yields a logical value. WIDE gives 10 +
    // 95 = 105 bytes, above 100. EMPTY trims to length 0. NUMFOR's FOR condition is numeric, and
    // BADFOR's and SYNTAX's expressions end in a bare "+".
    const Case cases[] = {
        {{"LONG", std::string(221, 'x')}, 300, "Expression length exceeds 100 bytes [AddIndexTag()]"},
        {{"LOGIC", "count > 5"}, 254, "Wrong parser return type [AddIndexTag()]"},
        {{"WIDE", "name + Space(95)"}, 266, "Incorrect key length: Must be 1 to 100. [AddIndexTag()]"},
        {{"EMPTY", "Trim(Space(3))"}, 266, "Incorrect key length"},
        {{"BADFOR", "name", "count +"}, 351, "Invalid FOR expression for BADFOR [AddIndexTag()]"},
        {{"NUMFOR", "name", "count"}, 362, "Invalid FOR expression for NUMFOR"},
        {{"SYNTAX", "name +"}, 351, "[AddIndexTag()]"},
    };
    for (const auto& c : cases) {
        HaltOffGuard quiet;
        LastErrorText();
        // Each build adds OK first, then the refused tag. Two lines of tag list mean one tag, so
        // only OK stayed in the file.
        EXPECT_FALSE(MakeIndex({{"OK", "name"}, c.tag})) << c.tag.name;
        EXPECT_EQ(EngineStatus, c.code) << c.tag.name;
        EXPECT_NE(LastErrorMessage().find(c.message), std::string::npos) << c.tag.name << ": " << LastErrorMessage();
        // The tags before the refused one stay in the file.
        EXPECT_EQ(IndexTagList(path("people.MDX")).size(), 2u) << c.tag.name;
    }
}

TEST_F(MdxBuildTest, TagListGivesTwoLinesPerTag) {
    peopleTable();
    addPerson("x", 1);
    ASSERT_TRUE(MakeIndex({{"fd1", "Str(count, 10)"}, {"NAMES", "Upper(name)", "count > 0", true, true}}));
    // Each tag gives a line "NAME,descending,unique,expression" and then its FOR condition, or ""
    // when it has none; the name fd1 is listed as FD1.
    const std::vector<std::string> expected = {"FD1,F,F,Str(count, 10)", "", "NAMES,T,T,Upper(name)", "count > 0"};
    EXPECT_EQ(IndexTagList(path("people.MDX")), expected);
    SetIndexTo();
    EXPECT_EQ(TagList(), expected);
    {
        HaltOffGuard quiet;
        // A missing file gives an empty list and status 2.
        EXPECT_TRUE(IndexTagList(path("missing.MDX")).empty());
        EXPECT_EQ(EngineStatus, 2);
    }
}

TEST_F(MdxBuildTest, AddingATagReplacesOnlyTheTagOfTheSameName) {
    peopleTable();
    addPerson("b", 2);
    addPerson("a", 1);
    ASSERT_TRUE(MakeIndex({{"FD1", "name"}, {"X", "count"}, {"Y", "amount"}}));
    // Reopens the people index for adding tags one at a time; CloseMdxBuild ends the session.
    ASSERT_TRUE(CreateMdxHeader("people"));
    // FD is a new name, because it differs from FD1, and it is appended after FD1, X and Y.
    ASSERT_TRUE(AddIndexTag({"FD", "count"}));
    // "x" matches X without regard to case. X's slot is taken by the last entry, FD, and the new
    // descending X is appended: FD1, FD, Y, X.
    ASSERT_TRUE(AddIndexTag({"x", "name", "", true}));
    CloseMdxBuild();
    EXPECT_EQ(IndexTagList(path("people.MDX")),
              (std::vector<std::string>{"FD1,F,F,name", "", "FD,F,F,count", "", "Y,F,F,amount", "", "X,T,F,name", ""}))
        << "X gave way: the last entry moved into its place";
    SetIndexTo();
    IndexCheck check = checkIndex();
    EXPECT_TRUE(check.ok()) << check.report();
    SetOrderToTag("X");
    // The new X is descending by name, so b comes before a.
    EXPECT_EQ(names(), (std::vector<std::string>{"b", "a"}));
}

TEST_F(MdxBuildTest, AFileHoldsAtMost47Tags) {
    peopleTable();
    addPerson("a", 1);
    std::vector<TTagDef> tags;
    // The 47 tags alternate between a C key on name and an N key on count.
    for (int i = 1; i <= 47; ++i) tags.push_back({"T" + std::to_string(i), i % 2 ? "name" : "count"});
    ASSERT_TRUE(MakeIndex(tags));
    SetIndexTo();
    EXPECT_EQ(TagCount(), 47);
    IndexCheck check = checkIndex();
    EXPECT_TRUE(check.ok()) << check.report();
    tags.push_back({"T48", "name"});
    HaltOffGuard quiet;
    EXPECT_FALSE(MakeIndex(tags));
    // A 48th tag refuses the whole build.
    EXPECT_EQ(EngineStatus, 220);
}

TEST_F(MdxBuildTest, KeysOfAnOemTableAreStoredInTheOemCodePage) {
    peopleTable();
    addPerson("M\xFCller", 1);  // ü in Windows-1252
    addPerson("Mzz", 2);
    addPerson("Ma", 3);
    ASSERT_TRUE(MakeIndex({{"NAME", "name"}}));
    SetIndexTo();
    IndexCheck check = checkIndex();
    ASSERT_TRUE(check.ok()) << check.report();
    const auto& e = check.tag("NAME")->entries;
    ASSERT_EQ(e.size(), 3u);
    // Byte 0x81 sorts after 'z', so the stored key "M\x81ller" falls after "Mzz" and comes last of
    // the three.
    EXPECT_EQ(e[2].key.substr(0, 6), "M\x81ller") << "ü is 0x81 in CP437, after Mzz";
    EXPECT_EQ(CurrentKeyText(), pad("Ma", 10));
    GoBottom();
    // The key text is converted back, so the last key shows the original byte 0xFC.
    EXPECT_EQ(CurrentKeyText(), pad("M\xFCller", 10)) << "shown in ANSI again";
    // The search value is given in the table's original byte and still finds record 1.
    EXPECT_TRUE(FindExact("M\xFCller"));
    EXPECT_EQ(RecNo(), 1u);
}

}  // namespace
}  // namespace zelko::engine::test
