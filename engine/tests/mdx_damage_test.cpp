// Damaged index files: every kind of damage ends in an engine error (never a crash or an
// endless walk), with exceptions raised and with halting off, and the table stays readable in
// record order.
#include <functional>
#include <set>

#include "mdx_fixture.h"

namespace zelko::engine::test {
namespace {

using mdx::Get16;
using mdx::Get32;
using mdx::Put16;
using mdx::Put32;

constexpr int kRecords = 300;

// One kind of damage: apply edits the file's bytes, and codes lists the engine statuses accepted
// as its report.
struct Damage {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> apply;
    std::set<int> codes;
};

// Positions inside a file of one C 30 tag: 300 keys, 28 per node, a root over 11 leaves.
std::uint32_t tagHeader(const std::vector<std::uint8_t>& b) { return Get32(&b[512 + 32]) * 512; }
// The root page is the first word of the tag header.
std::uint32_t rootNode(const std::vector<std::uint8_t>& b) { return Get32(&b[tagHeader(b)]) * 512; }
// Root items start at byte 8 and are 36 bytes apart; 28 * 36 = 1008 fits a 1024-byte node.
std::uint8_t* rootEntry(std::vector<std::uint8_t>& b, int i) { return &b[rootNode(b) + 8 + 36 * i]; }
// The first leaf is the child in the root's first item.
std::uint32_t firstLeaf(const std::vector<std::uint8_t>& b) { return Get32(&b[rootNode(b) + 8]) * 512; }

const Damage kDamages[] = {
    {"root outside the file", [](auto& b) { Put32(&b[tagHeader(b)], 100000); }, {222}},
    {"child outside the file", [](auto& b) { Put32(rootEntry(b, 0), 100000); }, {222}},
    {"child is page 0", [](auto& b) { Put32(rootEntry(b, 0), 0); }, {254}},
    {"child is the root", [](auto& b) { Put32(rootEntry(b, 1), Get32(&b[tagHeader(b)])); }, {222}},
    {"child in the middle of a block", [](auto& b) { Put32(rootEntry(b, 0), 5); }, {222}},
    {"every child is the same leaf",
     [](auto& b) {
         // Every child pointer, including the trailing one at item count, is pointed at the first
         // leaf, so the walk meets it repeatedly.
         const std::uint32_t leaf = Get32(rootEntry(b, 0));
         const int count = Get16(&b[rootNode(b)]);
         for (int i = 1; i < count; ++i) Put32(rootEntry(b, i), leaf);
         Put32(rootEntry(b, count), leaf);
     },
     {222}},
    {"leaf refers back to the root",
     [](auto& b) {
         // Trailing pointer set: the leaf reads as an interior node whose children include the root.
         const std::uint32_t leaf = firstLeaf(b);
         // Sets the leaf's first item and its trailing slot, at 8 + 36 * count, to the root page.
         Put32(&b[leaf + 8], Get32(&b[tagHeader(b)]));
         Put32(&b[leaf + 8 + 36 * Get16(&b[leaf])], Get32(&b[tagHeader(b)]));
     },
     {222}},
    {"record beyond the table", [](auto& b) { Put32(&b[firstLeaf(b) + 8], 5000); }, {222}},
    {"too many keys in a node", [](auto& b) { Put16(&b[rootNode(b)], 200); }, {222}},
    {"truncated file", [](auto& b) { b.resize(b.size() - 700); }, {222}},
    {"file shorter than a header, a tag and a node", [](auto& b) { b.resize(3000); }, {222}},
    {"key length does not match", [](auto& b) { Put16(&b[tagHeader(b) + 12], 12); }, {266}},
    {"item length too short", [](auto& b) { Put16(&b[tagHeader(b) + 18], 8); }, {222}},
    {"item length and keys per node beyond a node",
     [](auto& b) {
         Put16(&b[tagHeader(b) + 14], 65468);
         Put16(&b[tagHeader(b) + 18], 65519);
     },
     {222}},
    {"key type differs", [](auto& b) { b[tagHeader(b) + 9] = 'N'; }, {222}},
    {"tag count above 47", [](auto& b) { b[28] = 48; }, {222}},
    {"expression does not compile", [](auto& b) { std::memcpy(&b[tagHeader(b) + 24], "Str(\0", 5); }, {222}},
    {"tag header outside the file", [](auto& b) { Put32(&b[512 + 32], 90000); }, {222}},
};

// Lets test output name the damage instead of printing its bytes.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class MdxDamageTest : public MdxTest, public ::testing::WithParamInterface<Damage> {
protected:
    // Replaces the people table with a C 30 name field. Since 37 and 300 share no factor, i * 37 %
    // 300 gives each name from 0 to 299 once, in scrambled order.
    void SetUp() override {
        MdxTest::SetUp();
        peopleTable();
        CloseAll();
        std::string file = path("people.dbf");
        CreateDbf(file, {{"name", 'C', 30, 0}, {"count", 'N', 5, 0}});
        Use(file + " EXCLUSIVE");
        for (int i = 0; i < kRecords; ++i) {
            ClearRecord();
            setC(1, "name " + std::to_string(i * 37 % kRecords));
            // Record n holds count n - 1, which the record-order check relies on.
            setI(2, i);
            Append();
        }
        ASSERT_TRUE(MakeIndex({{"NAME", "name"}}));
        CloseAll();
        auto bytes = readBytes(path("people.MDX"));
        // The root must hold more than 5 keys, so the damages at root items 0 and 1 and at the
        // first leaf hit a real interior node.
        ASSERT_GT(Get16(&bytes[rootNode(bytes)]), 5) << "the root is an interior node over several leaves";
        GetParam().apply(bytes);
        writeBytes(path("people.MDX"), bytes);
    }

