// `zelko --export-csv FROM TO FILE`: the daily log of one user as CSV, without any window.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace zelko::reports {

struct CsvExportArgs {
    std::string from, to;  // yyyy-mm-dd
    std::string file;      // "-" for standard output
    std::string dataFolder;
    std::optional<std::string> user;  // else the user the program would load at start
    // Reads a protected profile's password (from standard input); nothing when there is none.
    std::function<std::optional<std::string>()> readPassword;
};

struct CsvExportOutcome {
    int status = 0;        // 0, or 2 with the reason in message
    std::string message;   // one line
    std::string standardOutput;  // the CSV when the file is "-"
};

// Nothing is written unless the export succeeds; a file is replaced in one step.
CsvExportOutcome RunCsvExport(const CsvExportArgs& args);

}  // namespace zelko::reports
