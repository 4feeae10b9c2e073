// Interoperability with independent dBase programs from the system: tables this engine writes
// (every field type, deleted records, after pack and zap, code-page translated text) are read
// back identically by Python's dbfread and Perl's XBase, and tables XBase writes (dBase III,
// dBase III with memo, dBase IV), as well as hand-built dBase IV (48-byte descriptors) and
// dBase II tables, read correctly here and stay readable by the others after we edit them.
//
// The scripts in ZELKO_INTEROP_DIR print a table in one canonical text form (described in
// read_dbfread.py); the tests build the text a table is meant to hold and compare.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sys/wait.h>

#include "engine/tests/engine_fixture.h"

#ifndef ZELKO_INTEROP_DIR
#error "ZELKO_INTEROP_DIR must name the folder of the interop scripts"
#endif

namespace zelko::engine::test {
namespace {

const std::string kScripts = ZELKO_INTEROP_DIR;

struct Column {
    std::string name;
    char type;
    int length;
    int decimals = 0;
};

// A record as given to a writer: its deletion flag and one input text per column in the
// canonical form (C: text with \xHH escapes; D: YYYYMMDD or empty; N, F: a number;
// L: T, F or ? for unknown; M: empty).
struct Record {
    bool deleted = false;
    std::vector<std::string> values;
};

// --- Canonical texts ------------------------------------------------------------------------

std::string Escape(std::string_view bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += char(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        }
    }
    return out;
}

std::string Unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
            out += char(std::stoi(std::string(text.substr(i + 2, 2)), nullptr, 16));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string RightTrimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string Trimmed(std::string s) {
    s = RightTrimmed(std::move(s));
    return s.substr(std::min(s.find_first_not_of(' '), s.size()));
}

bool ValidYmd(const std::string& ymd) {
    if (ymd.size() != 8) return false;
    int y = std::stoi(ymd.substr(0, 4)), m = std::stoi(ymd.substr(4, 2)), d = std::stoi(ymd.substr(6, 2));
    static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m >= 1 && m <= 12 && d >= 1 && d <= kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

// A number as the field stores it: right-aligned with the field's decimals, or empty when it
// does not fit (the field is then filled with '*', which other readers take as no value).
std::string NumberText(const Column& c, double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", c.decimals, value);
    std::string text = buf;
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return int(text.size()) <= c.length ? text : "";
}

// What a reader must print for a value this engine wrote from the input text.
std::string StoredCanonical(const Column& c, const std::string& input, const std::string& oemText = {}) {
    switch (c.type) {
        case 'C': {
            std::string bytes = oemText.empty() ? Unescape(input) : Unescape(oemText);
            return Escape(RightTrimmed(bytes.substr(0, std::size_t(c.length))));
        }
        case 'D': return ValidYmd(input) ? input : "";
        case 'N':
        case 'F': return NumberText(c, c.decimals > 0 ? std::strtod(input.c_str(), nullptr) : double(std::stoll(input)));
        case 'L': return input == "T" ? "T" : "F";
        default: return "";
    }
}

// What this engine shows for a stored value that the other readers print as given: a number
// field without a number reads as zero, an unknown logical as false.
std::string OursCanonical(const Column& c, const std::string& readers) {
    if ((c.type == 'N' || c.type == 'F') && readers.empty()) return NumberText(c, 0.0);
    if (c.type == 'L' && readers == "?") return "F";
    return readers;
}

std::string FieldLines(const std::vector<Column>& columns) {
    std::string out;
    for (const Column& c : columns)
        out += "field\t" + c.name + "\t" + c.type + "\t" + std::to_string(c.length) + "\t" + std::to_string(c.decimals) + "\n";
    return out;
}

// Field lines, then active records, then deleted ones, each value already canonical.
std::string BodyText(const std::vector<Column>& columns, const std::vector<Record>& records) {
    std::string out = FieldLines(columns);
    for (bool deleted : {false, true}) {
        for (const Record& r : records) {
            if (r.deleted != deleted) continue;
            out += deleted ? "*" : "+";
            for (const std::string& v : r.values) out += "\t" + v;
            out += "\n";
        }
    }
    return out;
}

std::string HeaderLine(unsigned version, std::uint32_t records, unsigned headerLength, unsigned recordLength,
                       unsigned year, unsigned month, unsigned day) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "header\tversion=0x%02x\trecords=%u\theaderlen=%u\trecordlen=%u\tupdated=%u.%u.%u\n",
                  version, records, headerLength, recordLength, year, month, day);
    return buf;
}

