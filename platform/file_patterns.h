// File-name patterns and folder listings with the rules of a Windows directory search: names
// match without regard to case, '*' stands for any run of characters and '?' for exactly one;
// "*" and "*.*" match every name, and "name.*" also a name without extension. The matching is
// the engine's (one matcher for the whole program).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io_result.h"

namespace zelko::platform {

bool MatchesFilePattern(std::string_view name, std::string_view pattern);

// The names (without folder) of the regular files in the folder that match the pattern,
// sorted as a case-insensitive file system lists them. Folders are not listed; a symbolic link
// is listed when it leads to a regular file. A folder that cannot be read gives an empty list,
// and its error in *result when given.
std::vector<std::string> ListMatchingFiles(const std::string& folder, std::string_view pattern,
                                           IoResult* result = nullptr);

// The name of the regular file in the folder whose name equals the given one without regard
// to case: the exact spelling when that file exists, else the first such name in listing order.
// Nothing when there is none.
std::optional<std::string> FindFileNoCase(const std::string& folder, std::string_view name);

// Joins a folder and a file name with one '/' between them ("" folder: the name alone).
std::string JoinPath(std::string_view folder, std::string_view name);

}  // namespace zelko::platform
