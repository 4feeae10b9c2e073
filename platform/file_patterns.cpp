// Case-insensitive wildcard matching and folder listings.
#include "platform/file_patterns.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/os_misc.h"
#include "platform/text_case.h"

namespace zelko::platform {
namespace fs = std::filesystem;

bool MatchesFilePattern(std::string_view name, std::string_view pattern) {
    // The engine's matcher takes the pattern first and the name second; this wrapper puts the name
    // first.
    return engine::WildcardMatch(pattern, name);
}

std::vector<std::string> ListMatchingFiles(const std::string& folder, std::string_view pattern,
                                           IoResult* result) {
    std::vector<std::string> names;
    if (result) *result = {};
    std::error_code ec;
    // An empty folder means the current directory.
    fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec);
    if (ec) {
        if (result) *result = IoResultFromErrno(ec.value(), "Cannot list the folder", folder);
        return names;
    }
    // increment takes an error code, so a failure partway stops the loop without throwing; the
    // names gathered so far are then dropped, so a partial listing never passes for a full one.
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        std::error_code statError;
        // An entry whose type cannot be read is skipped rather than failing the listing.
        if (!it->is_regular_file(statError) || statError) continue;
        std::string name = it->path().filename().string();
        if (MatchesFilePattern(name, pattern)) names.push_back(std::move(name));
    }
    if (ec) {
        if (result) *result = IoResultFromErrno(ec.value(), "Cannot list the folder", folder);
        names.clear();
        return names;
    }
    // Directory order is unspecified, so the names are sorted with CompareNoCase.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return CompareNoCase(a, b) < 0; });
    return names;
}

std::optional<std::string> FindFileNoCase(const std::string& folder, std::string_view name) {
    // A name holding '/' could reach outside the folder, so it is refused, as is an empty one.
    if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
    std::error_code ec;
    // The exact spelling costs one stat; the full listing is read only when it fails.
    if (fs::is_regular_file(JoinPath(folder, name), ec)) return std::string(name);
    for (const std::string& candidate : ListMatchingFiles(folder, "*")) {
        if (EqualNoCase(candidate, name)) return candidate;
    }
    return std::nullopt;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    std::string path(folder);
    // A '/' is added only when the folder lacks one: "a" with "b" and "a/" with "b" both give
    // "a/b".
    if (path.back() != '/') path += '/';
    path += name;
    return path;
}

}  // namespace zelko::platform
