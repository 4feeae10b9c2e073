// The build date, fixed when the build is configured.
#include "app/version.h"

#ifndef ZELKO_BUILD_DATE
#define ZELKO_BUILD_DATE "unknown"
#endif

namespace zelko::app {

std::string BuildDate() { return ZELKO_BUILD_DATE; }

}  // namespace zelko::app
