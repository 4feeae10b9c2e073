// make_catalogue: builds the shipped food catalogue from the USDA SR24 food files.
//
//   make_catalogue --source <folder of NNNNN.xml files> --out <data folder>
//
// Exit status 0 on success, 1 when the source is missing or malformed or a table cannot be
// written (the message says which file and why), 2 on a usage error.
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/make_catalogue/catalogue_plan.h"
#include "tools/make_catalogue/catalogue_tables.h"
#include "tools/make_catalogue/sr24_reader.h"

namespace {

// Prints the message when there is one, and always prints the usage line. Returning 2 lets callers
// return the result directly.
int Usage(const char* message) {
    if (message) std::cerr << "make_catalogue: " << message << "\n";
    std::cerr << "usage: make_catalogue --source <folder of the SR24 NNNNN.xml files> --out <data folder>\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string source;
    std::string out;
    // Options may come in any order, and a repeated option keeps its last value. An option given
    // last, with no value after it, is reported as an unknown argument.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--source" || arg == "--out") && i + 1 < argc) {
            (arg == "--source" ? source : out) = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            // Help was asked for, so it is not an error and the exit status is 0.
            Usage(nullptr);
            return 0;
        } else {
            // The temporary string lives until the whole statement ends, so c_str() stays valid
            // while Usage runs.
            return Usage(("unknown argument " + arg).c_str());
        }
    }
    // An empty value counts as missing.
    if (source.empty() || out.empty()) return Usage("both --source and --out are needed");

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    try {
        std::cout << "make_catalogue: reading the SR24 foods in " << source << std::endl;
        std::size_t lastShown = 0;
        auto foods = zelko::tools::ReadSr24Folder(source, [&](std::size_t done, std::size_t total) {
            // Progress is shown every 2000 files and at the last one. lastShown is captured by
            // reference, so it keeps its value between calls.
            if (done == total || done - lastShown >= 2000) {
                std::cout << "  " << done << " of " << total << " food files read" << std::endl;
                lastShown = done;
            }
        });
        // Measures reading alone, before planning starts.
        const double readSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        const zelko::tools::CataloguePlan plan = zelko::tools::PlanCatalogue(std::move(foods));
        std::cout << "make_catalogue: " << plan.foods.size() << " foods in " << plan.groups.size() << " groups under "
                  << plan.tabs.size() << " tabs, " << plan.words.size() << " word rows" << std::endl;

        std::printf("make_catalogue: source read in %.2f s\n", readSeconds);
        // Makes sure the folder exists, because WriteCatalogueTables needs that.
        std::filesystem::create_directories(out);
        zelko::tools::WriteCatalogueTables(plan, out, [](std::string_view file) {
            std::cout << "  writing " << file << std::endl;
        });
    } catch (const std::exception& e) {
        // Every std::exception from reading, planning or writing ends here, which gives exit
        // status 1.
        std::cerr << "make_catalogue: failed: " << e.what() << std::endl;
        return 1;
    }
    // Measured from the same start, so it covers reading, planning and writing together.
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("make_catalogue: catalogue written to %s in %.2f s\n", out.c_str(), seconds);
    return 0;
}
