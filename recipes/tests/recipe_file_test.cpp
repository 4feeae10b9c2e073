// Recipe files: round trips, the export path, a hand-written file, and files refused whole.
#include "recipes/recipe_file.h"

#include <gtest/gtest.h>

#include "recipes/tests/recipe_tables_fixture.h"

namespace zelko::recipes::test {
namespace {

// Builds an ingredient line of count pieces joined by "#!#": six fixed pieces, then "1.5" for each
// further piece. The fixed part is 38 characters long, which is why the cases cut Pieces(58) at 38
// to reuse its values. Pieces(58) holds 52 values.
std::string Pieces(int count) {
    std::string line = "1#!#Beans#!#2 cups#!#288#!#1 cup#!#144";
    for (int i = 6; i < count; ++i) line += "#!#1.5";
    return line;
}

// Each "#" is written as "###", and CR, LF and tab as "#13", "#10" and "#09". A value therefore
// never contains the "#!#" separator or a line break.
TEST(RecipeFile, RoundTripKeepsTextsLinesAndOneDecimal) {
    TRecipeRecord soup = SoupRecipe();
    soup.recipe_id = 20007;
    soup.directions = "Stir #1\r\nthen\tserve ###!# end #!";
    soup.lines.push_back(Line(3, "Salt #!# pepper", "pinch", 1, "pinch", 1, 0.04));
    soup.lines[0].nutrients[10] = 12.25;
    const std::string text = RecipeFileText(soup);
    EXPECT_NE(text.find("directions=Stir ###1#13#10then#09serve #########!### end ###!"), std::string::npos) << text;

    const RecipeFileRead read = ReadRecipeText(text);
    ASSERT_TRUE(read.ok) << read.message;
    // The file carries no recipe number, so an imported recipe starts at 0 and saving it takes a
    // fresh number.
    EXPECT_EQ(read.recipe.recipe_id, 0);
    EXPECT_EQ(read.recipe.name, soup.name);
    EXPECT_EQ(read.recipe.directions, soup.directions);
    EXPECT_EQ(read.recipe.description, soup.description);
    ASSERT_EQ(read.recipe.lines.size(), 3u);
    EXPECT_EQ(read.recipe.lines[2].food, "Salt #!# pepper");
    // 12.25 is written to one decimal with halves to even, giving 12.2. The salt's 0.04 becomes 0.
    EXPECT_FLOAT_EQ(read.recipe.lines[0].nutrients[10], 12.2f);  // one decimal, half to even
    EXPECT_FLOAT_EQ(read.recipe.lines[2].nutrients[0], 0);
    EXPECT_EQ(read.recipe.lines[1].serving, "1 tablespoon");
    EXPECT_EQ(read.recipe.lines[0].serv_scale, 288);
}

// ".rcp" is added only when the file name itself has no full stop. A full stop in the folder does
// not count, and a trailing slash is not doubled.
TEST(RecipeFile, ExportPathAddsRcpOnlyToANameWithoutFullStop) {
    EXPECT_EQ(RecipeFilePath("/home/a", "soup"), "/home/a/soup.rcp");
    EXPECT_EQ(RecipeFilePath("/home/a/", "soup.txt"), "/home/a/soup.txt");
    EXPECT_EQ(RecipeFilePath("/home/a.b", "soup"), "/home/a.b/soup.rcp");
}

// The old file is replaced whole, not merged: its other section and its old keys are gone, and the
// text equals RecipeFileText exactly. An empty message means the write succeeded.
TEST(RecipeFile, WritesAFreshFileOverAnOldOne) {
    zelko::testing::TempFolder folder;
    folder.write("soup.rcp", "[Other]\r\nkeep=1\r\n[Recipe]\r\nname=Old\r\nnumingredients=9\r\n");
    ASSERT_EQ(WriteRecipeFile(folder.file("soup.rcp"), SoupRecipe()), "");
    EXPECT_EQ(folder.read("soup.rcp"), RecipeFileText(SoupRecipe()));
    const RecipeFileRead read = ReadRecipeFile(folder.file("soup.rcp"));
    ASSERT_TRUE(read.ok) << read.message;
    EXPECT_EQ(read.recipe.lines.size(), 2u);
    EXPECT_FALSE(ReadRecipeFile(folder.file("missing.rcp")).ok);
}

TEST(RecipeFile, AHandWrittenFileWithOtherLetterCaseImports) {
    // Section and key names match in any letter case, and blanks around a key and its value are
    // dropped. A line starting with ";" does not stop the import, and "desc" is read with its
    // escapes turned back into CR and LF.
    const std::string text = "; from a friend\r\n[RECIPE]\r\nNAME = Tea \r\nServings=2\r\nNumIngredients=1\r\n"
                             "desc=Hot#13#10drink\r\n[ingredients]\r\n1=" + Pieces(58) + "\r\n";
    const RecipeFileRead read = ReadRecipeText(text);
    ASSERT_TRUE(read.ok) << read.message;
    EXPECT_EQ(read.recipe.name, "Tea");
    EXPECT_EQ(read.recipe.servings, 2);
    EXPECT_EQ(read.recipe.scale, 3);  // absent: the default
    EXPECT_EQ(read.recipe.description, "Hot\r\ndrink");
    ASSERT_EQ(read.recipe.lines.size(), 1u);
    EXPECT_EQ(read.recipe.lines[0].ing_scale, 144);
    EXPECT_FLOAT_EQ(read.recipe.lines[0].nutrients[51], 1.5f);
}

// Each bad file gives ok false, a message that names the problem, and no lines. Nothing partly
// read is handed back.
TEST(RecipeFile, BadFilesAreRefusedWithOneMessage) {
    const std::string head = "[Recipe]\r\nname=Soup\r\nservings=4\r\nscale=4\r\n";
    const auto withLine = [&](const std::string& line) {
        return head + "numingredients=1\r\n[Ingredients]\r\n1=" + line + "\r\n";
    };
    std::string junk;
    for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 131) % 256);
    struct Case {
        const char* what;
        std::string bytes;
        const char* named;
    } const cases[] = {
        {"no [Recipe]", "[Ingredients]\r\n1=x\r\n", "[Recipe]"},
        {"missing line", head + "numingredients=2\r\n[Ingredients]\r\n1=" + Pieces(58) + "\r\n", "line 2 is missing"},
        {"10^9 lines", head + "numingredients=1000000000\r\n", "numingredients"},
        {"-1 lines", head + "numingredients=-1\r\n", "numingredients"},
        {"servings 0", "[Recipe]\r\nservings=0\r\n", "servings"},
        {"servings 13", "[Recipe]\r\nservings=13\r\n", "servings"},
        {"servings x", "[Recipe]\r\nservings=x\r\n", "servings"},
        {"scale 31", "[Recipe]\r\nscale=31\r\n", "scale"},
        {"whole piece", withLine("1#!#Beans#!#2 cups#!#2x#!#1 cup#!#144" + Pieces(58).substr(38)), "serv_scale"},
        {"57 pieces", withLine(Pieces(57)), "57 values"},
        {"300-character food", withLine("1#!#" + std::string(300, 'f') + "#!#2 cups#!#288#!#1 cup#!#144" +
                                        Pieces(58).substr(38)), "food longer"},
        {"29-character name", "[Recipe]\r\nname=" + std::string(29, 'n') + "\r\n", "name"},
        {"50 MB", std::string(50u << 20, ' '), "too large"},
        {"binary junk", junk, "not a recipe file"},
        {"UTF-8 mark", "\xEF\xBB\xBF" + head, "UTF-8"},
    };
    for (const Case& c : cases) {
        // The whole text is judged before any recipe is kept, so even a file with a valid head and
        // one bad line yields no lines.
        const RecipeFileRead read = ReadRecipeText(c.bytes);
        EXPECT_FALSE(read.ok) << c.what;
        EXPECT_NE(read.message.find(c.named), std::string::npos) << c.what << ": " << read.message;
        EXPECT_TRUE(read.recipe.lines.empty()) << c.what;
    }
}

}  // namespace
}  // namespace zelko::recipes::test
