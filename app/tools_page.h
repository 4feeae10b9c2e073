// The Tools page (tsTools): buttons for the same commands as the Tools menu.
#pragma once

#include <QWidget>

class QPushButton;

namespace zelko::app {

class ToolsPage final : public QWidget {
    Q_OBJECT
public:
    explicit ToolsPage(QWidget* parent = nullptr);

    QPushButton* btFoodDatabase;
    QPushButton* btExerciseDatabase;
    QPushButton* btGraphs;
    QPushButton* btRecipes;
    QPushButton* btMenuBuilder;
    QPushButton* btSettings;  // "Daily Log Settings"
};

}  // namespace zelko::app
