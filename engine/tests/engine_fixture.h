// Test support for the engine: a fresh temporary folder, engine state reset before and
// after each test, errors raised as exceptions, and small table helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/Memo.h"
#include "engine/VFiles.h"
#include "engine/dates.h"
#include "engine/dbf_file.h"
#include "engine/errors.h"
#include "engine/layers.h"
#include "engine/navigation.h"
#include "engine/workarea.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace zelko::engine::test {

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetEngine();
        InstallMemoFiles();
        InstallVirtualFiles();
        SetRaiseExceptions(true);
        SetTodayForTesting(std::chrono::year{2026} / 12 / 12);
        m_folder.emplace();
        m_dir = m_folder->path();
    }
    void TearDown() override {
        ResetEngine();
        SetTodayForTesting(std::nullopt);
        m_folder.reset();
    }

    // Joins a bare file name onto this test's temporary folder and returns it as text, the form
    // the engine's open and create calls take.
    std::string path(const std::string& name) const { return (m_dir / name).string(); }

    // Static so that the lambdas and static helpers of derived fixtures can use it without a
    // fixture object.
    static std::vector<std::uint8_t> readBytes(const std::string& file) {
        return ::zelko::testing::ReadFileBytes(file);
    }
    static void writeBytes(const std::string& file, const std::vector<std::uint8_t>& bytes) {
        ::zelko::testing::WriteFileBytes(file, bytes);
    }

    // Typed access to the current record's value record.
    static void setC(int field, std::string_view text) {
        // Stores a length-prefixed text with no terminator: the first byte holds the length and
        // the characters follow. getC reads back exactly that many bytes.
        std::uint8_t* p = FieldAddress(field);
        p[0] = std::uint8_t(text.size());
        std::memcpy(p + 1, text.data(), text.size());
    }
    static std::string getC(int field) {
        const std::uint8_t* p = FieldAddress(field);
        return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
    }
    // N values with decimals sit in the value record as 8-byte native doubles. memcpy avoids any
    // alignment need at the field address.
    static void setN(int field, double value) { std::memcpy(FieldAddress(field), &value, 8); }
    static double getN(int field) {
        double v;
        std::memcpy(&v, FieldAddress(field), 8);
        return v;
    }
    // Numbers without decimals, and memo block numbers, are held as 4-byte int32.
    static void setI(int field, std::int32_t value) { std::memcpy(FieldAddress(field), &value, 4); }
    static std::int32_t getI(int field) {
        std::int32_t v;
        std::memcpy(&v, FieldAddress(field), 4);
        return v;
    }
    // Logicals take one byte, 1 for true and 0 for false.
    static void setL(int field, bool value) { *FieldAddress(field) = value ? 1 : 0; }

    // Appends records to the current (locked or exclusive) table with name and count fields.
    static void appendNamed(const std::vector<std::pair<std::string, int>>& rows) {
        for (const auto& [name, count] : rows) {
            // Clearing first leaves every field that the row does not set blank. Field 1 must be
            // the text and field 2 the 4-byte count.
            ClearRecord();
            setC(1, name);
            setI(2, count);
            Append();
        }
    }

    // Held in an optional so that the folder is made in SetUp and removed in TearDown, not at
    // fixture construction.
    std::optional<::zelko::testing::TempFolder> m_folder;
    std::filesystem::path m_dir;
};

}  // namespace zelko::engine::test
