// Open User: the list of users and the choice of one.
#include "profile/ui/open_user.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "gui/text_convert.h"

namespace zelko::profile::ui {

// Reads the user list from the folder once, at construction, and fills lbNames with one line per
// entry in the same order, so a row number indexes m_entries. The list starts with nothing
// selected. The Open button and a double-click both record the selected entry's path and then
// accept the dialog; the path stays empty when no line is selected.
TwOpenUser::TwOpenUser(const std::string& folder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_entries(BuildUserList(folder)) {
    setObjectName("wOpenUser");
    setWindowTitle("Open User...");

    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel("Select user to Open:", this);
    layout->addWidget(caption);
    lbNames = new QListWidget(this);
    lbNames->setObjectName("lbNames");
    lbNames->setSelectionMode(QAbstractItemView::SingleSelection);
    lbNames->setFixedSize(260, 180);
    // A name may hold anything a text file can: control characters show as blanks, so that
    // every user is one line.
    static const QRegularExpression controls("[\\x00-\\x1f\\x7f]");
    for (const UserListEntry& entry : m_entries) {
        // Replacing control characters keeps a name containing line breaks on one row, so rows
        // stay one-to-one with m_entries.
        lbNames->addItem(gui::toQt(entry.name).replace(controls, " "));
    }
    // With no row current or selected, Open without a choice yields an empty path.
    lbNames->setCurrentRow(-1);
    lbNames->clearSelection();
    caption->setBuddy(lbNames);
    layout->addWidget(lbNames);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btOpen = new QPushButton("&Open", this);
    btOpen->setObjectName("btOpen");
    btOpen->setDefault(true);
    btCancel = new QPushButton("&Cancel", this);
    btCancel->setObjectName("btCancel");
    buttons->addWidget(btOpen);
    buttons->addWidget(btCancel);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(btOpen, &QPushButton::clicked, this, &TwOpenUser::openClick);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);  // Escape does the same
    connect(lbNames, &QListWidget::itemDoubleClicked, this, &TwOpenUser::lineDoubleClicked);
}

void TwOpenUser::openClick() {
    // Cleared first, so an empty selection yields an empty path; single selection means the loop
    // sets at most one path, and rows outside m_entries are ignored.
    m_chosenPath.clear();
    for (const QListWidgetItem* item : lbNames->selectedItems()) {
        const int row = lbNames->row(item);
        if (row >= 0 && static_cast<std::size_t>(row) < m_entries.size()) {
            m_chosenPath = m_entries[static_cast<std::size_t>(row)].path;
        }
    }
    accept();
}

void TwOpenUser::lineDoubleClicked(QListWidgetItem* item) {
    // In single-selection mode, making the item current also selects it, which is what openClick
    // reads.
    lbNames->setCurrentItem(item);
    openClick();
}

}  // namespace zelko::profile::ui
