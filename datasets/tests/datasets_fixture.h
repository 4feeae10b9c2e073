// Test support for the dataset components: a fresh temporary folder, the engine reset before
// and after each test with errors raised as exceptions, and a display that records the
// component messages instead of showing them.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "datasets/UCommon.h"
#include "engine/dates.h"
#include "engine/display.h"
#include "engine/errors.h"
#include "engine/workarea.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace zelko::datasets::test {

class RecordingDisplay : public engine::EngineDisplay {
  public:
    void showFatal(std::string_view text, std::string_view) override { fatal.emplace_back(text); }
    void showInformation(std::string_view text) override { messages.emplace_back(text); }
    void showMessage(std::string_view text, std::string_view caption) override {
        windows.emplace_back(std::string(caption));
    }
    void hideMessage() override {}
    std::vector<std::string> messages;
    std::vector<std::string> fatal;
    std::vector<std::string> windows;  // captions of the message windows shown
};

class DatasetsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::ResetEngine();
        engine::SetRaiseExceptions(true);
        engine::SetDisplay(&m_display);
        engine::SetTodayForTesting(std::chrono::year{2026} / 12 / 12);
        ResetTerminateRequest();
        m_folder.emplace();
        m_dir = m_folder->path();
    }
    void TearDown() override {
        engine::ResetEngine();
        engine::SetDisplay(nullptr);
        engine::SetTodayForTesting(std::nullopt);
        m_folder.reset();
    }

    std::string path(const std::string& name) const { return (m_dir / name).string(); }

    static std::vector<std::uint8_t> readBytes(const std::string& file) {
        return ::zelko::testing::ReadFileBytes(file);
    }
    static void writeBytes(const std::string& file, const std::vector<std::uint8_t>& bytes) {
        ::zelko::testing::WriteFileBytes(file, bytes);
    }
    // The raw bytes of record n (1-based) of a table file.
    static std::string recordBytes(const std::string& file, int n) {
        auto bytes = readBytes(file);
        const int header = bytes[8] | (bytes[9] << 8);
        const int length = bytes[10] | (bytes[11] << 8);
        return std::string(bytes.begin() + header + (n - 1) * length, bytes.begin() + header + n * length);
    }

    RecordingDisplay m_display;
    std::optional<::zelko::testing::TempFolder> m_folder;
    std::filesystem::path m_dir;
};

}  // namespace zelko::datasets::test
