// zelko: the diet diary program.
#include <cstdio>
#include <iostream>

#include "app/command_line.h"
#include "app/program.h"
#include "platform/data_folder.h"
#include "reports/csv_export_command.h"

namespace {

// --export-csv runs before any window system is touched, so it needs no display.
int ExportCsv(const zelko::app::CommandLine& line) {
    // The folder comes from the --data-dir choice and the process environment; a failure ends with
    // exit status 2 before anything is read.
    const auto folder = zelko::platform::ChooseDataFolder(line.dataDir, zelko::platform::ProcessEnvironment());
    if (!folder.error.empty()) {
        std::fprintf(stderr, "zelko: %s\n", folder.error.c_str());
        return 2;
    }
    // The three parts of the --export-csv value, the folder and the user are passed on, together
    // with a password reader.
    zelko::reports::CsvExportArgs args{(*line.exportCsv)[0], (*line.exportCsv)[1], (*line.exportCsv)[2],
                                       folder.path, line.user, [] {
                                           std::string password;
                                           // The reader takes one line from standard input and
                                           // yields nothing at end of input.
                                           if (!std::getline(std::cin, password)) return std::optional<std::string>();
                                           return std::optional<std::string>(password);
                                       }};
    const auto outcome = zelko::reports::RunCsvExport(args);
    if (outcome.status != 0) {
        std::fprintf(stderr, "zelko: %s\n", outcome.message.c_str());
        return outcome.status;
    }
    // The export's output is written byte for byte, with no added newline.
    std::fwrite(outcome.standardOutput.data(), 1, outcome.standardOutput.size(), stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const zelko::app::CommandLine line = zelko::app::ParseCommandLine(argc, argv);
    // Only a well-formed command line asking for an export, and for neither help nor version,
    // takes the export path; every other case goes to the windowed program with the original
    // arguments.
    if (line.ok() && line.exportCsv && !line.help && !line.version) return ExportCsv(line);
    return zelko::app::RunZelko(argc, argv);
}
