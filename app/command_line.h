// The program's command line: --help, --version, --data-dir DIR, --backup FILE,
// --export-csv FROM TO FILE with --user NAME, and --quit-after-start. Every other argument
// is left for the windowing toolkit (-platform, -style ...); an unknown "--" option is an error rather than
// being ignored, so a mistyped --data-dir never silently opens another folder.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelko::app {

struct CommandLine {
    bool help = false;
    bool version = false;
    std::optional<std::string> dataDir;     // --data-dir DIR or --data-dir=DIR
    bool quitAfterStart = false;            // quit once the main window has been drawn
    std::optional<std::string> backupFile;  // --backup FILE: archive the data folder, no window
    // --export-csv FROM TO FILE: the daily log as CSV, no window; --user NAME picks the user.
    std::optional<std::array<std::string, 3>> exportCsv;
    std::optional<std::string> user;
    std::vector<std::string> toolkitArgs;   // the program name first, then what the toolkit may take
    std::string error;                      // what is wrong; empty when the line is good

    bool ok() const { return error.empty(); }
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

// The --help text.
std::string UsageText(std::string_view program);
// The --version text: name, version and build date.
std::string VersionText();

}  // namespace zelko::app
