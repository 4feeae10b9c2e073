// The new-user wizard's window: its pages, the buttons' rules, the page checks and "Done".
#include "profile/ui/wiz_u.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "diet/diet_plans.h"
#include "gui/dialogs.h"
#include "gui/text_convert.h"
#include "platform/settings_store.h"

namespace zelko::profile::ui {
namespace {

// The stack of pages gets a fixed width, so every page's text wraps to the same width.
constexpr int kPageWidth = 430;

// Rich text at 1.5 times the default point size, so page titles can bold words.
QLabel* Title(const QString& richText, QWidget* parent) {
    auto* label = new QLabel(richText, parent);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 1.5);
    label->setFont(font);
    label->setTextFormat(Qt::RichText);
    return label;
}

// Rich text with word wrap, for paragraphs that use <b> and &nbsp;.
QLabel* Text(const QString& richText, QWidget* parent) {
    auto* label = new QLabel(richText, parent);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    return label;
}

// Plain text so hint characters are shown literally; 0.9 times the default size.
QLabel* Hint(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.9);
    label->setFont(font);
    return label;
}

// A narrow field with no validator: numbers are checked only by the page check on Next.
QLineEdit* NumberField(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setFixedWidth(70);
    return edit;
}

// A field with its hint to the right, as one row of a form.
QWidget* WithHint(QWidget* field, const QString& hint, QWidget* parent) {
    // The field is moved into the row; zero margins keep the row aligned with the form's other
    // rows, and the stretch keeps field and hint at the left.
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    field->setParent(row);
    layout->addWidget(field);
    layout->addWidget(Hint(hint, row));
    layout->addStretch();
    return row;
}

// Every page gets a vertical layout, which LayoutOf depends on.
QWidget* Page(const char* name, QWidget* parent) {
    auto* page = new QWidget(parent);
    page->setObjectName(name);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(10);
    return page;
}

QVBoxLayout* LayoutOf(QWidget* page) {
    // The cast holds only for widgets built by Page.
    return static_cast<QVBoxLayout*>(page->layout());
}

// A typed name is one line: line breaks and other control characters pasted into the field
// become blanks, since the profile file keeps one line per key.
std::string OneLine(const QString& text) {
    QString line = text;
    for (QChar& c : line) {
        // Codes below 0x20 and DEL become blanks, e.g. "Line one\nLine two\r\n" becomes "Line one
        // Line two" with blanks at the end; every other character is kept.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) c = u' ';
    }
    return gui::fromQt(line);
}

}  // namespace