// Splits a reader's output into its header line and the rest.
std::pair<std::string, std::string> SplitHeader(const std::string& text) {
    auto end = text.find('\n');
    if (end == std::string::npos || text.rfind("header\t", 0) != 0) return {"", text};
    return {text.substr(0, end + 1), text.substr(end + 1)};
}

// --- The other programs -----------------------------------------------------------------------

struct Output {
    int status = -1;
    std::string text;
};

Output RunCommand(const std::string& command) {
    Output out;
    std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) out.text.append(buf.data(), n);
    int status = ::pclose(pipe);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

struct Reader {
    std::string name;
    std::string probe;    // a command that succeeds when the reader is installed
    std::string command;  // the script, given the table's path
};
void PrintTo(const Reader& reader, std::ostream* os) { *os << reader.name; }

const Reader kDbfread{"dbfread", "/usr/bin/python3 -c 'import dbfread'",
                      "/usr/bin/python3 " + Quoted(kScripts + "/read_dbfread.py")};
const Reader kXBase{"XBase", "perl -MXBase -e 1", "perl " + Quoted(kScripts + "/read_xbase.pl")};

bool Installed(const Reader& reader) {
    static std::map<std::string, bool> known;
    auto it = known.find(reader.name);
    if (it == known.end()) it = known.emplace(reader.name, RunCommand(reader.probe).status == 0).first;
    return it->second;
}

std::string NotInstalled(const Reader& reader) {
    return reader.name + " is not installed (" + reader.probe +
           " failed): install python3-dbfread and libdbd-xbase-perl to run the interoperability tests";
}

std::string ReadWith(const Reader& reader, const std::string& file) {
    Output out = RunCommand(reader.command + " " + Quoted(file));
    EXPECT_EQ(out.status, 0) << reader.name << " failed on " << file << ":\n" << out.text;
    return out.text;
}

// --- This engine ------------------------------------------------------------------------------

// Date texts are MM/DD/YYYY here (American format with the century, set in SetUp).
std::string ValueDate(const std::string& ymd) {
    if (ymd.empty()) return "";
    return ymd.substr(4, 2) + "/" + ymd.substr(6, 2) + "/" + ymd.substr(0, 4);
}

class InteropTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SetTodayForTesting(std::chrono::year{2025} / 3 / 4);
        Settings.DateFormat = TDateFormat::American;
        Settings.Century = true;
        Settings.AnsiTables = true;
    }

    // Writes a table with write_xbase.pl from its version, fields and records.
    std::string WriteWithXBase(const std::string& version, const std::vector<Column>& columns,
                               const std::vector<Record>& records, int codepage = 0) {
        std::string description =
            "version\t" + version + "\ncodepage\t" + std::to_string(codepage) + "\n" + FieldLines(columns);
        for (const Record& r : records) {
            description += r.deleted ? "*" : "+";
            for (const std::string& v : r.values) description += "\t" + v;
            description += "\n";
        }
        std::string descriptionFile = path("description.txt");
        std::ofstream(descriptionFile) << description;
        std::string file = path("xbase.dbf");
        Output out = RunCommand("perl " + Quoted(kScripts + "/write_xbase.pl") + " " + Quoted(descriptionFile) + " " +
                                Quoted(file));
        EXPECT_EQ(out.status, 0) << out.text;
        return file;
    }

    // Fills the value record from the record's input texts.
    static void SetValues(const std::vector<Column>& columns, const Record& record) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const Column& c = columns[i];
            const std::string& v = record.values[i];
            int n = int(i) + 1;
            switch (c.type) {
                case 'C': setC(n, Unescape(v).substr(0, std::size_t(c.length))); break;
                case 'D': setC(n, ValueDate(v)); break;
                case 'N':
                case 'F':
                    if (c.decimals > 0)
                        setN(n, std::strtod(v.c_str(), nullptr));
                    else
                        setI(n, std::int32_t(std::stoll(v)));
                    break;
                case 'L': setL(n, v == "T"); break;
                default: setI(n, 0); break;
            }
        }
    }

    // Appends the records to the current table under a file lock, deleting the marked ones.
    static void AppendRecords(const std::vector<Column>& columns, const std::vector<Record>& records) {
        ASSERT_TRUE(FLock());
        for (const Record& r : records) {
            ClearRecord();
            SetValues(columns, r);
            Append();
            if (r.deleted) DeleteRec();
        }
        Unlock();
    }

    static std::vector<TFieldDef> Definitions(const std::vector<Column>& columns) {
        std::vector<TFieldDef> defs;
        for (const Column& c : columns) defs.push_back({c.name, c.type, c.length, c.decimals});
        return defs;
    }

    // The table as this engine reads it: its header line and its body (fields and records).
    static std::pair<std::string, std::string> ReadWithEngine(const std::string& file) {
        Use(file);
        const TWorkArea* area = CurrentArea();
        std::string header;
        if (area && !area->dbase2) {
            const auto& b = area->header.bytes;
            header = HeaderLine(b[0], area->header.recordCount(), area->header.headerLength(),
                                area->header.recordLength(), b[1], b[2], b[3]);
        }
        // The stored lengths (FieldLen gives a date's display length).
        std::vector<Column> columns;
        for (const TFieldDesc& f : area->fields) columns.push_back({f.name, f.type, f.length, f.decimals});
        std::vector<Record> records;
        for (std::uint32_t r = 1; r <= RecCount(); ++r) {
            Go(r);
            Record record{Deleted(), {}};
            for (int n = 1; n <= FieldCount(); ++n) record.values.push_back(EngineValue(n));
            records.push_back(std::move(record));
        }
        CloseArea();
        return {header, BodyText(columns, records)};
    }

    static std::string EngineValue(int n) {
        std::string text = GetField(n);
        switch (FieldType(n)) {
            case 'C': return Escape(RightTrimmed(text));
            case 'D': {
                if (text.find_first_of("0123456789") == std::string::npos) return "";
                return text.size() == 10 ? text.substr(6, 4) + text.substr(0, 2) + text.substr(3, 2) : "bad date " + text;
            }
            case 'N':
            case 'F': return Trimmed(text);
            case 'L': return text == "Y" ? "T" : "F";
            default: {
                std::int32_t block;
                std::memcpy(&block, FieldAddress(n), 4);
                return block == 0 ? "" : "memo block " + std::to_string(block);
            }
        }
    }
};

// --- Tables this engine writes, read by the others ------------------------------------------

enum class Then { Nothing, Pack, Zap };

struct WriteCase {
    std::string name{};
    std::vector<Column> columns{};
    std::vector<Record> records{};  // appended one by one; deleted ones are deleted at once
    std::vector<std::pair<std::uint32_t, Record>> replaced{};  // record number and its new values
    std::vector<std::uint32_t> recalled{};
    Then then = Then::Nothing;
    std::vector<Record> appendedLater{};  // after reopening the table
    bool oem = false;                   // code-page translation on (AnsiTables off)
    std::map<std::string, std::string> oemStored{};  // input text -> the bytes the file holds then
};
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

const std::vector<Column> kEveryType{
    {"NAME", 'C', 20},   {"INITIAL", 'C', 1},     {"BORN", 'D', 8},      {"RATE", 'F', 12, 4}, {"ACTIVE", 'L', 1},
    {"WEIGHT", 'N', 10, 2}, {"COUNT", 'N', 5, 0}, {"BIG", 'N', 20, 4}, {"WHOLE", 'N', 11, 0}, {"NOTES", 'M', 10},
};

const std::vector<Record> kEveryTypeRecords{
    {false, {"Apple pie", "A", "20240229", "3.1416", "T", "1234.56", "42", "12345678901.2345", "-2147483648", ""}},
    {false, {"  leading blanks", "", "19000101", "-0.5", "F", "-0.001", "-9999", "-0.0001", "2147483647", ""}},
    {false, {"caf\\xe9 \\x80 tab\\x09in", "z", "", "0", "F", "0", "0", "0", "0", ""}},
    {false, {"exactly twenty chars", "Q", "20991231", "9999999.9999", "T", "9999999.99", "99999", "1e14", "1", ""}},
    // Too long texts are cut; numbers that do not fit are filled with '*'; an impossible
    // date is stored blank.
    {false, {"this text is longer than twenty", "xy", "20230229", "12345678.5", "T", "12345678.999", "123456", "1", "1", ""}},
};

