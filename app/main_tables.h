// The tables the main window owns: the catalogue (tabs, groups, shipped foods, the user's foods,
// the word table), the nutrient names, the day table, recipes with their ingredients, and the
// exercise favourites, all declared on the data folder. They are opened together at start-up,
// in a fixed order, kept open while the program runs, and closed together when it ends.
// The diary is declared here too; its own start-up step opens it.
// Plain C++: the main window turns a failure into a message.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zelko::datasets {
class TTzDataSet;
class TTzDbf;
class TTzVFile;
}  // namespace zelko::datasets

namespace zelko::app {

// What went wrong with one table.
struct TableFailure {
    std::string component;  // "dbFoods"
    std::string file;       // "foods30.dbf"; empty for the in-memory day table
    std::string detail;     // the engine's error text, lines separated by "\n"
};

class MainTables {
public:
    // Declares every table on the data folder; nothing is opened yet.
    explicit MainTables(const std::string& dataFolder);
    // Closes whatever is still open.
    ~MainTables();
    MainTables(const MainTables&) = delete;
    MainTables& operator=(const MainTables&) = delete;

    // Opens the tables in start-up order: tabs, groups, foods, favourites, nutrients, the day
    // table, the word table, recipes, ingredients, exercises. A missing table file is created
    // empty from its declaration. Stops at the first table that cannot be opened (those before
    // it stay open) and says which one and why. Engine failures never end the program here.
    std::optional<TableFailure> Open();

    // The catalogue's start-up preparation on the open tables (converting an earlier catalogue,
    // removing stale recipe rows, a food row for every recipe). The failure when the engine
    // reported one; the preparation stops there.
    std::optional<TableFailure> PrepareCatalogue();

    // Closes every table in closing order (tabs, groups, foods, favourites, the day table,
    // nutrients, the word table, recipes, ingredients, exercises, then the two tables of the
    // earlier catalogue should they be open). Goes on past a failure; returns the failures.
    // Closing closed tables does nothing.
    std::vector<TableFailure> Close();

    // Whether any table is open.
    bool anyOpen() const;

    datasets::TTzDbf& dbTabs() const { return *m_tabs; }
    datasets::TTzDbf& dbGroups() const { return *m_groups; }
    datasets::TTzDbf& dbFoods() const { return *m_foods; }
    datasets::TTzDbf& dbFavorites() const { return *m_favorites; }
    datasets::TTzDbf& dbNutr() const { return *m_nutr; }
    datasets::TTzVFile& dbVDiary() const { return *m_vdiary; }
    datasets::TTzDbf& dbTIndex() const { return *m_tindex; }
    datasets::TTzDbf& dbRecipes() const { return *m_recipes; }
    datasets::TTzDbf& dbIngred() const { return *m_ingred; }
    datasets::TTzDbf& dbExercise() const { return *m_exercise; }
    datasets::TTzDbf& dbOldFoods() const { return *m_oldFoods; }
    datasets::TTzDbf& dbOldFoodsX() const { return *m_oldFoodsX; }
    // The diary: Open leaves it to the diary's start-up step (it may need repair or an upgrade
    // first); Close closes it with the others.
    datasets::TTzDbf& dbDiary() const { return *m_diary; }

private:
    std::vector<datasets::TTzDataSet*> openingOrder() const;
    std::vector<datasets::TTzDataSet*> closingOrder() const;

    std::unique_ptr<datasets::TTzDbf> m_tabs;
    std::unique_ptr<datasets::TTzDbf> m_groups;
    std::unique_ptr<datasets::TTzDbf> m_foods;
    std::unique_ptr<datasets::TTzDbf> m_favorites;
    std::unique_ptr<datasets::TTzDbf> m_nutr;
    std::unique_ptr<datasets::TTzVFile> m_vdiary;
    std::unique_ptr<datasets::TTzDbf> m_tindex;
    std::unique_ptr<datasets::TTzDbf> m_recipes;
    std::unique_ptr<datasets::TTzDbf> m_ingred;
    std::unique_ptr<datasets::TTzDbf> m_exercise;
    std::unique_ptr<datasets::TTzDbf> m_oldFoods;
    std::unique_ptr<datasets::TTzDbf> m_oldFoodsX;
    std::unique_ptr<datasets::TTzDbf> m_diary;
};

}  // namespace zelko::app
