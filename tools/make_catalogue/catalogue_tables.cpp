// Writing the catalogue tables: records through the engine's work areas in the layouts the
// program declares, index files through the table component.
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
    // A declaration that cannot be parsed stops the build before any file is created.
    if (!fields) throw std::runtime_error("the declaration of " + table.name() + " cannot be read");
    return *fields;
}

// The number of a field of the current table; a declaration without it is a build error.
int FieldNumber(std::string_view name) {
    // FieldNo returns 0 for an unknown name. That is raised as an error so no value is ever
    // written through field 0.
    const int n = engine::FieldNo(name);
    if (n == 0) throw std::runtime_error("the declared table has no field " + std::string(name));
    return n;
}

// Fills the current record's value record field by field.
class Record {
public:
    // Each Record works on the engine's current record in the current work area, so it must be
    // made after CreateAndOpen. Setters write straight into that record, and Append adds it as a
    // new row.
    Record() { engine::ClearRecord(); }
    Record& Text(int field, std::string_view text) {
        std::uint8_t* p = engine::FieldAddress(field);
        // Stored as a length byte followed by the characters, cut to the declared field length.
        // For example, "Dairy & Eggs" becomes the byte 12 followed by its 12 characters.
        const std::size_t length = std::min<std::size_t>(text.size(), std::size_t(engine::FieldLen(field)));
        p[0] = static_cast<std::uint8_t>(length);
        std::memcpy(p + 1, text.data(), length);
        return *this;
    }
    Record& Whole(int field, std::int32_t value) {
        // Copies the raw bytes of the 32-bit value in the machine's byte order, as with Number
        // below.
        std::memcpy(engine::FieldAddress(field), &value, sizeof value);
        return *this;
    }
    Record& Number(int field, double value) {
        std::memcpy(engine::FieldAddress(field), &value, sizeof value);
        return *this;
    }
    Record& Text(std::string_view name, std::string_view text) { return Text(FieldNumber(name), text); }
    Record& Whole(std::string_view name, std::int32_t value) { return Whole(FieldNumber(name), value); }
    void Append() { engine::Append(); }
};

using MakeTable = std::unique_ptr<datasets::TTzDbf> (*)(const std::string& dataDir);

// Creates the table with the fields the program declares for it and opens it for exclusive
// writing in the current work area.
void CreateAndOpen(const fs::path& file, MakeTable make) {
    // The table object is made only to read its declared fields, and it is destroyed at the end of
    // this statement.
    const std::vector<TFieldDef> fields = DeclaredFields(*make(file.parent_path().string()));
    if (!engine::CreateDbf(file.string(), fields)) throw std::runtime_error("cannot create " + file.string());
    engine::Use(file.string() + " EXCLUSIVE");
}

// Builds the table's production index by opening it once through its component, which makes
// the index file from the declared tags when there is none.
void BuildIndex(const fs::path& folder, MakeTable make) {
    // Made from the folder the file was just written to, so the index is built beside it.
    std::unique_ptr<datasets::TTzDbf> table = make(folder.string());
    // Turns off the table's progress display while the index is built.
    table->ShowProgress = false;
    table->open();
    table->close();
}

void WriteTabs(const CataloguePlan& plan, const fs::path& file) {
    CreateAndOpen(file, datasets::tables::MakeTabsTable);
    for (const TabRow& t : plan.tabs) Record().Whole("tab_num", t.tab).Whole("sort_order", t.sortOrder).Text("tab_name", t.name).Append();
    engine::CloseArea();
}

void WriteGroups(const CataloguePlan& plan, const fs::path& file) {
    CreateAndOpen(file, datasets::tables::MakeGroupsTable);
    for (const GroupRow& g : plan.groups) {
        Record().Whole("tab_num", g.tab).Whole("group_num", g.group).Whole("sort_order", g.sortOrder).Text("group_name", g.name).Append();
    }
    engine::CloseArea();
}