std::vector<Column> WithoutMemo(std::vector<Column> columns) {
    columns.pop_back();
    return columns;
}
std::vector<Record> WithoutMemo(std::vector<Record> records) {
    for (Record& r : records) r.values.pop_back();
    return records;
}

const std::vector<Column> kNameCount{{"NAME", 'C', 10}, {"COUNT", 'N', 6, 1}, {"DAY", 'D', 8}};

Record Named(const std::string& name, const std::string& count, bool deleted = false) {
    return {deleted, {name, count, "20250304"}};
}

std::vector<WriteCase> WriteCases() {
    return {
        {.name = "EveryTypeWithMemo", .columns = kEveryType, .records = kEveryTypeRecords},
        {.name = "EveryTypeWithoutMemo", .columns = WithoutMemo(kEveryType), .records = WithoutMemo(kEveryTypeRecords)},
        {.name = "DeletedRecords",
         .columns = kNameCount,
         .records = {Named("one", "1"), Named("two", "2", true), Named("three", "3"), Named("four", "4", true),
                     Named("five", "5"), Named("six", "6", true)},
         .recalled = {6}},
        {.name = "ReplacedAndRecalled",
         .columns = kNameCount,
         .records = {Named("one", "1"), Named("two", "2", true), Named("three", "3")},
         .replaced = {{1, Named("uno", "-1.5")}, {3, Named("tres", "33333.3")}},
         .recalled = {2}},
        {.name = "Packed",
         .columns = kNameCount,
         .records = {Named("one", "1", true), Named("two", "2"), Named("three", "3", true), Named("four", "4"),
                     Named("five", "5", true)},
         .then = Then::Pack},
        {.name = "PackedThenAppended",
         .columns = kNameCount,
         .records = {Named("one", "1"), Named("two", "2", true), Named("three", "3")},
         .then = Then::Pack,
         .appendedLater = {Named("four", "4"), Named("five", "5", true)}},
        {.name = "PackedAway",
         .columns = kNameCount,
         .records = {Named("one", "1", true), Named("two", "2", true)},
         .then = Then::Pack},
        {.name = "Zapped", .columns = kNameCount, .records = {Named("one", "1"), Named("two", "2", true)}, .then = Then::Zap},
        {.name = "ZappedThenAppended",
         .columns = kNameCount,
         .records = {Named("one", "1"), Named("two", "2")},
         .then = Then::Zap,
         .appendedLater = {Named("again", "7")}},
        {.name = "ReopenedAndAppended",
         .columns = kNameCount,
         .records = {Named("one", "1")},
         .appendedLater = {Named("two", "2"), Named("three", "3", true)}},
        // With the translation on, text is held in Windows-1252 and stored in code page 437.
        {.name = "CodePage437",
         .columns = kNameCount,
         .records = {Named("caf\\xe9", "1"), Named("\\xa3\\xfc\\xf1\\xc9", "2")},
         .oem = true,
         .oemStored = {{"caf\\xe9", "caf\\x82"}, {"\\xa3\\xfc\\xf1\\xc9", "\\x9c\\x81\\xa4\\x90"}}},
    };
}

// The records the table holds after the case's steps, in file order.
std::vector<Record> ResultingRecords(const WriteCase& c) {
    std::vector<Record> records = c.records;
    for (const auto& [number, values] : c.replaced) {
        bool deleted = records[number - 1].deleted;
        records[number - 1] = values;
        records[number - 1].deleted = deleted;
    }
    for (std::uint32_t number : c.recalled) records[number - 1].deleted = false;
    if (c.then == Then::Pack) std::erase_if(records, [](const Record& r) { return r.deleted; });
    if (c.then == Then::Zap) records.clear();
    records.insert(records.end(), c.appendedLater.begin(), c.appendedLater.end());
    return records;
}

