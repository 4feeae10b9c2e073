/*
 * A settings dialog in which the widgets are a view of m_form, a GraphForm read from the user
 * record. Each user action changes m_form, and most then call showForm, which writes the whole
 * form back into the widgets. showForm refills each data list for its chosen type and enables the
 * detail controls only when the form is not a daily summary. OK checks the form with RangeProblem,
 * then stores it into m_user and accepts. Cancel and failed checks leave m_user as it came in.
 * m_showing keeps showForm's own date changes from being read back as user edits.
 */
#include "reports/ui/w_graphsetup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "gui/dialogs.h"
#include "gui/named.h"
#include "gui/text_convert.h"

namespace zelko::reports::ui {
namespace {

using gui::Named;

QDate ToQDate(Date d) {
    return QDate(int(d.year()), int(unsigned(d.month())), int(unsigned(d.day())));
}

Date FromQDate(const QDate& d) {
    // The conversion goes field by field, in both directions, with no validity check of its own.
    return Date{std::chrono::year(d.year()), std::chrono::month(unsigned(d.month())),
                std::chrono::day(unsigned(d.day()))};
}

void Select(QComboBox* list, const std::string& text) {
    // findText gives -1 for text not in the list, and the clamp then selects the first entry.
    list->setCurrentIndex(std::max(0, list->findText(gui::toQt(text))));
}

void Refill(QComboBox* list, const std::vector<std::string>& items) {
    list->clear();
    for (const std::string& item : items) list->addItem(gui::toQt(item));
}

QDateEdit* DateEdit(QWidget* parent, const char* name) {
    auto* edit = Named(new QDateEdit(parent), name);
    edit->setDisplayFormat("M/d/yyyy");
    edit->setCalendarPopup(true);
    // This lowers QDateEdit's default minimum, so setDate in showForm does not clamp an early
    // stored date.
    edit->setMinimumDate(QDate(1, 1, 1));
    return edit;
}

}  // namespace

TwGraphSettings::TwGraphSettings(gui::DialogService& dialogs, profile::TUserRec user,
                                 const std::vector<NutrientRow>& rows, Date today, QWidget* parent)
    : QDialog(parent), m_dialogs(dialogs), m_user(std::move(user)), m_rows(rows), m_today(today),
      m_form(ReadGraphForm(m_user, rows, today)) {
    setObjectName("wGraphSettings");
    setWindowTitle("Display Settings for Graph");

    cbType1 = addList("cbType1", PrimaryTypeList());
    // Both data lists start empty; showForm fills them for the stored types.
    cbData1 = addList("cbData1", {});
    cbStyle1 = addList("cbStyle1", Styles());
    cbColor1 = addList("cbColor1", ColourNames());
    chkGraph2 = Named(new QCheckBox("Draw a Secondary Graph", this), "chkGraph2");
    cbType2 = addList("cbType2", SecondaryTypeList());
    cbData2 = addList("cbData2", {});
    cbStyle2 = addList("cbStyle2", Styles());
    cbColor2 = addList("cbColor2", ColourNames());
    cbPeriod = addList("cbPeriod", PeriodList());
    rbLatest = Named(new QRadioButton("Latest:", this), "rbLatest");
    rbDateRange = Named(new QRadioButton("Date Range:", this), "rbDateRange");
    edDateFrom = DateEdit(this, "edDateFrom");
    edDateTo = DateEdit(this, "edDateTo");
    lNote1 = Named(new QLabel("(change the Graph Type to a Detail graph to edit these)", this), "lNote1");
    lNote2 = Named(new QLabel("(change the Graph Type to a Detail graph to add Secondary Graph Data)", this),
                   "lNote2");

    auto* primary = new QGroupBox("Graph Data", this);
    auto* pForm = new QFormLayout(primary);
    pForm->addRow("Graph Type:", cbType1);
    pForm->addRow("Graph Data:", cbData1);
    pForm->addRow("Style:", cbStyle1);
    pForm->addRow("Color:", cbColor1);
    pForm->addRow(lNote1);
    auto* secondary = new QGroupBox("Secondary Graph Data", this);
    auto* sForm = new QFormLayout(secondary);
    sForm->addRow(chkGraph2);
    sForm->addRow("Graph Type:", cbType2);
    sForm->addRow("Graph Data:", cbData2);
    sForm->addRow("Style:", cbStyle2);
    sForm->addRow("Color:", cbColor2);
    sForm->addRow(lNote2);
    auto* time = new QGroupBox("Time Period", this);
    auto* tForm = new QFormLayout(time);
    tForm->addRow(rbLatest, cbPeriod);
    auto* dates = new QHBoxLayout;
    dates->addWidget(edDateFrom);
    dates->addWidget(new QLabel("to", this));
    dates->addWidget(edDateTo);
    tForm->addRow(rbDateRange, dates);
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = Named(buttons->addButton("OK", QDialogButtonBox::AcceptRole), "btOK");
    auto* cancel = Named(buttons->addButton("Cancel", QDialogButtonBox::RejectRole), "btCancel");
    ok->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(primary);
    layout->addWidget(secondary);
    layout->addWidget(time);
    layout->addWidget(buttons);

    // activated fires only for user picks, never for setCurrentIndex in showForm, so these
    // handlers need no m_showing guard. ChoosePrimaryType may change several fields, hence the
    // full showForm.
    connect(cbType1, &QComboBox::activated, this, [this](int row) {
        ChoosePrimaryType(m_form, PrimaryTypePicked(row), m_rows, m_today);
        showForm();
    });
    connect(cbData1, &QComboBox::activated, this, [this] { m_form.primary.data = gui::fromQt(cbData1->currentText()); });
    connect(cbStyle1, &QComboBox::activated, this, [this] { m_form.primary.style = gui::fromQt(cbStyle1->currentText()); });
    connect(cbColor1, &QComboBox::activated, this, [this] { m_form.primary.colour = gui::fromQt(cbColor1->currentText()); });
    connect(chkGraph2, &QCheckBox::clicked, this, [this](bool on) { m_form.withSecondary = on; });
    connect(cbType2, &QComboBox::activated, this, [this] {
        ChooseSecondaryType(m_form, gui::fromQt(cbType2->currentText()), m_rows);
        showForm();
    });
    // Picking secondary data also turns the secondary graph on, and showForm then ticks the check
    // box.
    connect(cbData2, &QComboBox::activated, this, [this] {
        m_form.secondary.data = gui::fromQt(cbData2->currentText());
        m_form.withSecondary = true;
        showForm();
    });
    connect(cbStyle2, &QComboBox::activated, this, [this] { m_form.secondary.style = gui::fromQt(cbStyle2->currentText()); });
    connect(cbColor2, &QComboBox::activated, this, [this] { m_form.secondary.colour = gui::fromQt(cbColor2->currentText()); });
    // Choosing a period implies the "Latest" mode.
    connect(cbPeriod, &QComboBox::activated, this, [this](int row) {
        m_form.period = PeriodPicked(row);
        m_form.latest = true;
        showForm();
    });
    connect(rbLatest, &QRadioButton::clicked, this, [this] { m_form.latest = true; });
    connect(rbDateRange, &QRadioButton::clicked, this, [this] { m_form.latest = false; });
    // dateChanged also fires for programmatic setDate, so this handler alone checks m_showing. An
    // edit to either date reads both and switches to the date range.
    const auto dateChanged = [this] {
        if (m_showing) return;
        m_form.from = FromQDate(edDateFrom->date());
        m_form.to = FromQDate(edDateTo->date());
        m_form.latest = false;
        showForm();
    };
    connect(edDateFrom, &QDateEdit::dateChanged, this, dateChanged);
    connect(edDateTo, &QDateEdit::dateChanged, this, dateChanged);
    connect(ok, &QPushButton::clicked, this, &TwGraphSettings::okClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    showForm();
}

QComboBox* TwGraphSettings::addList(const char* name, const std::vector<std::string>& items) {
    auto* list = Named(new QComboBox(this), name);
    Refill(list, items);
    list->setMaxVisibleItems(24);
    return list;
}

void TwGraphSettings::showForm() {
    m_showing = true;
    Select(cbType1, m_form.primary.type);
    // The type is selected before its data list is refilled, because the list depends on the type.
    // If the stored data text is absent from the new list, the first entry shows while m_form
    // keeps the stored text until the user picks one.
    Refill(cbData1, DataList(m_form.primary.type, m_rows));
    Select(cbData1, m_form.primary.data);
    Select(cbStyle1, m_form.primary.style);
    Select(cbColor1, m_form.primary.colour);
    chkGraph2->setChecked(m_form.withSecondary);
    Select(cbType2, m_form.secondary.type);
    Refill(cbData2, DataList(m_form.secondary.type, m_rows));
    Select(cbData2, m_form.secondary.data);
    Select(cbStyle2, m_form.secondary.style);
    Select(cbColor2, m_form.secondary.colour);
    Select(cbPeriod, m_form.period);
    rbLatest->setChecked(m_form.latest);
    // Both buttons are set explicitly, so the pair always matches m_form.latest.
    rbDateRange->setChecked(!m_form.latest);
    edDateFrom->setDate(ToQDate(m_form.from));
    edDateTo->setDate(ToQDate(m_form.to));

    // A daily summary is one day drawn its own way: none of the detail choices apply.
    const bool detail = !IsSummaryForm(m_form);
    // In a summary only the type, the primary data and the start date stay enabled, since the
    // summary's single day is its start date.
    for (QWidget* w : std::initializer_list<QWidget*>{cbStyle1, cbColor1, chkGraph2, cbType2, cbData2, cbStyle2,
                                                      cbColor2, cbPeriod, edDateTo}) {
        w->setEnabled(detail);
    }
    lNote1->setVisible(!detail);
    lNote2->setVisible(!detail);
    // Cleared only at the end, after every setDate has emitted its dateChanged.
    m_showing = false;
}

void TwGraphSettings::okClick() {
    const std::string problem = RangeProblem(m_form);
    // On a problem the dialog stays open with the warning, and m_user is not touched.
    if (!problem.empty()) {
        m_dialogs.showMessage(gui::MessageKind::Warning, gui::toQt(problem));
        return;
    }
    StoreGraphForm(m_form, m_user);
    accept();
}

}  // namespace zelko::reports::ui
