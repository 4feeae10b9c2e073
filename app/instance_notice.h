// The notice a copy of the program gives when another copy already runs on its data folder.
// Both may go on: the tables' locks keep the diary whole, and a profile the other copy saved is
// not overwritten without asking.
#pragma once

#include <string>

namespace zelko::app {

std::string OtherCopyNotice(const std::string& folder);

}  // namespace zelko::app
