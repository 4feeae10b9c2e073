// Recipe storage on Qt SQL.
#include "exchange_server/recipe_store.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>
#include <QVariant>

#include "engine/codepage.h"

namespace zelko::exchange {
namespace {

const char* const kCategories[] = {"Appetizers",  "Beverages",   "Breads", "Breakfast",
                                   "Desserts",    "Main Dishes", "Salads", "Sauces",
                                   "Side Dishes", "Snacks",      "Soups",  "Vegetarian"};

QString ToDb(const std::string& cp1252) {
    return QString::fromStdString(engine::Cp1252ToUtf8(cp1252));
}
std::string FromDb(const QVariant& value) {
    return engine::Utf8ToCp1252(value.toString().toStdString());
}
QString Fold(const std::string& cp1252) {
    return ToDb(cp1252).toCaseFolded();
}

QString NutrientColumns(const QString& prefix) {
    QStringList names;
    for (const auto name : recipes::kIngredientNutrientNames)
        names << prefix + QString::fromLatin1(name.data(), name.size());
    return names.join(", ");
}

// A LIKE pattern finding text anywhere, with the pattern characters taken literally.
QString Contains(const QString& text) {
    QString escaped;
    for (const QChar c : text) {
        if (c == '\\' || c == '%' || c == '_') escaped += '\\';
        escaped += c;
    }
    return "%" + escaped + "%";
}

std::string Describe(const QSqlError& error) {
    return error.text().toStdString();
}

}  // namespace

std::optional<StoreTarget> ParseStoreTarget(const std::string& db, const std::string& dataDir,
                                            std::string* error) {
    StoreTarget target;
    const QString text = QString::fromStdString(db);
    if (text.isEmpty()) {
        const QString dir = QString::fromStdString(dataDir.empty() ? std::string(".") : dataDir);
        target.sqlitePath = dir + "/exchange.sqlite";
        return target;
    }
    if (text.startsWith("sqlite:")) {
        target.sqlitePath = text.mid(7);
        if (target.sqlitePath.isEmpty()) {
            *error = "sqlite: needs a file name";
            return std::nullopt;
        }
        return target;
    }
    if (text.startsWith("postgresql://") || text.startsWith("postgres://")) {
        const QUrl url(text);
        if (!url.isValid()) {
            *error = "the PostgreSQL connection string is not a valid address";
            return std::nullopt;
        }
        target.postgres = true;
        target.host = url.host();
        target.port = url.port(-1);
        target.user = url.userName(QUrl::FullyDecoded);
        target.password = url.password(QUrl::FullyDecoded);
        target.database = url.path(QUrl::FullyDecoded).mid(1);
        QStringList options;
        for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
            if (key == "host") {
                target.host = value;
            } else if (key == "port") {
                target.port = value.toInt();
            } else if (key == "user") {
                target.user = value;
            } else if (key == "password") {
                target.password = value;
            } else if (key == "dbname") {
                target.database = value;
            } else {
                options << key + "=" + value;
            }
        }
        target.options = options.join(";");
        return target;
    }
    *error = "--db takes postgresql://... or sqlite:FILE";
    return std::nullopt;
}

RecipeStore::RecipeStore() {
    static QAtomicInt counter;
    m_connection = QString("zelko-exchange-%1").arg(counter.fetchAndAddRelaxed(1));
}

RecipeStore::~RecipeStore() {
    close();
}

bool RecipeStore::open(const StoreTarget& target, std::string* error) {
    close();
    m_target = target;
    return openConnection(error);
}

bool RecipeStore::ready() {
    if (m_open) return true;
    if (!m_target) return false;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - m_lastReopen < 1000) return false;
    m_lastReopen = now;
    std::string error;
    return openConnection(&error);
}

void RecipeStore::noteFailure() {
    if (!m_open) return;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (!q.exec("SELECT 1")) close();
}