class EngineWrittenTable : public InteropTest,
                           public ::testing::WithParamInterface<std::tuple<WriteCase, Reader>> {
protected:
    // Creates the table and runs the case's steps with this engine.
    std::string Write(const WriteCase& c) {
        Settings.AnsiTables = !c.oem;
        std::string file = path("written.dbf");
        EXPECT_TRUE(CreateDbf(file, Definitions(c.columns)));
        Use(file);
        AppendRecords(c.columns, c.records);
        EXPECT_TRUE(FLock());
        for (const auto& [number, values] : c.replaced) {
            Go(number);
            SetValues(c.columns, values);
            Replace();
        }
        for (std::uint32_t number : c.recalled) {
            Go(number);
            RecallRec();
        }
        Unlock();
        if (c.then == Then::Pack) {
            EXPECT_TRUE(Pack());
        } else if (c.then == Then::Zap) {
            EXPECT_TRUE(Zap());
        }
        CloseArea();
        if (!c.appendedLater.empty()) {
            Use(file);
            AppendRecords(c.columns, c.appendedLater);
            CloseArea();
        }
        return file;
    }
};

TEST_P(EngineWrittenTable, ReadsBackIdentically) {
    const auto& [c, reader] = GetParam();
    if (!Installed(reader)) {
        GTEST_SKIP() << NotInstalled(reader);
    }
    std::string file = Write(c);

    bool memo = std::any_of(c.columns.begin(), c.columns.end(), [](const Column& col) { return col.type == 'M'; });
    std::vector<Record> records = ResultingRecords(c);
    unsigned recordLength = 1;
    for (const Column& col : c.columns) recordLength += unsigned(col.length);
    unsigned headerLength = 32 * unsigned(c.columns.size()) + 33;
    std::string header = HeaderLine(memo ? 0x8B : 0x03, std::uint32_t(records.size()), headerLength, recordLength,
                                     125, 3, 4);
    std::vector<Record> stored = records, ours = records;
    for (std::size_t k = 0; k < records.size(); ++k) {
        for (std::size_t i = 0; i < c.columns.size(); ++i) {
            const Column& col = c.columns[i];
            const std::string& input = records[k].values[i];
            auto oem = c.oemStored.find(input);
            stored[k].values[i] = StoredCanonical(col, input, oem == c.oemStored.end() ? "" : oem->second);
            // The translation gives back the text as it was written.
            ours[k].values[i] = col.type == 'C' ? StoredCanonical(col, input) : OursCanonical(col, stored[k].values[i]);
        }
    }
    std::string body = BodyText(c.columns, stored);
    EXPECT_EQ(ReadWith(reader, file), header + body);

    // The file itself: header, records and one end mark, nothing after it.
    auto bytes = readBytes(file);
    ASSERT_EQ(bytes.size(), headerLength + recordLength * records.size() + 1);
    EXPECT_EQ(bytes.back(), 0x1A);

    // And this engine reads what it wrote (a number that did not fit as zero).
    auto [ourHeader, ourBody] = ReadWithEngine(file);
    EXPECT_EQ(ourHeader, header);
    EXPECT_EQ(ourBody, BodyText(c.columns, ours));
}

INSTANTIATE_TEST_SUITE_P(Interop, EngineWrittenTable,
                         ::testing::Combine(::testing::ValuesIn(WriteCases()), ::testing::Values(kDbfread, kXBase)),
                         [](const auto& info) {
                             return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
                         });

// --- Tables XBase writes, read here ----------------------------------------------------------

struct ToolCase {
    std::string name;
    std::string version;  // as write_xbase.pl takes it
    unsigned versionByte;
    std::vector<Column> columns;
    std::vector<Record> records;  // values as the readers print them
    int codepage = 0;             // the header's language byte
};
void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.name; }

const std::vector<Column> kToolColumns{
    {"NAME", 'C', 12}, {"QTY", 'N', 8, 2}, {"BORN", 'D', 8}, {"OK", 'L', 1}, {"RATE", 'F', 12, 4}, {"ID", 'N', 6, 0},
};

const std::vector<Record> kToolRecords{
    {false, {"apple", "12.50", "20240229", "T", "-3.2500", "1"}},
    {true, {"deleted one", "-1.00", "19991231", "F", "0.0000", "2"}},
    {false, {"  blanks", "", "", "?", "", ""}},
    {false, {"d\\xe9j\\xe0 vu", "99999.99", "21000101", "F", "1234567.1234", "-99999"}},
    {true, {"last", "0.00", "20000229", "T", "0.0001", "0"}},
};

