// Test support for the engine: a fresh temporary folder, engine state reset before and
// after each test, errors raised as exceptions, and small table helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/dates.h"
#include "engine/dbf_file.h"
#include "engine/errors.h"
#include "engine/Memo.h"
#include "engine/VFiles.h"
#include "engine/layers.h"
#include "engine/navigation.h"
#include "engine/workarea.h"

namespace zelko::engine::test {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngine();
        InstallMemoFiles();
        InstallVirtualFiles();
        SetRaiseExceptions(true);
        SetTodayForTesting(std::chrono::year{2026} / 12 / 12);
        m_dir = std::filesystem::temp_directory_path() /
                ("zelko-engine-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override {
        ResetEngine();
        SetTodayForTesting(std::nullopt);
        std::filesystem::remove_all(m_dir);
    }

    std::string path(const std::string& name) const { return (m_dir / name).string(); }

    static std::vector<std::uint8_t> readBytes(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void writeBytes(const std::string& file, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // Typed access to the current record's value record.
    static void setC(int field, std::string_view text) {
        std::uint8_t* p = FieldAddress(field);
        p[0] = std::uint8_t(text.size());
        std::memcpy(p + 1, text.data(), text.size());
    }
    static std::string getC(int field) {
        const std::uint8_t* p = FieldAddress(field);
        return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
    }
    static void setN(int field, double value) { std::memcpy(FieldAddress(field), &value, 8); }
    static double getN(int field) {
        double v;
        std::memcpy(&v, FieldAddress(field), 8);
        return v;
    }
    static void setI(int field, std::int32_t value) { std::memcpy(FieldAddress(field), &value, 4); }
    static std::int32_t getI(int field) {
        std::int32_t v;
        std::memcpy(&v, FieldAddress(field), 4);
        return v;
    }
    static void setL(int field, bool value) { *FieldAddress(field) = value ? 1 : 0; }

    // Appends records to the current (locked or exclusive) table with name and count fields.
    static void appendNamed(const std::vector<std::pair<std::string, int>>& rows) {
        for (const auto& [name, count] : rows) {
            ClearRecord();
            setC(1, name);
            setI(2, count);
            Append();
        }
    }

    std::filesystem::path m_dir;
};

}  // namespace zelko::engine::test
