// The program's name and version as the banner, the About window and --version show them.
#pragma once

#include <string>
#include <string_view>

namespace zelko::app {

inline constexpr std::string_view kApplicationTitle = "Zelko!";
inline constexpr std::string_view kProgramVersion = "3.2";
// The caption of the start-up banner.
inline constexpr std::string_view kBannerCaption = "Zelko! 3.2";

// The day this program was built, "yyyy-mm-dd".
std::string BuildDate();

}  // namespace zelko::app
