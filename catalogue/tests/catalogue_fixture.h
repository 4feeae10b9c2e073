// Test support for the catalogue's table operations: a fresh folder, the engine reset around
// each test with failures raised as exceptions, component messages recorded instead of shown,
// and the program's own table declarations.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "datasets/UCommon.h"
#include "datasets/UTzFDS.h"
#include "engine/dates.h"
#include "engine/display.h"
#include "engine/errors.h"
#include "engine/workarea.h"

namespace zelko::catalogue::test {

class QuietDisplay : public engine::EngineDisplay {
public:
    void showFatal(std::string_view text, std::string_view) override { messages.emplace_back(text); }
    void showInformation(std::string_view text) override { messages.emplace_back(text); }
    void showMessage(std::string_view, std::string_view) override {}
    void hideMessage() override {}
    std::vector<std::string> messages;
};

class CatalogueTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetEngine();
        engine::SetRaiseExceptions(true);
        engine::SetDisplay(&m_display);
        datasets::EnsureEngineLayers();
        datasets::ResetTerminateRequest();
        m_dir = std::filesystem::temp_directory_path() /
                ("zelko-catalogue-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override {
        m_open.clear();
        engine::ResetEngine();
        engine::SetDisplay(nullptr);
        std::filesystem::remove_all(m_dir);
    }

    std::string dir() const { return m_dir.string(); }
    std::string path(const std::string& name) const { return (m_dir / name).string(); }

    // Makes a table with a factory of the program's declarations and opens it (creating it).
    template <typename Make>
    datasets::TTzDbf& open(Make make) {
        m_open.push_back(make(dir()));
        m_open.back()->open();
        return *m_open.back();
    }
    template <typename Make>
    datasets::TTzDbf& declare(Make make) {
        m_open.push_back(make(dir()));
        return *m_open.back();
    }

    // Appends the table's record buffer under the append lock, as the program does.
    static void append(datasets::TTzDbf& table) {
        ASSERT_TRUE(table.ALock());
        table.AppendRec();
        table.UnLock();
    }

    QuietDisplay m_display;
    std::filesystem::path m_dir;
    std::vector<std::unique_ptr<datasets::TTzDbf>> m_open;
};

}  // namespace zelko::catalogue::test
