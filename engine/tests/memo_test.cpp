// Memo files: the three formats on disk, reading and writing memos of every size through
// records, the dBase IV free-block chain, blob streams, the write lock, pack, zap, copies
// between formats, damaged files, and memo files read and written by other dBase programs.
#include <cstdio>
#include <memory>
#include <sstream>

#include "engine/Memo.h"
#include "engine/layers.h"
#include "engine/memo_lines.h"
#include "engine/memo_store.h"
#include "engine_fixture.h"

namespace zelko::engine::test {
namespace {

// This reads four little-endian bytes. The caller must make sure at + 3 lies inside b.
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) | (std::uint32_t(b[at + 2]) << 16) |
           (std::uint32_t(b[at + 3]) << 24);
}
// The FoxPro header stores its next block big-endian, so it is read with this.
std::uint32_t be32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) | (std::uint32_t(b[at + 2]) << 8) |
           std::uint32_t(b[at + 3]);
}
// Used by the damage cases to write little-endian values into a file image.
void putLe32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
}

// A text of n characters with line breaks, like a long diary comment.
std::string textOf(std::size_t n, char seed = 'a') {
    // Position i % 60 == 59 puts CR LF in place of a letter, and the other positions cycle through
    // 26 letters from seed. The resize cuts the text to exactly n characters, so it may end in a
    // lone CR. For example, textOf(62) is 59 letters, CR LF, and one more letter.
    std::string s;
    for (std::size_t i = 0; s.size() < n; ++i) {
        if (i % 60 == 59) {
            s += "\r\n";
        } else {
            s += char(seed + i % 26);
        }
    }
    s.resize(n);
    return s;
}

class MemoTest : public EngineTest {
protected:
    void SetUp() override {
        // The memo layer in place before the test is saved and put back after the base teardown,
        // so each test starts with the memo-file layer.
        EngineTest::SetUp();
        m_previous = InstalledMemoLayer();
        InstallMemoFiles();
    }
    void TearDown() override {
        EngineTest::TearDown();
        InstallMemoLayer(m_previous);
    }

    // A table with name C 10 and notes M in the memo format of the version byte.
    std::string makeTable(std::uint8_t version, const std::string& name = "T.DBF") {
        // DefaultMemoVersion decides the memo format that CreateDbf gives the new table.
        Settings.DefaultMemoVersion = version;
        std::string file = path(name);
        CreateDbf(file, {{"name", 'C', 10, 0}, {"notes", 'M', 10, 0}});
        return file;
    }
    static std::string memoFileOf(const std::string& table, std::uint8_t version) {
        // The last three characters of the name are replaced, so the table needs a three-letter
        // extension.
        return table.substr(0, table.size() - 3) + (version == 0xF5 ? "FPT" : "DBT");
    }
    // Appends one record per text to the open (exclusive) table.
    static void appendMemos(const std::vector<std::string>& texts) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            ClearRecord();
            setC(1, "r" + std::to_string(i + 1));
            SetMemo(2, texts[i]);
            Append();
        }
    }
    static std::vector<std::string> readAllMemos() {
        std::vector<std::string> out;
        for (GoTop(); !dEOF(); Skip(1)) out.push_back(GetMemo(2));
        return out;
    }
    // The memo field's raw block number. Block 0 means no memo.
    static std::int32_t blockOfCurrent() { return getI(2); }
    // Replaces the current record's memo and writes the record.
    static void replaceMemo(const std::string& text) {
        SetMemo(2, text);
        Replace();
    }

    MemoLayer* m_previous = nullptr;
};

// --- Files on disk ---------------------------------------------------------------------------

TEST_F(MemoTest, NewMemoFilesOfEachFormat) {
    std::string iv = makeTable(0x8B, "IV.DBF");
    auto b = readBytes(memoFileOf(iv, 0x8B));
    // Bytes 0 to 3 hold the next block, which is 1. The block size of 512 is at bytes 20 and 21.
    // The file is not padded to a block.
    ASSERT_EQ(b.size(), 24u) << "a new dBase IV memo file is its 24-byte header";
    EXPECT_EQ(le32(b, 0), 1u);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 10), "IV");
    EXPECT_EQ(b[18], 0x02);
    EXPECT_EQ(b[19], 0x01);
    EXPECT_EQ(b[20] | (b[21] << 8), 512);

    std::string iii = makeTable(0x83, "III.DBF");
    b = readBytes(memoFileOf(iii, 0x83));
    // A new dBase III file is a 512-byte header followed by one 0x1A end mark.
    ASSERT_EQ(b.size(), 513u);
    EXPECT_EQ(le32(b, 0), 1u);
    EXPECT_EQ(b[512], 0x1A);

    std::string fox = makeTable(0xF5, "FOX.DBF");
    b = readBytes(memoFileOf(fox, 0xF5));
    ASSERT_EQ(b.size(), 512u) << "FoxPro tables keep their memos in an FPT file";
    // The FoxPro header gives its next block and, at bytes 6 and 7, its block size, both
    // big-endian.
    EXPECT_EQ(be32(b, 0), 1u);
    EXPECT_EQ((b[6] << 8) | b[7], 512);

    Use(fox);
    EXPECT_EQ(GetMemoType(), 0xF5);
}

