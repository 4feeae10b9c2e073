// The start-up and close steps of the parts in this build.
#include "app/startup_steps.h"

namespace zelko::app {

StartupSteps DefaultStartupSteps() { return {}; }

}  // namespace zelko::app