// CustomizeWindowHint with only WindowTitleHint gives a title bar without close, minimize or
// maximize buttons. The mode is fixed once, from the folder, when the wizard is built.
TwWiz::TwWiz(const std::string& folder, gui::DialogService& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_folder(folder),
      m_dialogs(dialogs),
      m_mode(WizardModeFor(folder)) {
    setObjectName("wWiz");
    setWindowTitle("New User Setup Wizard");

    lbPicture = new QLabel(this);
    lbPicture->setObjectName("lbPicture");
    lbPicture->setPixmap(QPixmap(":/pictures/wizard.jpg"));
    // The picture is scaled into a fixed 160 by 320 box.
    lbPicture->setFixedSize(160, 320);
    lbPicture->setScaledContents(true);
    lbPicture->setFrameShape(QFrame::Panel);
    lbPicture->setFrameShadow(QFrame::Sunken);

    pages = new QStackedWidget(this);
    pages->setObjectName("pages");
    pages->setFixedWidth(kPageWidth);
    // The pages and their fields must exist before showPage, which focuses fields and reads the
    // current page.
    buildPages();

    btPrevious = new QPushButton("<-- Previous", this);
    btPrevious->setObjectName("btPrevious");
    btNext = new QPushButton("Next -->", this);
    btNext->setObjectName("btNext");
    btDone = new QPushButton("Done", this);
    btDone->setObjectName("btDone");
    btCancel = new QPushButton("Cancel", this);
    btCancel->setObjectName("btCancel");
    // With autoDefault off, a focused button does not take Enter; Enter goes to whichever button
    // setButtons marks as default.
    for (QPushButton* b : {btPrevious, btNext, btDone, btCancel}) b->setAutoDefault(false);
    btNext->setDefault(true);
    // Cancel is offered only in New mode; on the first start the wizard has no way out but Done.
    btCancel->setVisible(m_mode == WizardMode::New);

    auto* top = new QHBoxLayout;
    top->addWidget(lbPicture, 0, Qt::AlignTop);
    top->addWidget(pages, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btPrevious);
    buttons->addWidget(btNext);
    buttons->addWidget(btDone);
    buttons->addSpacing(16);
    buttons->addWidget(btCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    layout->addLayout(buttons);

    connect(btNext, &QPushButton::clicked, this, &TwWiz::nextClick);
    connect(btPrevious, &QPushButton::clicked, this, &TwWiz::previousClick);
    connect(btDone, &QPushButton::clicked, this, &TwWiz::doneClick);
    // Cancel ends the dialog with done() directly rather than going through reject().
    connect(btCancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });

    // Runs after the buttons exist, since setButtons and the focus use them.
    showPage(0);
    // One size for every page: the largest page's with the picture and the buttons.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The order pages are added in the final loop gives the indices 0 to 5 that focusOf, the page
// checks and kWizardLastPage rely on.
void TwWiz::buildPages() {
    // 0: welcome.
    QWidget* welcome = Page("pgWelcome", pages);
    LayoutOf(welcome)->addWidget(Title("Welcome to <b>Zelko!</b>", welcome));
    LayoutOf(welcome)->addWidget(
        Text("Zelko! gives you the tools you need to balance your daily diet and exercise so you can get to "
             "and maintain your ideal weight.",
             welcome));
    LayoutOf(welcome)->addWidget(
        Text("Please enter some information about yourself on the next few screens, and in a few minutes, "
             "Zelko! will tell you your body fat percent, your basic metabolic rate, and how much you need "
             "to eat to get to your ideal weight!",
             welcome));
    LayoutOf(welcome)->addWidget(
        Text("<b>IMPORTANT:&nbsp; Before beginning any diet or exercise program, be sure to consult your "
             "personal physician</b>",
             welcome));

    // 1: basic information.
    QWidget* basic = Page("pgBasic", pages);
    LayoutOf(basic)->addWidget(Title("Basic Information", basic));
    LayoutOf(basic)->addWidget(
        Text("Please fill out the information on the next few screens to set up a personal profile "
             "(determines your baseline calorie use)&nbsp; and to set up your diet goals.&nbsp; (You can "
             "always change these values later from within the program)",
             basic));
    auto* basicForm = new QFormLayout;
    edName = new QLineEdit(basic);
    edName->setObjectName("edName");
    // Names are cut at 60 characters as they are typed.
    edName->setMaxLength(60);
    basicForm->addRow("Your Name:", edName);
    edSex = new QComboBox(basic);
    edSex->setObjectName("edSex");
    edSex->addItems({"Female", "Male"});
    // With index -1, answers() gives an empty sex, which the page 1 check reports.
    edSex->setCurrentIndex(-1);  // no sex is chosen until the user chooses one
    edSex->setFixedWidth(100);
    basicForm->addRow("Sex:", edSex);
    edHeight = NumberField("edHeight", basic);
    basicForm->addRow("Height (inches):", WithHint(edHeight, "(to nearest inch )", basic));
    edWeight = NumberField("edWeight", basic);
    basicForm->addRow("Weight (pounds):", WithHint(edWeight, "(with no clothes; to nearest pound)", basic));
    edAge = NumberField("edAge", basic);
    basicForm->addRow("Age:", WithHint(edAge, "(to the year as of your latest birthday)", basic));
    LayoutOf(basic)->addLayout(basicForm);

    // 2: measurements.
    QWidget* measure = Page("pgMeasurements", pages);
    LayoutOf(measure)->addWidget(Title("Measurements", measure));
    LayoutOf(measure)->addWidget(Text("Measure horizontally at your belly button.", measure));
    auto* measureForm = new QFormLayout;
    edWaist = NumberField("edWaist", measure);
    measureForm->addRow("Waist (inches):", WithHint(edWaist, "(to nearest .5\", as a decimal )", measure));
    LayoutOf(measure)->addLayout(measureForm);

    // 3: activity level.
    QWidget* activity = Page("pgActivity", pages);
    LayoutOf(activity)->addWidget(Title("Activity Level", activity));
    LayoutOf(activity)->addWidget(
        Text("Which best describes your daily activity level, not including any exercise program (exercise "
             "is counted, but as a separate value)",
             activity));
    LayoutOf(activity)->addWidget(Text("This describes your work duties and lifestyle generally.", activity));
    const char* const levels[] = {
        "Level 1 - Sedentary",
        "Level 2 - Low Activity (occasional stairs and short walks)",
        "Level 3 - Average Activity (moderate walks, stairs)",
        "Level 4 - High Activity (a lot of walking, lifting etc.)",
        "Level 5 - Very High Activity (construction or hard labor)",
    };
    // Each button's id is its index, 0 to 4; checkedId() is the activity value answers() gives.
    m_activity = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) {
        auto* option = new QRadioButton(levels[i], activity);
        option->setObjectName(QString("rbActivity%1").arg(i + 1));
        m_activity->addButton(option, i);
        rbActivity[static_cast<std::size_t>(i)] = option;
        LayoutOf(activity)->addWidget(option);
    }
    // Level 2 is preselected, id 1.
    rbActivity[1]->setChecked(true);

    // 4: diet goal.
    QWidget* goal = Page("pgDietGoal", pages);
    LayoutOf(goal)->addWidget(Title("Diet Goal", goal));
    LayoutOf(goal)->addWidget(Text(
        "This is optional.&nbsp; Please enter any values you have discussed with your doctor.&nbsp; (You "
        "can always change this value later)",
        goal));
    LayoutOf(goal)->addWidget(
        Text("If you leave the target weight blank, your diet goal will be to maintain your current weight.",
             goal));
    auto* goalForm = new QFormLayout;
    edTarget = NumberField("edTarget", goal);
    goalForm->addRow("Your target weight (in pounds)?", edTarget);
    edDietType = new QComboBox(goal);
    edDietType->setObjectName("edDietType");
    // Items follow the order of diet::DietTypes(); the current index is the dietType in the
    // answers.
    for (const diet::DietType& type : diet::DietTypes()) edDietType->addItem(gui::toQt(type.choiceItem));
    edDietType->setCurrentIndex(0);  // Calorie Counting
    edDietType->setFixedWidth(200);
    goalForm->addRow("Type of Diet:", edDietType);
    LayoutOf(goal)->addLayout(goalForm);

    // 5: summary.
    QWidget* summary = Page("pgSummary", pages);
    LayoutOf(summary)->addWidget(Title("Summary", summary));
    LayoutOf(summary)->addWidget(
        Text("You have completed your <b>Personal Profile</b> and have identified your <b>Diet Goals.</b>",
             summary));
    LayoutOf(summary)->addWidget(
        Text("The next step is to start tracking your daily food intake and daily exercise, and measure your "
             "progress toward your Diet Goal.",
             summary));
    LayoutOf(summary)->addWidget(Text(
        "Now use the <b>Daily Log</b> tab on the main Zelko! page to enter the foods you eat.", summary));
    LayoutOf(summary)->addWidget(Text("Click the Done button to start using Zelko!.", summary));

    // The stretch keeps each page's contents at the top; pages enter the stack in index order.
    for (QWidget* page : {welcome, basic, measure, activity, goal, summary}) {
        LayoutOf(page)->addStretch();
        pages->addWidget(page);
    }
}

QWidget* TwWiz::focusOf(int page) const {
    // Welcome and summary have no field, so showPage focuses a button there; page 3 focuses the
    // checked level's button.
    switch (page) {
        case 1:
            return edName;
        case 2:
            return edWaist;
        case 3:
            return m_activity->checkedButton();
        case 4:
            return edTarget;
        default:
            return nullptr;
    }
}

void TwWiz::showPage(int page) {
    // Out-of-range pages are clamped to 0 through kWizardLastPage.
    m_page = std::clamp(page, 0, kWizardLastPage);
    pages->setCurrentIndex(m_page);
    setButtons();
    // Lays out the changed buttons right away, before the focus moves.
    if (layout()) layout()->activate();  // the buttons take their places at once
    if (QWidget* field = focusOf(m_page)) {
        field->setFocus();
    } else {
        (btDone->isVisible() ? btDone : btNext)->setFocus();
    }
}

// Everything follows from m_page alone: Next and Done share one place and exactly one of them is
// visible and enabled.
void TwWiz::setButtons() {
    btPrevious->setEnabled(m_page > 0);
    btNext->setEnabled(m_page < kWizardLastPage);
    btDone->setEnabled(m_page == kWizardLastPage);
    btDone->setVisible(btDone->isEnabled());
    btNext->setVisible(!btDone->isEnabled());
    // Enter presses whichever of the two is shown.
    btNext->setDefault(btNext->isEnabled());
    btDone->setDefault(btDone->isEnabled());
}

// The answers are read from the widgets at every call; nothing is kept between pages, so going
// back and forth loses nothing.
WizardAnswers TwWiz::answers() const {
    WizardAnswers a;
    a.name = OneLine(edName->text());
    a.sex = edSex->currentIndex() < 0 ? std::string() : gui::fromQt(edSex->currentText());
    a.height = gui::fromQt(edHeight->text());
    a.weight = gui::fromQt(edWeight->text());
    a.age = gui::fromQt(edAge->text());
    a.waist = gui::fromQt(edWaist->text());
    a.target = gui::fromQt(edTarget->text());
    // With no level checked the preselected Level 2's id, 1, is used; an unselected diet type
    // counts as index 0.
    a.activity = m_activity->checkedId() < 0 ? 1 : m_activity->checkedId();
    a.dietType = std::max(edDietType->currentIndex(), 0);
    return a;
}

void TwWiz::nextClick() {
    // Next does nothing on the last page, where Done replaces it.
    if (m_page >= kWizardLastPage) return;
    // Only the current page is checked; all of its messages come back as one text and are shown in
    // one box, and the page stays.
    const std::string messages = CheckWizardPage(m_page, answers());
    if (!messages.empty()) {
        m_dialogs.showMessage(gui::MessageKind::Information, gui::toQt(messages));
        return;
    }
    showPage(m_page + 1);
}

void TwWiz::previousClick() {
    // Going back never runs a check.
    if (m_page > 0) showPage(m_page - 1);
}

void TwWiz::doneClick() {
    // Done acts only on the summary page.
    if (m_page != kWizardLastPage) return;
    const NewUserResult result = CreateNewUser(m_folder, answers());
    switch (result.status) {
        case NewUserStatus::Created:
            // createdUser() gives the new user's name to the caller only after a successful write.
            m_createdUser = result.lastUser;
            // The caller loads createdUser(); the store tells the next start, and any other
            // caller, who the new user is. A store that cannot be written is reported there.
            (void)platform::AppSettingsStore(m_folder).write(platform::kLastUserKey, result.lastUser);
            done(QDialog::Accepted);
            return;
        case NewUserStatus::AllNumbersTaken:
            // Nothing was written: say so and close as cancelled, even on the first start.
            m_dialogs.showMessage(gui::MessageKind::Warning, gui::toQt(result.message));
            // done() bypasses the reject() override, so this closes even in Init mode.
            done(QDialog::Rejected);
            return;
        case NewUserStatus::InvalidAnswers:
        case NewUserStatus::WriteFailed:
            // Nothing is left behind; the wizard stays open so the answers are not lost.
            m_dialogs.showMessage(gui::MessageKind::Warning, gui::toQt(result.message));
            // The page and every field keep their contents, so a later Done can try again with the
            // same answers.
            return;
    }
}

// QDialog calls reject() on Escape; in Init mode it is ignored, so the first start cannot be
// cancelled this way.
void TwWiz::reject() {
    // Escape, and the Cancel button's way out: only when the wizard may be cancelled.
    if (m_mode == WizardMode::Init) return;
    QDialog::reject();
}

void TwWiz::closeEvent(QCloseEvent* event) {
    if (m_mode == WizardMode::Init) {
        // Ignoring the event keeps the window open when the window manager asks to close it on the
        // first start; done() hides the dialog without a close event, so Done still ends it.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

}  // namespace zelko::profile::ui
