// Expressions on real tables: every index key the program's tables declare, field fetch of
// each type from the value record and from the raw record, empty tables, aliases, memo
// fields, and expressions evaluated in another work area than the one they were compiled in.
#include "engine/TzParser.h"

#include <chrono>
#include <functional>
#include <map>

#include "engine/expr_program.h"
#include "engine/layers.h"
#include "engine_fixture.h"

namespace zelko::engine::test {
namespace {

using Row = std::vector<std::string>;

class ExprTableTest : public EngineTest {
protected:
    // Creates the table, opens it in the current area and appends the rows, each value given
    // as text in the field's order (C and D as stored in the value record, N and L as numbers).
    std::string table(const std::string& name, const std::vector<TFieldDef>& defs,
                      const std::vector<Row>& rows) {
        // The table is opened EXCLUSIVE because appending needs the table locked or exclusive.
        std::string file = path(name);
        EXPECT_TRUE(CreateDbf(file, defs));
        Use(file + " EXCLUSIVE");
        for (const Row& row : rows) {
            ClearRecord();
            // A row may hold fewer values than the layout has fields. The rest stay blank from
            // ClearRecord, as the diary rows with four values rely on.
            for (std::size_t i = 0; i < row.size(); ++i) {
                int n = int(i) + 1;
                const TFieldDef& def = defs[i];
                switch (def.type) {
                    case 'C': case 'D': setC(n, row[i]); break;
                    case 'L': setL(n, row[i] == "T"); break;
                    case 'M': setI(n, std::stoi(row[i])); break;
                    default:
                        // N fields with decimals, and F fields, are held as doubles. Those without
                        // decimals are held as int32, so the value record's width follows the
                        // decimals, not the type letter.
                        if (def.decimals > 0) setN(n, std::stod(row[i]));
                        else setI(n, std::stoi(row[i]));
                        break;
                }
            }
            Append();
        }
        // An empty table is left as opened, without positioning.
        if (!rows.empty()) GoTop();
        return file;
    }

