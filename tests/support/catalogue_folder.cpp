// The build's shipped catalogue for tests.
#include "tests/support/catalogue_folder.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/data_folder.h"

#ifndef ZELKO_SHIPPED_BUILD_DIR
// Without a build-supplied folder, the folder named data, relative to the current directory, is
// used.
#define ZELKO_SHIPPED_BUILD_DIR "data"
#endif

namespace zelko::testing {
namespace fs = std::filesystem;

std::string ShippedBuildFolder() {
    return ZELKO_SHIPPED_BUILD_DIR;
}

// A CATALOGUE_SKIPPED file wins, and its whole text becomes the reason. Otherwise the first of the
// six files that is missing is named.
std::optional<std::string> CatalogueMissingReason() {
    const fs::path dir(ShippedBuildFolder());
    std::ifstream skipped(dir / "CATALOGUE_SKIPPED");
    if (skipped) {
        std::ostringstream reason;
        reason << skipped.rdbuf();
        return "the build has no food catalogue: " + reason.str();
    }
    for (const char* file :
         {"tabs.dbf", "groups.dbf", "foods30.dbf", "fav30.dbf", "tindex30.dbf", "zelknutr.dbf"}) {
        if (!fs::is_regular_file(dir / file)) {
            return "the build has no food catalogue: " + (dir / file).string() +
                   " is missing (build the target catalogue_data)";
        }
    }
    return std::nullopt;
}

// True only when preparation succeeded without a warning and seeded at least one file, so seeding
// nothing counts as failure.
bool SeedWithShippedFiles(const std::string& folder) {
    const platform::DataFolderReport report = platform::PrepareDataFolder(folder, ShippedBuildFolder());
    return report.ok && report.warning.empty() && report.filesSeeded > 0;
}

}  // namespace zelko::testing