void WriteFoods(const std::vector<FoodRow>& foods, const fs::path& file, MakeTable make) {
    CreateAndOpen(file, make);
    // Field numbers are looked up once, rather than once per record.
    const int tab = FieldNumber("tab_num"), item = FieldNumber("item_num"), group = FieldNumber("group_num");
    const int sort = FieldNumber("sort_order"), food = FieldNumber("food"), serving = FieldNumber("serving");
    std::vector<int> nutrients;
    // One field per catalogue nutrient, in the same order as FoodRow::nutrients.
    for (std::string_view name : catalogue::kNutrientNames) nutrients.push_back(FieldNumber(name));
    for (const FoodRow& f : foods) {
        Record r;
        // sort_order is always written as 0 for foods.
        r.Whole(tab, f.tab).Whole(item, f.item).Whole(group, f.group).Whole(sort, 0).Text(food, f.food).Text(serving, f.serving);
        for (std::size_t i = 0; i < f.nutrients.size(); ++i) r.Number(nutrients[i], f.nutrients[i]);
        r.Append();
    }
    engine::CloseArea();
}

void WriteWords(const CataloguePlan& plan, const fs::path& file) {
    CreateAndOpen(file, datasets::tables::MakeWordTable);
    const int word = FieldNumber("word"), item = FieldNumber("item_num");
    for (const WordRow& w : plan.words) Record().Text(word, w.word).Whole(item, w.item).Append();
    engine::CloseArea();
}

void WriteNutrients(const fs::path& file) {
    CreateAndOpen(file, datasets::tables::MakeNutrientTable);
    // These rows come from NutrientRows(), not from the plan.
    for (const NutrientRow& n : NutrientRows()) {
        Record().Text("nutr_no", n.number).Text("units", n.units).Text("tagname", n.tagname)
            .Text("nutrdesc", n.description).Text("classname", n.className).Text("title", n.title).Append();
    }
    engine::CloseArea();
}

// Runs the engine with its failures raised as exceptions, in a free work area, and puts the
// previous settings back afterwards.
class EngineScope {
public:
    // Each setter returns the earlier setting, which is saved here so the destructor can put it
    // back.
    EngineScope()
        : m_raise(engine::SetRaiseExceptions(true)), m_halt(engine::SetHaltOnError(true)),
          m_area(engine::CurrentWorkArea()) {
        engine::Select(0);
    }
    ~EngineScope() {
        // A failure while closing is swallowed so that the settings are always restored and no
        // exception leaves the destructor during unwinding.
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
    // remove_all first clears a scratch folder left by an earlier failed run.
    const fs::path scratch = fs::path(folder) / ".make_catalogue.partial";
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    struct Table {
        const char* file;
        MakeTable make;
        std::function<void(const fs::path&)> write;
    };
    // Gives fav30.dbf the foods layout with no rows.
    const std::vector<FoodRow> noFoods;
    namespace decl = datasets::tables;
    // Tables are written in this order. Each one is indexed before the next is begun.
    const Table tables[] = {
        {"tabs.dbf", decl::MakeTabsTable, [&](const fs::path& f) { WriteTabs(plan, f); }},
        {"groups.dbf", decl::MakeGroupsTable, [&](const fs::path& f) { WriteGroups(plan, f); }},
        {"foods30.dbf", decl::MakeFoodsTable, [&](const fs::path& f) { WriteFoods(plan.foods, f, decl::MakeFoodsTable); }},
        {"fav30.dbf", decl::MakeFavoritesTable, [&](const fs::path& f) { WriteFoods(noFoods, f, decl::MakeFavoritesTable); }},
        {"tindex30.dbf", decl::MakeWordTable, [&](const fs::path& f) { WriteWords(plan, f); }},
        {"zelknutr.dbf", decl::MakeNutrientTable, [&](const fs::path& f) { WriteNutrients(f); }},
    };
    try {
        // scope lives inside the try, so the area is closed and the settings restored before the
        // catch removes the scratch folder.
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
        // Each file, index files included, replaces any earlier file of the same name. Other files
        // in the folder are left as they are.
        fs::rename(entry.path(), fs::path(folder) / entry.path().filename());
    }
    fs::remove_all(scratch);
}

}  // namespace zelko::tools
