// The shipped catalogue of this build (<build>/data, written by make_catalogue) for tests and
// the start-up benchmark: whether it is there, and seeding a data folder with it as the
// program seeds a new one.
#pragma once

#include <optional>
#include <string>

namespace zelko::testing {

// The build's folder of shipped files.
std::string ShippedBuildFolder();

// Why the build has no catalogue (make_catalogue's reason when it was skipped, e.g. because
// the SR24 food data could not be fetched); nothing when the catalogue is there.
std::optional<std::string> CatalogueMissingReason();

// Seeds the (empty) folder with the build's shipped files, as the program seeds a new data
// folder. False when seeding failed.
bool SeedWithShippedFiles(const std::string& folder);

}  // namespace zelko::testing
