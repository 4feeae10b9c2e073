// The start-up and close steps of the parts in this build, and what they tell the user when a
// table fails.
#include "app/startup_steps.h"

#include <exception>

#include "app/main_tables.h"
#include "app/menu_main.h"
#include "diary/diary_repair.h"
#include "gui/dialogs.h"

namespace zelko::app {
namespace {

// Ties a table file to the words used for it in failure messages. The shipped flag picks which
// repair advice OpenFailureMessage gives.
struct TableRole {
    const char* file;
    const char* what;
    bool shipped;  // comes with the program (else it holds what the user entered)
};

constexpr TableRole kRoles[] = {
    {"tabs.dbf", "the tabs of the food list", true},
    {"groups.dbf", "the food groups", true},
    {"foods30.dbf", "the food list", true},
    {"fav30.dbf", "your own foods and recipe foods", false},
    {"zelknutr.dbf", "the nutrient names", true},
    {"tindex30.dbf", "the word index of the food list", true},
    {"recipe.dbf", "your recipes", false},
    {"ingred.dbf", "the ingredients of your recipes", false},
    {"dbexercise.dbf", "your exercises", false},
};

// Matches the file name exactly. Any name not listed, including one that differs only in case such
// as "Foods30.dbf", gets nullptr, and the messages then omit both the description and the advice.
const TableRole* RoleOf(const std::string& file) {
    for (const TableRole& role : kRoles) {
        if (file == role.file) return &role;
    }
    return nullptr;
}

QString Path(const std::string& path) {
    return QString::fromStdString(path);
}

StepOutcome OpenTables(TwMain& w) {
    // An empty optional means every table opened. Otherwise an error is shown and Stop ends
    // start-up.
    const std::optional<TableFailure> failure = w.tables().Open();
    if (!failure) return StepOutcome::Continue;
    w.dialogs().showMessage(gui::MessageKind::Error,
                            OpenFailureMessage(*failure, w.dataFolder(), w.shippedFolder().value_or("")));
    return StepOutcome::Stop;
}

StepOutcome PrepareCatalogue(TwMain& w) {
    const std::optional<TableFailure> failure = w.tables().PrepareCatalogue();
    if (!failure) return StepOutcome::Continue;
    w.dialogs().showMessage(gui::MessageKind::Error, PrepareFailureMessage(*failure, w.dataFolder()));
    return StepOutcome::Stop;
}

// Where a failed repair sends the user (the About window says the same).
constexpr std::string_view kSupportRoute = "the Zelko! project's issue tracker (see Help > About).";

StepOutcome StartDiaryStep(TwMain& w) {
    // Only a Yes answer counts as agreement; No, or any other answer from the box, gives false.
    const auto ask = [&w](std::string_view question) {
        return w.dialogs().ask(gui::MessageKind::Warning, QString::fromStdString(std::string(question)),
                               gui::Buttons::YesNo) == gui::Answer::Yes;
    };
    const diary::StartupResult result = diary::StartDiary(w.dataFolder(), w.tables().dbDiary(), ask, kSupportRoute);
    // Every message is shown, as an error when the result stops start-up and as a warning
    // otherwise.
    for (const std::string& message : result.messages) {
        w.dialogs().showMessage(result.stop ? gui::MessageKind::Error : gui::MessageKind::Warning,
                                QString::fromStdString(message));
    }
    return result.stop ? StepOutcome::Stop : StepOutcome::Continue;
}

StepOutcome PlaceholderStep(TwMain& w) {
    // Only exceptions derived from std::exception are caught; start-up continues either way.
    try {
        diary::EnsurePlaceholder(w.tables().dbDiary());
    } catch (const std::exception&) {
        // A diary that cannot take the record is used as it is; days still load and save.
    }
    return StepOutcome::Continue;
}

void CloseTables(TwMain& w) {
    const std::vector<TableFailure> failures = w.tables().Close();
    if (!failures.empty()) w.dialogs().showMessage(gui::MessageKind::Warning, CloseFailureMessage(failures));
}

}  // namespace

// Steps are appended in the order listed: tables, diary, catalogue, placeholder. Closing has one
// step.
StartupSteps DefaultStartupSteps() {
    StartupSteps steps;
    steps.tables.push_back({kStepOpenTables, OpenTables});
    // The diary opens here, is repaired when it cannot be opened and is brought to the current
    // layout; saves other runs left half-done are completed.
    steps.tables.push_back({kStepDiary, StartDiaryStep});
    steps.tables.push_back({kStepPrepareCatalogue, PrepareCatalogue});
    // An empty diary gets its one placeholder record.
    steps.tables.push_back({kStepDiaryPlaceholder, PlaceholderStep});
    steps.closing.push_back({kStepCloseTables, CloseTables});
    return steps;
}

QString OpenFailureMessage(const TableFailure& failure, const std::string& folder,
                           const std::string& shippedFolder) {
    QString text;
    const TableRole* role = RoleOf(failure.file);
    // An empty file name marks an in-memory table, which is named by its component and has no
    // folder or role.
    if (failure.file.empty()) {
        text = "Zelko! cannot open its in-memory table " + Path(failure.component) + ".";
    } else {
        text = "Zelko! cannot open the table \"" + Path(failure.file) + "\"";
        if (role) text += QString(" (") + role->what + ")";
        text += " in its data folder " + Path(folder) + ".";
    }
    text += "\n\n" + Path(failure.detail) + "\n\n";
    // For a shipped table, such as "foods30.dbf" with a shipped folder, the message advises
    // copying the file and its .MDX from there. For a user table, it advises restoring from a
    // copy. An unknown file gets neither.
    if (role && role->shipped) {
        text += "The file may be damaged. It is one of the files that come with Zelko!";
        if (!shippedFolder.empty()) {
            text +=
                "; copying it and its index file (.MDX) again from " + Path(shippedFolder) + " repairs it";
        }
        text += ".\n";
    } else if (role) {
        text += "The file may be damaged or in use by another program. It holds " + QString(role->what) +
                ": if you have a copy of the data folder, restore the file from it.\n";
    }
    text += "Zelko! closes now.";
    return text;
}

QString PrepareFailureMessage(const TableFailure& failure, const std::string& folder) {
    return "Zelko! could not prepare its food list and your recipe foods in the data folder " + Path(folder) +
           ".\n\n" + Path(failure.detail) + "\n\nZelko! closes now.";
}

QString CloseFailureMessage(const std::vector<TableFailure>& failures) {
    QString text =
        "Zelko! could not close these tables properly; the latest changes to them may be missing:\n";
    // Lists one line per failure, naming the file, or the component when the file name is empty,
    // followed by its detail.
    for (const TableFailure& failure : failures) {
        text += "\n\"" + Path(failure.file.empty() ? failure.component : failure.file) +
                "\": " + Path(failure.detail);
    }
    return text;
}

}  // namespace zelko::app
