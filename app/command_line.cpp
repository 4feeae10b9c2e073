// Reading the command line.
#include "app/command_line.h"

#include "app/version.h"

namespace zelko::app {

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    // The toolkit's argument list must start with a program name, so it falls back to "zelko" when
    // argv[0] is missing.
    line.toolkitArgs.emplace_back(argc > 0 && argv[0] ? argv[0] : "zelko");
    constexpr std::string_view kDataDir = "--data-dir";
    for (int i = 1; i < argc; ++i) {
        // A null entry is treated as an empty string, which matches no option and is passed on to
        // the toolkit.
        const std::string_view arg = argv[i] ? argv[i] : "";
        if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else if (arg == "--version") {
            line.version = true;
        } else if (arg == "--quit-after-start") {
            line.quitAfterStart = true;
        } else if (arg == "--backup" || arg.starts_with("--backup=")) {
            // "--backup FILE" takes the next argument and skips past it, while "--backup=FILE"
            // takes the text after "="; both "--backup=" and a final "--backup" leave the value
            // empty and give an error.
            std::string_view value = arg == "--backup" ? (i + 1 < argc && argv[i + 1] ? argv[++i] : "")
                                                       : arg.substr(std::string_view("--backup=").size());
            if (value.empty()) {
                line.error = "--backup needs a file name, e.g. --backup zelko-backup.tar.gz";
                return line;
            }
            line.backupFile = std::string(value);
        } else if (arg == "--export-csv") {
            // Three non-null arguments must follow; for example, with the option at i = 1, argc
            // must be at least 5, and the dates are not checked here.
            if (i + 3 >= argc || !argv[i + 1] || !argv[i + 2] || !argv[i + 3]) {
                line.error = "--export-csv needs FROM TO FILE, e.g. --export-csv 2026-01-01 2026-01-31 log.csv";
                return line;
            }
            line.exportCsv = std::array<std::string, 3>{argv[i + 1], argv[i + 2], argv[i + 3]};
            // This skips the three values just taken, so the loop's ++i moves on to the next
            // option.
            i += 3;
        } else if (arg == "--user") {
            // An empty name is refused here, before the argument is consumed.
            if (i + 1 >= argc || !argv[i + 1] || !*argv[i + 1]) {
                line.error = "--user needs a user's name or number";
                return line;
            }
            line.user = std::string(argv[++i]);
        } else if (arg == kDataDir || arg.starts_with("--data-dir=")) {
            std::string_view value;
            if (arg == kDataDir) {
                if (i + 1 >= argc || !argv[i + 1]) {
                    line.error = "--data-dir needs a folder, e.g. --data-dir ~/zelko-data";
                    return line;
                }
                value = argv[++i];
            } else {
                // Skipping the size of "--data-dir" plus one also skips the "=", so
                // "--data-dir=/d" yields "/d".
                value = arg.substr(kDataDir.size() + 1);
            }
            if (value.empty()) {
                line.error = "--data-dir needs a folder, e.g. --data-dir ~/zelko-data";
                return line;
            }
            line.dataDir = std::string(value);
        } else if (arg.starts_with("--")) {
            line.error = "unknown option " + std::string(arg);
            return line;
        } else {
            // Toolkit arguments keep their order, and a value that follows one, such as the name
            // after -platform, arrives here as a separate plain argument.
            line.toolkitArgs.emplace_back(arg);
        }
    }
    return line;
}

std::string UsageText(std::string_view program) {
    // The program name is placed at the start of both usage lines.
    std::string text = "Usage: " + std::string(program) +
                       " [--data-dir DIR] [--backup FILE] [--quit-after-start] [--help] [--version]\n" +
                       "       " + std::string(program) + " [--data-dir DIR] [--user NAME] --export-csv FROM TO FILE\n";
    text +=
        "\n"
        "Zelko! is a diet diary: log what you eat and the exercise you do, and see your\n"
        "metabolism, BMI, body fat and a daily calorie target.\n"
        "\n"
        "Options:\n"
        "  --data-dir DIR      keep the diary, the profiles and the food catalogue in DIR\n"
        "  --backup FILE       write an archive of the data folder to FILE (tar.gz, or zip when\n"
        "                      FILE ends in .zip) and exit; no display needed\n"
        "  --export-csv FROM TO FILE\n"
        "                      write the daily log from FROM to TO (yyyy-mm-dd) as CSV to FILE\n"
        "                      (- for standard output) and exit; no display needed; exit 2 with\n"
        "                      the reason when it cannot (a protected profile's password is read\n"
        "                      from standard input)\n"
        "  --user NAME         the user to export (a name or number); else the last user\n"
        "  --quit-after-start  start, draw the main window, then quit (checks an installation;\n"
        "                      the exit status is 0 when the program started)\n"
        "  --version           show the version and exit\n"
        "  --help              show this text and exit\n"
        "\n"
        "The data folder is, in this order: --data-dir, the environment variable ZELKO_DATA,\n"
        "$XDG_DATA_HOME/zelko, or ~/.local/share/zelko. A new or empty folder is filled with\n"
        "the food catalogue and the help pages that come with the program.\n"
        "\n"
        "Without a display, run it under a virtual one (xvfb-run zelko) or with\n"
        "QT_QPA_PLATFORM=offscreen.\n";
    return text;
}

std::string VersionText() {
    // The result is the title, the version and the build date in parentheses, ending with a
    // newline.
    return std::string(kApplicationTitle) + " " + std::string(kProgramVersion) + " (built " + BuildDate() +
           ")\n";
}

}  // namespace zelko::app
