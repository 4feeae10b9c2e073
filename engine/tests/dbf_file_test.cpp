// The table file format: creation layout, validation on open, record encodings, flush
// rules, pack and zap at file level.
#include <sys/stat.h>

#include "engine_fixture.h"

namespace zelko::engine::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

class DbfFileTest : public EngineTest {
protected:
    // Creates a two-field table: a 10-wide character field and a 5-wide numeric field. Each record
    // is therefore 1 + 10 + 5 = 16 bytes, and the header is 32 + 2 * 32 + 1 = 97 bytes, which the
    // tests below rely on.
    std::string makeNamesTable(const std::string& name = "names.dbf") {
        std::string file = path(name);
        CreateDbf(file, {{"name", 'C', 10, 0}, {"count", 'N', 5, 0}});
        return file;
    }
};

// Three descriptors give a header of 32 + 3 * 32 + 1 = 129 bytes. Records are 1 + 3 + 8 + 10 = 22
// bytes, where the leading byte is the deletion flag. With no records, the file is the header plus
// the one 0x1A end mark, so 130 bytes. Because one field is a memo, the version byte is 0x8B
// rather than 0x03.
TEST_F(DbfFileTest, CreateWritesHeaderDescriptorsTerminatorAndEndMark) {
    std::string file = path("diary.dbf");
    CreateDbf(file, {{"person", 'N', 3, 0}, {"date", 'C', 8, 0}, {"comments", 'M', 10, 0}});
    Bytes b = readBytes(file);
    ASSERT_EQ(b.size(), 130u);
    EXPECT_EQ(b[0], 0x8B);
    EXPECT_EQ(b[1], 126);  // 2026
    EXPECT_EQ(b[2], 12);
    EXPECT_EQ(b[3], 12);
    // Bytes 4 to 7 are the little-endian record count, and they are zero for a new table.
    EXPECT_EQ(b[4] | b[5] << 8 | b[6] << 16 | b[7] << 24, 0);
    EXPECT_EQ(b[8] | b[9] << 8, 129);
    EXPECT_EQ(b[10] | b[11] << 8, 22);
    EXPECT_EQ(b[128], 0x0D);
    EXPECT_EQ(b[129], 0x1A);
    // Field names are stored in upper case at the start of each 32-byte descriptor. The type is at
    // offset 11 and the length at offset 16.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&b[32]), 6), "PERSON");
    EXPECT_EQ(b[32 + 11], 'N');
    EXPECT_EQ(b[32 + 16], 3);
    EXPECT_EQ(b[96 + 11], 'M');
    EXPECT_EQ(b[96 + 16], 10);
    EXPECT_TRUE(std::filesystem::exists(path("diary.DBT"))) << "the memo file beside it";
}

TEST_F(DbfFileTest, MemoTableWithoutTheMemoLayerIsRefused) {
    // The installed memo layer is saved so it can be put back at the end. Later tests in this file
    // need memo support.
    MemoLayer* memo = InstalledMemoLayer();
    InstallMemoLayer(nullptr);
    SetHaltOnError(false);
    EXPECT_FALSE(CreateDbf(path("m.dbf"), {{"notes", 'M', 10, 0}}));
    EXPECT_EQ(EngineStatus, 1019);
    InstallMemoLayer(memo);
}

// Names are trimmed, upper-cased and cut to 10 characters, and lower-case type letters are
// accepted. D and L lengths are forced to 8 and 1 whatever was asked for. Decimals survive only on
// N and F fields. With no memo field the version byte is the plain 0x03.
TEST_F(DbfFileTest, CreateNormalisesDefinitions) {
    std::string file = path("plain.dbf");
    CreateDbf(file, {{"  name  ", 'c', 20, 3}, {"when", 'd', 3, 0}, {"ok", 'l', 9, 0}, {"averyverylongname", 'n', 8, 2}});
    Bytes b = readBytes(file);
    EXPECT_EQ(b[0], 0x03);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&b[32])), "NAME");
    EXPECT_EQ(b[32 + 17], 0) << "decimals only for N and F";
    EXPECT_EQ(b[64 + 16], 8) << "dates are 8 long";
    EXPECT_EQ(b[96 + 16], 1) << "logicals are 1 long";
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&b[128])), "AVERYVERYL");
    EXPECT_EQ(b[128 + 17], 2);
}

