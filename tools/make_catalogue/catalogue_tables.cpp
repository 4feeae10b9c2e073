// Writing the catalogue tables through the engine's work areas.
#include "tools/make_catalogue/catalogue_tables.h"

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "engine/dbf_file.h"
#include "engine/errors.h"
#include "engine/navigation.h"
#include "engine/workarea.h"
#include "tools/make_catalogue/nutrient_rows.h"

namespace zelko::tools {
namespace {

namespace fs = std::filesystem;
using engine::TFieldDef;

std::vector<TFieldDef> TabFields() {
    return {{"tab_num", 'N', 7, 0}, {"sort_order", 'N', 7, 0}, {"tab_name", 'C', 30, 0}};
}

std::vector<TFieldDef> GroupFields() {
    return {{"tab_num", 'N', 7, 0}, {"group_num", 'N', 7, 0}, {"sort_order", 'N', 4, 0}, {"group_name", 'C', 254, 0}};
}

std::vector<TFieldDef> FoodFields() {
    std::vector<TFieldDef> fields = {{"tab_num", 'N', 5, 0},    {"item_num", 'N', 6, 0}, {"group_num", 'N', 5, 0},
                                     {"sort_order", 'N', 2, 0}, {"food", 'C', 72, 0},    {"serving", 'C', 30, 0}};
    for (std::string_view name : catalogue::kNutrientNames) fields.push_back({std::string(name), 'N', 9, 1});
    return fields;
}

std::vector<TFieldDef> WordFields() { return {{"word", 'C', 4, 0}, {"item_num", 'N', 10, 0}}; }

std::vector<TFieldDef> NutrientFields() {
    return {{"nutr_no", 'C', 9, 0},    {"units", 'C', 6, 0},      {"tagname", 'C', 20, 0},
            {"nutrdesc", 'C', 60, 0}, {"classname", 'C', 20, 0}, {"title", 'C', 10, 0}};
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

// Creates the table and opens it for exclusive writing in the current work area.
void CreateAndOpen(const fs::path& file, const std::vector<TFieldDef>& fields) {
    if (!engine::CreateDbf(file.string(), fields)) throw std::runtime_error("cannot create " + file.string());
    engine::Use(file.string() + " EXCLUSIVE");
}

void WriteTabs(const CataloguePlan& plan, const fs::path& file) {
    CreateAndOpen(file, TabFields());
    for (const TabRow& t : plan.tabs) Record().Whole(1, t.tab).Whole(2, t.sortOrder).Text(3, t.name).Append();
    engine::CloseArea();
}

void WriteGroups(const CataloguePlan& plan, const fs::path& file) {
    CreateAndOpen(file, GroupFields());
    for (const GroupRow& g : plan.groups) {
        Record().Whole(1, g.tab).Whole(2, g.group).Whole(3, g.sortOrder).Text(4, g.name).Append();
    }
    engine::CloseArea();
}

void WriteFoods(const std::vector<FoodRow>& foods, const fs::path& file) {
    CreateAndOpen(file, FoodFields());
    for (const FoodRow& f : foods) {
        Record r;
        r.Whole(1, f.tab).Whole(2, f.item).Whole(3, f.group).Whole(4, 0).Text(5, f.food).Text(6, f.serving);
        for (std::size_t i = 0; i < f.nutrients.size(); ++i) r.Number(static_cast<int>(7 + i), f.nutrients[i]);
        r.Append();
    }
    engine::CloseArea();
}

void WriteWords(const CataloguePlan& plan, const fs::path& file) {
    CreateAndOpen(file, WordFields());
    for (const WordRow& w : plan.words) Record().Text(1, w.word).Whole(2, w.item).Append();
    engine::CloseArea();
}

void WriteNutrients(const fs::path& file) {
    CreateAndOpen(file, NutrientFields());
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
        std::function<void(const fs::path&)> write;
    };
    const std::vector<FoodRow> noFoods;
    const Table tables[] = {
        {"tabs.dbf", [&](const fs::path& f) { WriteTabs(plan, f); }},
        {"groups.dbf", [&](const fs::path& f) { WriteGroups(plan, f); }},
        {"foods30.dbf", [&](const fs::path& f) { WriteFoods(plan.foods, f); }},
        {"fav30.dbf", [&](const fs::path& f) { WriteFoods(noFoods, f); }},
        {"tindex30.dbf", [&](const fs::path& f) { WriteWords(plan, f); }},
        {"zelknutr.dbf", [&](const fs::path& f) { WriteNutrients(f); }},
    };
    try {
        EngineScope scope;
        for (const Table& t : tables) {
            if (step) step(t.file);
            t.write(scratch / t.file);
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
