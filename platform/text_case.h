// Letter case in Windows-1252 text, as Windows compares names of INI sections, keys and files:
// ASCII letters and the accented letters of the code page fold; every other byte is itself.
#pragma once

#include <string>
#include <string_view>

namespace zelko::platform {

char LowerCp1252(char c);
char UpperCp1252(char c);
std::string ToLowerCp1252(std::string_view text);
std::string ToUpperCp1252(std::string_view text);

bool EqualNoCase(std::string_view a, std::string_view b);
// Orders as a case-insensitive Windows file system lists names (by upper-case form), with
// names that differ only in case ordered by their bytes so the order is total.
int CompareNoCase(std::string_view a, std::string_view b);

}  // namespace zelko::platform