    static std::string key(std::string_view expression) {
        TExprPtr expr = AssignExpr(expression);
        // A compile failure returns a marker that matches no expected key.
        if (!expr) return "<no compile>";
        return std::string(EvaluateText(expr.get()));
    }
};

// The layouts of the program's indexed tables, as far as their keys need them.
const std::vector<TFieldDef> kDiary = {{"person", 'N', 3, 0},   {"date", 'C', 8, 0},
                                       {"index", 'N', 3, 0},    {"subindex", 'N', 2, 0},
                                       {"desc", 'C', 100, 0},   {"count", 'N', 6, 2},
                                       {"size", 'C', 30, 0},    {"cal", 'N', 6, 1},
                                       {"gl_index", 'N', 5, 1}, {"prot", 'N', 5, 1}};
const std::vector<TFieldDef> kTabs = {
    {"tab_num", 'N', 7, 0}, {"sort_order", 'N', 7, 0}, {"tab_name", 'C', 30, 0}};
// group_name is 254 wide so that a case can check the Substr cut to 30.
const std::vector<TFieldDef> kGroups = {
    {"tab_num", 'N', 7, 0}, {"group_num", 'N', 7, 0}, {"sort_order", 'N', 4, 0}, {"group_name", 'C', 254, 0}};
const std::vector<TFieldDef> kFoods = {
    {"tab_num", 'N', 5, 0}, {"item_num", 'N', 6, 0}, {"group_num", 'N', 5, 0}, {"sort_order", 'N', 2, 0},
    {"food", 'C', 72, 0},   {"serving", 'C', 30, 0}, {"cal", 'N', 9, 1}};
const std::vector<TFieldDef> kOldFoodsX = {{"item_num", 'N', 10, 0}, {"alc", 'N', 9, 1}};
const std::vector<TFieldDef> kWords = {{"word", 'C', 4, 0}, {"item_num", 'N', 10, 0}};
const std::vector<TFieldDef> kNutrients = {
    {"nutr_no", 'C', 9, 0},   {"units", 'C', 6, 0},      {"tagname", 'C', 20, 0},
    {"nutrdesc", 'C', 60, 0}, {"classname", 'C', 20, 0}, {"title", 'C', 10, 0}};
const std::vector<TFieldDef> kExercise = {
    {"ex_id", 'N', 9, 0}, {"activity", 'C', 80, 0}, {"calories", 'N', 4, 0}};
const std::vector<TFieldDef> kRecipes = {
    {"recipe_id", 'N', 10, 0}, {"name", 'C', 28, 0}, {"desc", 'C', 65, 0}, {"servings", 'N', 10, 0},
    {"scale", 'N', 7, 0}};
const std::vector<TFieldDef> kIngredients = {{"recipe_id", 'N', 10, 0}, {"sort_order", 'N', 5, 0},
                                             {"food", 'C', 72, 0}};

// The form in which the index layer compiles a stored key: letters outside quotes upper-cased,
// blanks outside quotes removed, single quotes turned into double quotes.
std::string Normalised(std::string_view text) {
    // For example, str(group_num, 10) + '*' becomes STR(GROUP_NUM,10)+"*". quote holds the opening
    // character, so the other kind of quote inside a text is kept literally.
    std::string out;
    char quote = 0;
    for (char c : text) {
        if (quote) {
            if (c == quote) {
                quote = 0;
                c = '"';
            }
            out += c;
        } else if (c == '"' || c == '\'') {
            quote = c;
            out += '"';
        } else if (c != ' ') {
            // Cast to unsigned char because std::toupper on a negative char value is undefined.
            out += char(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return out;
}

TEST_F(ExprTableTest, EveryDeclaredKeyOfTheProgramsTables) {
    struct Case {
        const char* table;
        const std::vector<TFieldDef>* layout;
        Row row;
        const char* expression;
        std::string key;
        // Only a bare field, or one inside a function that keeps its length, has a length known at
        // compile time.
        int compiledLength;  // 0: known after evaluation
    } cases[] = {
        {"diary", &kDiary, {"1", "20261212", "1", "2", "Toast", "1.5", "1 slice", "80.5", "0", "3.1"},
         "Str(person, 3) + date + Str(Index, 2) + Str(subindex, 3)", "  120261212 1  2", 0},
        {"diary", &kDiary, {"999", "19000101", "85", "12"},
         "Str(person, 3) + date + Str(Index, 2) + Str(subindex, 3)", "9991900010185 12", 0},
        {"tabs", &kTabs, {"3", "12", "Fruits"}, "Str(sort_order, 10)", "        12", 0},
        {"tabs", &kTabs, {"3", "12", "Fruits"}, "Str(tab_num, 10)", "         3", 0},
        {"tabs", &kTabs, {"3", "12", "Fruits"}, "tab_name", "Fruits" + std::string(24, ' '), 30},
        {"groups", &kGroups, {"3", "48", "7", "Apples"}, "Str(tab_num, 10) + Str(sort_order, 10)",
         "         3         7", 0},
        {"groups", &kGroups, {"3", "48", "7", "Apples"}, "Str(group_num, 10)", "        48", 0},
        {"groups", &kGroups, {"3", "48", "7", std::string(254, 'g')},
         "Str(tab_num, 10) + '*' +  Substr(group_name, 1, 30)", "         3*" + std::string(30, 'g'), 0},
        {"foods30", &kFoods, {"1", "20001", "73", "0", "Apple pie, homemade", "1 slice", "296"},
         "Str(item_num, 10)", "     20001", 0},
        {"foods30", &kFoods, {"1", "20001", "73", "0", "Apple pie, homemade", "1 slice", "296"},
         "Substr(food, 1, 30)", "Apple pie, homemade" + std::string(11, ' '), 0},
        {"foods30", &kFoods, {"1", "20001", "73", "0", "Apple pie, homemade", "1 slice", "296"},
         "str(group_num, 10) + '*' + substr(food, 1, 30)",
         "        73*Apple pie, homemade" + std::string(11, ' '), 0},
        {"fav30", &kFoods, {"0", "40000", "48", "0", "My soup", "1 bowl", "120"}, "Str(item_num, 10)",
         "     40000", 0},
        {"foodsx", &kOldFoodsX, {"123456", "0"}, "Str(item_num, 10)", "    123456", 0},
        {"tindex30", &kWords, {"raw ", "17"}, "word", "raw ", 4},
        {"zelknutr", &kNutrients, {"203", "g", "prot", "Protein", "Energy", "Prot"}, "classname + nutr_no",
         "Energy" + std::string(14, ' ') + "203      ", 0},
        {"zelknutr", &kNutrients, {"203", "g", "prot", "Protein", "Energy", "Prot"}, "tagname",
         "prot" + std::string(16, ' '), 20},
        {"dbexercise", &kExercise, {"10", "Walking", "280"}, "Str(ex_id, 10)", "        10", 0},
        {"recipe", &kRecipes, {"20000", "Pea soup", "", "4", "1"}, "Str(recipe_id, 10)", "     20000", 0},
        {"recipe", &kRecipes, {"20000", "Pea soup \xe9t\xe9", "", "4", "1"}, "Upper(name)",
         "PEA SOUP \xc9T\xc9" + std::string(16, ' '), 28},
        {"ingred", &kIngredients, {"20000", "1", "Peas"}, "Str(recipe_id, 10)", "     20000", 0},
    };
    // Each case is checked as written and normalised; both must compile to the same length and
    // key. For diary 1, 20261212, 1, 2 the key is "  1" + "20261212" + " 1" + "  2".
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + ": " + c.expression);
        Select(1);
        // Closing area 1 releases the previous case's file before it is removed, so CreateDbf
        // starts from no file.
        CloseArea();
        std::filesystem::remove(path(std::string(c.table) + ".dbf"));
        table(std::string(c.table) + ".dbf", *c.layout, {c.row});
        for (const std::string& text : {std::string(c.expression), Normalised(c.expression)}) {
            TExprPtr expr = AssignExpr(text);
            ASSERT_TRUE(expr) << text;
            EXPECT_EQ(ExprType(expr.get()), 'C');
            EXPECT_EQ(ExprLength(expr.get()), c.compiledLength) << text;
            EXPECT_EQ(EvaluateText(expr.get()), c.key) << text;
        }
    }
}

TEST_F(ExprTableTest, FieldNamesAndFunctionNames) {
    // Field names are matched regardless of case. "date" and "Index" are fields, while "Date()"
    // with parentheses calls the function. Str with no width uses 10, and 7 + 50*2 = 107.
    table("diary.dbf", kDiary, {{"7", "20261212", "50", "1"}});
    // "date" and "Index" are fields; "Date()" is the function.
    EXPECT_EQ(key("date + Dtos(Date())"), "2026121220261212");
    EXPECT_EQ(key("Str(INDEX) + Str(index, 3)"), "        50 50");
    EXPECT_EQ(key("Str(person + Index * 2, 5)"), "  107");

    // With halt off, a failed compile reports quietly and AssignExpr returns null instead of
    // throwing.
    HaltOffGuard quiet;
    EXPECT_FALSE(AssignExpr("str(group_num, 10)")) << "no such field here";
}

TEST_F(ExprTableTest, CaseAndBlanksDoNotChangeTheProgram) {
    table("foods30.dbf", kFoods, {{"1", "5", "73", "0", "Pie", "", "1"}});
    // Case and blanks outside quotes change neither the code nor the pool size. Single and double
    // quotes give the same literals.
    TExprPtr a = AssignExpr("str(group_num, 10)"), b = AssignExpr("STR(GROUP_NUM,10)");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->code, b->code);
    EXPECT_EQ(a->poolSize, b->poolSize);
    TExprPtr c = AssignExpr("str(group_num, 10) + '*' + substr(food, 1, 30)");
    TExprPtr d = AssignExpr("STR(GROUP_NUM,10)+\"*\"+SUBSTR(FOOD,1,30)");
    ASSERT_TRUE(c && d);
    EXPECT_EQ(c->code, d->code);
    EXPECT_EQ(c->literals, d->literals);
}

TEST_F(ExprTableTest, CompiledLengthsAndDecimalsFollowTheFields) {
    table("diary.dbf", kDiary, {});
    // A length of 0 means the length is not known until evaluation.
    struct Case {
        const char* text;
        char type;
        int length;
        int decimals;
    } cases[] = {
        {"date", 'C', 8, 0},
        {"Upper(desc)", 'C', 100, 0},  // one field inside functions that add no pool bytes
        {"Ltrim(Rtrim(size))", 'C', 30, 0},
        {"Substr(desc, 1, 30)", 'C', 0, 0},
        {"date + size", 'C', 0, 0},
        {"Str(person, 3)", 'C', 0, 0},
        {"person", 'N', 3, 0},
        {"count", 'N', 6, 2},
        {"cal", 'N', 6, 1},
        {"-cal", 'N', 6, 1},
        {"cal + prot", 'N', 5, 2},    // a second numeric field takes the default decimals
        {"cal * 2", 'N', 13, 2},      // a literal clears the width
        {"Abs(cal)", 'N', 6, 2},      // a function name sets the default decimals first
        {"subindex", 'N', 2, 0},
        {"cal - subindex", 'N', 13, 2},  // a width below decimals + 2 counts as none
    };
    for (const Case& c : cases) {
        TExprPtr expr = AssignExpr(c.text);
        ASSERT_TRUE(expr) << c.text;
        EXPECT_EQ(ExprType(expr.get()), c.type) << c.text;
        EXPECT_EQ(ExprLength(expr.get()), c.length) << c.text;
        EXPECT_EQ(ExprDecimals(expr.get()), c.decimals) << c.text;
    }
}

class EveryTypeTest : public ExprTableTest {
protected:
    // Calls the base SetUp first so the engine reset and the folder exist before the table is
    // made. Record 2 has a blank date and a false logical.
    void SetUp() override {
        ExprTableTest::SetUp();
        table("all.dbf",
              {{"name", 'C', 10, 0}, {"qty", 'N', 4, 0}, {"price", 'F', 8, 2}, {"born", 'D', 8, 0},
               {"ok", 'L', 1, 0}},
              {{"Anna", "-12", "3.25", "02/29/2024", "T"}, {"Bo", "7", "0.5", "", "F"}});
    }
    // Runs the checks on the record through the value record, then through the raw record.
    void both(std::uint32_t record, const std::function<void()>& check) {
        Go(record);
        check();
        TWorkArea* area = CurrentArea();
        // Setting valueRecord to null makes field reads take the raw record. It is put back before
        // returning so the rest of the test reads typed values again.
        std::uint8_t* values = area->valueRecord;
        area->valueRecord = nullptr;  // an area that keeps no typed values reads the raw record
        check();
        area->valueRecord = values;
    }
};

TEST_F(EveryTypeTest, FieldsOfEachType) {
    both(1, [] {
        EXPECT_EQ(key("name + '|'"), "Anna      |");
        // qty -12 in width 4 gives " -12", and price 3.25 in width 6 with 2 decimals gives "
        // 3.25".
        EXPECT_EQ(key("Str(qty, 4) + Str(price, 6, 2)"), " -12  3.25");
        EXPECT_EQ(key("Dtos(born) + Dtoc(born + 1)"), "2024022903/01/2024");
        EXPECT_EQ(key("Iif(ok, 'yes', 'no') + Iif(.NOT. ok, 'yes', 'no')"), "yesno");
        EXPECT_EQ(key("Str(Recno()) + Iif(Deleted(), '*', ' ')"), "         1 ");
    });
    both(2, [] {
        EXPECT_EQ(key("name + '|'"), "Bo        |");
        EXPECT_EQ(key("Dtos(born) + Dtoc(born)"), "          /  /    ") << "a blank date";
        EXPECT_EQ(key("Iif(ok, 'yes', 'no')"), "no");
    });
}

TEST_F(EveryTypeTest, LogicalOperatorsNeedBlanksAroundThem) {
    Go(1);
    // .AND. binds tighter than .OR., so this is (ok .AND. .NOT. ok) .OR. ok, true for record 1.
    TExprPtr both = AssignExpr("ok .AND. .NOT. ok .OR. ok");
    ASSERT_TRUE(both);
    EXPECT_TRUE(EvaluateLogical(both.get()));
    HaltOffGuard quiet;
    EXPECT_FALSE(AssignExpr("ok.AND.ok"));
    // Syntax errors compose as reason, CRLF, the source in brackets, CRLF, then the caller.
    EXPECT_EQ(LastErrorMessage(), "Error in expression : Syntax error\r\n[ok.AND.ok]\r\n [AssignExpr]");
}

TEST_F(EveryTypeTest, DeletedAndRecno) {
    Go(2);
    // The deletion mark must show through both the value record and the raw record.
    DeleteRec();
    both(2, [] { EXPECT_EQ(key("Iif(Deleted(), 'del', 'live') + Str(Recno(), 2)"), "del 2"); });
    both(1, [] { EXPECT_EQ(key("Iif(Deleted(), 'del', 'live') + Str(Recno(), 2)"), "live 1"); });
}

TEST_F(ExprTableTest, EmptyTableGivesBlankValues) {
    table("all.dbf",
          {{"name", 'C', 6, 0}, {"item_num", 'N', 10, 0}, {"price", 'N', 8, 2}, {"born", 'D', 8, 0},
           {"ok", 'L', 1, 0}},
          {});
    // With no record, numbers read as 0, texts as blanks, logicals as false, and dates as the
    // blank day number 1e100.
    EXPECT_EQ(key("Str(item_num, 10)"), "         0");
    EXPECT_EQ(key("name + '|' + Str(price, 5, 1) + Dtos(born) + Iif(ok, 'T', 'F')"), "      |  0.0        F");
    TExprPtr date = AssignExpr("born");
    EXPECT_DOUBLE_EQ(EvaluateNumber(date.get()), 1e100);
}

TEST_F(ExprTableTest, AliasedFieldsComeFromTheirArea) {
    table("foods30.dbf", kFoods, {{"1", "5", "73", "0", "Pie", "", "1"}});
    Select(2);
    table("tabs.dbf", kTabs, {{"3", "12", "Fruits"}});
    // In area 2, T2 names the table regardless of case, and area 1 still answers to its file name,
    // FOODS30. After the ALIAS the name TABS no longer resolves, and blanks around -> are a syntax
    // error.
    Use(path("tabs.dbf") + " ALIAS T2");
    GoTop();
    Select(1);
    EXPECT_EQ(key("Str(T2->tab_num, 2) + Substr(food, 1, 3) + Rtrim(t2->TAB_NAME)"), " 3PieFruits");
    EXPECT_EQ(key("FOODS30->food"), "Pie" + std::string(69, ' '));

    HaltOffGuard quiet;
    EXPECT_FALSE(AssignExpr("TABS->tab_num")) << "the alias is T2 now";
    EXPECT_EQ(LastErrorMessage(), "Error in expression : Syntax error\r\n[TABS->tab_num]\r\n [AssignExpr]");
    EXPECT_FALSE(AssignExpr("T2->nosuch"));
    EXPECT_FALSE(AssignExpr("T2 -> tab_num"));
}

TEST_F(ExprTableTest, FieldsComeFromTheAreaCurrentAtEvaluation) {
    table("a.dbf", {{"name", 'C', 5, 0}}, {{"first"}});
    Select(2);
    table("b.dbf", {{"name", 'C', 5, 0}, {"qty", 'N', 3, 0}}, {{"other", "4"}});
    // A field without an alias is looked up by name in the area current at evaluation, not at
    // compile time.
    TExprPtr expr = AssignExpr("Upper(name)");
    EXPECT_EQ(EvaluateText(expr.get()), "OTHER");
    Select(1);
    EXPECT_EQ(EvaluateText(expr.get()), "FIRST") << "a field without alias follows the current area";

    HaltOffGuard quiet;
    Select(2);
    TExprPtr qty = AssignExpr("Str(qty, 3)");
    Select(1);
    EngineStatus = 0;
    // A field missing from the current area gives a blank of its type and status 356.
    EXPECT_EQ(EvaluateText(qty.get()), "  0") << "no second field here: blank";
    EXPECT_EQ(EngineStatus, 356);
    Select(5);
    EngineStatus = 0;
    // An area with no table gives a blank of the compiled length, 5 here, and status 215.
    EXPECT_EQ(EvaluateText(expr.get()), "     ");
    EXPECT_EQ(EngineStatus, 215);
    EXPECT_EQ(LastErrorMessage(), "No database in use [Evaluate()]  WorkArea = 5");
}

TEST_F(ExprTableTest, ALongerFieldElsewhereIsCutToTheCompiledLength) {
    table("a.dbf", {{"name", 'C', 3, 0}}, {{"abc"}});
    TExprPtr expr = AssignExpr("name");
    Select(2);
    table("b.dbf", {{"name", 'C', 40, 0}}, {{std::string(40, 'x')}});
    // The compiled length comes from the 3-character field in a.dbf, so the 40-character field in
    // b.dbf is cut to 3.
    EXPECT_EQ(EvaluateText(expr.get()), "xxx") << "the pool was sized for three characters";
}

// A memo layer that hands out fixed texts.
class FakeMemos : public MemoLayer {
public:
    int CreateMemoFile(const std::string&, std::uint8_t, std::uint16_t, std::string_view) override { return 0; }
    int OpenMemo(TWorkArea&) override { return 0; }
    void CloseMemo(TWorkArea&) override {}
    bool PackMemo(TWorkArea&) override { return true; }
    bool ZapMemo(TWorkArea&) override { return true; }
    // operator[] adds an empty entry for an unknown block, so block 0 reads as an empty text.
    // Every other call does nothing and reports success.
    std::string ReadMemo(TWorkArea&, std::int32_t block) override { return texts[block]; }
    std::int32_t WriteMemo(TWorkArea&, std::string_view) override { return 0; }
    std::map<std::int32_t, std::string> texts;
};

TEST_F(ExprTableTest, MemoFieldsGiveTheirTextWithoutLineBreaks) {
    FakeMemos memos;
    memos.texts[1] = "first line\r\nsecond line\r\n";
    memos.texts[2] = std::string(300, 'm');
    MemoLayer* previous = InstalledMemoLayer();
    InstallMemoLayer(&memos);
    table("recipe.dbf", {{"name", 'C', 5, 0}, {"directions", 'M', 10, 0}}, {{"a", "1"}, {"b", "2"}, {"c", "0"}});
    // The parenthesised memo field compiles with type 'M' and a pool length of 256.
    TExprPtr expr = AssignExpr("(directions)");
    ASSERT_TRUE(expr);
    EXPECT_EQ(ExprType(expr.get()), 'M');
    EXPECT_EQ(ExprLength(expr.get()), 256);
    Go(1);
    // CRLF pairs are removed from the memo text.
    EXPECT_EQ(EvaluateText(expr.get()), "first linesecond line");
    Go(2);
    EngineStatus = 0;
    // A memo over 255 characters is cut without setting a status, unlike a text expression that
    // overflows.
    EXPECT_EQ(EvaluateText(expr.get()), std::string(255, 'm')) << "cut to the pool, quietly";
    EXPECT_EQ(EngineStatus, 0);
    Go(3);
    EXPECT_EQ(EvaluateText(expr.get()), "");

    HaltOffGuard quiet;
    // A memo field cannot be an argument of Upper or a + operand. CheckExpr reports 362 for the
    // bare field name.
    EXPECT_FALSE(AssignExpr("Upper(directions)"));
    EXPECT_EQ(LastErrorMessage(),
              "Error in expression : PARSER:Type mismatch in function \"UPPER\"\r\n[Upper(directions)]\r\n [AssignExpr]");
    EXPECT_FALSE(AssignExpr("directions + name"));
    EXPECT_EQ(CheckExpr("directions"), 362);
    // Areas are closed while the fake is still installed, and the previous layer is put back
    // before memos, a local, goes out of scope.
    CloseAll();
    InstallMemoLayer(previous);
}

TEST_F(ExprTableTest, KeysOfManyRecordsAreBuiltWithoutRecompiling) {
    std::vector<Row> rows;
    for (int i = 1; i <= 300; ++i) {
        // The middle term runs from 1001 to 1300, so each date is 8 characters. i % 86 fits width
        // 2 and i % 13 fits width 3. For i = 1 the key is "  1" + "20261002" + " 1" + "  1".
        rows.push_back({std::to_string(i % 7), "2026" + std::to_string(1001 + i % 300),
                        std::to_string(i % 86), std::to_string(i % 13)});
    }
    table("diary.dbf", kDiary, rows);
    TExprPtr expr = AssignExpr("Str(person, 3) + date + Str(Index, 2) + Str(subindex, 3)");
    // EvaluateCurrent evaluates the expression set here on each record without recompiling. It is
    // cleared again at the end.
    SetCurrentKeyExpr(expr.get());
    int n = 0;
    // The loop matches the nth record to rows[n-1], so it relies on GoTop and Skip visiting
    // records in append order.
    for (GoTop(); !dEOF(); Skip()) {
        ++n;
        auto key = static_cast<const char*>(EvaluateCurrent());
        ASSERT_EQ(std::strlen(key), 16u);
        const Row& row = rows[std::size_t(n - 1)];
        // 16 key characters plus the terminator.
        char expected[17];
        std::snprintf(expected, sizeof expected, "%3d%s%2d%3d", std::stoi(row[0]), row[1].c_str(), std::stoi(row[2]),
                      std::stoi(row[3]));
        ASSERT_STREQ(key, expected) << n;
    }
    EXPECT_EQ(n, 300);
    SetCurrentKeyExpr(nullptr);
}

}  // namespace
}  // namespace zelko::engine::test