// Each bad definition must fail with its code, and the message must be the code's text, a CRLF,
// then the context. The case for an all-blank name gets its own code and names the file in its
// context.
TEST_F(DbfFileTest, CreateRejectsBadDefinitions) {
    struct Case {
        std::vector<TFieldDef> defs;
        int code;
        std::string message;
    };
    const std::string file = path("bad.dbf");
    const std::vector<Case> cases = {
        {{{"   ", 'C', 5, 0}}, 220, "Empty field name [CreateDbf(" + file + ")]"},
        {{{"a", 'X', 5, 0}}, 211, "Invalid dBASE field definition [CreateDBF]"},
        {{{"a", 'C', 0, 0}}, 211, "Invalid dBASE field definition [CreateDBF]"},
        {{{"a", 'N', 0, 0}}, 211, "Invalid dBASE field definition [CreateDBF]"},
        {{{"a", 'C', 300, 0}}, 211, "Invalid dBASE field definition [CreateDBF]"},
    };
    for (const Case& c : cases) {
        SetHaltOnError(false);
        EXPECT_FALSE(CreateDbf(file, c.defs));
        EXPECT_EQ(EngineStatus, c.code);
        EXPECT_EQ(LastErrorText(), ErrorText(c.code) + "\r\n" + c.message);
        // A refused definition must not leave a partial file behind.
        EXPECT_FALSE(std::filesystem::exists(file));
    }
}

// Builds a header of a dBase III table with the given descriptors (name, type, length).
Bytes tableImage(const std::vector<std::tuple<std::string, char, int>>& fields, std::uint32_t count = 0) {
    // Builds a header only, with no records and no 0x1A end mark. The header length is 32 + 32 * n
    // + 1 for the terminator. The record length starts at 1 for the deletion flag. Only the low
    // byte of count is written.
    const std::size_t n = fields.size();
    Bytes b(32 + 32 * n + 1, 0);
    b[0] = 0x03;
    b[4] = std::uint8_t(count);
    std::uint16_t hl = std::uint16_t(b.size());
    b[8] = std::uint8_t(hl);
    b[9] = std::uint8_t(hl >> 8);
    int rl = 1;
    for (std::size_t i = 0; i < n; ++i) {
        auto& [name, type, len] = fields[i];
        std::memcpy(&b[32 + 32 * i], name.data(), name.size());
        b[32 + 32 * i + 11] = std::uint8_t(type);
        b[32 + 32 * i + 16] = std::uint8_t(len);
        rl += len;
    }
    b[10] = std::uint8_t(rl);
    b[11] = std::uint8_t(rl >> 8);
    b[32 + 32 * n] = 0x0D;
    return b;
}

