// Writing the catalogue tables through the engine's work areas.
#include "tools/make_catalogue/catalogue_tables.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

#include "datasets/UCommon.h"
#include "datasets/UTzFDS.h"
#include "datasets/tables/catalogue_tables.h"
#include "datasets/tables/other_tables.h"
#include "engine/dbf_file.h"
#include "engine/errors.h"
#include "engine/navigation.h"
#include "engine/workarea.h"
#include "tools/make_catalogue/nutrient_rows.h"

namespace zelko::tools {
namespace {

namespace fs = std::filesystem;
using engine::TFieldDef;

// The field definitions of a table as the program declares it.
std::vector<TFieldDef> DeclaredFields(const datasets::TTzDbf& table) {
    auto fields = datasets::ParseDbfFields(table.DbfFields, table.name(), false);
    if (!fields) throw std::runtime_error("the declaration of " + table.name() + " cannot be read");
    return *fields;
}

// Fills the current record's value record field by field (1-based, in table order).
class Record {
public:
    Record() { engine::ClearRecord(); }
    Record& Text(int field, std::string_view text) {
        std::uint8_t* p = engine::FieldAddress(field);
        const std::size_t length = std::min<std::size_t>(text.size(), std::size_t(engine::FieldLen(field)));
        p[0] = static_cast<std::uint8_t>(length);
        std::memcpy(p + 1, text.data(), length);
        return *this;
    }
    Record& Whole(int field, std::int32_t value) {
        std::memcpy(engine::FieldAddress(field), &value, sizeof value);
        return *this;
    }
    Record& Number(int field, double value) {
        std::memcpy(engine::FieldAddress(field), &value, sizeof value);
        return *this;
    }
    void Append() { engine::Append(); }
};

using MakeTable = std::unique_ptr<datasets::TTzDbf> (*)(const std::string& dataDir);

// Creates the table with the fields the program declares for it and opens it for exclusive
// writing in the current work area.
void CreateAndOpen(const fs::path& file, MakeTable make) {
    const std::vector<TFieldDef> fields = DeclaredFields(*make(file.parent_path().string()));
    if (!engine::CreateDbf(file.string(), fields)) throw std::runtime_error("cannot create " + file.string());
    engine::Use(file.string() + " EXCLUSIVE");
}

// Builds the table's production index by opening it once through its component, which makes
// the index file from the declared tags when there is none.
void BuildIndex(const fs::path& folder, MakeTable make) {
    std::unique_ptr<datasets::TTzDbf> table = make(folder.string());
    table->ShowProgress = false;
    table->open();
    table->close();
}

void WriteTabs(const CataloguePlan& plan, const fs::path& file) {
    CreateAndOpen(file, datasets::tables::MakeTabsTable);
    for (const TabRow& t : plan.tabs) Record().Whole(1, t.tab).Whole(2, t.sortOrder).Text(3, t.name).Append();
    engine::CloseArea();
}

void WriteGroups(const CataloguePlan& plan, const fs::path& file) {
    CreateAndOpen(file, datasets::tables::MakeGroupsTable);
    for (const GroupRow& g : plan.groups) {
        Record().Whole(1, g.tab).Whole(2, g.group).Whole(3, g.sortOrder).Text(4, g.name).Append();
    }
    engine::CloseArea();
}

void WriteFoods(const std::vector<FoodRow>& foods, const fs::path& file, MakeTable make) {
    CreateAndOpen(file, make);
    for (const FoodRow& f : foods) {
        Record r;
        r.Whole(1, f.tab).Whole(2, f.item).Whole(3, f.group).Whole(4, 0).Text(5, f.food).Text(6, f.serving);
        for (std::size_t i = 0; i < f.nutrients.size(); ++i) r.Number(static_cast<int>(7 + i), f.nutrients[i]);
        r.Append();
    }
    engine::CloseArea();
}

void WriteWords(const CataloguePlan& plan, const fs::path& file) {
    CreateAndOpen(file, datasets::tables::MakeWordTable);
    for (const WordRow& w : plan.words) Record().Text(1, w.word).Whole(2, w.item).Append();
    engine::CloseArea();
}

void WriteNutrients(const fs::path& file) {
    CreateAndOpen(file, datasets::tables::MakeNutrientTable);
    for (const NutrientRow& n : NutrientRows()) {
        Record().Text(1, n.number).Text(2, n.units).Text(3, n.tagname).Text(4, n.description).Text(5, n.className)
            .Text(6, n.title).Append();
    }
    engine::CloseArea();
}

// Runs the engine with its failures raised as exceptions, in a free work area, and puts the
// previous settings back afterwards.
class EngineScope {
public:
    EngineScope()
        : m_raise(engine::SetRaiseExceptions(true)), m_halt(engine::SetHaltOnError(true)),
          m_area(engine::CurrentWorkArea()) {
        engine::Select(0);
    }
    ~EngineScope() {
        try {
            engine::CloseArea();
        } catch (...) {
        }
        engine::Select(m_area);
        engine::SetHaltOnError(m_halt);
        engine::SetRaiseExceptions(m_raise);
    }

private:
    bool m_raise;
    bool m_halt;
    int m_area;
};

}  // namespace

void WriteCatalogueTables(const CataloguePlan& plan, const std::string& folder,
                          const std::function<void(std::string_view)>& step) {
    const fs::path scratch = fs::path(folder) / ".make_catalogue.partial";
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    struct Table {
        const char* file;
        MakeTable make;
        std::function<void(const fs::path&)> write;
    };
    const std::vector<FoodRow> noFoods;
    namespace decl = datasets::tables;
    const Table tables[] = {
        {"tabs.dbf", decl::MakeTabsTable, [&](const fs::path& f) { WriteTabs(plan, f); }},
        {"groups.dbf", decl::MakeGroupsTable, [&](const fs::path& f) { WriteGroups(plan, f); }},
        {"foods30.dbf", decl::MakeFoodsTable, [&](const fs::path& f) { WriteFoods(plan.foods, f, decl::MakeFoodsTable); }},
        {"fav30.dbf", decl::MakeFavoritesTable, [&](const fs::path& f) { WriteFoods(noFoods, f, decl::MakeFavoritesTable); }},
        {"tindex30.dbf", decl::MakeWordTable, [&](const fs::path& f) { WriteWords(plan, f); }},
        {"zelknutr.dbf", decl::MakeNutrientTable, [&](const fs::path& f) { WriteNutrients(f); }},
    };
    try {
        EngineScope scope;
        datasets::EnsureEngineLayers();
        for (const Table& t : tables) {
            if (step) step(t.file);
            t.write(scratch / t.file);
            BuildIndex(scratch, t.make);
        }
    } catch (...) {
        fs::remove_all(scratch);
        throw;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(scratch)) {
        fs::rename(entry.path(), fs::path(folder) / entry.path().filename());
    }
    fs::remove_all(scratch);
}

}  // namespace zelko::tools