std::vector<ToolCase> ToolCases() {
    auto withMemo = kToolColumns;
    withMemo.push_back({"NOTES", 'M', 10});
    auto memoRecords = kToolRecords;
    for (Record& r : memoRecords) r.values.push_back("");
    return {
        {"DBase3", "3", 0x03, kToolColumns, kToolRecords},
        {"DBase3WithMemo", "3", 0x83, withMemo, memoRecords, 0x01},  // code page 437
        {"DBase4WithMemo", "0x8b", 0x8B, withMemo, memoRecords, 0x57},  // Windows-1252
    };
}

class XBaseWrittenTable : public InteropTest, public ::testing::WithParamInterface<ToolCase> {
protected:
    static std::vector<Record> AsOurs(const std::vector<Column>& columns, std::vector<Record> records) {
        for (Record& r : records)
            for (std::size_t i = 0; i < columns.size(); ++i) r.values[i] = OursCanonical(columns[i], r.values[i]);
        return records;
    }
};

TEST_P(XBaseWrittenTable, OpensAndReadsHere) {
    const ToolCase& c = GetParam();
    if (!Installed(kXBase)) {
        GTEST_SKIP() << NotInstalled(kXBase);
    }
    std::string file = WriteWithXBase(c.version, c.columns, c.records, c.codepage);
    std::string xbase = ReadWith(kXBase, file);
    ASSERT_EQ(SplitHeader(xbase).second, BodyText(c.columns, c.records)) << "XBase did not write what it was given";

    auto [header, body] = ReadWithEngine(file);
    EXPECT_EQ(header, SplitHeader(xbase).first);
    char version[32];
    std::snprintf(version, sizeof version, "header\tversion=0x%02x\t", c.versionByte);
    EXPECT_EQ(header.rfind(version, 0), 0u) << header;
    EXPECT_EQ(body, BodyText(c.columns, AsOurs(c.columns, c.records)));
}

TEST_P(XBaseWrittenTable, StaysReadableAfterOurEdits) {
    const ToolCase& c = GetParam();
    if (!Installed(kXBase)) {
        GTEST_SKIP() << NotInstalled(kXBase);
    }
    std::string file = WriteWithXBase(c.version, c.columns, c.records, c.codepage);
    auto headerBefore = readBytes(file);
    headerBefore.resize(32);
    EXPECT_EQ(headerBefore[29], c.codepage);

    // Replace the first record, append one, recall the second, then pack the deleted last one.
    Use(file);
    ASSERT_TRUE(FLock());
    Record replaced{false, {"replaced", "7.25", "20250304", "T", "0.5000", "11"}};
    Record appended{false, {"appended", "-0.75", "", "F", "2.0000", "12"}};
    if (c.columns.back().type == 'M') {
        replaced.values.push_back("");
        appended.values.push_back("");
    }
    Go(1);
    SetValues(c.columns, replaced);
    Replace();
    ClearRecord();
    SetValues(c.columns, appended);
    Append();
    Go(2);
    RecallRec();
    Unlock();
    EXPECT_TRUE(Pack());
    CloseArea();

    std::vector<Record> expected = c.records;
    expected[0] = replaced;
    expected[1].deleted = false;
    expected.pop_back();
    expected.push_back(appended);
    std::string body = BodyText(c.columns, expected);
    for (const Reader& reader : {kXBase, kDbfread}) {
        if (!Installed(reader)) continue;
        auto [header, readBody] = SplitHeader(ReadWith(reader, file));
        EXPECT_EQ(readBody, body) << reader.name;
        char count[32];
        std::snprintf(count, sizeof count, "\trecords=%zu\t", expected.size());
        EXPECT_NE(header.find(count), std::string::npos) << reader.name << ": " << header;
        EXPECT_NE(header.find("\tupdated=125.3.4\n"), std::string::npos) << reader.name << ": " << header;
    }
    // Only the date and the record count changed in the header; the language byte stays.
    auto headerAfter = readBytes(file);
    headerAfter.resize(32);
    for (int i : {1, 2, 3, 4, 5, 6, 7}) headerAfter[std::size_t(i)] = headerBefore[std::size_t(i)];
    EXPECT_EQ(headerAfter, headerBefore);
}

