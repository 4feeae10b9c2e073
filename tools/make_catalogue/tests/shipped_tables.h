// Test support: the catalogue built into the build's data folder, read back with the engine.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace zelko::tools::test {

// The build's catalogue folder and the SR24 source it was made from (set by the build).
inline std::filesystem::path CatalogueDir() { return ZELKO_CATALOGUE_DIR; }
inline std::filesystem::path Sr24Dir() { return ZELKO_SR24_DIR; }

// Why the catalogue is not there, or "" when it is.
inline std::string CatalogueMissingReason() {
    std::ifstream skipped(CatalogueDir() / "CATALOGUE_SKIPPED");
    std::string reason;
    if (skipped && std::getline(skipped, reason)) return "the catalogue was not built: " + reason;
    if (!std::filesystem::exists(CatalogueDir() / "foods30.dbf")) {
        return "the catalogue was not built (no " + (CatalogueDir() / "foods30.dbf").string() + ")";
    }
    return {};
}

#define ZELKO_NEED_CATALOGUE()                                                          \
    do {                                                                                \
        const std::string reason = ::zelko::tools::test::CatalogueMissingReason();      \
        if (!reason.empty()) GTEST_SKIP() << reason;                                    \
    } while (false)

// One table read whole: field names (lower case) and, per record, each field's stored text
// with the blanks around it removed. Deleted records are included with their flag.
struct TableImage {
    std::vector<std::string> names;
    std::vector<char> types;
    std::vector<int> lengths;
    std::vector<int> decimals;
    std::vector<std::vector<std::string>> rows;
    std::vector<bool> deleted;

    int column(const std::string& name) const;
    const std::string& at(std::size_t row, const std::string& name) const { return rows[row][column(name)]; }
    double number(std::size_t row, const std::string& name) const { return std::stod(at(row, name)); }
};

TableImage ReadTable(const std::filesystem::path& file);

}  // namespace zelko::tools::test
