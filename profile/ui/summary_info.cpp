// Summary Information: a heading and one line per summary kind.
#include "profile/ui/summary_info.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelko::profile::ui {

// The bold copy of the heading's font made here is reused for every kind's name at 146, so the
// headings and the names match.
TwSummaryInfo::TwSummaryInfo(QWidget* parent) : QDialog(parent) {
    setObjectName("wSummaryInfo");
    setWindowTitle("Summary Information");
    // Non-modal, so the window that opened it stays usable while this is shown.
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(
        "Each  Daily Summary style provides easy to understand graphs that give a quick overview of the "
        "foods "
        "eaten for the day.",
        this);
    heading->setWordWrap(true);
    // Word-wrapped labels need a minimum width, or the fixed-size layout would squeeze the heading
    // into a narrow, tall block.
    heading->setMinimumWidth(480);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);

    // Each pair is a kind's name and its description; the loop below turns each pair into one grid
    // row.
    static const char* const kinds[][2] = {
        {"Basic", "A simple summary of basic calorie information"},
        {"Calorie Counter",
         "A summary of calorie information that details calorie information for Fat/Protein/Carbohydrates"},
        {"Healthy Heart",
         "Basic calorie plus fiber and fat information.  Based on American Heart Association guidelines."},
        {"Points", "For people in the Weight Watchers program.  Calculates \"Points\" used for food items."},
        {"Zone", "For people on the Zone Diet or people tracking percent of Fat/Protein/Carbohydrates."},
        {"Gram Counter",
         "For people on the Atkins Diet or people tracking  Fat/Protein/Carbohydrates by grams."},
    };
    auto* table = new QGridLayout;
    int row = 0;
    for (const auto& kind : kinds) {
        auto* name = new QLabel(kind[0], this);
        name->setFont(bold);
        name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        auto* text = new QLabel(kind[1], this);
        text->setWordWrap(true);
        text->setMinimumWidth(360);
        table->addWidget(name, row, 0);
        table->addWidget(text, row, 1);
        ++row;
    }
    // Only the description column stretches, so any extra width goes to the wrapped text and not
    // to the names.
    table->setColumnStretch(1, 1);
    layout->addLayout(table);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // Named so that the window can be found and its button clicked by name.
    buttons->button(QDialogButtonBox::Ok)->setObjectName("btOK");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    // The dialog takes the size its layout asks for and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Returns at once. Raising and activating bring an already open window in front of others, since
// the same window is shown again.
void TwSummaryInfo::showInfo() {
    show();
    raise();
    activateWindow();
}

}  // namespace zelko::profile::ui