bool RecipeStore::openConnection(std::string* error) {
    const StoreTarget& target = *m_target;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(target.postgres ? "QPSQL" : "QSQLITE", m_connection);
        if (!db.isValid()) {
            *error = std::string("the Qt SQL driver for ") + (target.postgres ? "PostgreSQL" : "SQLite") +
                     " is not installed";
            QSqlDatabase::removeDatabase(m_connection);
            return false;
        }
        if (target.postgres) {
            db.setHostName(target.host);
            if (target.port > 0) db.setPort(target.port);
            db.setDatabaseName(target.database);
            db.setUserName(target.user);
            db.setPassword(target.password);
            QString options = target.options;
            if (!options.isEmpty()) options += ";";
            db.setConnectOptions(options + "connect_timeout=5");
        } else {
            db.setDatabaseName(target.sqlitePath);
            db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=5000");
        }
        if (!db.open()) {
            *error = "cannot open the database: " + Describe(db.lastError());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connection);
            return false;
        }
        m_open = true;
        QSqlQuery q(db);
        if (!target.postgres) {
            // WAL lets searches run beside a writer; FULL makes an acknowledged upload durable;
            // LIKE compares exactly as on PostgreSQL (the search columns are folded already).
            for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL",
                                       "PRAGMA foreign_keys=ON", "PRAGMA case_sensitive_like=ON"}) {
                if (!q.exec(pragma)) {
                    *error = "cannot set up SQLite: " + Describe(q.lastError());
                    close();
                    return false;
                }
            }
        } else if (!q.exec("SET client_min_messages TO WARNING")) {
            *error = "cannot set up PostgreSQL: " + Describe(q.lastError());
            close();
            return false;
        }
    }
    if (!createSchema(error)) {
        close();
        return false;
    }
    return true;
}

void RecipeStore::close() {
    if (!m_open) return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
    m_open = false;
}

bool RecipeStore::createSchema(std::string* error) {
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery q(db);
    if (!q.exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)")) {
        *error = "cannot create the schema: " + Describe(q.lastError());
        return false;
    }
    if (!q.exec("SELECT version FROM schema_version")) {
        *error = "cannot read the schema version: " + Describe(q.lastError());
        return false;
    }
    if (q.next()) {
        const int version = q.value(0).toInt();
        if (version != kSchemaVersion) {
            *error = "the database has schema version " + std::to_string(version) +
                     "; this server knows version " + std::to_string(kSchemaVersion);
            return false;
        }
        return true;
    }
    QStringList nutrientDefs;
    for (const auto name : recipes::kIngredientNutrientNames) {
        nutrientDefs << QString::fromLatin1(name.data(), name.size()) + " DOUBLE PRECISION NOT NULL";
    }
    const QStringList statements = {
        "CREATE TABLE categories (name TEXT PRIMARY KEY, position INTEGER NOT NULL)",
        "CREATE TABLE recipes (id INTEGER PRIMARY KEY, name TEXT NOT NULL, description TEXT NOT NULL, "
        "directions TEXT NOT NULL, servings INTEGER NOT NULL, scale INTEGER NOT NULL, category TEXT NOT "
        "NULL, "
        "name_fold TEXT NOT NULL, desc_fold TEXT NOT NULL, ingred_fold TEXT NOT NULL, result_cells TEXT NOT "
        "NULL)",
        "CREATE INDEX recipes_by_name ON recipes (name_fold, id)",
        "CREATE TABLE lines (recipe_id INTEGER NOT NULL REFERENCES recipes (id) ON DELETE CASCADE, "
        "line_no INTEGER NOT NULL, sort_order INTEGER NOT NULL, food TEXT NOT NULL, serving TEXT NOT NULL, "
        "serv_scale INTEGER NOT NULL, ing_serv TEXT NOT NULL, ing_scale INTEGER NOT NULL, " +
            nutrientDefs.join(", ") + ", PRIMARY KEY (recipe_id, line_no))",
    };
    if (!db.transaction()) {
        *error = "cannot start the schema transaction: " + Describe(db.lastError());
        return false;
    }
    for (const QString& statement : statements) {
        if (!q.exec(statement)) {
            *error = "cannot create the schema: " + Describe(q.lastError());
            db.rollback();
            return false;
        }
    }
    q.prepare("INSERT INTO categories (name, position) VALUES (?, ?)");
    int position = 0;
    for (const char* name : kCategories) {
        q.addBindValue(QString::fromLatin1(name));
        q.addBindValue(position++);
        if (!q.exec()) {
            *error = "cannot fill the categories: " + Describe(q.lastError());
            db.rollback();
            return false;
        }
    }
    q.prepare("INSERT INTO schema_version (version) VALUES (?)");
    q.addBindValue(kSchemaVersion);
    if (!q.exec() || !db.commit()) {
        *error = "cannot store the schema version: " + Describe(q.lastError());
        db.rollback();
        return false;
    }
    return true;
}

