// Test support for the catalogue's windows: a data folder seeded with the shipped catalogue, its
// tables opened with the program's own declarations, the day table, a window that records the
// messages it is sent, and the scripted dialogs.
#pragma once

#include <gtest/gtest.h>

#include <QObject>
#include <memory>
#include <string>
#include <vector>

#include "datasets/UCommon.h"
#include "datasets/UTzFDS.h"
#include "datasets/UTzMDS.h"
#include "datasets/tables/catalogue_tables.h"
#include "datasets/tables/diary_tables.h"
#include "datasets/tables/other_tables.h"
#include "engine/display.h"
#include "engine/errors.h"
#include "engine/workarea.h"
#include "gui/testing/scripted_dialogs.h"
#include "gui/testing/test_application.h"
#include "gui/window_messages.h"
#include "profile/user_rec.h"
#include "tests/support/catalogue_folder.h"
#include "tests/support/temp_folder.h"

namespace zelko::catalogue::ui::test {

// One message as the owner window received it.
struct Received {
    int message = 0;
    std::intptr_t wParam = 0;
    bool operator==(const Received&) const = default;
};
inline void PrintTo(const Received& r, std::ostream* out) { *out << r.message << "(" << r.wParam << ")"; }

// Stands in for the main window or the recipe builder: records every message.
class Receiver final : public QObject {
  public:
    std::vector<Received> received;
    profile::TUserRec profileBack;  // the record of the last MSG_PROFILE_FROM_SELECTOR

  protected:
    void customEvent(QEvent* event) override {
        if (event->type() != gui::WindowMessageEvent::eventType()) return;
        const auto* m = static_cast<gui::WindowMessageEvent*>(event);
        received.push_back({m->message(), m->wParam()});
        if (m->message() == gui::MSG_PROFILE_FROM_SELECTOR)
            profileBack = *reinterpret_cast<const profile::TUserRec*>(m->lParam());
        event->accept();
    }
};

class QuietEngineDisplay final : public engine::EngineDisplay {
  public:
    void showFatal(std::string_view text, std::string_view) override { messages.emplace_back(text); }
    void showInformation(std::string_view text) override { messages.emplace_back(text); }
    void showMessage(std::string_view, std::string_view) override {}
    void hideMessage() override {}
    std::vector<std::string> messages;
};

class CatalogueWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const auto reason = zelko::testing::CatalogueMissingReason()) GTEST_SKIP() << *reason;
        gui::testing::TestApplication();
        engine::ResetEngine();
        engine::SetRaiseExceptions(true);  // a failure fails the test instead of ending the run
        engine::SetDisplay(&m_display);
        datasets::EnsureEngineLayers();
        datasets::ResetTerminateRequest();
        ASSERT_TRUE(zelko::testing::SeedWithShippedFiles(folder.path()));
        namespace t = datasets::tables;
        tabs = openTable(t::MakeTabsTable);
        groups = openTable(t::MakeGroupsTable);
        foods = openTable(t::MakeFoodsTable);
        favorites = openTable(t::MakeFavoritesTable);
        words = openTable(t::MakeWordTable);
        nutrients = openTable(t::MakeNutrientTable);
        exercises = openTable(t::MakeExerciseTable);
        day = t::MakeDayTable();
        day->open();
    }
    void TearDown() override {
        day.reset();
        m_tables.clear();
        engine::ResetEngine();
        engine::SetDisplay(nullptr);
    }

    template <typename Make>
    datasets::TTzDbf* openTable(Make make) {
        m_tables.push_back(make(folder.path()));
        m_tables.back()->open();
        return m_tables.back().get();
    }

    // A second program's view of a table of the folder, for holding its locks.
    std::unique_ptr<datasets::TTzDbf> otherProgram(const datasets::TTzDbf& table) {
        auto other = std::make_unique<datasets::TTzDbf>("dbOtherProgram");
        other->setDbfFileName(table.DbfFileName());
        other->DbfFields = table.DbfFields;
        other->IndexList = table.IndexList;
        other->CreateIndex = datasets::ciNotFound;
        other->open();
        return other;
    }

    zelko::testing::TempFolder folder;
    gui::testing::ScriptedDialogs dialogs;
    Receiver owner;
    datasets::TTzDbf* tabs = nullptr;
    datasets::TTzDbf* groups = nullptr;
    datasets::TTzDbf* foods = nullptr;
    datasets::TTzDbf* favorites = nullptr;
    datasets::TTzDbf* words = nullptr;
    datasets::TTzDbf* nutrients = nullptr;
    datasets::TTzDbf* exercises = nullptr;
    std::unique_ptr<datasets::TTzVFile> day;

  private:
    QuietEngineDisplay m_display;
    std::vector<std::unique_ptr<datasets::TTzDbf>> m_tables;
};

}  // namespace zelko::catalogue::ui::test