TEST_F(MemoTest, FoxProHeaderCountsItsBlocksOfOtherSizes) {
    ASSERT_EQ(MemoStore::Create(path("s.FPT"), MemoType::FoxPro, 64, "S"), 0);
    auto b = readBytes(path("s.FPT"));
    // With 64-byte blocks, the 512-byte header fills blocks 0 to 7, so the first free block is 8.
    EXPECT_EQ(be32(b, 0), 8u) << "the 512-byte header fills blocks 0 to 7";
    MemoStore store;
    ASSERT_EQ(store.open(path("s.FPT"), OpenMode::Compatibility(), MemoType::FoxPro), 0);
    EXPECT_EQ(store.blockSize(), 64u);
    MemoSlot slot;
    // beginWrite reserves room for the given length. finishWrite then writes the text into that
    // slot.
    ASSERT_EQ(store.beginWrite(0, 100, &slot), 0);
    EXPECT_EQ(slot.block, 8);
    ASSERT_EQ(store.finishWrite(slot, textOf(100)), 0);
    std::string text;
    ASSERT_EQ(store.read(8, &text), 0);
    EXPECT_EQ(text, textOf(100));
    // A 100-byte text plus the 8-byte block header is 108 bytes. That needs ceil(108 / 64) = 2
    // blocks, so the next block is 10.
    EXPECT_EQ(be32(readBytes(path("s.FPT")), 0), 8u + 2) << "108 bytes take two 64-byte blocks";
}

// --- Reading back what was written, in every format ------------------------------------------

class MemoFormatTest : public MemoTest, public ::testing::WithParamInterface<std::uint8_t> {};

TEST_P(MemoFormatTest, TextsOfEverySizeReadBackAfterReopening) {
    const std::uint8_t version = GetParam();
    std::string file = makeTable(version);
    // Sizes around one and two blocks with their headers and end marks.
    std::vector<std::string> texts = {"",           "x",          "Ate a banana.", textOf(502), textOf(503),
                                      textOf(504),  textOf(505),  textOf(510),     textOf(511), textOf(512),
                                      textOf(1016), textOf(1024), textOf(4000),    ""};
    Use(file + " EXCLUSIVE");
    appendMemos(texts);
    Use(file);
    EXPECT_EQ(readAllMemos(), texts);
    Go(1);
    // An empty memo stores no block and leaves the field blank.
    EXPECT_EQ(blockOfCurrent(), 0) << "an empty memo is block 0";
    EXPECT_EQ(Peek(2, 1), std::string(10, ' ')) << "and blanks in the record";
    Go(13);
    char buffer[8000];
    // Record 13 holds textOf(4000). A count smaller than the memo gives that many bytes; a larger
    // count gives the memo's length.
    EXPECT_EQ(GetBlobField(blockOfCurrent(), buffer, 10), 10u);
    EXPECT_EQ(std::string(buffer, 10), textOf(10));
    EXPECT_EQ(GetBlobField(blockOfCurrent(), buffer, sizeof buffer), 4000u) << "a larger count gives the length";
    EXPECT_EQ(GetBlobField(0, buffer, sizeof buffer), 0u);
}

TEST_P(MemoFormatTest, ReplacingAndDeletingKeepTheOtherMemos) {
    const std::uint8_t version = GetParam();
    std::string file = makeTable(version);
    Use(file + " EXCLUSIVE");
    appendMemos({"first", textOf(700, 'b'), "third"});
    Go(2);
    // The first replacement outgrows its blocks. The second shrinks the memo, and the third
    // deletes it.
    replaceMemo(textOf(1500, 'c'));  // grows past its blocks
    Go(1);
    replaceMemo("1st");  // shrinks
    Go(3);
    replaceMemo("");  // deleted
    EXPECT_EQ(blockOfCurrent(), 0);
    EXPECT_EQ(readAllMemos(), (std::vector<std::string>{"1st", textOf(1500, 'c'), ""}));
}

INSTANTIATE_TEST_SUITE_P(Formats, MemoFormatTest, ::testing::Values(std::uint8_t(0x83), std::uint8_t(0x8B), std::uint8_t(0xF5)),
                         [](const auto& info) {
                             // These names label each instantiation in the test output.
                             return info.param == 0x83 ? std::string("dBase3")
                                                       : info.param == 0x8B ? std::string("dBase4") : std::string("FoxPro");
                         });

// --- dBase IV blocks and the free chain --------------------------------------------------------

TEST_F(MemoTest, DBase4FirstMemoGoesToBlockOneOfThePaddedFile) {
    std::string file = makeTable(0x8B);
    const std::string dbt = memoFileOf(file, 0x8B);
    Use(file + " EXCLUSIVE");
    appendMemos({textOf(503)});
    // Block 0 is the header, so the first memo starts at block 1.
    EXPECT_EQ(blockOfCurrent(), 1);
    auto b = readBytes(dbt);
    // Here 503 + 8 = 511 bytes fit one block, so the next block is 2.
    EXPECT_EQ(le32(b, 0), 2u) << "up to 503 bytes and the group header fit one block";
    // The file is the header padded to 512 bytes, then the 8-byte group header and the text. The
    // last block is not padded.
    EXPECT_EQ(b.size(), 512u + 8 + 503);
    // The group header is these four bytes, followed by the stored length, which counts the 8
    // header bytes.
    EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + 512, b.begin() + 516), (std::vector<std::uint8_t>{0xFF, 0xFF, 8, 0}));
    EXPECT_EQ(le32(b, 516), 503u + 8);

    appendMemos({textOf(600)});
    EXPECT_EQ(blockOfCurrent(), 2);
    // Allocation uses length / 512 + 1. For 608 bytes that is 2 blocks, 2 and 3, so the next block
    // is 4.
    EXPECT_EQ(le32(readBytes(dbt), 0), 4u) << "600 bytes need (600 + 8) / 512 + 1 = 2 blocks";
    appendMemos({textOf(504)});
    EXPECT_EQ(blockOfCurrent(), 4);
    // For 504 + 8 = 512 bytes, 512 / 512 + 1 = 2, so a memo that exactly fills one block still
    // takes two.
    EXPECT_EQ(le32(readBytes(dbt), 0), 6u) << "a memo that fills its block exactly is given one more";
}

