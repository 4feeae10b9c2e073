// Index operations: opening, the controlling tag, navigation in key order, Find and FindExact,
// keeping tags current on append and replace, pack, zap and Reindex, and long runs of changes
// checked against the structure of the file.
#include <functional>
#include <map>
#include <random>
#include <set>

#include "mdx_fixture.h"

namespace zelko::engine::test {
namespace {

// Drives the engine's table and index calls through the MdxTest fixture and checks positions,
// record orders, status codes and error texts. It then reads the written file with checkIndex or
// IndexChecker and compares the entries it finds. threePeople and foods build small tables, make a
// multi-tag index with MakeIndex and open it with SetIndexTo; every order-dependent call here
// comes after that step. entryRecords reduces a checked tag to its record numbers in entry order,
// so a walk with order() or reverseOrder() can be compared with what the file holds. Records past
// the end report RecCount() + 1 as their number.
class MdxOpsTest : public MdxTest {
protected:
    // people: c(1), a(2), b(3) with counts 30, 10, 20.
    void threePeople() {
        peopleTable();
        addPerson("c", 30, 3.5, "03/01/2020");
        addPerson("a", 10, 1.25, "01/15/2021");
        addPerson("b", 20, -2, "12/31/2019");
        // The tests below rely on these orders: NAME gives 2, 3, 1; COUNT (descending) gives 1, 3,
        // 2; BORN gives 3, 1, 2; AMT gives 3, 2, 1.
        ASSERT_TRUE(MakeIndex({{"NAME", "name"}, {"COUNT", "count", "", true}, {"BORN", "born"}, {"AMT", "amount"}}));
        SetIndexTo();
    }

    // A food table: item_num N 10, food C 30, with a tag on Str(item_num, 10).
    void foods(const std::vector<std::pair<int, std::string>>& rows) {
        std::string file = path("foods.dbf");
        CreateDbf(file, {{"item_num", 'N', 10, 0}, {"food", 'C', 30, 0}, {"sort_order", 'N', 10, 0}});
        Use(file + " EXCLUSIVE");
        for (auto& [n, food] : rows) {
            ClearRecord();
            setI(1, n);
            setC(2, food);
            // sort_order is item_num % 3, so FD2's second part varies between records.
            setI(3, n % 3);
            Append();
        }
        // Str(item_num, 10) right-justifies, so FD1 keys begin with blanks: 5 becomes nine blanks
        // and a 5.
        ASSERT_TRUE(MakeIndex({{"FD1", "Str(item_num, 10)"},
                               {"FD2", "Str(item_num, 10) + Str(sort_order, 10)"},
                               {"FOOD", "food"},
                               {"FOODD", "food", "", true}}));
        SetIndexTo();
    }

