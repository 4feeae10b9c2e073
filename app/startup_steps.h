// The steps of start-up and closing that belong to other parts of the program: opening,
// checking, upgrading and repairing the tables, preparing the food catalogue, and closing the
// tables again. The main window runs them at their place in its start-up and close; each part
// adds its steps to the list when it joins the program.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zelko::app {

class TwMain;

enum class StepOutcome {
    Continue,
    Stop,  // start-up must end without showing the window (the step has told the user why)
};

struct StartupStep {
    std::string name;  // for messages and timing, e.g. "open the diary"
    std::function<StepOutcome(TwMain&)> run;
};

struct CloseStep {
    std::string name;
    std::function<void(TwMain&)> run;
};

struct StartupSteps {
    // Run while the banner shows, after the window's state is set and before a user is chosen.
    std::vector<StartupStep> tables;
    // Run on close, before the window placement and the settings are written.
    std::vector<CloseStep> closing;
};

// The steps of the parts that exist in this build. The table components are not part of the
// program yet, so there are none; the diary, catalogue and other tables add theirs here.
StartupSteps DefaultStartupSteps();

}  // namespace zelko::app
