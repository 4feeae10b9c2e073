// Display Food Values: the check boxes show a window of eleven entries of the current page; the
// model keeps the flags, so redrawing or scrolling never changes one.
#include "profile/ui/f_display.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "gui/dialogs.h"
#include "gui/text_convert.h"
#include "gui/widget_placement.h"
#include "gui/window_messages.h"
#include "platform/settings_store.h"
#include "profile/ui/nutrient_rows.h"

namespace zelko::profile::ui {

// The column chooser dialog builds page buttons, a fixed window of kBoxes check boxes beside a
// scroll bar, Select All/None, and Save/Cancel. Execute calls Load, which copies the caller's
// record into m_copy, hands it with the nutrient rows to m_options, and calls ShowPage(0);
// ShowPage resets the offset and scroll bar, and ShowBoxes paints the visible window from
// m_options. Box clicks write straight into m_options at m_offset - 1 + box index. Save checks
// m_options for a problem, writes it into the copy, copies that over the caller's record and
// notifies. Load must run before any page is shown or saved, since both use m_record and
// m_options.
TwDisplayOptions::TwDisplayOptions(gui::DialogService& dialogs, platform::AppSettingsStore* store,
                                   QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_dialogs(dialogs),
      m_store(store) {
    setObjectName("wDisplayOptions");
    setWindowTitle("Display Food Values");
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel("All checked items will be displayed on the screen", this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);

    auto* pages = new QHBoxLayout;
    auto* group = new QButtonGroup(this);
    // Exclusive, so exactly the button of m_page stays checked.
    group->setExclusive(true);
    for (int p = 0; p < DisplayOptions::kPageCount; ++p) {
        auto* button =
            new QPushButton(gui::toQt(std::string(DisplayOptions::kPageNames[std::size_t(p)])), this);
        button->setObjectName(QString("btPage%1").arg(p + 1));
        button->setFlat(true);
        button->setCheckable(true);
        button->setAutoDefault(false);
        group->addButton(button, p);
        pages->addWidget(button);
        pageButtons[std::size_t(p)] = button;
    }
    connect(group, &QButtonGroup::idClicked, this, &TwDisplayOptions::ShowPage);
    layout->addLayout(pages);

    auto* list = new QGridLayout;
    for (int b = 0; b < DisplayOptions::kBoxes; ++b) {
        auto* box = new QCheckBox(this);
        box->setObjectName(QString("cb%1").arg(b + 1));
        connect(box, &QCheckBox::clicked, this,
                [this, b](bool checked) { m_options.SetChecked(m_page, m_offset - 1 + b, checked); });
        list->addWidget(box, b, 0);
        boxes[std::size_t(b)] = box;
    }
    sbScroll = new QScrollBar(Qt::Vertical, this);
    sbScroll->setObjectName("sbScroll");
    // Scrolling only moves the window; ShowBoxes reloads texts and flags from m_options, so no
    // check is lost.
    connect(sbScroll, &QScrollBar::valueChanged, this, [this](int value) {
        m_offset = value;
        ShowBoxes();
    });
    list->addWidget(sbScroll, 0, 1, DisplayOptions::kBoxes, 1);
    list->setColumnStretch(0, 1);
    // Hidden boxes keep their rows, so the window keeps its size.
    for (int b = 0; b < DisplayOptions::kBoxes; ++b) list->setRowMinimumHeight(b, 22);
    layout->addLayout(list);

    auto* select = new QHBoxLayout;
    btSelectAll = new QPushButton("Select All", this);
    btSelectAll->setObjectName("btSelectAll");
    btSelectNone = new QPushButton("Select None", this);
    btSelectNone->setObjectName("btSelectNone");
    for (QPushButton* button : {btSelectAll, btSelectNone}) {
        button->setAutoDefault(false);
        select->addWidget(button);
    }
    select->addStretch();
    connect(btSelectAll, &QPushButton::clicked, this, [this] {
        m_options.SetAll(m_page, true);
        ShowBoxes();
    });
    connect(btSelectNone, &QPushButton::clicked, this, [this] {
        m_options.SetAll(m_page, false);
        ShowBoxes();
    });
    layout->addLayout(select);

    auto* closing = new QHBoxLayout;
    closing->addStretch();
    btSave = new QPushButton("Save", this);
    btSave->setObjectName("btSave");
    btSave->setDefault(true);
    btCancel = new QPushButton("Cancel", this);  // QDialog closes with Cancel on Escape
    btCancel->setObjectName("btCancel");
    btCancel->setAutoDefault(false);
    connect(btSave, &QPushButton::clicked, this, &TwDisplayOptions::SaveClick);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    closing->addWidget(btSave);
    closing->addWidget(btCancel);
    layout->addLayout(closing);

    // Width is fixed at 420 and the height follows the laid-out contents; a restored placement is
    // applied only after the size is final.
    setFixedSize(420, sizeHint().height());
    if (m_store) gui::RestoreWindowPosition(*m_store, *this);
}

// m_record is kept as a pointer until Save, so the caller's record must outlive the session; all
// edits go to m_copy, so Cancel leaves the caller's record as it was.
void TwDisplayOptions::Load(QObject* notify, const std::vector<NutrientRow>& rows, TUserRec& record) {
    m_notify = notify;
    m_record = &record;
    m_copy = record;
    m_options.Load(rows, m_copy);
    ShowPage(0);
}

int TwDisplayOptions::Execute(QObject* notify, const std::vector<NutrientRow>& rows, TUserRec& record) {
    Load(notify, rows, record);
    return m_dialogs.execDialog(*this);
}

// An unreadable table returns Rejected without opening, which looks to the caller like Cancel.
int TwDisplayOptions::Execute(QObject* notify, datasets::TTzDbf& nutrients, TUserRec& record) {
    const auto rows = ReadNutrientRows(nutrients);
    if (!rows) {
        m_dialogs.showMessage(
            gui::MessageKind::Warning,
            "The nutrient table (zelknutr.dbf) cannot be read, so the displayed fields cannot be "
            "changed now. Your columns are as they were.");
        return QDialog::Rejected;
    }
    return Execute(notify, *rows, record);
}

void TwDisplayOptions::ShowPage(int page) {
    m_page = page;
    // Checking the button from code keeps the group in step when ShowPage is called directly, as
    // Load does.
    pageButtons[std::size_t(page)]->setChecked(true);
    const ChooserScroll scroll = ScrollFor(static_cast<int>(m_options.page(page).size()));
    m_offset = 1;
    {
        // Blocked so setRange and setValue do not emit valueChanged with a half-set range;
        // ShowBoxes runs once at the end instead.
        const QSignalBlocker quiet(sbScroll);
        sbScroll->setRange(1, scroll.maximum);
        // One less than the box count, so paging keeps one entry of overlap: with 11 boxes the
        // last entry shown becomes the first.
        sbScroll->setPageStep(DisplayOptions::kBoxes - 1);
        sbScroll->setValue(1);
    }
    sbScroll->setVisible(scroll.visible);
    ShowBoxes();
}

void TwDisplayOptions::ShowBoxes() {
    const auto& entries = m_options.page(m_page);
    for (int b = 0; b < DisplayOptions::kBoxes; ++b) {
        QCheckBox* box = boxes[std::size_t(b)];
        const int index = m_offset - 1 + b;
        // Boxes beyond the page's end are hidden, so a page of 7 entries at offset 1 hides boxes 8
        // to 11.
        const bool shown = index < static_cast<int>(entries.size());
        box->setVisible(shown);
        if (!shown) continue;
        const DisplayEntry& entry = entries[std::size_t(index)];
        // setChecked from code does not emit clicked; the blocker also keeps any other listener
        // from seeing these programmatic changes.
        const QSignalBlocker quiet(box);
        box->setText(gui::toQt(entry.description));
        box->setChecked(entry.checked);
    }
}

void TwDisplayOptions::SaveClick() {
    // A reported problem keeps the dialog open with nothing written to either record.
    if (const auto problem = m_options.SaveProblem()) {
        m_dialogs.showMessage(gui::MessageKind::Warning, gui::toQt(*problem));
        return;
    }
    // The new record is in place before the messages go out, so their receiver already sees the
    // new columns; columns are rebuilt before the log is refilled.
    m_options.Save(m_copy);
    *m_record = m_copy;
    gui::SendWindowMessage(m_notify, gui::MSG_REBUILD_COLUMNS);
    gui::SendWindowMessage(m_notify, gui::MSG_REFRESH_LOG_DISPLAY);
    accept();
}

void TwDisplayOptions::done(int result) {
    // done runs for accept, reject and Escape alike, so the placement is saved however the window
    // closes.
    if (m_store) gui::SaveWindowPlacement(*m_store, *this);
    QDialog::done(result);
}

}  // namespace zelko::profile::ui
