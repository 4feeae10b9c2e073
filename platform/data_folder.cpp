// Choosing, checking and seeding the data folder.
#include "platform/data_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/file_patterns.h"

namespace zelko::platform {
namespace fs = std::filesystem;
namespace {

std::string Absolute(const std::string& path) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(fs::path(path), ec);
    return (ec ? fs::path(path) : absolute).lexically_normal().string();
}

std::optional<std::string> NonEmpty(const EnvironmentLookup& env, const char* name) {
    std::optional<std::string> value = env ? env(name) : std::nullopt;
    if (value && value->empty()) value.reset();
    return value;
}

// Notes the build leaves beside the shipped files (when the catalogue was made, or why not);
// they are not the user's.
bool IsBuildNote(const fs::path& name) {
    return name == "catalogue.stamp" || name == "CATALOGUE_SKIPPED";
}

// Copies what `from` holds into `to`, never replacing anything. Counts the files copied and
// keeps the first failure.
void CopyTree(const fs::path& from, const fs::path& to, int* copied, std::string* failure) {
    std::error_code ec;
    // The error code goes to both the constructor and increment, so an unreadable folder ends the
    // loop instead of throwing; the check after the loop reports it.
    for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        if (IsBuildNote(it->path().filename())) continue;
        const fs::path target = to / it->path().filename();
        std::error_code typeError;
        // Both type checks follow symbolic links, so a link to a folder is descended into and a
        // link to a file is copied as a file; anything else, such as a broken link, is skipped.
        if (it->is_directory(typeError)) {
            // create_directories succeeds on a folder that already exists, so it is merged into,
            // not replaced; when it cannot be made, its whole subtree is skipped.
            fs::create_directories(target, typeError);
            if (typeError) {
                if (failure->empty())
                    failure->assign("cannot make " + target.string() + ": " + typeError.message());
                continue;
            }
            CopyTree(it->path(), target, copied, failure);
        } else if (it->is_regular_file(typeError)) {
            // Any existing target, whatever its kind, is left alone and not counted.
            if (fs::exists(target, typeError)) continue;
            std::error_code copyError;
            fs::copy_file(it->path(), target, fs::copy_options::skip_existing, copyError);
            if (copyError) {
                if (failure->empty())
                    failure->assign("cannot copy " + it->path().string() + ": " + copyError.message());
            } else {
                ++*copied;
            }
        }
    }
    // Only this folder's listing error is handled here; subfolders report their own, and only the
    // first failure of the whole tree is kept.
    if (ec && failure->empty()) failure->assign("cannot read " + from.string() + ": " + ec.message());
}

}  // namespace

// Wraps std::getenv in the EnvironmentLookup shape, so ChooseDataFolder can be given any lookup.
EnvironmentLookup ProcessEnvironment() {
    return [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (!value) return std::nullopt;
        return std::string(value);
    };
}

DataFolderChoice ChooseDataFolder(const std::optional<std::string>& commandLineDir,
                                  const EnvironmentLookup& env) {
    DataFolderChoice choice;
    // The branches run in order of precedence; an empty --data-dir counts as not given, like an
    // empty environment value.
    if (commandLineDir && !commandLineDir->empty()) {
        choice.path = Absolute(*commandLineDir);
        choice.source = DataFolderSource::CommandLine;
    } else if (auto dir = NonEmpty(env, "ZELKO_DATA")) {
        choice.path = Absolute(*dir);
        choice.source = DataFolderSource::Environment;
    } else if (auto xdg = NonEmpty(env, "XDG_DATA_HOME"); xdg && xdg->front() == '/') {
        choice.path = fs::path(*xdg).append("zelko").lexically_normal().string();
        choice.source = DataFolderSource::XdgDataHome;
    } else if (auto home = NonEmpty(env, "HOME")) {
        // HOME goes through Absolute first, so HOME=/home/u gives /home/u/.local/share/zelko and a
        // relative HOME is resolved against the current directory.
        choice.path = fs::path(Absolute(*home)).append(".local/share/zelko").lexically_normal().string();
        choice.source = DataFolderSource::Home;
    } else {
        // Only here is path left empty, and source keeps its default of Home, so callers must look
        // at error before using the choice.
        choice.error =
            "No data folder could be chosen: HOME is not set. Name one with --data-dir DIR or the "
            "environment variable ZELKO_DATA.";
    }
    return choice;
}

DataFolderReport PrepareDataFolder(const std::string& folder,
                                   const std::optional<std::string>& shippedFolder) {
    DataFolderReport report;
    std::error_code ec;
    const fs::path dir(folder);
    // A path whose status cannot be read counts as not existing, so creation is tried and its
    // error is the one reported.
    const fs::file_status status = fs::status(dir, ec);
    if (fs::exists(status)) {
        if (!fs::is_directory(status)) {
            report.error = "The data folder " + folder + " is a file, not a folder.";
            return report;
        }
    } else {
        ec.clear();
        fs::create_directories(dir, ec);
        if (ec) {
            report.error =
                "The data folder " + folder + " does not exist and cannot be made: " + ec.message() + ".";
            return report;
        }
        report.created = true;
    }

    // The same path the settings store and the profiles take, so a folder that passes here
    // can hold them.
    const std::string probe = platform::JoinPath(folder, ".zelko-write-test");
    // Writing proves the folder takes new files, which its being a directory does not; the
    // writer's own message goes into the error.
    const platform::IoResult written = platform::WriteFileAtomically(probe, "");
    if (!written.ok()) {
        report.error = "Zelko! cannot write into its data folder " + folder + " (" + written.message +
                       "). Make the folder writable, or choose another with --data-dir DIR.";
        return report;
    }
    // A probe that cannot be removed does not change the result.
    fs::remove(probe, ec);

    // Every shipped file the folder lacks is put in (a folder made before a file was shipped, or
    // one where a file was lost, gets it too); nothing in the folder is ever replaced.
    const bool haveShipped = shippedFolder && !shippedFolder->empty() && fs::is_directory(*shippedFolder, ec);
    if (!haveShipped) {
        report.shippedMissing = true;
    } else if (!fs::equivalent(fs::path(*shippedFolder), dir, ec)) {
        std::string failure;
        CopyTree(fs::path(*shippedFolder), dir, &report.filesSeeded, &failure);
        if (!failure.empty()) {
            report.warning =
                "Some of the files that come with Zelko! could not be put into the data folder " + folder +
                ": " + failure + ".";
        }
    }
    // Seeding never makes the report fail: only the existence and write checks set error.
    report.ok = true;
    return report;
}

std::optional<std::string> FindShippedFolder(const std::string& programPath, const std::string& fallback) {
    std::error_code ec;
    if (!programPath.empty()) {
        const fs::path dir = fs::path(programPath).parent_path();
        // For /opt/z/bin/zelko the candidates are /opt/z/data, then /opt/z/share/zelko; the first
        // that is a folder is returned normalized.
        for (const fs::path& candidate : {dir / ".." / "data", dir / ".." / "share" / "zelko"}) {
            if (fs::is_directory(candidate, ec)) return candidate.lexically_normal().string();
        }
    }
    // The fallback is returned as given, not normalized; an empty programPath goes straight to it.
    if (!fallback.empty() && fs::is_directory(fallback, ec)) return fallback;
    return std::nullopt;
}

std::string CurrentProgramPath() {
    std::error_code ec;
    // Reads the Linux procfs link; where it is absent or unreadable the result is empty.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

}  // namespace zelko::platform