    static std::vector<std::uint32_t> entryRecords(const CheckedTag& tag) {
        std::vector<std::uint32_t> out;
        for (const auto& e : tag.entries) out.push_back(e.recno);
        return out;
    }
};

TEST_F(MdxOpsTest, OpeningStandsOnTheFirstRecordOfTheFirstTag) {
    threePeople();
    EXPECT_TRUE(IndexIsOpen());
    EXPECT_EQ(TagCount(), 4);
    EXPECT_EQ(CurrentOrder(), 1);
    EXPECT_EQ(RecNo(), 2u);
    // Opening the index makes the first tag, NAME, control the order and moves to its first
    // record, 2 (name a).
    EXPECT_EQ(order(), (std::vector<std::uint32_t>{2, 3, 1}));
    EXPECT_EQ(reverseOrder(), (std::vector<std::uint32_t>{1, 3, 2}));
    SetOrderTo(2);
    EXPECT_EQ(order(), (std::vector<std::uint32_t>{1, 3, 2})) << "descending counts";
    SetOrderToTag("born");
    EXPECT_EQ(order(), (std::vector<std::uint32_t>{3, 1, 2}));
    // The shortened name AM selects AMT, as the order 3, 2, 1 shows, and tag names match in either
    // case ("born" selects BORN).
    SetOrderToTag("AM");
    EXPECT_EQ(order(), (std::vector<std::uint32_t>{3, 2, 1}));
    SetOrderTo(0);
    EXPECT_EQ(CurrentOrder(), 0);
    EXPECT_EQ(order(), (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_EQ(reverseOrder(), (std::vector<std::uint32_t>{3, 2, 1}));
    SetOrderToTag("COUNT");
    EXPECT_EQ(CurrentOrder(), 2);
    EXPECT_EQ(IndexTagDescription(), path("people.MDX") + " [tag: COUNT]");
    EXPECT_EQ(IndexTagDescription(1), path("people.MDX") + " [tag: NAME]");
    EXPECT_TRUE(CloseIndex());
    EXPECT_FALSE(IndexIsOpen());
    EXPECT_EQ(order(), (std::vector<std::uint32_t>{1, 2, 3}));
}

TEST_F(MdxOpsTest, OrderErrorsReportTheirTexts) {
    threePeople();
    struct Case {
        std::function<void()> call;
        int code;
        std::string message;
    };
    const std::string table = path("people.dbf");
    // The cases run in turn on one table. Once SetIndexTo("nothere") fails, no index is open,
    // which is why the last three report 221 instead of 220.
    const Case cases[] = {
        {[] { SetOrderTo(5); }, 220,
         "Invalid Index Order Specified: SET_ORDER_TO. [Set_Order_To(5)] (DBF=" + table + ")"},
        {[] { SetOrderToTag("ZZ"); }, 220,
         "Invalid Index Order Specified: SET_ORDER_TO. [SetOrderToTag(ZZ)] (DBF=" + table + ")"},
        {[] { SetIndexTo("nothere"); }, 2, "SetIndexTo(nothere)"},
        {[] { SetOrderTo(1); }, 221, "Index not open. (DBF=" + table + ") [Set_Order_To(1)]"},
        {[] { Find("a"); }, 221, "Index not open. (DBF=" + table + ") [Find]"},
        {[] { Reindex(); }, 221, "Index not open. (DBF=" + table + ") [Reindex]"},
    };
    for (const auto& c : cases) {
        HaltOffGuard quiet;
        c.call();
        EXPECT_EQ(EngineStatus, c.code) << c.message;
        EXPECT_EQ(LastErrorMessage(), c.message);
    }
}

TEST_F(MdxOpsTest, SkippingFollowsTheTagToBothEnds) {
    threePeople();
    // In NAME order the last record is 1 (c), and one step past it lands on record 4, one past the
    // last record.
    GoBottom();
    EXPECT_EQ(RecNo(), 1u);
    Skip(1);
    EXPECT_EQ(RecNo(), 4u);
    EXPECT_TRUE(dEOF());
    EXPECT_TRUE(dBOF());
    {
        HaltOffGuard quiet;
        Skip(1);
        EXPECT_EQ(EngineStatus, 212) << "past the end";
    }
    // At the end both EOF and BOF are set, so a step back stays on record 4 instead of returning
    // to the last key.
    Skip(-1);
    EXPECT_EQ(RecNo(), 4u) << "the end sets the beginning flag too: a step back does nothing";
    GoBottom();
    EXPECT_EQ(RecNo(), 1u);
    EXPECT_FALSE(dEOF());
    GoTop();
    Skip(-1);
    EXPECT_EQ(RecNo(), 2u);
    EXPECT_TRUE(dBOF());
    Skip(1);
    EXPECT_EQ(RecNo(), 3u);
    Go(1);
    Skip(-1);
    // Go(1) moves the tag to record 1's key, so stepping back reaches b, record 3.
    EXPECT_EQ(RecNo(), 3u) << "Go puts the tag on the record";
    Skip(2);
    EXPECT_TRUE(dEOF());
}

TEST_F(MdxOpsTest, FindComparesAShortTextWithTheKeysBeginning) {
    foods({{12, "apple"}, {5, "pear"}, {40000, "bread"}, {7, "apricot"}});
    struct Case {
        std::string text;
        bool exact;
        bool found;
        std::uint32_t recno;
    };
    // Records are 1: 12 apple, 2: 5 pear, 3: 40000 bread, 4: 7 apricot. A miss leaves the position
    // at record 5 with EOF set. Find compares only as many characters as the text has; FindExact
    // compares the whole key.
    const Case cases[] = {
        {rjust(5, 10), false, true, 2},
        {"5", false, false, 5},                // compares one character: keys begin with blanks
        {rjust(40000, 10), true, true, 3},
        {"     4", false, true, 3},            // the first key beginning with it
        {"     4", true, false, 5},            // padded with blanks it is another key
        {rjust(99999, 10), false, false, 5},   // above every key
        {rjust(1, 10), false, false, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        EXPECT_EQ(c.exact ? FindExact(c.text) : Find(c.text), c.found);
        EXPECT_EQ(Found(), c.found);
        EXPECT_EQ(RecNo(), c.recno);
        EXPECT_EQ(dEOF(), !c.found);
    }
    SetOrderToTag("FD2");
    EXPECT_TRUE(Find(rjust(12, 10))) << "a value of the first part finds the composite key";
    EXPECT_EQ(RecNo(), 1u);
    SetOrderToTag("FOOD");
    // apple comes before apricot, so Find("ap") stops on apple.
    EXPECT_TRUE(Find("ap"));
    EXPECT_EQ(getC(2).substr(0, 5), "apple");
    EXPECT_FALSE(FindExact("ap"));
    EXPECT_TRUE(FindExact("apricot"));
    EXPECT_EQ(RecNo(), 4u);
    // SetFindExact returns the earlier setting, which is put back so the rest of the test uses the
    // default.
    bool previous = SetFindExact(true);
    EXPECT_FALSE(Find("ap")) << "the exact-match setting";
    SetFindExact(previous);
    SetOrderToTag("FOODD");
    EXPECT_TRUE(Find("ap"));
    // In a descending tag the largest key that begins with ap comes first, so apricot is found
    // before apple.
    EXPECT_EQ(RecNo(), 4u) << "descending: the highest key beginning with ap";
    EXPECT_TRUE(FindExact("apple"));
    EXPECT_EQ(RecNo(), 1u);
    EXPECT_FALSE(Find("zz"));
    EXPECT_TRUE(dEOF());
}

TEST_F(MdxOpsTest, FindOnNumbersDatesAndTheFilter) {
    threePeople();
    SetOrderToTag("AMT");
    // The text is read as a number, so "1.25" finds the amount 1.25 and "1.3" finds nothing.
    EXPECT_TRUE(Find("1.25"));
    EXPECT_EQ(RecNo(), 2u);
    EXPECT_TRUE(Find("-2"));
    EXPECT_EQ(RecNo(), 3u);
    EXPECT_FALSE(Find("1.3"));
    SetOrderToTag("BORN");
    // Blanks around the date text are passed over.
    EXPECT_TRUE(Find(" 03/01/2020 "));
    EXPECT_EQ(RecNo(), 1u);
    // An invalid date becomes the blank date key, and no record has a blank birth date.
    EXPECT_FALSE(Find("02/30/2020")) << "not a date: the blank date";
    SetOrderToTag("COUNT");
    EXPECT_TRUE(Find("20"));
    EXPECT_EQ(RecNo(), 3u);

    SetOrderToTag("NAME");
    addPerson("b", 21);  // record 4, a second b
    Go(3);
    DeleteRec();
    // HideDeleted is a global setting; it is set back to false at the end so later tests see
    // deleted records again.
    Settings.HideDeleted = true;
    EXPECT_TRUE(Find("b")) << "the deleted b is passed over";
    EXPECT_EQ(RecNo(), 4u);
    Go(4);
    DeleteRec();
    // The first visible key after the deleted b's is c, which does not begin with b, so Find fails
    // and stands at the end.
    EXPECT_FALSE(Find("b")) << "the next visible record is c";
    EXPECT_TRUE(dEOF());
    Settings.HideDeleted = false;

    int found = Found();
    // Find("") returns the earlier Found() result and changes nothing.
    EXPECT_EQ(Find(""), bool(found)) << "an empty text does nothing";
    SetOrderTo(0);
    HaltOffGuard quiet;
    EXPECT_FALSE(Find("a"));
    EXPECT_EQ(EngineStatus, 254);
    EXPECT_EQ(LastErrorMessage(), "Cannot use Find() with index order 0 (natural order) [Find]");
}

TEST_F(MdxOpsTest, AppendedEqualKeysGoBeforeExistingOnesUntilRebuilt) {
    threePeople();
    addPerson("b", 1);
    addPerson("b", 2);
    EXPECT_EQ(RecNo(), 5u);
    EXPECT_EQ(CurrentKeyText(), pad("b", 10));
    IndexCheck check = checkIndex();
    ASSERT_TRUE(check.ok()) << check.report();
    // An appended b goes before existing equal keys, so the newest b (5) comes first, then 4, then
    // the original 3.
    EXPECT_EQ(entryRecords(*check.tag("NAME")), (std::vector<std::uint32_t>{2, 5, 4, 3, 1}));
    Skip(1);
    // The position stays on record 5's entry, and the entry after it is record 4.
    EXPECT_EQ(RecNo(), 4u) << "the tag stands on the appended record";
    Reindex();
    EXPECT_EQ(CurrentOrder(), 1);
    check = checkIndex();
    ASSERT_TRUE(check.ok()) << check.report();
    // Reindex puts equal keys back in record order: 3, 4, 5.
    EXPECT_EQ(entryRecords(*check.tag("NAME")), (std::vector<std::uint32_t>{2, 3, 4, 5, 1}));
}

TEST_F(MdxOpsTest, UniqueTagKeepsTheFirstRecordOfAKey) {
    peopleTable();
    addPerson("a", 1);
    ASSERT_TRUE(MakeIndex({{"U", "name", "", false, true}}));
    SetIndexTo();
    addPerson("a", 2);
    addPerson("b", 3);
    // Record 2's a is not indexed because record 1 already holds that key in the unique tag.
    EXPECT_EQ(order(), (std::vector<std::uint32_t>{1, 3}));
    Go(1);
    setC(1, "c");
    Replace();
    // Renaming record 1 frees the key a, but record 2 is not added until the tag is rebuilt.
    EXPECT_EQ(order(), (std::vector<std::uint32_t>{3, 1})) << "record 2's a is not indexed";
    IndexCheck check = checkIndex();
    EXPECT_TRUE(check.ok()) << check.report();
}

TEST_F(MdxOpsTest, ReplaceMovesChangedKeysOnlyAndWritesNothingOtherwise) {
    threePeople();
    Go(2);
    const auto before = readBytes(path("people.MDX"));
    // 1.25 is record 2's current amount, so no key changes and the file must stay byte for byte
    // the same.
    setN(3, 1.25);
    Replace();
    EXPECT_EQ(readBytes(path("people.MDX")), before) << "no key changed: no node written";

    SetOrderToTag("NAME");
    Go(2);
    setC(1, "d");
    Replace();
    EXPECT_EQ(RecNo(), 2u);
    EXPECT_EQ(CurrentKeyText(), pad("d", 10));
    Skip(-1);
    // After the rename the record sits last, behind c (record 1), and the tag is positioned on it.
    EXPECT_EQ(RecNo(), 1u) << "the tag follows the record to its new place";
    EXPECT_EQ(names(), (std::vector<std::string>{"b", "c", "d"}));
    IndexCheck check = checkIndex();
    EXPECT_TRUE(check.ok()) << check.report();
}

TEST_F(MdxOpsTest, ForConditionFollowsReplacedRecordsUntilTheTagIsEmpty) {
    peopleTable();
    for (int i = 1; i <= 120; ++i) addPerson("p" + std::to_string(i % 40), i);
    ASSERT_TRUE(MakeIndex({{"POS", "name", "count > 0"}, {"ALL", "count"}}));
    SetIndexTo();
    // Natural order makes the walk visit each record once while every Replace takes that record's
    // key out of POS.
    SetOrderTo(0);
    for (GoTop(); !dEOF(); Skip(1)) {
        setI(2, 0);
        Replace();
    }
    SetOrderToTag("POS");
    GoTop();
    EXPECT_TRUE(dEOF());
    EXPECT_TRUE(dBOF());
    // With POS empty, GoTop sets both EOF and BOF and stands on 121, one past the 120 records.
    EXPECT_EQ(RecNo(), 121u);
    IndexCheck check = checkIndex();
    ASSERT_TRUE(check.ok()) << check.report();
    EXPECT_TRUE(check.tag("POS")->entries.empty());
    EXPECT_EQ(check.tag("POS")->depth, 1) << "an empty root leaf";
    auto bytes = readBytes(path("people.MDX"));
    // The 32-bit value at file offset 512 + 32, times 512, locates the first tag's header, POS.
    // Its byte 246 marks that a FOR tag holds keys, and it must be cleared once the tag is empty.
    EXPECT_EQ(bytes[mdx::Get32(&bytes[512 + 32]) * 512 + 246], 0);

    Go(7);
    setI(2, 5);
    Replace();
    EXPECT_EQ(order(), (std::vector<std::uint32_t>{7})) << "a record that passes again is indexed again";
}

TEST_F(MdxOpsTest, PackZapAndReindexRebuildEveryTag) {
    threePeople();
    for (int i = 0; i < 200; ++i) addPerson("x" + std::to_string(i % 17), i);
    SetOrderToTag("COUNT");
    // Records 1, 4, ..., 202 are deleted: 68 of the 203, leaving 135 after Pack.
    for (std::uint32_t r = 1; r <= 203; r += 3) {
        Go(r);
        DeleteRec();
    }
    ASSERT_TRUE(Pack());
    EXPECT_EQ(RecCount(), 135u);
    EXPECT_EQ(CurrentOrder(), 2) << "the same tag controls again";
    IndexCheck check = checkIndex();
    ASSERT_TRUE(check.ok()) << check.report();
    EXPECT_EQ(order().size(), 135u);
    ASSERT_TRUE(Zap());
    check = checkIndex();
    ASSERT_TRUE(check.ok()) << check.report();
    // Zap must leave every tag empty but usable, as the append below shows.
    for (const auto& tag : check.tags) EXPECT_TRUE(tag.entries.empty()) << tag.name;
    GoTop();
    EXPECT_TRUE(dEOF());
    addPerson("new", 1);
    EXPECT_EQ(order(), (std::vector<std::uint32_t>{1}));
}

TEST_F(MdxOpsTest, TagsStayCurrentInRecordOrderAndDeletionLeavesThem) {
    threePeople();
    SetOrderTo(0);
    addPerson("aa", 5);
    Go(1);
    setC(1, "0");
    Replace();
    Go(2);
    const auto before = readBytes(path("people.MDX"));
    DeleteRec();
    RecallRec();
    // Deleting and recalling a record does not change its keys, so the index file must not be
    // rewritten.
    EXPECT_EQ(readBytes(path("people.MDX")), before) << "deleting and recalling change no tag";
    EXPECT_EQ(order(), (std::vector<std::uint32_t>{1, 2, 3, 4})) << "record order";
    SetOrderToTag("NAME");
    // "0" sorts before the letters, so the renamed record 1 comes first.
    EXPECT_EQ(names(), (std::vector<std::string>{"0", "a", "aa", "b"}));
    IndexCheck check = checkIndex();
    EXPECT_TRUE(check.ok()) << check.report();
}

TEST_F(MdxOpsTest, AKeyThatFailsInALaterTagTakesTheEarlierTagsKeysOutAgain) {
    peopleTable();
    for (int i = 0; i < 5; ++i) addPerson("p" + std::to_string(i), 3);
    ASSERT_TRUE(MakeIndex({{"NAME", "name"}, {"PART", "Left(name, count)"}}));
    SetIndexTo();
    try {
        // Left(name, count) gives 3-character keys at build time, so count 5 makes a key longer
        // than PART allows.
        addPerson("q", 5);  // Left(name, 5) is 5 characters where the tag has 3
        FAIL() << "the append should report the key length";
    } catch (const EVovuzError& e) {
        const std::string text = e.what();
        EXPECT_EQ(EngineStatus, 266);
        EXPECT_NE(text.find("Expected Length=   3"), std::string::npos) << text;
        EXPECT_NE(text.find("[AppendNewKey]"), std::string::npos) << text;
    }
    // The check uses five records, the ones before the failed append, so a NAME key the append
    // left behind would fail it.
    IndexCheck check = IndexChecker::Check(path("people.MDX"), 5);
    EXPECT_TRUE(check.ok()) << "NAME holds the five old records only\n" << check.report();
}

TEST_F(MdxOpsTest, ReplacingARecordWhoseKeyIsMissingReportsIt) {
    threePeople();
    Go(2);
    // After Poke the stored record no longer matches its NAME key. Replace then cannot find record
    // 2 under the key it looks for, and it reports this instead of changing the tag.
    Poke("z", 1, 2);  // the stored name changes behind the index's back
    setC(1, "y");
    HaltOffGuard quiet;
    Replace();
    EXPECT_EQ(EngineStatus, 254);
    EXPECT_EQ(LastErrorMessage(),
              "Record number 2 not found in index." + path("people.MDX") + " [tag: NAME] [CompareKeys]");
}

TEST_F(MdxOpsTest, AReaderWhoseRecordMovedAwayGoesOnFromItsOldPlace) {
    std::string file = path("walk.dbf");
    CreateDbf(file, {{"name", 'C', 10, 0}, {"count", 'N', 5, 0}});
    Use(file);
    ASSERT_TRUE(FLock());
    for (const char* name : {"b", "d", "f", "h"}) {
        ClearRecord();
        setC(1, name);
        Append();
    }
    Unlock();
    ASSERT_TRUE(MakeIndex({{"NAME", "name"}}));
    SetIndexTo();
    Select(2);
    // A second work area opens the same table, not exclusively, with its own position in the same
    // index.
    Use(file + " ALIAS OTHER");
    SetIndexTo();
    GoTop();
    Skip(1);
    ASSERT_EQ(getC(1), pad("d", 10));
    // The first area moves d to the end and puts a new key just after the old place.
    Select(1);
    Go(2);
    ASSERT_TRUE(RLock());
    setC(1, "z");
    Replace();
    Unlock();
    ASSERT_TRUE(ALock());
    ClearRecord();
    setC(1, "e");
    Append();
    Unlock();
    Select(2);
    std::vector<std::string> seen;
    for (Skip(1); !dEOF(); Skip(1)) seen.push_back(getC(1).substr(0, 1));
    // The second area goes on from d's old place, so it sees the new e and the moved z in key
    // order.
    EXPECT_EQ(seen, (std::vector<std::string>{"e", "f", "h", "z"})) << "on from where d stood, in order";
    GoBottom();
    Skip(-1);
    EXPECT_EQ(getC(1), pad("h", 10));
}

TEST_F(MdxOpsTest, CurrentKeyTextByKeyType) {
    threePeople();
    SetOrderToTag("AMT");
    Go(3);
    // Each key type has its own text form: a numeric key shows as a number with its decimals, and
    // a date key as MM/DD/YYYY.
    EXPECT_EQ(CurrentKeyText(), "   -2.00");
    EXPECT_EQ(CurrentKeyText(1), pad("b", 10)) << "another tag: the record's own key";
    SetOrderToTag("BORN");
    EXPECT_EQ(CurrentKeyText(), "12/31/2019");
    SetOrderTo(0);
    // With no controlling tag the text is the record number after "Rec:".
    EXPECT_EQ(CurrentKeyText(), "Rec:         3");
    SetOrderToTag("COUNT");
    GoBottom();
    Skip(1);
    EXPECT_EQ(CurrentKeyText(), "    0") << "no current record: a blank key";
}

TEST_F(MdxOpsTest, ChoosingATagAtTheEndKeepsTheEnd) {
    threePeople();
    GoBottom();
    Skip(1);
    // Choosing a tag while at the end leaves the position at the end on record 4; it does not move
    // to the tag's first key.
    SetOrderToTag("COUNT");
    EXPECT_TRUE(dEOF());
    EXPECT_EQ(RecNo(), 4u);
    GoBottom();
    // COUNT is descending, so its last record holds the smallest count, 10, in record 2.
    EXPECT_EQ(RecNo(), 2u) << "the last record in count order";
    SetOrderToTag("NAME");
    // Changing tags keeps the current record, and the next step follows the new tag: b, record 3.
    EXPECT_EQ(RecNo(), 2u);
    Skip(1);
    EXPECT_EQ(RecNo(), 3u);
}

// Long runs of appends and replaces on tags with few keys per node (deep trees, many splits
// and removals), checked against a model after every round.
TEST_F(MdxOpsTest, LongRunsOfChangesKeepEveryTagSound) {
    std::string file = path("long.dbf");
    CreateDbf(file, {{"code", 'C', 96, 0}, {"n", 'N', 6, 1}, {"born", 'D', 8, 0}, {"flag", 'L', 1, 0}});
    Use(file + " EXCLUSIVE");
    ASSERT_TRUE(MakeIndex({{"CODE", "code"},
                           {"CODED", "code", "", true},
                           {"NUM", "n", "", true},
                           {"BORN", "born"},
                           {"UNIQ", "Left(code, 3)", "", false, true},
                           {"FLAGGED", "code", "flag"}}));
    SetIndexTo();
    std::mt19937 random(11);
    // codes is the model: each record's current code, updated by setRow before every Append or
    // Replace.
    std::map<std::uint32_t, std::string> codes;
    auto setRow = [&](std::uint32_t recno) {
        std::string code = "k" + std::to_string(random() % 700);
        setC(1, pad(code, 96));
        setN(2, double(int(random() % 20000) - 10000) / 10);
        std::string born = "0" + std::to_string(1 + random() % 9) + "/1" + std::to_string(random() % 9) + "/20" +
                           std::to_string(10 + random() % 15);
        std::uint8_t* d = FieldAddress(3);
        d[0] = 10;
        std::memcpy(d + 1, born.data(), 10);
        setL(4, random() % 3 == 0);
        codes[recno] = code;
    };
    for (int round = 0; round < 6; ++round) {
        for (int i = 0; i < 400; ++i) {
            ClearRecord();
            setRow(RecCount() + 1);
            Append();
        }
        for (int i = 0; i < 300; ++i) {
            std::uint32_t r = 1 + random() % RecCount();
            Go(r);
            setRow(r);
            Replace();
        }
        IndexCheck check = checkIndex();
        ASSERT_TRUE(check.ok()) << "round " << round << "\n" << check.report();
        std::multiset<std::string> expected;
        for (auto& [r, code] : codes) expected.insert(pad(code, 96));
        std::multiset<std::string> got;
        for (const auto& e : check.tag("CODE")->entries) got.insert(e.key);
        // CODE has no condition, so its keys must be exactly the model's codes, duplicates
        // included.
        EXPECT_EQ(got, expected) << "round " << round;
        // A unique tag keeps one record per key; a key whose record moved away stays out until
        // the tag is rebuilt, even when other records still have it.
        std::set<std::string> prefixes;
        for (auto& [r, code] : codes) prefixes.insert(pad(code, 3));
        EXPECT_LE(check.tag("UNIQ")->entries.size(), prefixes.size());
        // Every UNIQ entry must hold the first three characters of its own record's current code.
        for (const auto& e : check.tag("UNIQ")->entries) EXPECT_EQ(e.key, pad(codes[e.recno], 3).substr(0, 3));
        if (round == 5) {
            EXPECT_GE(check.tag("CODE")->depth, 4) << "nine keys per node: a deep tree";
        }
        // Navigation walks the same entries as the structure.
        SetOrderToTag("CODED");
        std::vector<std::uint32_t> walked = order();
        EXPECT_EQ(walked, entryRecords(*check.tag("CODED")));
        SetOrderToTag("NUM");
        walked = reverseOrder();
        // reverseOrder walks NUM from the end, so reversing it must give the entries in file
        // order.
        std::reverse(walked.begin(), walked.end());
        EXPECT_EQ(walked, entryRecords(*check.tag("NUM")));
    }
    Reindex();
    IndexCheck check = checkIndex();
    EXPECT_TRUE(check.ok()) << check.report();
    // Reindex keeps the controlling tag, NUM (order 3), which was chosen last in the loop.
    EXPECT_EQ(CurrentOrder(), 3);
    std::set<std::string> prefixes;
    for (auto& [r, code] : codes) prefixes.insert(pad(code, 3));
    // Only after the rebuild does UNIQ hold every distinct prefix once.
    EXPECT_EQ(check.tag("UNIQ")->entries.size(), prefixes.size());
}

// Taking every key out in random order empties leaves, bypasses interior nodes and shrinks
// the root down to an empty leaf; putting them back grows the tree again.
TEST_F(MdxOpsTest, RemovingEveryKeyShrinksTheTreeToAnEmptyRoot) {
    std::string file = path("shrink.dbf");
    CreateDbf(file, {{"code", 'C', 96, 0}, {"flag", 'L', 1, 0}});
    Use(file + " EXCLUSIVE");
    const int records = 600;
    for (int i = 0; i < records; ++i) {
        ClearRecord();
        // 7919 % 1000 is 919, which shares no factor with 1000, so the 600 codes are all
        // different: i = 1 gives c919, i = 2 gives c838.
        setC(1, pad("c" + std::to_string(i * 7919 % 1000), 96));
        setL(2, true);
        Append();
    }
    ASSERT_TRUE(MakeIndex({{"ON", "code", "flag"}, {"ALL", "code"}}));
    SetIndexTo();
    // This vector hides the fixture's order(), which is why the walk below calls MdxTest::order().
    std::vector<std::uint32_t> order(records);
    for (int i = 0; i < records; ++i) order[i] = std::uint32_t(i + 1);
    std::mt19937 random(3);
    // The first pass clears every flag, taking each key out of ON; the second sets them again,
    // putting every key back, each in a new random order.
    for (bool on : {false, true}) {
        std::shuffle(order.begin(), order.end(), random);
        for (int i = 0; i < records; ++i) {
            Go(order[i]);
            setL(2, on);
            Replace();
            // The tree is checked every 60 changes and after the last one, and the entry count
            // must track the changes made so far.
            if (i % 60 == 59 || i == records - 1) {
                IndexCheck check = checkIndex();
                ASSERT_TRUE(check.ok()) << (on ? "adding " : "removing ") << i << "\n" << check.report();
                ASSERT_EQ(check.tag("ON")->entries.size(), on ? std::size_t(i + 1) : std::size_t(records - i - 1));
            }
        }
        IndexCheck check = checkIndex();
        // After the removing pass ON must be a single empty leaf.
        EXPECT_EQ(check.tag("ON")->depth, on ? check.tag("ON")->depth : 1);
        SetOrderToTag("ON");
        EXPECT_EQ(MdxTest::order().size(), on ? std::size_t(records) : 0u);
        SetOrderTo(0);
    }
    // Putting all 600 keys back must grow the tree to at least three levels again.
    EXPECT_GE(checkIndex().tag("ON")->depth, 3);
}

}  // namespace
}  // namespace zelko::engine::test
