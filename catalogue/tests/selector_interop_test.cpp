// The tables the food selector and the exercise list edit ("fav30.dbf", "dbexercise.dbf",
// "fooduse.dbf") read the same in two independent dBase readers (Python's dbfread, Perl's
// DBD::XBase) as here, after adds, edits, deletes and packs.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "catalogue/exercise_list.h"
#include "catalogue/food_catalogue.h"
#include "catalogue/food_use.h"
#include "catalogue/tests/catalogue_fixture.h"
#include "catalogue/user_foods.h"
#include "datasets/tables/catalogue_tables.h"
#include "datasets/tables/other_tables.h"
#include "engine/codepage.h"

#ifndef ZELKO_INTEROP_DIR
#error "ZELKO_INTEROP_DIR must name the folder of the interop reader scripts"
#endif

namespace zelko::catalogue::test {
namespace {

struct Output {
    int status = -1;
    std::string text;
};

Output RunCommand(const std::string& command) {
    Output out;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return out;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.text.append(buffer, n);
    out.status = ::pclose(pipe);
    return out;
}

const std::string kDbfread = "/usr/bin/python3 '" ZELKO_INTEROP_DIR "/read_dbfread.py'";
const std::string kXBase = "perl '" ZELKO_INTEROP_DIR "/read_xbase.pl'";

// The record lines ("+" active, "*" deleted) of a reader's canonical text.
std::vector<std::string> Records(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("+\t") || line.starts_with("*\t")) lines.push_back(line);
    }
    return lines;
}

// The same lines as this engine reads the table: every field trimmed, numbers with their decimals.
std::vector<std::string> OurRecords(datasets::TTzDbf& table) {
    std::vector<std::string> lines;
    table.SetOrderTo(0);
    for (table.GoTop(); !table.dEOF(); table.Skip(1)) {
        std::string line = "+";
        for (int n = 1; n <= table.FieldCount(); ++n) {
            const std::string name = table.Field(n);
            line += '\t';
            if (table.FieldType(n) == 'C') {
                std::string s = table.GetCField(name);
                s.erase(s.find_last_not_of(' ') + 1);
                // The file holds the OEM code page's bytes, which the other readers show.
                engine::AnsiToOemBuffer(reinterpret_cast<std::uint8_t*>(s.data()), s.size());
                for (unsigned char c : s) {
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "\\x%02x", c);
                    line += c >= 0x20 && c < 0x7F && c != '\\' ? std::string(1, char(c)) : std::string(hex);
                }
            } else {
                char number[64];
                const int dec = table.FieldDec(n);
                std::snprintf(number, sizeof number, "%.*f", dec,
                              dec > 0 ? table.GetRealField(name) : double(table.GetLongField(name)));
                line += number;
            }
        }
        lines.push_back(line);
    }
    return lines;
}

class SelectorInteropTest : public CatalogueTablesTest {
  protected:
    void SetUp() override {
        CatalogueTablesTest::SetUp();
        if (RunCommand("/usr/bin/python3 -c 'import dbfread'").status != 0 ||
            RunCommand("perl -MXBase -e 1").status != 0) {
            GTEST_SKIP() << "install python3-dbfread and libdbd-xbase-perl to run the interoperability tests";
        }
    }
    // Both readers see exactly the records this engine sees, once the table is closed.
    void expectSameEverywhere(datasets::TTzDbf& table, std::size_t records) {
        const std::vector<std::string> ours = OurRecords(table);
        EXPECT_EQ(ours.size(), records);
        table.close();  // the header's record count is written when the program closes the table
        for (const std::string& reader : {kDbfread, kXBase}) {
            const Output out = RunCommand(reader + " '" + table.DbfFileName() + "'");
            ASSERT_EQ(out.status, 0) << out.text;
            EXPECT_EQ(Records(out.text), ours) << reader;
        }
    }
};

TEST_F(SelectorInteropTest, EditedUserFoods) {
    datasets::TTzDbf& favorites = open(datasets::tables::MakeFavoritesTable);
    const long stew = *AddUserFood(favorites);
    const long brulee = *AddUserFood(favorites);
    const long gone = *AddUserFood(favorites);
    EditUserFoodCell(favorites, stew, "food", "Grandma's stew", "");
    EditUserFoodCell(favorites, stew, "vc", "50%", "1");
    EditUserFoodCell(favorites, stew, "cal", "1 1/2", "1");
    EditUserFoodCell(favorites, brulee, "food",
                     "Cr\xe8me br\xfbl\xe9"
                     "e",
                     "");  // Crème brûlée, stored in CP437
    EditUserFoodCell(favorites, brulee, "sodium", "9999999.9", "1");
    DeleteFoodRow(favorites, gone);
    expectSameEverywhere(favorites, 3);  // the counter and two foods
}

TEST_F(SelectorInteropTest, EditedExerciseFavourites) {
    datasets::TTzDbf& exercises = open(datasets::tables::MakeExerciseTable);
    const std::vector<Exercise> three = {{"Rowing", 600}, {"Gardening (heavy)", 300}, {"Darts", 100}};
    ASSERT_EQ(AddFavoriteExercises(exercises, three), 10);
    ASSERT_TRUE(DeleteFavoriteExercise(exercises, 11));
    expectSameEverywhere(exercises, 3);
}

TEST_F(SelectorInteropTest, FoodUses) {
    datasets::TTzDbf& uses = open(datasets::tables::MakeFoodUseTable);
    for (long item : {101L, 40000L, 101L, 999999L}) ASSERT_TRUE(NoteFoodUse(uses, 7, item, "20261213"));
    ASSERT_TRUE(NoteFoodUse(uses, 999, 101, "20261214"));
    expectSameEverywhere(uses, 4);
}

}  // namespace
}  // namespace zelko::catalogue::test