// Each image is damaged in one way. Opening it must fail with the expected code, leave no current
// area, and leave the file's bytes untouched.
TEST_F(DbfFileTest, OpenRefusesDamagedFilesWithTheirMessages) {
    struct Case {
        const char* what;
        std::function<Bytes()> image;
        int code;
        std::string tail;  // message after the file name
        bool nameOnly;     // the message names the file without its folder
    };
    const std::vector<Case> cases = {
        {"short prolog", [] { return Bytes(20, 0x03); }, 210,
         " is not a dBASE database. (Prolog is less than 32 bytes) [USE/OpenDBF]", false},
        {"bad version", [] { auto b = tableImage({{"A", 'C', 5}}); b[0] = 0x30; return b; }, 210,
         " is not a dBASE database.(Invalid version byte)+ [USE/OpenDBF]", false},
        {"dBase II too short", [] { Bytes b(300, 0); b[0] = 0x02; return b; }, 210,
         " is not a dBASE database.(Header is less than 521 bytes) [Use/OpenDBF]", false},
        {"dBase II without terminator", [] { Bytes b(600, 'A'); b[0] = 0x02; return b; }, 210,
         " is not a dBASE database.(Number of fields is out of range) [Use/OpenDbf]", true},
        {"no descriptor slots", [] { auto b = tableImage({{"A", 'C', 5}}); b[8] = 32; b[9] = 0; return b; }, 210,
         " is not a dBASE database. (Number of fields is out of range) [Use/OpenDbf]", true},
        {"too many slots", [] { auto b = tableImage({{"A", 'C', 5}}); b[8] = 0xFF; b[9] = 0xFF; b.resize(70000, 0); return b; },
         210, " is not a dBASE database. (Number of fields is out of range) [Use/OpenDbf]", true},
        {"terminator in first slot", [] { auto b = tableImage({{"A", 'C', 5}}); b[32] = 0x0D; return b; }, 222,
         "Error reading ", false},
        {"truncated descriptors", [] { auto b = tableImage({{"A", 'C', 5}, {"B", 'C', 5}}); b.resize(50); return b; },
         100, "Error reading ", false},
        {"bad field type", [] { return tableImage({{"NAME", 'C', 5}, {"ODD", 'X', 3}}); }, 211,
         "Field: ODD [X] in ", false},
        {"unprintable field type", [] { return tableImage({{"NAME", 'C', 5}, {"ODD", '\0', 3}}); }, 211,
         "Field: ODD [?] in ", false},
        {"record length too small", [] { auto b = tableImage({{"A", 'C', 50}}); b[10] = 5; return b; }, 210,
         " is not a dBASE database. (Record length does not match the fields) [Use/OpenDbf]", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string file = path("damaged.dbf");
        Bytes image = c.image();
        writeBytes(file, image);
        SetHaltOnError(false);
        Use(file);
        EXPECT_EQ(EngineStatus, c.code);
        EXPECT_EQ(CurrentArea(), nullptr) << "a failed open leaves the area empty";
        std::string message = LastErrorText();
        std::string name = c.nameOnly ? std::string("damaged.dbf") : file;
        // Three message shapes are checked. Read errors and bad field types put the full path
        // after the tail. The other errors put the name first, and the name is bare when nameOnly
        // is set.
        if (c.tail.rfind("Error reading", 0) == 0)
            EXPECT_EQ(message, ErrorText(c.code) + "\r\n" + c.tail + file + " [Use/OpenDbf]");
        else if (c.tail.rfind("Field:", 0) == 0)
            EXPECT_EQ(message, ErrorText(c.code) + "\r\n" + c.tail + file + " is not a valid field type");
        else
            EXPECT_EQ(message, ErrorText(c.code) + "\r\n" + name + c.tail);
        EXPECT_EQ(readBytes(file), image) << "nothing is written to a file that failed to open";
    }
}

TEST_F(DbfFileTest, MissingFileReportsTheSystemCode) {
    // The status is the system's own code for a missing file, not an engine code. The message
    // carries its text.
    SetHaltOnError(false);
    Use(path("nothere.dbf"));
    EXPECT_EQ(EngineStatus, 2);
    EXPECT_EQ(LastErrorText(), "Error # 2 (File not found)\r\nFailure to open " + path("nothere.dbf") + " [USE/OpenDbf]");
}

// G, B and P fields all report their type as M once the table is open.
TEST_F(DbfFileTest, MemoLikeTypesReadAsMemo) {
    std::string file = path("blob.dbf");
    writeBytes(file, tableImage({{"PIC", 'G', 10}, {"BIN", 'B', 10}, {"OLE", 'P', 10}}));
    Use(file);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(FieldType(i), 'M');
}

TEST_F(DbfFileTest, NumbersThatDoNotFitAreStars) {
    std::string file = path("num.dbf");
    CreateDbf(file, {{"small", 'N', 6, 1}, {"whole", 'N', 3, 0}, {"neg", 'N', 6, 2}});
    Use(file + " EXCLUSIVE");
    ClearRecord();
    setN(1, 12345.6);
    setI(2, 1000);
    setN(3, -0.001);
    Append();
    EXPECT_EQ(Peek(1, 1), "******");
    EXPECT_EQ(Peek(2, 1), "***");
    EXPECT_EQ(Peek(3, 1), "  0.00") << "a negative zero is written without its sign";
    ClearRecord();
    setN(1, 1234.56);
    setI(2, -99);
    setN(3, -12.345);
    Append();
    // 1234.56 is rounded to 1 decimal, giving 1234.6, which fits exactly in 6 characters. Reading
    // it back through getN gives the rounded value, not the one that was set.
    EXPECT_EQ(Peek(1, 2), "1234.6");
    EXPECT_EQ(Peek(2, 2), "-99");
    EXPECT_EQ(Peek(3, 2), "-12.35");
    Go(2);
    EXPECT_DOUBLE_EQ(getN(1), 1234.6);
    EXPECT_EQ(getI(2), -99);
}

// Dates are given and read back as MM/DD/YYYY but stored as YYYYMMDD. Logicals are stored as T or
// F, yet GetField reports them as Y or N. Numbers are right-aligned at their decimal count, so
// -2.5 in a 9-wide field with 3 decimals becomes "   -2.500".
TEST_F(DbfFileTest, FieldEncodingsRoundTrip) {
    std::string file = path("types.dbf");
    CreateDbf(file, {{"name", 'C', 8, 0}, {"born", 'D', 8, 0}, {"ok", 'L', 1, 0}, {"n", 'N', 7, 2}, {"f", 'F', 9, 3}});
    Use(file + " EXCLUSIVE");
    ClearRecord();
    setC(1, "Ann");
    setC(2, "02/29/2024");
    setL(3, true);
    setN(4, 3.14159);
    setN(5, -2.5);
    Append();
    ClearRecord();  // blank date, logical false
    Append();
    EXPECT_EQ(Peek(1, 1), "Ann     ");
    EXPECT_EQ(Peek(2, 1), "20240229");
    EXPECT_EQ(Peek(3, 1), "T");
    EXPECT_EQ(Peek(4, 1), "   3.14");
    EXPECT_EQ(Peek(5, 1), "   -2.500");
    EXPECT_EQ(Peek(2, 2), "        ") << "a blank date is stored as spaces";
    EXPECT_EQ(Peek(3, 2), "F");
    Go(1);
    EXPECT_EQ(getC(1), "Ann     ");
    EXPECT_EQ(getC(2), "02/29/2024");
    EXPECT_EQ(GetField(3), "Y");
    Go(2);
    // A date stored as spaces reads back as the empty MM/DD/YYYY mask.
    EXPECT_EQ(getC(2), "  /  /    ");
    EXPECT_EQ(GetField(3), "N");
}

// Poke writes the raw letter into each record, bypassing the encoders. Reading then decodes T, t,
// Y and y to 1 in the record buffer and every other letter to 0.
TEST_F(DbfFileTest, LogicalReadAcceptsTrueLetters) {
    std::string file = path("logic.dbf");
    CreateDbf(file, {{"ok", 'L', 1, 0}});
    Use(file + " EXCLUSIVE");
    for (int i = 0; i < 6; ++i) Append();
    const char letters[] = {'T', 't', 'Y', 'y', 'N', '?'};
    for (int i = 0; i < 6; ++i) Poke(std::string(1, letters[i]), 1, std::uint32_t(i + 1));
    for (int i = 0; i < 6; ++i) {
        Go(i + 1);
        EXPECT_EQ(*FieldAddress(1), i < 4 ? 1 : 0) << letters[i];
    }
}

// Three appends update the count at byte 4, stamp the year at byte 1 and add the end mark. That
// gives 97 + 3 * 16 + 1 = 146 bytes.
TEST_F(DbfFileTest, CloseWritesCountDateAndEndMarkOnlyAfterChanges) {
    std::string file = makeNamesTable();
    Use(file + " EXCLUSIVE");
    appendNamed({{"a", 1}, {"b", 2}, {"c", 3}});
    CloseAll();
    Bytes b = readBytes(file);
    const std::size_t hl = 32 + 64 + 1, rl = 16;
    ASSERT_EQ(b.size(), hl + 3 * rl + 1);
    EXPECT_EQ(b[4], 3);
    EXPECT_EQ(b.back(), 0x1A);
    EXPECT_EQ(b[1], 126);

    // Stamp an old date; opening and closing without changes must leave the file alone.
    b[1] = 99;
    writeBytes(file, b);
    Use(file);
    GoTop();
    Skip(1);
    CloseAll();
    EXPECT_EQ(readBytes(file), b);
}

// In shared use the count is taken from the file size, not from byte 4. Here (131 - 97) / 16 = 2
// by integer division, so the stray byte after the end mark is ignored.
TEST_F(DbfFileTest, SharedCountComesFromTheFileSize) {
    std::string file = makeNamesTable();
    Use(file + " EXCLUSIVE");
    appendNamed({{"a", 1}, {"b", 2}});
    CloseAll();
    Bytes b = readBytes(file);
    b[4] = 100;        // the header lies
    b.push_back('x');  // and a stray byte follows the end mark
    writeBytes(file, b);
    Use(file);
    EXPECT_EQ(RecCount(), 2u);
}

// In exclusive use the header count is trusted, so records past the data exist on paper only.
// Reading one fails with status 213. A later read of a real record still succeeds and clears the
// status.
TEST_F(DbfFileTest, LyingCountInExclusiveUseFailsOnTheMissingRecord) {
    std::string file = makeNamesTable();
    Use(file + " EXCLUSIVE");
    appendNamed({{"a", 1}, {"b", 2}});
    CloseAll();
    Bytes b = readBytes(file);
    b[4] = 100;
    writeBytes(file, b);
    Use(file + " EXCLUSIVE");
    EXPECT_EQ(RecCount(), 100u);
    SetHaltOnError(false);
    Go(50);
    EXPECT_EQ(EngineStatus, 213);
    EXPECT_EQ(LastErrorText(), ErrorText(213) + "\r\nFile:  " + file + "  [GetDbfRecord]");
    Go(2);
    EXPECT_EQ(EngineStatus, 0);
    EXPECT_EQ(getC(1), "b         ");
}

TEST_F(DbfFileTest, AutoFixRecCountTakesTheSizeOnOpen) {
    std::string file = makeNamesTable();
    Use(file + " EXCLUSIVE");
    appendNamed({{"a", 1}, {"b", 2}});
    CloseAll();
    Bytes b = readBytes(file);
    b[4] = 100;
    writeBytes(file, b);
    // With this setting, even an exclusive open derives the count from the size, giving 2 instead
    // of the header's 100.
    Settings.AutoFixRecCount = true;
    Use(file + " EXCLUSIVE");
    EXPECT_EQ(RecCount(), 2u);
}

TEST_F(DbfFileTest, TruncatedLastRecordIsAnUnexpectedEnd) {
    std::string file = makeNamesTable();
    Use(file + " EXCLUSIVE");
    appendNamed({{"a", 1}, {"b", 2}});
    CloseAll();
    Bytes b = readBytes(file);
    // Removing 6 bytes drops the end mark and the last 5 bytes of record 2. The header still
    // claims 2 records, but the second cannot be read in full.
    b.resize(b.size() - 6);
    b[4] = 2;
    writeBytes(file, b);
    Use(file + " EXCLUSIVE");
    SetHaltOnError(false);
    Go(2);
    EXPECT_EQ(EngineStatus, 213);
    EXPECT_EQ(RecNo(), 1u) << "a failed read keeps the previous record number";
}

TEST_F(DbfFileTest, PackKeepsSurvivorsInOrderAndTruncates) {
    std::string file = makeNamesTable();
    Use(file + " EXCLUSIVE");
    appendNamed({{"r1", 1}, {"r2", 2}, {"r3", 3}, {"r4", 4}, {"r5", 5}});
    // Records 2 and 4 are marked deleted. Pack must close the gaps in their original order, leave
    // the pointer on record 1, and shrink the file to 97 + 3 * 16 + 1 bytes.
    Go(2);
    DeleteRec();
    Go(4);
    DeleteRec();
    EXPECT_TRUE(Pack());
    EXPECT_EQ(RecCount(), 3u);
    EXPECT_EQ(RecNo(), 1u);
    std::vector<std::string> names;
    for (GoTop(); !dEOF(); Skip(1)) names.push_back(getC(1));
    EXPECT_EQ(names, (std::vector<std::string>{"r1        ", "r3        ", "r5        "}));
    CloseAll();
    Bytes b = readBytes(file);
    EXPECT_EQ(b.size(), 97u + 3 * 16 + 1);
    EXPECT_EQ(b.back(), 0x1A);
    EXPECT_EQ(b[4], 3);
}

TEST_F(DbfFileTest, PackMovesManyChunksInOrder) {
    // Records of 1001 bytes: a pack of 3000 of them crosses several read chunks.
    std::string file = path("wide.dbf");
    // Each record is 1 + 4 * 250 = 1001 bytes. Deleting every third record, plus records 1001 to
    // 1099, makes survivors move by varying distances across read chunks.
    CreateDbf(file, {{"a", 'C', 250, 0}, {"b", 'C', 250, 0}, {"c", 'C', 250, 0}, {"d", 'C', 250, 0}});
    Use(file + " EXCLUSIVE");
    for (int i = 1; i <= 3000; ++i) {
        ClearRecord();
        setC(1, std::to_string(i));
        setC(4, "tail" + std::to_string(i));
        Append();
        // DeleteRec marks the record just appended, which is the current one.
        if (i % 3 == 0 || (i > 1000 && i < 1100)) DeleteRec();
    }
    ASSERT_TRUE(Pack());
    std::vector<int> expected;
    for (int i = 1; i <= 3000; ++i)
        if (!(i % 3 == 0 || (i > 1000 && i < 1100))) expected.push_back(i);
    ASSERT_EQ(RecCount(), expected.size());
    std::size_t k = 0;
    for (GoTop(); !dEOF(); Skip(1), ++k) {
        ASSERT_EQ(std::stoi(getC(1)), expected[k]);
        // Only the prefix is compared, because field 4 is padded with spaces to 250 characters.
        ASSERT_EQ(getC(4).substr(0, 4 + std::to_string(expected[k]).size()), "tail" + std::to_string(expected[k]));
    }
    EXPECT_EQ(k, expected.size());
}

TEST_F(DbfFileTest, PackKeepsBytesThatHaveNoAnsiCounterpart) {
    std::string file = makeNamesTable();
    Use(file + " EXCLUSIVE");
    appendNamed({{"gone", 1}, {"kept", 2}});
    Go(1);
    DeleteRec();
    // Poke stores raw bytes without translation. Pack must copy records byte for byte, so these
    // bytes come back unchanged through Peek.
    Poke("\xB0\xB1\xB2", 1, 2);  // OEM box-drawing bytes
    ASSERT_TRUE(Pack());
    EXPECT_EQ(Peek(1, 1).substr(0, 3), "\xB0\xB1\xB2");
}

TEST_F(DbfFileTest, ReadAheadFollowsThisProgramsWrites) {
    std::string file = makeNamesTable();
    Use(file);
    ASSERT_TRUE(FLock());  // read-ahead is only used while nobody else can write
    std::vector<std::pair<std::string, int>> rows;
    for (int i = 0; i < 100; ++i) rows.push_back({"r" + std::to_string(i), i});
    appendNamed(rows);
    GoTop();
    // Record n holds the name "r" followed by n - 1. The writes below hit records 50 to 52 after a
    // sequential skip may already have read them ahead. Skipping back to those records must show
    // the new values, not the ones read ahead.
    Skip(1);  // sequential: the next records come from one read
    Go(50);
    setC(1, "changed");
    Replace();
    Go(51);
    DeleteRec();
    Poke("poked", 1, 52);
    GoTop();
    for (int i = 1; i < 50; ++i) Skip(1);
    EXPECT_EQ(getC(1), "changed   ");
    Skip(1);
    EXPECT_TRUE(Deleted());
    Skip(1);
    EXPECT_EQ(getC(1), "poked     ");
    Unlock();
    // After Unlock, a direct read of record 53 must return its stored name, which is r52.
    Go(53);
    EXPECT_EQ(getC(1), "r52       ");
}

TEST_F(DbfFileTest, PackOfAllDeletedLeavesAnEmptyTable) {
    std::string file = makeNamesTable();
    Use(file + " EXCLUSIVE");
    appendNamed({{"a", 1}, {"b", 2}});
    for (std::uint32_t r = 1; r <= 2; ++r) {
        Go(r);
        DeleteRec();
    }
    // Packing a table where every record is deleted leaves no records, a record number of 0, and
    // both EOF and BOF set. A second Pack has nothing to do and returns false.
    EXPECT_TRUE(Pack());
    EXPECT_EQ(RecCount(), 0u);
    EXPECT_EQ(RecNo(), 0u);
    EXPECT_TRUE(dEOF());
    EXPECT_TRUE(dBOF());
    EXPECT_FALSE(Pack()) << "nothing to pack";
}

TEST_F(DbfFileTest, ZapLeavesHeaderAndEndMark) {
    std::string file = makeNamesTable();
    Use(file);
    // Zap is done in shared mode under a file lock. It must leave only the 97-byte header and the
    // end mark, 98 bytes in all.
    ASSERT_TRUE(FLock());
    appendNamed({{"a", 1}, {"b", 2}});
    EXPECT_TRUE(Zap());
    EXPECT_EQ(RecCount(), 0u);
    EXPECT_TRUE(dEOF());
    CloseAll();
    Bytes b = readBytes(file);
    EXPECT_EQ(b.size(), 98u);
    EXPECT_EQ(b.back(), 0x1A);
}

TEST_F(DbfFileTest, OemTablesAreTranslatedAnsiTablesAreNot) {
    std::string file = path("cp.dbf");
    CreateDbf(file, {{"name", 'C', 4, 0}});
    Use(file + " EXCLUSIVE");  // OEM translation is on by default
    ClearRecord();
    // setC translates to the OEM code page on write, and Peek shows the stored byte. getC
    // translates it back. With AnsiTables set, no translation happens on read, so the stored byte
    // comes back as it is.
    setC(1, "M\xE4rz");  // ä in Windows-1252
    Append();
    EXPECT_EQ(Peek(1, 1), "M\x84rz") << "stored in the OEM code page";
    Go(1);
    EXPECT_EQ(getC(1), "M\xE4rz");
    CloseAll();
    Settings.AnsiTables = true;
    Use(file + " EXCLUSIVE");
    EXPECT_EQ(getC(1), "M\x84rz");
}

TEST_F(DbfFileTest, DbaseFourAndTwoLayoutsOpen) {
    // Version 0x04: 36 bytes after the prolog, 48-byte descriptors.
    Bytes v4(32 + 36 + 48 * 2 + 1, 0);
    v4[0] = 0x04;
    v4[4] = 1;
    std::uint16_t hl = std::uint16_t(32 + 48 * 2 + 36 + 1);
    v4[8] = std::uint8_t(hl);
    v4[9] = std::uint8_t(hl >> 8);
    v4[10] = 1 + 4 + 3;
    std::memcpy(&v4[68], "CODE", 4);
    v4[68 + 32] = 'C';
    v4[68 + 33] = 4;
    std::memcpy(&v4[68 + 48], "QTY", 3);
    v4[68 + 48 + 32] = 'N';
    v4[68 + 48 + 33] = 3;
    v4[68 + 96] = 0x0D;
    v4.resize(hl);
    // The single record is a space deletion flag, then ABCD, then " 42" for the 3-wide numeric
    // field.
    for (char c : std::string(" ABCD 42")) v4.push_back(std::uint8_t(c));
    v4.push_back(0x1A);
    std::string f4 = path("v4.dbf");
    writeBytes(f4, v4);
    Use(f4);
    ASSERT_EQ(FieldCount(), 2);
    EXPECT_EQ(Field(2), "QTY");
    EXPECT_EQ(getC(1), "ABCD");
    EXPECT_EQ(getI(2), 42);
    CloseAll();

    // Version 0x02: 8-byte prolog, 16-byte descriptors, records from offset 521.
    Bytes v2(521, 0);
    v2[0] = 0x02;
    v2[1] = 1;
    v2[6] = 1 + 5;
    std::memcpy(&v2[8], "WORD", 4);
    v2[8 + 11] = 'C';
    v2[8 + 12] = 5;
    v2[8 + 16] = 0x0D;
    for (char c : std::string(" hello")) v2.push_back(std::uint8_t(c));
    std::string f2 = path("v2.dbf");
    writeBytes(f2, v2);
    Use(f2 + " EXCLUSIVE");
    EXPECT_EQ(RecCount(), 1u);
    EXPECT_EQ(getC(1), "hello");
    ClearRecord();
    setC(1, "world");
    Append();
    CloseAll();
    Bytes after = readBytes(f2);
    EXPECT_EQ(after[1], 2) << "the 16-bit count of the 8-byte prolog";
    EXPECT_EQ(after[5], 126) << "the year sits at byte 5 of the prolog";
    // Records start at 521 and are 6 bytes each. The second record's deletion flag is at 527, so
    // its field spans offsets 528 to 532.
    EXPECT_EQ(std::string(after.begin() + 528, after.begin() + 533), "world");
}

}  // namespace
}  // namespace zelko::engine::test
