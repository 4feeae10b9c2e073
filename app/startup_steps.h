// The steps of start-up and closing that belong to other parts of the program: opening,
// checking, upgrading and repairing the tables, preparing the food catalogue, and closing the
// tables again. The main window runs them at their place in its start-up and close; each part
// adds its steps to the list when it joins the program.
#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

namespace zelko::app {

class TwMain;
struct TableFailure;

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

// The names of the default steps, in their order.
inline constexpr const char* kStepOpenTables = "open the tables";
inline constexpr const char* kStepDiary = "open, repair and upgrade the diary";
inline constexpr const char* kStepPrepareCatalogue = "prepare the food catalogue";
inline constexpr const char* kStepDiaryPlaceholder = "give an empty diary its placeholder record";
inline constexpr const char* kStepCloseTables = "close the tables";

// The steps of the parts in this build: open the main window's tables, open (repair, upgrade)
// the diary, prepare the food catalogue, the diary's placeholder record; on close, close the
// tables.
StartupSteps DefaultStartupSteps();

// The messages of the table steps. folder: the data folder; shippedFolder: where the
// installation's own tables are (empty when unknown).
QString OpenFailureMessage(const TableFailure& failure, const std::string& folder, const std::string& shippedFolder);
QString PrepareFailureMessage(const TableFailure& failure, const std::string& folder);
QString CloseFailureMessage(const std::vector<TableFailure>& failures);

}  // namespace zelko::app