TEST_F(MemoTest, DBase4ShorterMemoReusesItsBlocksAndFreesTheRest) {
    std::string file = makeTable(0x8B);
    const std::string dbt = memoFileOf(file, 0x8B);
    Use(file + " EXCLUSIVE");
    // Here 1500 + 8 = 1508 bytes take 1508 / 512 + 1 = 3 blocks. Those are blocks 1 to 3, "after"
    // takes block 4, and the next block is 5.
    appendMemos({textOf(1500), "after"});  // blocks 1-3, then 4
    Go(1);
    ASSERT_EQ(blockOfCurrent(), 1);
    replaceMemo("short now");
    EXPECT_EQ(blockOfCurrent(), 1) << "a shorter memo stays in its first block";
    auto b = readBytes(dbt);
    // Byte 0 of the header now points to the first freed block instead of the file's end.
    EXPECT_EQ(le32(b, 0), 2u) << "the blocks it no longer needs head the free chain";
    // Offset 1024 is block 2. Its first word links to the next free place, block 5, the end of the
    // file, and its second word is the group's size.
    EXPECT_EQ(le32(b, 1024), 5u) << "the free group points on to the end";
    EXPECT_EQ(le32(b, 1024 + 4), 2u) << "blocks 2 and 3";
    // The header keeps the number of freed blocks at offset 32.
    EXPECT_EQ(le32(b, 32), 2u) << "freed-block count";
    EXPECT_EQ(readAllMemos(), (std::vector<std::string>{"short now", "after"}));
}

TEST_F(MemoTest, DBase4MemoThatOutgrowsItsBlocksMovesAndFreesThem) {
    std::string file = makeTable(0x8B);
    const std::string dbt = memoFileOf(file, 0x8B);
    Use(file + " EXCLUSIVE");
    appendMemos({textOf(400), "second"});  // blocks 1 and 2
    Go(1);
    replaceMemo(textOf(1200, 'k'));
    // The 1208 bytes need 3 blocks. The only free group is block 1, too small, so the memo takes
    // blocks 3 to 5.
    EXPECT_EQ(blockOfCurrent(), 3) << "no free group is large enough: the memo goes to the end";
    auto b = readBytes(dbt);
    EXPECT_EQ(le32(b, 0), 1u) << "the old block heads the free chain";
    EXPECT_EQ(le32(b, 512), 6u) << "and points to the next block to append at (3 + 3)";
    EXPECT_EQ(le32(b, 512 + 4), 1u);
    EXPECT_EQ(le32(b, 32), 1u);

    // A new small memo takes the freed block.
    GoBottom();
    appendMemos({"fits in the hole"});
    // The small memo fits the one-block group, which then leaves the chain. The header points to
    // the end, block 6, again.
    EXPECT_EQ(blockOfCurrent(), 1);
    EXPECT_EQ(le32(readBytes(dbt), 0), 6u) << "the chain is empty again";
    EXPECT_EQ(readAllMemos(), (std::vector<std::string>{textOf(1200, 'k'), "second", "fits in the hole"}));
}

TEST_F(MemoTest, DBase4DeletingAMemoOfExactlyTwoBlocksFreesTwo) {
    std::string file = makeTable(0x8B);
    const std::string dbt = memoFileOf(file, 0x8B);
    Use(file + " EXCLUSIVE");
    // Here 1016 + 8 = 1024 bytes. Allocation gave 1024 / 512 + 1 = 3 blocks, but freeing counts
    // only the 2 the memo covers.
    appendMemos({textOf(1016)});  // stored length 1024
    replaceMemo("");
    auto b = readBytes(dbt);
    EXPECT_EQ(le32(b, 0), 1u);
    EXPECT_EQ(le32(b, 512 + 4), 2u) << "1024 bytes span two blocks, not three";
    EXPECT_EQ(le32(b, 32), 2u);
    // Deleting the same block again (a record copied with its block number) changes nothing.
    EXPECT_EQ(SetBlobField(1, nullptr, 0), 0);
    EXPECT_EQ(readBytes(dbt), b);
}

