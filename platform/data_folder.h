// The data folder, which stands for "the program's folder" of the original system: every
// table, profile, settings store and help page lives there. It is chosen from the command
// line, the environment or the XDG default; a new or empty folder is seeded with the files
// the installation ships (catalogue tables, help pages) that it lacks.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace zelko::platform {

enum class DataFolderSource { CommandLine, Environment, XdgDataHome, Home };

struct DataFolderChoice {
    std::string path;  // absolute; empty when no folder could be chosen
    DataFolderSource source = DataFolderSource::Home;
    std::string error;  // why no folder could be chosen
};

// Reads an environment variable; nothing when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;
EnvironmentLookup ProcessEnvironment();

// --data-dir, else ZELKO_DATA, else $XDG_DATA_HOME/zelko (an absolute XDG_DATA_HOME only, as
// the XDG rules say), else $HOME/.local/share/zelko. Empty values count as not set. A
// relative folder is made absolute against the current directory.
DataFolderChoice ChooseDataFolder(const std::optional<std::string>& commandLineDir,
                                  const EnvironmentLookup& env);

struct DataFolderReport {
    bool ok = false;              // the folder exists, is a folder and can be written
    bool created = false;         // it did not exist and was made
    int filesSeeded = 0;          // shipped files copied in
    bool shippedMissing = false;  // the installation's own files were not found
    std::string error;            // when not ok: what is wrong, naming the folder
    std::string warning;          // ok, but seeding was incomplete
};

// Makes sure the folder exists (creating it and its parents) and can be written, then copies in
// every file and folder of shippedFolder that it lacks. Files already in the folder are never
// replaced.
DataFolderReport PrepareDataFolder(const std::string& folder,
                                   const std::optional<std::string>& shippedFolder);

// The folder of shipped files that belongs to the program at programPath: "<dir>/../data" (a
// build tree, where the program is <build>/app/zelko) or "<dir>/../share/zelko" (an
// installation), whichever exists first; else the fallback when it exists.
std::optional<std::string> FindShippedFolder(const std::string& programPath, const std::string& fallback);

// The running program's own path (from /proc/self/exe); empty when unknown.
std::string CurrentProgramPath();

}  // namespace zelko::platform
