// The shipped tables read by two other dBase readers (Python's dbfread, Perl's DBD::XBase) give
// the same rows as our engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <filesystem>
#include <sstream>

#include "tools/make_catalogue/tests/shipped_tables.h"

namespace zelko::tools::test {
namespace {

namespace fs = std::filesystem;

// Each reader prints one line per record: the fields joined by "|", text without trailing
// blanks, numbers with the field's decimals.
constexpr const char* kPython = R"PY(
import sys
from dbfread import DBF
t = DBF(sys.argv[1], load=False, raw=False, ignore_missing_memofile=True)
for rec in t:
    out = []
    for f in t.fields:
        v = rec[f.name]
        if f.type == 'N':
            out.append('%.*f' % (f.decimal_count, v if v is not None else 0))
        else:
            out.append((v or '').rstrip())
    print('|'.join(out))
)PY";

// Skips deleted records and formats the fields exactly as the Python script does, so the two
// outputs compare line for line with ours. An undefined number prints as 0.
constexpr const char* kPerl = R"PL(
use strict; use warnings; use XBase;
my $t = new XBase($ARGV[0]) or die XBase->errstr;
my @names = $t->field_names; my @types = $t->field_types; my @dec = $t->field_decimals;
for my $i (0 .. $t->last_record) {
    my ($deleted, @v) = $t->get_record($i);
    next if $deleted;
    my @out;
    for my $k (0 .. $#v) {
        if ($types[$k] eq 'N') { push @out, sprintf('%.*f', $dec[$k], $v[$k] // 0); }
        else { my $s = $v[$k] // ''; $s =~ s/\s+$//; push @out, $s; }
    }
    print join('|', @out), "\n";
}
)PL";

// A failure comes back as text instead of an exception. Appending a non-zero exit status means a
// failing script can never equal our dump.
std::string RunCommand(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return "cannot run " + command;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    const int status = ::pclose(pipe);
    if (status != 0) out += "\nexit status " + std::to_string(status);
    return out;
}

// Writes the rows in the scripts' format and skips deleted rows as the Perl script does. The
// comparison holds only while the row text is already trimmed and carries the field's decimals.
std::string OurDump(const TableImage& image) {
    std::ostringstream out;
    for (std::size_t r = 0; r < image.rows.size(); ++r) {
        if (image.deleted[r]) continue;
        for (std::size_t f = 0; f < image.rows[r].size(); ++f) out << (f ? "|" : "") << image.rows[r][f];
        out << "\n";
    }
    return out.str();
}

class OtherReaders : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ZELKO_NEED_CATALOGUE();
        // The process id in the directory name keeps parallel runs from sharing script files.
        m_dir = fs::temp_directory_path() / ("zelko-interop-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        std::ofstream(m_dir / "dump.py") << kPython;
        std::ofstream(m_dir / "dump.pl") << kPerl;
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

TEST_P(OtherReaders, ReadTheSameRows) {
    // A successful import prints nothing. With stderr joined to stdout, any output means the
    // module or interpreter is missing.
    if (!fs::exists("/usr/bin/python3") || RunCommand("/usr/bin/python3 -c 'import dbfread' 2>&1").size() > 0) {
        GTEST_SKIP() << "python3-dbfread is not installed";
    }
    if (RunCommand("perl -MXBase -e 1 2>&1").size() > 0) GTEST_SKIP() << "libdbd-xbase-perl is not installed";
    const fs::path table = CatalogueDir() / GetParam();
    const std::string ours = OurDump(ReadTable(table));
    const std::string python = RunCommand("/usr/bin/python3 " + (m_dir / "dump.py").string() + " " + table.string() + " 2>&1");
    const std::string perl = RunCommand("perl " + (m_dir / "dump.pl").string() + " " + table.string() + " 2>&1");
    // Compare line counts first: a mismatch of whole megabytes helps nobody.
    auto lines = [](const std::string& s) { return std::count(s.begin(), s.end(), '\n'); };
    EXPECT_EQ(lines(python), lines(ours)) << python.substr(0, 400);
    EXPECT_EQ(lines(perl), lines(ours)) << perl.substr(0, 400);
    // EXPECT_TRUE on == instead of EXPECT_EQ, so that a failure prints only the first lines and
    // not whole tables.
    EXPECT_TRUE(python == ours) << "dbfread reads " << GetParam() << " differently; first line:\n"
                                << python.substr(0, python.find('\n')) << "\nours:\n" << ours.substr(0, ours.find('\n'));
    EXPECT_TRUE(perl == ours) << "DBD::XBase reads " << GetParam() << " differently; first line:\n"
                              << perl.substr(0, perl.find('\n')) << "\nours:\n" << ours.substr(0, ours.find('\n'));
}

// Each case is named after its table without the extension, for example "foods30".
INSTANTIATE_TEST_SUITE_P(ShippedTables, OtherReaders,
                         ::testing::Values("tabs.dbf", "groups.dbf", "foods30.dbf", "fav30.dbf", "tindex30.dbf",
                                           "zelknutr.dbf"),
                         [](const auto& info) {
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace zelko::tools::test