// XBase's "version 4" writes byte 0x04 over 32-byte descriptors; 0x04 announces 48-byte
// descriptors here, so the table must be refused, never misread, and left as it was.
TEST_F(InteropTest, XBaseVersion4HeaderIsRefused) {
    if (!Installed(kXBase)) {
        GTEST_SKIP() << NotInstalled(kXBase);
    }
    std::string file = WriteWithXBase("4", kToolColumns, {kToolRecords[0]});
    auto before = readBytes(file);
    ASSERT_EQ(before[0], 0x04);
    EXPECT_THROW(Use(file), EVovuzError);
    EXPECT_EQ(CurrentArea(), nullptr);
    EXPECT_EQ(readBytes(file), before);
}

INSTANTIATE_TEST_SUITE_P(Interop, XBaseWrittenTable, ::testing::ValuesIn(ToolCases()),
                         [](const auto& info) { return info.param.name; });

// --- Hand-built layouts no tool here writes --------------------------------------------------

// The records of kToolColumns in stored form: flag and field bytes.
std::string StoredRecord(char flag, const std::vector<std::string>& fields) {
    std::string out(1, flag);
    for (const std::string& f : fields) out += f;
    return out;
}

const std::vector<std::string> kStoredRecords{
    StoredRecord(' ', {"apple       ", "   12.50", "20240229", "T", "     -3.2500", "     1"}),
    StoredRecord('*', {"deleted one ", "   -1.00", "19991231", "F", "      0.0000", "     2"}),
    StoredRecord(' ', {"  blanks    ", "        ", "        ", "?", "            ", "      "}),
};

std::vector<Record> StoredRecordsAsOurs() {
    std::vector<Record> records(kToolRecords.begin(), kToolRecords.begin() + 3);
    for (Record& r : records)
        for (std::size_t i = 0; i < kToolColumns.size(); ++i) r.values[i] = OursCanonical(kToolColumns[i], r.values[i]);
    return records;
}

std::string Little16(unsigned v) { return {char(v & 0xFF), char(v >> 8)}; }
std::string Little32(unsigned v) { return Little16(v & 0xFFFF) + Little16(v >> 16); }

unsigned ToolRecordLength() {
    unsigned length = 1;
    for (const Column& c : kToolColumns) length += unsigned(c.length);
    return length;
}

// dBase IV level 7 layout under version byte 0x04: a 68-byte prolog, 48-byte descriptors (type
// at 32, length at 33, decimals at 34), the terminator, then the records.
std::string DBase4Table() {
    std::string descriptors;
    for (const Column& c : kToolColumns) {
        std::string d(48, '\0');
        d.replace(0, c.name.size(), c.name);
        d[32] = c.type;
        d[33] = char(c.length);
        d[34] = char(c.decimals);
        descriptors += d;
    }
    unsigned headerLength = 68 + unsigned(descriptors.size()) + 1;
    std::string out = std::string{0x04, 125, 3, 4} + Little32(unsigned(kStoredRecords.size())) +
                      Little16(headerLength) + Little16(ToolRecordLength()) + std::string(20, '\0');
    out += std::string(36, '\0') + descriptors + "\r";
    for (const std::string& r : kStoredRecords) out += r;
    return out + "\x1a";
}

// dBase II: an 8-byte prolog (16-bit count), 16-byte descriptors, a 521-byte header.
std::string DBase2Table() {
    std::string out = std::string{0x02} + Little16(unsigned(kStoredRecords.size())) + std::string{3, 4, 125} +
                      Little16(ToolRecordLength());
    for (const Column& c : kToolColumns) {
        std::string d(16, '\0');
        d.replace(0, c.name.size(), c.name);
        d[11] = c.type;
        d[12] = char(c.length);
        d[15] = char(c.decimals);
        out += d;
    }
    out += "\r";
    out.resize(521, '\0');
    for (const std::string& r : kStoredRecords) out += r;
    return out + "\x1a";
}

TEST_F(InteropTest, HandBuiltOlderLayoutsRead) {
    for (const auto& [name, bytes] : {std::pair{"dbase4.dbf", DBase4Table()}, std::pair{"dbase2.dbf", DBase2Table()}}) {
        SCOPED_TRACE(name);
        std::string file = path(name);
        writeBytes(file, {bytes.begin(), bytes.end()});
        EXPECT_EQ(ReadWithEngine(file).second, BodyText(kToolColumns, StoredRecordsAsOurs()));
        auto after = readBytes(file);
        EXPECT_TRUE(std::equal(after.begin(), after.end(), bytes.begin(), bytes.end())) << "reading changed the file";
    }
}

}  // namespace
}  // namespace zelko::engine::test
