// Interoperability: an index file this engine writes is listed and walked by another dBase
// reader, Perl's DBD::XBase (its index_dump tool and its index reader through
// tests/interop/mdx_dump.pl), with the same keys in the same order.
#include <cstdio>
#include <random>
#include <sstream>

#include "mdx_fixture.h"

namespace zelko::engine::test {
namespace {

// Builds a people index with this engine, changes it, closes it, then has Perl's DBD::XBase list
// the file's tags and dump every key. Each dumped key and record number is compared line for line
// with what checkIndex read. run, lines and hex turn shell output and key bytes into comparable
// lines of text, and run also returns the pclose status. Every command ends in 2>&1 so that error
// text appears in the compared output. The fixture skips the test when Perl cannot load
// XBase::Index.
std::string run(const std::string& command, int* status) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    // If popen fails, the status is -1 and the output is empty, so the callers' comparisons fail
    // instead of reading a closed pipe.
    if (!pipe) {
        *status = -1;
        return out;
    }
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    *status = ::pclose(pipe);
    return out;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Lower-case hex, high nibble first, two characters per byte: the byte 0x4E becomes "4e". Keys are
// written this way so that they compare as text with the Perl script's lines.
std::string hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

class MdxInteropTest : public MdxTest {
protected:
    void SetUp() override {
        MdxTest::SetUp();
        int status = 0;
        // Only loading the module is tried; a nonzero status means the tools below cannot run, so
        // the test is skipped rather than failed.
        run("perl -MXBase::Index -e 1 2>&1", &status);
        if (status != 0) GTEST_SKIP() << "Perl's DBD::XBase is not installed (Debian: libdbd-xbase-perl)";
    }
    static std::string script() {
        return std::string(ZELKO_ENGINE_INTEROP_DIR) + "/mdx_dump.pl";
    }
};

TEST_F(MdxInteropTest, AnotherReaderWalksTheSameKeysInTheSameOrder) {
    peopleTable();
    std::mt19937 random(9);
    for (int i = 0; i < 3000; ++i) {
        std::string born;
        // One person in fifty (i % 50 == 7) gets an empty birth date. The others get months 1 to
        // 9, days 10 to 27 and years 1900 to 2029.
        if (i % 50 != 7) {
            born = "0" + std::to_string(1 + random() % 9) + "/" + std::to_string(10 + random() % 18) + "/" +
                   std::to_string(1900 + random() % 130);
        }
        // Names come from only 1500 values across 3000 people, so most keys repeat and the readers
        // must agree on the order of equal keys.
        addPerson("n" + std::to_string(random() % 1500), int(i), 0, born);
    }
    ASSERT_TRUE(MakeIndex({{"NAME", "name"}, {"BORN", "born"}, {"NAMED", "Upper(name)", "", true}, {"EVEN", "name", "Mod(count, 2) = 0"}}));
    // Changes after the build: splits and moved entries must read the same way.
    SetIndexTo();
    for (int i = 0; i < 400; ++i) addPerson("m" + std::to_string(random() % 900), 3000 + i, 0, "02/02/2002");
    for (int i = 0; i < 200; ++i) {
        Go(1 + random() % RecCount());
        setC(1, "r" + std::to_string(random() % 700));
        Replace();
    }
    // The entries are read before CloseAll, and the external tools read the file only after it is
    // closed.
    IndexCheck check = checkIndex();
    ASSERT_TRUE(check.ok()) << check.report();
    const std::uint32_t records = RecCount();
    CloseAll();
    const std::string file = path("people.MDX");

    int status = 0;
    // index_dump lists the tags by name, which is not the order they were made in.
    EXPECT_EQ(lines(run("index_dump '" + file + "' 2>&1", &status)),
              (std::vector<std::string>{"BORN", "EVEN", "NAME", "NAMED"}));
    EXPECT_EQ(status, 0);

    std::vector<std::string> expected;
    // Expected lines follow the order the tag names are passed to the script: a "TAG" line for
    // each tag, then one "hexkey recno" line per entry.
    for (const char* name : {"NAME", "BORN", "NAMED", "EVEN"}) {
        expected.push_back(std::string("TAG ") + name);
        for (const auto& e : check.tag(name)->entries) expected.push_back(hex(e.key) + " " + std::to_string(e.recno));
    }
    std::vector<std::string> theirs = lines(run("perl '" + script() + "' '" + file + "' NAME BORN NAMED EVEN 2>&1", &status));
    EXPECT_EQ(status, 0);
    ASSERT_EQ(theirs.size(), expected.size());
    EXPECT_EQ(theirs, expected);
    // NAME has no FOR condition, so it holds one entry per record, 3400 in all.
    EXPECT_EQ(check.tag("NAME")->entries.size(), records);

    // The shipped tool prints a character tag's keys as text with their record numbers.
    std::vector<std::string> dumped = lines(run("index_dump '" + file + "' NAME 2>&1", &status));
    ASSERT_EQ(dumped.size(), records);
    for (std::size_t i = 0; i < dumped.size(); ++i) {
        const auto& e = check.tag("NAME")->entries[i];
        // index_dump prints a character key as its raw text, trailing blanks included, then the
        // record number.
        ASSERT_EQ(dumped[i], e.key + " " + std::to_string(e.recno)) << i;
    }
}

}  // namespace
}  // namespace zelko::engine::test