bool RecipeStore::healthy() {
    if (!ready()) return false;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (q.exec("SELECT COUNT(*) FROM schema_version") && q.next()) return true;
    noteFailure();
    return false;
}

int RecipeStore::count() {
    if (!ready()) return -1;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (!q.exec("SELECT COUNT(*) FROM recipes") || !q.next()) {
        noteFailure();
        return -1;
    }
    return q.value(0).toInt();
}

std::optional<std::vector<std::string>> RecipeStore::categories() {
    if (!ready()) return std::nullopt;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (!q.exec("SELECT name FROM categories ORDER BY position, name")) {
        noteFailure();
        return std::nullopt;
    }
    std::vector<std::string> names;
    while (q.next()) names.push_back(FromDb(q.value(0)));
    return names;
}

std::string RecipeStore::canonicalCategory(const std::string& name) {
    const auto all = categories();
    if (!all) return {};
    const QString folded = Fold(name);
    for (const std::string& c : *all) {
        if (Fold(c) == folded) return c;
    }
    return {};
}

std::optional<int> RecipeStore::add(const recipes::TRecipeRecord& recipe, const std::string& category,
                                    const std::string& resultCells, std::string* error) {
    if (!ready()) {
        *error = "the database is not available";
        return std::nullopt;
    }
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QString ingredients;
    for (const recipes::TIngredientRecord& line : recipe.lines) {
        if (line.sort_order != 0) ingredients += Fold(line.food) + "\n";
    }
    QStringList marks;
    for (int i = 0; i < 8 + recipes::kIngredientNutrientCount; ++i) marks << "?";
    const QString insertLine =
        "INSERT INTO lines (recipe_id, line_no, sort_order, food, serving, serv_scale, "
        "ing_serv, ing_scale, " +
        NutrientColumns("") + ") VALUES (" + marks.join(", ") + ")";

    // Another server on the same database may take the same number; try again then.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (!db.transaction()) {
            *error = Describe(db.lastError());
            return std::nullopt;
        }
        QSqlQuery q(db);
        auto fail = [&](const QSqlQuery& failed) {
            *error = Describe(failed.lastError());
            db.rollback();
            noteFailure();
        };
        if (!q.exec("SELECT COALESCE(MAX(id), 0) FROM recipes") || !q.next()) {
            fail(q);
            return std::nullopt;
        }
        const int id = q.value(0).toInt() + 1;
        if (id > kMaxRecipeId) {
            db.rollback();
            *error = "the exchange holds its largest recipe number already";
            return std::nullopt;
        }
        q.prepare(
            "INSERT INTO recipes (id, name, description, directions, servings, scale, category, name_fold, "
            "desc_fold, ingred_fold, result_cells) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (const QVariant& v :
             {QVariant(id), QVariant(ToDb(recipe.name)), QVariant(ToDb(recipe.description)),
              QVariant(ToDb(recipe.directions)), QVariant(recipe.servings), QVariant(recipe.scale),
              QVariant(ToDb(category)), QVariant(Fold(recipe.name)), QVariant(Fold(recipe.description)),
              QVariant(ingredients), QVariant(QString::fromStdString(resultCells))}) {
            q.addBindValue(v);
        }
        if (!q.exec()) {
            fail(q);
            continue;
        }
        bool linesStored = true;
        q.prepare(insertLine);
        for (std::size_t n = 0; n < recipe.lines.size() && linesStored; ++n) {
            const recipes::TIngredientRecord& line = recipe.lines[n];
            q.addBindValue(id);
            q.addBindValue(static_cast<int>(n));
            q.addBindValue(line.sort_order);
            q.addBindValue(ToDb(line.food));
            q.addBindValue(ToDb(line.serving));
            q.addBindValue(line.serv_scale);
            q.addBindValue(ToDb(line.ing_serv));
            q.addBindValue(line.ing_scale);
            for (const double value : line.nutrients) q.addBindValue(value);
            linesStored = q.exec();
        }
        if (!linesStored) {
            fail(q);
            return std::nullopt;
        }
        if (!db.commit()) {
            *error = Describe(db.lastError());
            db.rollback();
            noteFailure();
            return std::nullopt;
        }
        return id;
    }
    return std::nullopt;
}