    // Opens, walks both ways and searches; the number of records met (bounded).
    static int exercise() {
        int met = 0;
        SetIndexTo();
        // The caps of 3 and 6 times the record count end the walks even if damage makes them loop.
        for (GoTop(); !dEOF() && met < 3 * kRecords; Skip(1)) ++met;
        for (GoBottom(); !dBOF() && met < 6 * kRecords; Skip(-1)) ++met;
        Find("name 1");
        Go(5);
        Skip(1);
        return met;
    }

    static void expectReadableInRecordOrder() {
        // Switches to record order, so the final read does not go through the damaged tag.
        if (IndexIsOpen()) SetOrderTo(0);
        int n = 0;
        for (GoTop(); !dEOF(); Skip(1)) {
            ++n;
            EXPECT_EQ(getI(2), n - 1);
        }
        EXPECT_EQ(n, kRecords);
    }
};

// With exceptions raised, the first engine error leaves exercise.
TEST_P(MdxDamageTest, RaisesAnEngineErrorAndLeavesTheTableReadable) {
    Use(path("people.dbf") + " EXCLUSIVE");
    // If nothing raises, code stays 0; no damage lists 0, so the expectation then fails.
    int code = 0;
    try {
        exercise();
    } catch (const EVovuzError& e) {
        code = EngineStatus;
    }
    EXPECT_TRUE(GetParam().codes.count(code)) << "code " << code << ": " << LastErrorText();
    expectReadableInRecordOrder();
}

TEST_P(MdxDamageTest, WithHaltingOffEveryStepReturns) {
    Use(path("people.dbf") + " EXCLUSIVE");
    std::set<int> seen;
    // Records both the status and the last error code, since either one may carry the report.
    auto note = [&] {
        seen.insert(EngineStatus);
        seen.insert(LastErrorCode());
    };
    {
        HaltOffGuard quiet;
        SetIndexTo();
        note();
        int met = 0;
        // The comma runs note before each EOF test, so a status set by any step is recorded.
        for (GoTop(); note(), !dEOF() && met < 3 * kRecords; Skip(1)) ++met;
        EXPECT_LT(met, 3 * kRecords) << "the walk ends";
        Find("name 1");
        note();
    }
    bool reported = false;
    // Any one of the accepted codes seen counts as reported.
    for (int code : GetParam().codes) reported = reported || seen.count(code);
    EXPECT_TRUE(reported) << LastErrorText();
    expectReadableInRecordOrder();
}

INSTANTIATE_TEST_SUITE_P(Kinds, MdxDamageTest, ::testing::ValuesIn(kDamages), [](const auto& info) {
    std::string name = info.param.name;
    // Test names may hold only letters and digits, so every other character becomes an underscore.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

}  // namespace
}  // namespace zelko::engine::test
