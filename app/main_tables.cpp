// Opening, preparing and closing the main window's tables, with every engine failure caught
// and described instead of ending the program.
#include "app/main_tables.h"

#include <exception>
#include <filesystem>

#include "catalogue/food_catalogue.h"
#include "datasets/UTzFDS.h"
#include "datasets/UTzMDS.h"
#include "datasets/tables/catalogue_tables.h"
#include "datasets/tables/diary_tables.h"
#include "datasets/tables/other_tables.h"
#include "datasets/tables/recipe_tables.h"
#include "engine/errors.h"

namespace zelko::app {
namespace {

// Engine reports become exceptions while alive (instead of the fatal box that ends the
// program), so one damaged table is told about and the tables already open are closed
// properly.
class EngineExceptions {
public:
    // The previous setting is kept and restored in the destructor, so an EngineExceptions inside
    // another leaves the outer one's setting in force.
    EngineExceptions() : m_previous(engine::SetRaiseExceptions(true)) {}
    ~EngineExceptions() { engine::SetRaiseExceptions(m_previous); }
    EngineExceptions(const EngineExceptions&) = delete;
    EngineExceptions& operator=(const EngineExceptions&) = delete;

private:
    bool m_previous;
};

// The engine's error text with its CR LF line breaks made plain.
std::string PlainLines(std::string text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a CR followed by an LF is dropped; a lone CR stays. For example "a\r\nb\r\n "
        // becomes "a\nb" after trailing newlines and spaces are trimmed.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out.push_back(text[i]);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

// What the engine last said, for failures that came without a text of their own.
std::string LastEngineText(const char* fallback) {
    std::string text = engine::LastErrorText();
    // An empty last error text falls back to the caller's sentence.
    return text.empty() ? std::string(fallback) : PlainLines(std::move(text));
}

TableFailure FailureOf(const datasets::TTzDataSet& table, std::string detail) {
    TableFailure failure;
    failure.component = table.name();
    // Only the file's own name is kept, not its folder; a table without a file name leaves file
    // empty.
    if (!table.DbfFileName().empty()) failure.file = std::filesystem::path(table.DbfFileName()).filename().string();
    failure.detail = std::move(detail);
    return failure;
}

// Runs one table operation; the failure's text when it threw.
template <typename Operation>
std::optional<std::string> Guarded(Operation&& operation, const char* fallback) {
    // Returns nullopt on success; exceptions outside these three types still propagate.
    try {
        operation();
        return std::nullopt;
    } catch (const engine::EVovuzError& e) {
        return PlainLines(e.what());
    } catch (const datasets::EAbort&) {
        // EAbort brings no text of its own, so the engine's last error text is used, or the
        // fallback.
        return LastEngineText(fallback);
    } catch (const std::exception& e) {
        return PlainLines(e.what());
    }
}

}  // namespace

// Each table is only declared here; the day table takes no folder.
MainTables::MainTables(const std::string& dataFolder)
    : m_tabs(datasets::tables::MakeTabsTable(dataFolder)),
      m_groups(datasets::tables::MakeGroupsTable(dataFolder)),
      m_foods(datasets::tables::MakeFoodsTable(dataFolder)),
      m_favorites(datasets::tables::MakeFavoritesTable(dataFolder)),
      m_nutr(datasets::tables::MakeNutrientTable(dataFolder)),
      m_vdiary(datasets::tables::MakeDayTable()),
      m_tindex(datasets::tables::MakeWordTable(dataFolder)),
      m_recipes(datasets::tables::MakeRecipeTable(dataFolder)),
      m_ingred(datasets::tables::MakeIngredientTable(dataFolder)),
      m_exercise(datasets::tables::MakeExerciseTable(dataFolder)),
      m_oldFoods(datasets::tables::MakeOldFoodsTable(dataFolder)),
      m_oldFoodsX(datasets::tables::MakeOldFoodsXTable(dataFolder)),
      m_diary(datasets::tables::MakeDiaryTable(dataFolder)) {}

MainTables::~MainTables() { Close(); }

// The diary and the two earlier-catalogue tables are left out: Open never touches them.
std::vector<datasets::TTzDataSet*> MainTables::openingOrder() const {
    return {m_tabs.get(),   m_groups.get(), m_foods.get(),   m_favorites.get(), m_nutr.get(),
            m_vdiary.get(), m_tindex.get(), m_recipes.get(), m_ingred.get(),    m_exercise.get()};
}

// All 13 tables are listed, so Close and anyOpen also cover the diary and the tables opened
// elsewhere.
std::vector<datasets::TTzDataSet*> MainTables::closingOrder() const {
    return {m_tabs.get(),   m_groups.get(),  m_foods.get(),    m_favorites.get(), m_diary.get(), m_vdiary.get(),
            m_nutr.get(),   m_tindex.get(),  m_recipes.get(),  m_ingred.get(),    m_exercise.get(),
            m_oldFoods.get(), m_oldFoodsX.get()};
}

std::optional<TableFailure> MainTables::Open() {
    const EngineExceptions raise;
    for (datasets::TTzDataSet* table : openingOrder()) {
        // Tables already open are skipped, so Open can be called again after a failure.
        if (table->active()) continue;
        // The engine status is cleared before each table.
        engine::EngineStatus = 0;
        std::optional<std::string> failure = Guarded([table] { table->open(); }, "The table could not be opened.");
        // An open that throws nothing but leaves the table inactive still counts as a failure,
        // described by the engine's last text.
        if (!failure && !table->active()) failure = LastEngineText("The table could not be opened.");
        // Stops at the first failure; the tables opened before it stay open for Close.
        if (failure) return FailureOf(*table, std::move(*failure));
    }
    return std::nullopt;
}

std::optional<TableFailure> MainTables::PrepareCatalogue() {
    const EngineExceptions raise;
    engine::EngineStatus = 0;
    std::optional<std::string> failure = Guarded(
        [this] {
            catalogue::PrepareCatalogue(
                catalogue::CatalogueTables{*m_foods, *m_favorites, *m_recipes, *m_ingred, *m_oldFoods, *m_oldFoodsX});
        },
        "The food catalogue could not be prepared.");
    if (!failure) return std::nullopt;
    // The preparation spans several tables, so the failure names no component or file.
    return TableFailure{"", "", std::move(*failure)};
}

std::vector<TableFailure> MainTables::Close() {
    const EngineExceptions raise;
    std::vector<TableFailure> failures;
    for (datasets::TTzDataSet* table : closingOrder()) {
        // Closed tables are skipped, which makes a repeated Close do nothing; a failed close does
        // not stop the loop.
        if (!table->active()) continue;
        std::optional<std::string> failure = Guarded([table] { table->close(); }, "The table could not be closed.");
        if (failure) failures.push_back(FailureOf(*table, std::move(*failure)));
    }
    return failures;
}

bool MainTables::anyOpen() const {
    // Uses the closing order because it is the list that holds every table.
    for (datasets::TTzDataSet* table : closingOrder()) {
        if (table->active()) return true;
    }
    return false;
}

}  // namespace zelko::app