std::optional<recipes::TRecipeRecord> RecipeStore::get(int id, bool* failed) {
    *failed = false;
    if (!ready()) {
        *failed = true;
        return std::nullopt;
    }
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery q(db);
    q.prepare("SELECT name, description, directions, servings, scale FROM recipes WHERE id = ?");
    q.addBindValue(id);
    if (!q.exec()) {
        *failed = true;
        noteFailure();
        return std::nullopt;
    }
    if (!q.next()) return std::nullopt;
    recipes::TRecipeRecord r;
    r.recipe_id = id;
    r.name = FromDb(q.value(0));
    r.description = FromDb(q.value(1));
    r.directions = FromDb(q.value(2));
    r.servings = q.value(3).toInt();
    r.scale = q.value(4).toInt();
    q.prepare("SELECT sort_order, food, serving, serv_scale, ing_serv, ing_scale, " + NutrientColumns("") +
              " FROM lines WHERE recipe_id = ? ORDER BY line_no");
    q.addBindValue(id);
    if (!q.exec()) {
        *failed = true;
        noteFailure();
        return std::nullopt;
    }
    while (q.next()) {
        recipes::TIngredientRecord line;
        line.sort_order = q.value(0).toInt();
        line.food = FromDb(q.value(1));
        line.serving = FromDb(q.value(2));
        line.serv_scale = q.value(3).toInt();
        line.ing_serv = FromDb(q.value(4));
        line.ing_scale = q.value(5).toInt();
        for (int i = 0; i < recipes::kIngredientNutrientCount; ++i)
            line.nutrients[i] = q.value(6 + i).toDouble();
        r.lines.push_back(std::move(line));
    }
    return r;
}

std::optional<std::vector<FoundRecipe>> RecipeStore::search(const SearchQuery& query) {
    if (!ready()) return std::nullopt;
    QStringList columns;
    if (query.inTitle) columns << "r.name_fold";
    if (query.inDescription) columns << "r.desc_fold";
    if (query.inIngredients) columns << "r.ingred_fold";
    if (columns.isEmpty()) columns << "r.name_fold";

    QString sql = "SELECT r.id, r.name, r.result_cells FROM recipes r WHERE 1 = 1";
    QVariantList binds;
    if (!query.category.empty()) {
        sql += " AND r.category = ?";
        binds << ToDb(query.category);
    }
    const QStringList words = Fold(query.text).split(' ', Qt::SkipEmptyParts);
    for (const QString& word : words) {
        QStringList any;
        for (const QString& column : columns) {
            any << column + " LIKE ? ESCAPE '\\'";
            binds << Contains(word);
        }
        sql += " AND (" + any.join(" OR ") + ")";
    }
    sql += QString(" ORDER BY r.name_fold, r.id LIMIT %1").arg(kMaxSearchRows);

    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& v : binds) q.addBindValue(v);
    if (!q.exec()) {
        noteFailure();
        return std::nullopt;
    }
    std::vector<FoundRecipe> found;
    while (q.next()) {
        FoundRecipe f;
        f.id = q.value(0).toInt();
        f.name = FromDb(q.value(1));
        f.cells = q.value(2).toString().toStdString();
        found.push_back(std::move(f));
    }
    return found;
}

}  // namespace zelko::exchange