TEST_F(MemoTest, OtherFormatsAppendEveryNewMemoAndKeepTheOldText) {
    for (std::uint8_t version : {std::uint8_t(0x83), std::uint8_t(0xF5)}) {
        SCOPED_TRACE(int(version));
        std::string file = makeTable(version, version == 0x83 ? "A.DBF" : "B.DBF");
        Use(file + " EXCLUSIVE");
        appendMemos({"old text"});
        const std::int32_t old = blockOfCurrent();
        EXPECT_EQ(old, 1);
        replaceMemo("new");
        // In these formats every write goes to the end and nothing is reused, so the old blocks
        // become dead space.
        EXPECT_EQ(blockOfCurrent(), 2) << "written at the end, even though it would fit";
        EXPECT_EQ(GetMemoText(old), "old text") << "the old text stays in place";
        auto b = readBytes(memoFileOf(file, version));
        EXPECT_EQ(version == 0xF5 ? be32(b, 0) : le32(b, 0), 3u) << "the next block for other programs";
        if (version == 0x83) {
            // The file is a 512-byte header, block 1 with "old text", and then "new" at offset
            // 1024 with two end marks. The last block is not padded.
            EXPECT_EQ(b.size(), 1024u + 5);
            EXPECT_EQ(std::string(b.begin() + 1024, b.end()), "new\x1A\x1A") << "dBase III memos end with two end marks";
        }
        Use("");
    }
}

// --- Blob streams, lines and the write lock ----------------------------------------------------

TEST_F(MemoTest, BlobStreamsReadSeekAndWriteInPieces) {
    std::string file = makeTable(0x8B);
    Use(file + " EXCLUSIVE");
    // With a declared size of 10 the block is reserved at once, and writes past 10 bytes are cut
    // off.
    const std::int32_t block = CreateBlobDescriptor(0, BlobMode::Write, 10);
    ASSERT_EQ(block, 1);
    EXPECT_EQ(WriteBlobStream("hello", 5), 5u);
    EXPECT_EQ(WriteBlobStream(" world!", 7), 5u) << "never past the declared size";
    // Whence 0, 1 and 2 count from the start, the current place and the end. The "J" overwrites
    // "h", so the memo is "Jello worl".
    EXPECT_EQ(SeekBlobStream(0, 0), 0);
    EXPECT_EQ(WriteBlobStream("J", 1), 1u);
    DestroyBlobDescriptor();

    ASSERT_EQ(CreateBlobDescriptor(block, BlobMode::Read), block);
    char buf[16] = {};
    EXPECT_EQ(ReadBlobStream(buf, 4), 4u);
    EXPECT_EQ(std::string(buf, 4), "Jell");
    // End 10 minus 3 gives position 7, and 3 bytes are read from there.
    EXPECT_EQ(SeekBlobStream(-3, 2), 7);
    EXPECT_EQ(ReadBlobStream(buf, 16), 3u);
    EXPECT_EQ(std::string(buf, 3), "orl");
    EXPECT_EQ(SeekBlobStream(-100, 1), 0) << "a position before the start is the start";
    // From the start, all 10 bytes are read. The next read at the end gives 0.
    EXPECT_EQ(ReadBlobStream(buf, 16), 10u);
    EXPECT_EQ(ReadBlobStream(buf, 16), 0u);
    DestroyBlobDescriptor();

    // Unknown size: the memo goes at the end and the chain learns its length at the finish.
    const std::int32_t open = CreateBlobDescriptor(0, BlobMode::Write);
    // Block 1 took one block (18 bytes), so a memo of unknown size goes to the end at block 2.
    EXPECT_EQ(open, 2);
    std::string big = textOf(2000);
    EXPECT_EQ(WriteBlobStream(big.data(), big.size()), big.size());
    DestroyBlobDescriptor();
    EXPECT_EQ(GetMemoText(open), big);
    // Here 2000 + 8 = 2008 bytes take 2008 / 512 + 1 = 4 blocks from block 2, so the next block is
    // 6.
    EXPECT_EQ(le32(readBytes(memoFileOf(file, 0x8B)), 0), 2u + (2000 + 8) / 512 + 1);
}

TEST_F(MemoTest, BlobStreamsTranslateBetweenOemAndAnsi) {
    std::string file = makeTable(0x8B);
    Use(file + " EXCLUSIVE");
    const std::string ansi = "Caf\xE9 cr\xE8me";  // Windows-1252
    const std::string oem = "Caf\x82 cr\x8Ame";  // the same in code page 437
    // Translate converts the written ANSI text to the table's OEM code page.
    std::int32_t block = CreateBlobDescriptor(0, BlobMode::Write, std::nullopt, BlobCharset::Translate);
    WriteBlobStream(ansi.data(), ansi.size());
    DestroyBlobDescriptor();
    EXPECT_EQ(GetMemoText(block), oem) << "stored in the table's code page";

    char buf[32];
    // Decide translates back to ANSI only when the bytes hold no zero byte.
    CreateBlobDescriptor(block, BlobMode::Read, std::nullopt, BlobCharset::Decide);
    EXPECT_EQ(std::string(buf, ReadBlobStream(buf, sizeof buf)), ansi) << "text (no zero byte) is translated";
    const std::string binary("\x82\0\x8A", 3);
    // SetBlobField with block 0 writes a new memo of the raw bytes, zero included, and returns its
    // block.
    block = SetBlobField(0, binary.data(), binary.size());
    CreateBlobDescriptor(block, BlobMode::Read, std::nullopt, BlobCharset::Decide);
    EXPECT_EQ(std::string(buf, ReadBlobStream(buf, sizeof buf)), binary) << "bytes with a zero byte are left alone";
    CreateBlobDescriptor(block, BlobMode::Read);
    EXPECT_EQ(GetBlobField(block, buf, sizeof buf), 3u) << "GetBlobField converts nothing";
    EXPECT_EQ(std::string(buf, 3), binary);
}

