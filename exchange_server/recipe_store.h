// The exchange's storage of shared recipes, on SQLite (a file in the data folder, WAL) or on
// PostgreSQL (a connection string), through Qt SQL with parameterised statements only. One
// versioned schema serves both. Texts cross this interface as Windows-1252 bytes and are kept
// as UTF-8; search columns hold case-folded copies made here, so both databases match alike.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "recipes/recipe_record.h"

namespace zelko::exchange {

inline constexpr int kSchemaVersion = 1;
inline constexpr int kMaxRecipeId = 99999;  // the program reads at most five digits

struct StoreTarget {
    bool postgres = false;
    QString sqlitePath;
    QString host, database, user, password, options;
    int port = -1;
};

// "postgresql://user:password@host:port/db?key=value" (also "postgres://"), "sqlite:PATH", or
// empty for "exchange.sqlite" in dataDir. Returns nullopt and sets *error for anything else.
std::optional<StoreTarget> ParseStoreTarget(const std::string& db, const std::string& dataDir,
                                            std::string* error);

struct SearchQuery {
    std::string category;  // empty for any
    std::string text;      // blank-separated words, each must be found
    bool inTitle = false, inDescription = false, inIngredients = false;
};

struct FoundRecipe {
    int id = 0;
    std::string name;
    std::string cells;  // as stored with the recipe: its search result cells, tab-separated
};

inline constexpr int kMaxSearchRows = 500;

class RecipeStore {
  public:
    RecipeStore();
    ~RecipeStore();
    RecipeStore(const RecipeStore&) = delete;
    RecipeStore& operator=(const RecipeStore&) = delete;

    // Opens the database and creates or checks the schema. After a later failure of the
    // database (a restarted PostgreSQL), the next request opens it again, at most once a second.
    bool open(const StoreTarget& target, std::string* error);
    void close();

    // True when the database answers.
    bool healthy();

    std::optional<std::vector<std::string>> categories();
    // The canonical spelling of a category, matched without regard to case; "" when unknown.
    std::string canonicalCategory(const std::string& name);

    // Stores the recipe (its first line the summary) in one transaction, with the cells its
    // search results show (tab-separated, made once here rather than at every search); gives
    // its number.
    std::optional<int> add(const recipes::TRecipeRecord& recipe, const std::string& category,
                           const std::string& resultCells, std::string* error);

    // The recipe with all its lines, the summary line first; nullopt when it is not there
    // (*failed tells a database failure apart).
    std::optional<recipes::TRecipeRecord> get(int id, bool* failed);

    // Up to kMaxSearchRows recipes in name order; nullopt on a database failure.
    std::optional<std::vector<FoundRecipe>> search(const SearchQuery& query);

    int count();

  private:
    bool createSchema(std::string* error);
    // True when the database is open, reopening it when it was lost.
    bool ready();
    // After a failed statement: closes the connection when the database no longer answers.
    void noteFailure();
    bool openConnection(std::string* error);

    QString m_connection;
    bool m_open = false;
    std::optional<StoreTarget> m_target;
    qint64 m_lastReopen = 0;
};

}  // namespace zelko::exchange
