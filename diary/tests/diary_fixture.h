// Test support for the diary: a fresh folder with the program's diary and day table open, the
// engine reset around each test with failures raised, component messages recorded, and
// helpers that write diary records as other programs (or older versions) left them.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "datasets/UCommon.h"
#include "datasets/UTzFDS.h"
#include "datasets/UTzMDS.h"
#include "datasets/tables/diary_tables.h"
#include "diary/day_log.h"
#include "engine/display.h"
#include "engine/errors.h"
#include "engine/workarea.h"

namespace zelko::diary::test {

class RecordingDisplay : public engine::EngineDisplay {
public:
    void showFatal(std::string_view text, std::string_view) override { messages.emplace_back(text); }
    void showInformation(std::string_view text) override { messages.emplace_back(text); }
    void showMessage(std::string_view, std::string_view) override {}
    void hideMessage() override {}
    std::vector<std::string> messages;
};

// A diary record as a test writes it: the key, the name and a few values; comments as memo.
struct Rec {
    int person = 1;
    std::string date = "20261212";
    int index = 1;
    int subindex = 1;
    std::string desc = "Apple";
    double count = 1;
    double cal = 0;
    std::string size;
    double sodium = 0;
    std::string memo;
};

class DiaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetEngine();
        engine::SetRaiseExceptions(true);
        engine::SetDisplay(&m_display);
        datasets::EnsureEngineLayers();
        datasets::ResetTerminateRequest();
        m_dir = std::filesystem::temp_directory_path() /
                ("zelko-diary-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override {
        m_day.reset();
        m_diary.reset();
        engine::ResetEngine();
        engine::SetDisplay(nullptr);
        std::filesystem::remove_all(m_dir);
    }

    std::string dir() const { return m_dir.string(); }
    std::string path(const std::string& name) const { return (m_dir / name).string(); }

    // Opens (creating) the diary and the day table.
    void openTables() {
        m_diary = datasets::tables::MakeDiaryTable(dir());
        m_diary->open();
        m_day = datasets::tables::MakeDayTable();
        m_day->open();
    }
    datasets::TTzDbf& diary() { return *m_diary; }
    datasets::TTzVFile& day() { return *m_day; }
    DayTables tables() { return {*m_diary, *m_day}; }

    // Appends a record to the open diary under the append lock.
    void add(const Rec& r) {
        auto& d = *m_diary;
        d.ClearRecord();
        d.SetLongField("person", r.person);
        d.SetCField("date", r.date);
        d.SetLongField("index", r.index);
        d.SetLongField("subindex", r.subindex);
        d.SetCField("desc", r.desc);
        d.SetRealField("count", r.count);
        d.SetRealField("cal", r.cal);
        d.SetCField("size", r.size);
        d.SetRealField("sodium", r.sodium);
        if (!r.memo.empty()) d.SetBlobField("comments", r.memo.data(), r.memo.size());
        ASSERT_TRUE(d.ALock());
        d.AppendRec();
        d.UnLock();
    }

    static std::vector<std::uint8_t> readBytes(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void writeBytes(const std::string& file, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // Every record of a table file as raw bytes, in file order.
    static std::vector<std::string> rawRecords(const std::string& file) {
        const auto bytes = readBytes(file);
        const int header = bytes[8] | (bytes[9] << 8);
        const int length = bytes[10] | (bytes[11] << 8);
        const std::size_t count = (bytes.size() - std::size_t(header)) / std::size_t(length);
        std::vector<std::string> records;
        for (std::size_t i = 0; i < count; ++i)
            records.emplace_back(bytes.begin() + header + i * length, bytes.begin() + header + (i + 1) * length);
        return records;
    }

    RecordingDisplay m_display;
    std::filesystem::path m_dir;
    std::unique_ptr<datasets::TTzDbf> m_diary;
    std::unique_ptr<datasets::TTzVFile> m_day;
};

}  // namespace zelko::diary::test
