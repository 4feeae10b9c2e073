// Range reads over the controlling tag (which records a key prefix gives, that the table does
// not move, stopping and unwinding) and records decoded field by field as they are read.
#include <stdexcept>

#include "engine/settings.h"
#include "mdx_fixture.h"

namespace zelko::engine::test {
namespace {

class RangeReadTest : public MdxTest {
protected:
    // people.dbf shared-free (exclusive) with tags on name and count; "anne" is deleted.
    void SetUp() override {
        MdxTest::SetUp();
        peopleTable();
        for (auto [name, count] : std::vector<std::pair<const char*, int>>{
                 {"bob", 5}, {"anna", 2}, {"carl", 5}, {"ann", 1}, {"annie", 3}, {"bobby", 5}, {"anne", 4}})
            addPerson(name, count, count * 1.5, "01/05/2024");
        Go(7);
        DeleteRec();
        ASSERT_TRUE(MakeIndex({{"NAME", "name"}, {"COUNT", "count"}}));
        SetIndexTo();
    }

    static std::string trimmed(std::string s) {
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }
    // Names the range read visits, in order.
    static std::vector<std::string> visited(std::string_view text, bool exact = false) {
        std::vector<std::string> out;
        ReadKeyRange(text, exact, [&] {
            out.push_back(trimmed(getC(1)));
            return true;
        });
        return out;
    }
};

TEST_F(RangeReadTest, VisitsTheKeysThatBeginWithTheText) {
    struct Case {
        const char* text;
        bool exact;
        std::vector<std::string> names;
    } cases[] = {
        {"ann", false, {"ann", "anna", "anne", "annie"}},
        {"ann", true, {"ann"}},
        {"bob", false, {"bob", "bobby"}},
        {"annie", false, {"annie"}},
        {"carl", false, {"carl"}},  // the tag's last key
        {"c", false, {"carl"}},
        {"b0", false, {}},
        {"zz", false, {}},  // beyond the last key
        {"", false, {"ann", "anna", "anne", "annie", "bob", "bobby", "carl"}},
    };
    for (const Case& c : cases) EXPECT_EQ(visited(c.text, c.exact), c.names) << '"' << c.text << '"';

    SetOrderToTag("COUNT");
    std::vector<std::string> fives = visited("5");
    EXPECT_EQ(fives, (std::vector<std::string>{"bob", "carl", "bobby"})) << "numeric keys: equal ones, in record order";
}

TEST_F(RangeReadTest, HiddenDeletedRecordsArePassedOver) {
    Settings.HideDeleted = true;
    EXPECT_EQ(visited("ann"), (std::vector<std::string>{"ann", "anna", "annie"}));
    EXPECT_TRUE(Settings.HideDeleted);
}

TEST_F(RangeReadTest, TheTableStaysWhereItStood) {
    ASSERT_TRUE(Find("anna"));
    setC(1, "edited");  // an edit not yet written
    EXPECT_EQ(visited("bob").size(), 2u);
    EXPECT_EQ(RecNo(), 2u);
    EXPECT_EQ(trimmed(getC(1)), "edited") << "the value record as the caller left it";
    EXPECT_TRUE(Found());
    ClearRecord();
    Skip(0);
    Skip(1);
    EXPECT_EQ(trimmed(getC(1)), "anne") << "the tag position is kept: Skip goes on from anna";

    // At the end, after a failed Find.
    EXPECT_FALSE(Find("zebra"));
    EXPECT_EQ(visited("a").size(), 4u);
    EXPECT_TRUE(dEOF());
    EXPECT_FALSE(Found());
    EXPECT_EQ(trimmed(getC(1)), "");
    Skip(-1);
    EXPECT_EQ(trimmed(getC(1)), "carl");
}

TEST_F(RangeReadTest, AVisitEndsTheWalkByItsAnswerOrByRaising) {
    Go(1);
    int seen = 0;
    EXPECT_EQ(ReadKeyRange("", false, [&] { return ++seen < 2; }), 2u);
    EXPECT_EQ(seen, 2);

    EXPECT_THROW(ReadKeyRange("", false, [&]() -> bool { throw std::runtime_error("visit failed"); }),
                 std::runtime_error);
    EXPECT_EQ(RecNo(), 1u);
    EXPECT_EQ(trimmed(getC(1)), "bob");
    Skip(1);
    EXPECT_EQ(trimmed(getC(1)), "bobby");
    IndexCheck check = checkIndex();
    EXPECT_TRUE(check.ok()) << check.report();
}

TEST_F(RangeReadTest, OtherTablesMayBeUsedInAVisit) {
    const int area = CurrentWorkArea();
    std::vector<std::string> names;
    ReadKeyRange("b", false, [&] {
        Select(0);
        Select(area);
        names.push_back(trimmed(getC(1)));
        Select(0);  // left elsewhere: the walk selects its table again
        return true;
    });
    EXPECT_EQ(names, (std::vector<std::string>{"bob", "bobby"}));
    EXPECT_EQ(CurrentWorkArea(), area);
}

TEST_F(RangeReadTest, NeedsAControllingTag) {
    SetOrderTo(0);
    EXPECT_THROW(ReadKeyRange("a", false, [] { return true; }), EVovuzError);
    EXPECT_EQ(EngineStatus, 254);
    CloseIndex();
    EXPECT_THROW(ReadKeyRange("a", false, [] { return true; }), EVovuzError);
    EXPECT_EQ(EngineStatus, 221);
}

// After a move each field is decoded when first read; what callers see is as if the whole record
// had been decoded at once.
TEST_F(RangeReadTest, FieldsAreDecodedWhenFirstRead) {
    ASSERT_TRUE(Find("annie"));
    const std::uint32_t record = RecNo();
    // One field written straight after the move, the others never read: the replace keeps them.
    setI(2, 30);
    Replace();
    EXPECT_EQ(Peek(2, record), "   30");
    EXPECT_EQ(Peek(1, record), "annie     ");
    EXPECT_EQ(Peek(3, record), "    4.50");
    EXPECT_EQ(Peek(4, record), "20240105");
    IndexCheck check = checkIndex();
    EXPECT_TRUE(check.ok()) << check.report();
    SetOrderToTag("COUNT");
    GoBottom();
    EXPECT_EQ(trimmed(getC(1)), "annie") << "the count tag took the new key";

    // The whole record at once, then field by field after the next move.
    Go(3);
    const std::uint8_t* whole = FieldAddress(0);
    std::vector<std::uint8_t> all(whole, whole + ValueRecordSize());
    std::string born = GetField(4);
    Go(1);
    Go(3);
    EXPECT_EQ(GetField(4), born);
    EXPECT_EQ(getN(3), 7.5);
    const std::uint8_t* again = FieldAddress(0);
    EXPECT_EQ(std::vector<std::uint8_t>(again, again + ValueRecordSize()), all);
}

}  // namespace
}  // namespace zelko::engine::test