TEST_F(MemoTest, MemoLinesSplitAndJoin) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // A space after character 200 lets the 301-character line wrap at a word. The space stays at
    // the end of the first line.
    const std::string longLine = std::string(200, 'a') + " " + std::string(100, 'b');
    // The cases show that CR, LF, CR LF and the soft return 0x8D followed by LF all end a line.
    // Blank lines in between are kept, a final break adds no empty line, and a line with no space
    // is cut at 254 characters.
    const Case cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\r\ntwo", {"one", "two"}},
        {"one\rtwo\r\n", {"one", "two"}},
        {"soft\x8D\ntwo\nthree", {"soft", "two", "three"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {longLine, {std::string(200, 'a') + " ", std::string(100, 'b')}},
        {std::string(300, 'z'), {std::string(254, 'z'), std::string(46, 'z')}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitMemoLines(c.text), c.lines) << c.text.substr(0, 20);
    EXPECT_EQ(JoinMemoLines({"a", "b"}), "a\r\nb");

    std::string file = makeTable(0x8B);
    Use(file + " EXCLUSIVE");
    // WriteMemoLines with block 0 writes a new memo of the lines joined by CR LF and returns its
    // block.
    const std::int32_t block = WriteMemoLines(0, {"line 1", "line 2"});
    EXPECT_EQ(GetMemoText(block), "line 1\r\nline 2");
    EXPECT_EQ(ReadMemoLines(block), (std::vector<std::string>{"line 1", "line 2"}));
}

TEST_F(MemoTest, WritersSerialiseOnTheMemoLock) {
    std::string file = makeTable(0x8B);
    Use(file);  // shared
    Select(2);
    Use(file + " ALIAS OTHER");
    Select(1);
    // An open write descriptor holds the memo file's lock until DestroyBlobDescriptor.
    const std::int32_t block = CreateBlobDescriptor(0, BlobMode::Write, 5);
    ASSERT_EQ(block, 1);
    Select(2);
    SetHaltOnError(false);
    // While area 1 holds the lock, the write fails with 1017 and returns block 0.
    EXPECT_EQ(SetMemoText(0, "second"), 0);
    EXPECT_EQ(EngineStatus, 1017);
    EXPECT_NE(LastErrorText().find("Cannot lock memo file"), std::string::npos);
    Select(1);
    WriteBlobStream("first", 5);
    DestroyBlobDescriptor();
    Select(2);
    const std::int32_t second = SetMemoText(0, "second");
    EXPECT_EQ(EngineStatus, 0);
    // Block 1 was reserved for 5 bytes, so the second writer's memo lands at block 2.
    EXPECT_EQ(second, 2) << "after the lock is released the other writer appends";
    EXPECT_EQ(GetMemoText(1), "first");
}

// --- Pack, zap and copies ----------------------------------------------------------------------

TEST_F(MemoTest, PackKeepsEveryMemoOfTheSurvivingRecords) {
    for (std::uint8_t version : {std::uint8_t(0x83), std::uint8_t(0x8B), std::uint8_t(0xF5)}) {
        SCOPED_TRACE(int(version));
        std::string file = makeTable(version, "P" + std::to_string(version) + ".DBF");
        const std::string memo = memoFileOf(file, version);
        Use(file);
        ASSERT_TRUE(FLock());
        // The texts range from 4000 characters down to empty, with one of 511. Records 4 and 6
        // ("gone" and "x") are deleted below.
        std::vector<std::string> texts = {textOf(4000, 'a'), "", textOf(900, 'c'), "gone", textOf(511, 'e'),
                                          "x",               textOf(1500, 'g')};
        appendMemos(texts);
        Go(3);
        // The longer text leaves its old blocks freed in dBase IV, or dead in the other formats,
        // for the pack to drop.
        replaceMemo(textOf(3000, 'h'));  // leaves dead space behind
        texts[2] = textOf(3000, 'h');
        for (std::uint32_t r : {4u, 6u}) {
            Go(r);
            DeleteRec();
        }
        Unlock();
        const auto before = readBytes(memo).size();
        ASSERT_TRUE(FLock());
        ASSERT_TRUE(Pack());
        Unlock();
        EXPECT_EQ(RecCount(), 5u);
        EXPECT_EQ(readAllMemos(), (std::vector<std::string>{texts[0], "", texts[2], texts[4], texts[6]}));
        auto b = readBytes(memo);
        EXPECT_LT(b.size(), before);
        // The packed file's size is rounded up to whole 512-byte blocks, and the header's next
        // block must equal that count.
        const std::uint32_t blocks = std::uint32_t((b.size() + 511) / 512);
        EXPECT_EQ(version == 0xF5 ? be32(b, 0) : le32(b, 0), blocks) << "header: the file's size in blocks";
        // No "$$$" file is left beside the table after the pack.
        EXPECT_FALSE(std::filesystem::exists(file.substr(0, file.size() - 3) + "$$$"));
        // The packed file stays writable.
        GoTop();
        ASSERT_TRUE(RLock());
        replaceMemo("after pack");
        Unlock();
        EXPECT_EQ(GetMemo(2), "after pack");
        Use("");
        Use(file);
        EXPECT_EQ(GetMemo(2), "after pack");
        Use("");
    }
}

TEST_F(MemoTest, PackRefusesABlockOutsideTheFileAndChangesNothing) {
    std::string file = makeTable(0x8B);
    Use(file + " EXCLUSIVE");
    appendMemos({"keep me", "bad"});
    Go(2);
    // The field is given a block number far past the end of the memo file.
    setI(2, 9999);
    Replace();
    const auto memoBefore = readBytes(memoFileOf(file, 0x8B));
    SetHaltOnError(false);
    EXPECT_FALSE(Pack());
    EXPECT_EQ(LastErrorText(), "Error # 1003 (Invalid memo address)\r\n Memo block # 9999 Record # 2 [PackMemo]");
    // The failed pack left the memo file byte for byte as it was, and the first record still
    // reads.
    EXPECT_EQ(readBytes(memoFileOf(file, 0x8B)), memoBefore);
    GoTop();
    EXPECT_EQ(GetMemo(2), "keep me");
}

TEST_F(MemoTest, ZapLeavesAnEmptyMemoFileOfTheSameFormat) {
    std::string file = makeTable(0x83);
    Use(file + " EXCLUSIVE");
    appendMemos({"a", textOf(2000)});
    ASSERT_TRUE(Zap());
    // After the zap the file is again a new dBase III file: the header plus one end mark.
    EXPECT_EQ(readBytes(memoFileOf(file, 0x83)).size(), 513u);
    appendMemos({"again"});
    // An emptied file starts appending at block 1 again.
    EXPECT_EQ(blockOfCurrent(), 1);
    EXPECT_EQ(GetMemo(2), "again");
}

TEST_F(MemoTest, AppendFromCopiesMemosIntoTheTargetFormat) {
    std::string iii = makeTable(0x83, "SRC.DBF");
    Use(iii + " EXCLUSIVE");
    const std::vector<std::string> texts = {textOf(700), "", "two\r\nlines"};
    appendMemos(texts);
    Use("");
    for (std::uint8_t version : {std::uint8_t(0x8B), std::uint8_t(0xF5)}) {
        SCOPED_TRACE(int(version));
        std::string target = makeTable(version, "DST" + std::to_string(version) + ".DBF");
        Use(target + " EXCLUSIVE");
        // The dBase III source's memos are written in the target's own format.
        AppendFrom(iii);
        EXPECT_EQ(readAllMemos(), texts);
        // A target with other fields gets the memos by field.
        Use("");
        Settings.DefaultMemoVersion = version;
        std::string other = path("O" + std::to_string(version) + ".DBF");
        // This target has only the memo field, so the memo is copied by field into field 1.
        CreateDbf(other, {{"notes", 'M', 10, 0}});
        Use(other + " EXCLUSIVE");
        AppendFrom(iii);
        std::vector<std::string> copied;
        for (GoTop(); !dEOF(); Skip(1)) copied.push_back(GetMemo(1));
        EXPECT_EQ(copied, texts);
        Use("");
    }
}

// --- Errors and damaged files ------------------------------------------------------------------

TEST_F(MemoTest, OperationsNeedATableWithAMemoFile) {
    SetHaltOnError(false);
    GetMemoText(1);
    // With no table open in area 1 the call fails with 215.
    EXPECT_EQ(LastErrorText(), "Error # 215 (No database in use)\r\nNo database in use [GetMemoText]  WorkArea = 1");
    std::string plain = path("PLAIN.DBF");
    CreateDbf(plain, {{"name", 'C', 10, 0}});
    Use(plain);
    // A table without a memo field refuses memo writes with 1019.
    SetMemoText(0, "x");
    EXPECT_EQ(LastErrorText(), "Error # 1019 (Invalid memo operation: database not open or no memo field in database)\r\n" +
                                   plain + " No Memo Field [SetBlobField]");
    GetMemo(1);
    // Field 1 of this table is a character field, so GetMemo sets 220.
    EXPECT_EQ(EngineStatus, 220) << "field 1 is not a memo field";
}

TEST_F(MemoTest, MissingMemoFileFailsTheOpen) {
    std::string file = makeTable(0x8B);
    std::filesystem::remove(memoFileOf(file, 0x8B));
    SetHaltOnError(false);
    Use(file);
    // The open fails with 2, and the area is left with no table.
    EXPECT_EQ(EngineStatus, 2);
    EXPECT_EQ(CurrentArea(), nullptr) << "the table is closed again";
    std::string message = LastErrorText();
    EXPECT_NE(message.find("Problem with memo [USE("), std::string::npos);
    EXPECT_NE(message.find("Memo file not found: " + memoFileOf(file, 0x8B)), std::string::npos) << message;
}

TEST_F(MemoTest, MemoFileFoundInAnotherLetterCase) {
    std::string file = makeTable(0x8B, "lower.dbf");
    Use(file + " EXCLUSIVE");
    appendMemos({"case"});
    Use("");
    // Only the extension's letter case is changed before the table is reopened.
    std::filesystem::rename(path("lower.DBT"), path("lower.dbt"));
    Use(file);
    EXPECT_EQ(GetMemo(2), "case");
}

TEST_F(MemoTest, DamagedMemoFilesGiveCodesAndNeverReadOutside) {
    // A dBase IV file with a memo "abc" at block 1, then damaged in one place per case.
    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        std::int32_t block;
        int code;
        std::string text;
    };
    // The intact file is the 512-byte header, then at block 1 the 8-byte group header and "abc",
    // 523 bytes in all. Blocks past the end, or on a lone last byte, fail with 1003. A length past
    // the end is cut at the file's end, and a length below 8 gives an empty text. Without the
    // header marker the block is read as text up to the 0x1A end mark, or to the file's end. That
    // text is 'Z', the remaining 7 header bytes and "abc", 11 bytes.
    const Case cases[] = {
        {"block beyond the file", [](auto&) {}, 50, 1003, ""},
        {"block at the last byte", [](auto& b) { b.resize(1024 + 1, 'q'); }, 2, 1003, ""},
        {"negative block", [](auto&) {}, -3, 1003, ""},
        {"length past the end", [](auto& b) { putLe32(b, 516, 0x7FFFFFF0); }, 1, 0, "abc"},
        {"length below its header", [](auto& b) { putLe32(b, 516, 3); }, 1, 0, ""},
        {"no header: a text to the end mark", [](auto& b) { b[512] = 'Z'; b.push_back(0x1A); b.push_back('!'); }, 1, 0,
         std::string("Z\xFF\x08\0\x0B\0\0\0abc", 11)},
        {"no header and no end mark", [](auto& b) { b[512] = 'Z'; }, 1, 0, std::string("Z\xFF\x08\0\x0B\0\0\0abc", 11)},
        {"truncated header", [](auto& b) { b.resize(512 + 3); }, 1, 0, "\xFF\xFF\x08"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = makeTable(0x8B);
        Use(file + " EXCLUSIVE");
        appendMemos({"abc"});
        Use("");
        auto bytes = readBytes(memoFileOf(file, 0x8B));
        // The damage is applied to the file image while the table is closed, then written back
        // before the reopen.
        c.damage(bytes);
        writeBytes(memoFileOf(file, 0x8B), bytes);
        Use(file);
        SetHaltOnError(false);
        std::string text = GetMemoText(c.block);
        EXPECT_EQ(EngineStatus, c.code);
        if (c.code == 1003) EXPECT_NE(LastErrorText().find("Invalid memo address"), std::string::npos);
        EXPECT_EQ(text, c.text);
        SetHaltOnError(true);
        LastErrorText();
        Use("");
    }
}

TEST_F(MemoTest, DamagedFreeChainsNeverLoopOrOverwriteMemos) {
    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
    };
    // Memos at blocks 1 ("one"), 2 (freed), 3 ("three"); the chain is header -> 2 -> 4 (end).
    const Case cases[] = {
        {"intact", [](auto&) {}},
        {"chain loops on itself", [](auto& b) { putLe32(b, 1024, 2); }},
        {"chain points at a live memo", [](auto& b) { putLe32(b, 0, 3); }},
        {"chain points at the header", [](auto& b) { putLe32(b, 0, 0); }},
        {"free group larger than the file", [](auto& b) { putLe32(b, 1024 + 4, 1000); }},
        {"free group of no blocks", [](auto& b) { putLe32(b, 1024 + 4, 0); }},
        {"header next beyond the file", [](auto& b) { putLe32(b, 0, 0x7FFFFFFF); }},
        {"block size 0", [](auto& b) { b[20] = b[21] = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = makeTable(0x8B);
        Use(file + " EXCLUSIVE");
        appendMemos({"one", "two", "three"});
        Go(2);
        replaceMemo("");
        Use("");
        auto bytes = readBytes(memoFileOf(file, 0x8B));
        // The chain's head is block 2 before damage, so offset 1024 is the freed group the cases
        // alter.
        ASSERT_EQ(le32(bytes, 0), 2u);
        c.damage(bytes);
        writeBytes(memoFileOf(file, 0x8B), bytes);
        Use(file + " EXCLUSIVE");
        // Several writes of various sizes, each read back, and the live memos intact.
        std::vector<std::pair<std::int32_t, std::string>> written;
        for (std::size_t n : {5u, 700u, 3u, 2000u, 10u}) {
            std::string text = textOf(n, 'm');
            std::int32_t block = SetMemoText(0, text);
            ASSERT_GT(block, 0);
            // No write may land on block 1 or 3, which hold live memos, however the chain is
            // damaged.
            EXPECT_NE(block, 1);
            EXPECT_NE(block, 3);
            written.emplace_back(block, text);
        }
        // Each text must read back whole, so no two writes were given overlapping blocks.
        for (const auto& [block, text] : written) EXPECT_EQ(GetMemoText(block), text);
        EXPECT_EQ(GetMemoText(1), "one");
        EXPECT_EQ(GetMemoText(3), "three");
        Use("");
    }
}

TEST_F(MemoTest, DiskFullIsRefusedBeforeAnythingIsWritten) {
    std::string file = makeTable(0x8B);
    Use(file + " EXCLUSIVE");
    SetHaltOnError(false);
    // A declared size of 2^52 bytes is refused with 1004 and returns block 0.
    EXPECT_EQ(CreateBlobDescriptor(0, BlobMode::Write, std::uint64_t(1) << 52), 0);
    EXPECT_EQ(EngineStatus, 1004);
    // The file is still the bare 24-byte header, so nothing was written or reserved.
    EXPECT_EQ(readBytes(memoFileOf(file, 0x8B)).size(), 24u);
}

// --- Other dBase programs ----------------------------------------------------------------------

// Runs a command and gives its standard output; the exit status goes to *status.
std::string run(const std::string& command, int* status) {
    std::string out;
    // If popen fails, the status is -1 and the output is empty.
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        *status = -1;
        return out;
    }
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    *status = ::pclose(pipe);
    return out;
}

// Each byte becomes two lowercase hex digits, high nibble first, so texts with any bytes compare
// as plain lines.
std::string hex(std::string_view s) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The script directory comes from a compile-time definition.
std::string scriptDir() { return ZELKO_ENGINE_INTEROP_DIR; }

bool available(const std::string& probe) {
    int status = 0;
    // The probe's error output is discarded. Only its exit status counts.
    run(probe + " 2>/dev/null", &status);
    return status == 0;
}

class MemoInteropTest : public MemoTest {
protected:
    // Hex of each record's memo as another program reads it, one line per record.
    std::vector<std::string> readWith(const std::string& command, const std::string& table) {
        int status = 0;
        // The table's path is passed inside single quotes.
        std::string out = run(command + " '" + table + "'", &status);
        EXPECT_EQ(status, 0) << out;
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // Texts that exercise the formats: empty, block-sized, long with CR LF, 8-bit characters.
    static std::vector<std::string> samples(std::uint8_t version) {
        // Here 510 characters plus two end marks fill a dBase III block, and 504 plus the 8-byte
        // header fill a block in the other formats. Each sample set therefore holds a memo that
        // ends exactly on a block boundary.
        const std::size_t exact = version == 0x83 ? 510 : 504;
        return {"plain", "", textOf(exact), textOf(4000), "Caf\xE9 \x80 na\xEFve", textOf(1300, 'q')};
    }
};

TEST_F(MemoInteropTest, OurMemosReadBackInPerlXBase) {
    if (!available("perl -MXBase -e1")) GTEST_SKIP() << "Perl's XBase (libdbd-xbase-perl) is not installed";
    for (std::uint8_t version : {std::uint8_t(0x83), std::uint8_t(0x8B), std::uint8_t(0xF5)}) {
        SCOPED_TRACE(int(version));
        std::string file = makeTable(version, "X" + std::to_string(version) + ".DBF");
        Use(file + " EXCLUSIVE");
        const auto texts = samples(version);
        appendMemos(texts);
        Go(1);
        replaceMemo(textOf(900, 'r'));  // a moved memo leaves freed or dead blocks behind
        Use("");
        std::vector<std::string> expected;
        for (const auto& t : texts) expected.push_back(hex(t));
        // Record 1 was replaced, so its expected line is the new text.
        expected[0] = hex(textOf(900, 'r'));
        EXPECT_EQ(readWith("perl '" + scriptDir() + "/memo_read_xbase.pl'", file), expected);
    }
}

TEST_F(MemoInteropTest, OurDBase3MemosReadBackInDbfread) {
    // Only the dBase III format is checked with dbfread.
    if (!available("/usr/bin/python3 -c 'import dbfread'")) GTEST_SKIP() << "python3-dbfread is not installed";
    std::string file = makeTable(0x83);
    Use(file + " EXCLUSIVE");
    const auto texts = samples(0x83);
    appendMemos(texts);
    Use("");
    std::vector<std::string> expected;
    for (const auto& t : texts) expected.push_back(hex(t));
    EXPECT_EQ(readWith("/usr/bin/python3 '" + scriptDir() + "/memo_read_dbfread.py'", file), expected);
}

TEST_F(MemoInteropTest, MemoFilesPerlXBaseWritesOpenInOurs) {
    if (!available("perl -MXBase -e1")) GTEST_SKIP() << "Perl's XBase (libdbd-xbase-perl) is not installed";
    for (std::uint8_t version : {std::uint8_t(0x83), std::uint8_t(0x8B), std::uint8_t(0xF5)}) {
        SCOPED_TRACE(int(version));
        const std::string file = path("P" + std::to_string(version) + ".dbf");
        const auto texts = samples(version);
        std::string args;
        // Each text is passed as hex, with "-" for an empty one.
        for (const auto& t : texts) args += " " + (t.empty() ? std::string("-") : hex(t));
        int status = 0;
        std::string out = run("perl '" + scriptDir() + "/memo_write_xbase.pl' '" + file + "' " + std::to_string(version) + args,
                              &status);
        ASSERT_EQ(status, 0) << out;
        Use(file);
        EXPECT_EQ(GetMemoType(), version);
        EXPECT_EQ(readAllMemos(), texts);
        // And ours writes into their file, which they read back.
        Use("");
        Use(file + " EXCLUSIVE");
        // Our write goes into their file at its last record. The first record must still read as
        // they wrote it.
        GoBottom();
        replaceMemo("written by us");
        Use("");
        auto lines = readWith("perl '" + scriptDir() + "/memo_read_xbase.pl'", file);
        ASSERT_EQ(lines.size(), texts.size());
        EXPECT_EQ(lines.back(), hex("written by us"));
        EXPECT_EQ(lines.front(), hex(texts.front()));
    }
}

}  // namespace
}  // namespace zelko::engine::test
