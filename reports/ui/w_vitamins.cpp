/*
 * A nutrient profile dialog: a tab bar of nutrient classes, a grid of the class's nutrients, and a
 * help pane with one HTML page per nutrient. The first two classes also show the daily allowance
 * for the user's sex and age. A tab change runs showClass, which refills the grid and calls
 * showRow. showRow passes the row's tag to HelpPane::showPage. HelpPane loads pages, pictures and
 * links only from the HelpFiles folder under the data folder or the shipped folder, resolving each
 * relative to the current page.
 */
#include "reports/ui/w_vitamins.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QVBoxLayout>
#include <cmath>

#include "diet/formats.h"
#include "gui/named.h"
#include "gui/string_grid.h"
#include "gui/text_convert.h"
#include "reports/graph_build.h"

namespace zelko::reports::ui {
namespace {

using gui::Named;

// The help pane has a fixed size. The grid keeps at least five rows even for a short class.
constexpr int kHelpWidth = 416, kHelpHeight = 221;
constexpr int kMinimumRows = 5;

QString HelpFolderOf(const std::string& folder) {
    return QDir(gui::toQt(folder)).filePath("HelpFiles");
}

QString SexText(const std::string& code) {
    if (code == "M") return "Male";
    if (code == "F") return "Female";
    return {};  // other codes (pregnant, lactating) leave the label as it is
}

}  // namespace

HelpPane::HelpPane(HelpFolders folders, QWidget* parent) : QTextBrowser(parent), m_folders(std::move(folders)) {
    // With link opening off, a click arrives only at follow, which decides whether to navigate.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HelpPane::follow);
}

void HelpPane::showPage(const std::string& tag, const QString& nutrient) {
    // A tag such as "Iron" looks for "Iron.htm". The pattern needs at least one character, so an
    // empty tag or one with a dot or slash gets the missing-page text.
    const QString file = gui::toQt(tag) + ".htm";
    // A tag names a page in the help folder, never a path elsewhere.
    static const QRegularExpression kPlainName("^[A-Za-z0-9_]+$");
    if (kPlainName.match(gui::toQt(tag)).hasMatch()) {
        QStringList places{QDir(HelpFolderOf(m_folders.data)).filePath(file)};
        if (m_folders.shipped) places << QDir(HelpFolderOf(*m_folders.shipped)).filePath(file);
        // The data folder is tried before the shipped one, and the first existing file wins.
        for (const QString& path : places) {
            if (QFileInfo::exists(path)) {
                setSource(QUrl::fromLocalFile(path));
                return;
            }
        }
    }
    clear();
    setHtml("<p>There is no page about <b>" + nutrient.toHtmlEscaped() + "</b>: the file HelpFiles/" +
            file.toHtmlEscaped() + " is missing.</p>");
}

QVariant HelpPane::loadResource(int type, const QUrl& name) {
    const QUrl resolved = source().resolved(name);
    // Names are resolved against the current page before the folder check. An empty QVariant
    // leaves the resource unloaded.
    if (!resolved.isLocalFile() || !isHelpFile(resolved.toLocalFile())) {
        return {};  // pictures and style sheets come from the help folders only
    }
    return QTextBrowser::loadResource(type, name);
}

void HelpPane::follow(const QUrl& link) {
    const QUrl resolved = source().resolved(link);
    if (resolved.isLocalFile() && isHelpFile(resolved.toLocalFile())) {
        setSource(resolved);
    }
    // Anything else (the network, files outside the help folders) is not followed.
}

bool HelpPane::isHelpFile(const QString& path) const {
    // canonicalFilePath resolves ".." and symbolic links and is empty for a file that does not
    // exist, so missing files are rejected here.
    const QString file = QFileInfo(path).canonicalFilePath();
    if (file.isEmpty()) return false;
    QStringList folders{HelpFolderOf(m_folders.data)};
    if (m_folders.shipped) folders << HelpFolderOf(*m_folders.shipped);
    for (const QString& folder : folders) {
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        // The appended "/" stops a sibling folder such as "HelpFilesOld" from matching the prefix
        // "HelpFiles".
        if (!canonical.isEmpty() && file.startsWith(canonical + "/")) return true;
    }
    return false;
}

TwVitamins::TwVitamins(const profile::TUserRec& user, datasets::TTzDbf& nutrients, HelpFolders folders,
                       QWidget* parent)
    : QDialog(parent),
      m_allowances(catalogue::RecommendedAllowances(user.sex, int(std::nearbyint(user.age)))),
      m_classes(FillClasses(ReadNutrientRows(nutrients))) {
    setObjectName("wVitamins");
    setWindowTitle("Nutrient Profile");

    auto* name = Named(new QLabel(gui::toQt(user.name), this), "lName");
    auto* age = Named(new QLabel(gui::toQt(diet::FormatWhole1(user.age)), this), "lAge");
    auto* sex = Named(new QLabel(SexText(user.sex), this), "lSex");
    tcClasses = Named(new QTabBar(this), "tcClasses");
    for (const std::string& c : ProfileClasses()) tcClasses->addTab(gui::toQt(c));
    sgNutrients = Named(new gui::StringGrid(2, kMinimumRows, this), "sgNutrients");
    sgNutrients->setFixedRows(1);
    sgNutrients->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgNutrients->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgNutrients->setSelectionMode(QAbstractItemView::SingleSelection);
    sgNutrients->horizontalHeader()->hide();
    sgNutrients->verticalHeader()->hide();
    // The width is the two column widths set in showClass plus 4.
    sgNutrients->setFixedWidth(115 + 80 + 4);
    wbHelp = Named(new HelpPane(std::move(folders), this), "wbHelp");
    wbHelp->setFixedSize(kHelpWidth, kHelpHeight);
    auto* print = Named(new QPushButton("Print Profile", this), "btPrint");
    print->setEnabled(false);  // printing arrives with the printed reports
    auto* close = Named(new QPushButton("Close", this), "btClose");

    auto* person = new QGridLayout;
    person->addWidget(new QLabel("Name:", this), 0, 0);
    person->addWidget(name, 0, 1);
    person->addWidget(new QLabel("Age:", this), 1, 0);
    person->addWidget(age, 1, 1);
    person->addWidget(new QLabel("Sex:", this), 2, 0);
    person->addWidget(sex, 2, 1);
    person->setColumnStretch(1, 1);
    auto* page = new QHBoxLayout;
    page->addWidget(sgNutrients);
    page->addWidget(wbHelp, 0, Qt::AlignTop);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(print);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(person);
    layout->addWidget(tcClasses);
    layout->addLayout(page);
    layout->addLayout(buttons);

    connect(tcClasses, &QTabBar::currentChanged, this, &TwVitamins::showClass);
    connect(sgNutrients, &QTableWidget::currentCellChanged, this, [this](int row) { showRow(row); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    showClass(0);
}

void TwVitamins::showClass(int page) {
    // An index outside the classes, such as -1 from an empty tab bar, is ignored.
    if (page < 0 || page >= kProfileClasses) return;
    m_page = page;
    if (tcClasses->currentIndex() != page) tcClasses->setCurrentIndex(page);  // comes back here
    const auto& entries = m_classes[std::size_t(page)];
    // Only pages 0 and 1 have allowances. kHeads is indexed by the page, so it must follow the
    // order of ProfileClasses.
    const bool allowances = page <= 1;
    static constexpr const char* kHeads[] = {"Vitamin", "Mineral", "Nutrient", "Amino Acid", "Other Nutrients"};

    // With signals blocked, refilling and setCurrentCell do not fire currentCellChanged, so
    // showRow runs once, explicitly, below.
    const QSignalBlocker quiet(sgNutrients);
    sgNutrients->clearCells();
    sgNutrients->setColCount(allowances ? 2 : 1);
    // The extra row is the head row: 3 entries give 5 rows, 9 entries give 10.
    sgNutrients->setRowCount(std::max(kMinimumRows, int(entries.size()) + 1));
    sgNutrients->setColWidth(0, 115);
    if (allowances) sgNutrients->setColWidth(1, 80);
    sgNutrients->setCell(0, 0, kHeads[page]);
    if (allowances) sgNutrients->setCell(1, 0, "Daily");
    for (int r = 0; r < int(entries.size()); ++r) {
        const ProfileEntry& e = entries[std::size_t(r)];
        sgNutrients->setCell(0, r + 1, gui::toQt(e.name));
        if (allowances) sgNutrients->setCell(1, r + 1, gui::toQt(DailyText(m_allowances, e.name)));
    }
    sgNutrients->setCurrentCell(1, 0);
    showRow(1);
}

void TwVitamins::showRow(int row) {
    // The page comes from m_page, set by the last showClass, not from the tab bar.
    const auto& entries = m_classes[std::size_t(m_page)];
    if (entries.empty()) {
        wbHelp->clear();
        return;
    }
    // The head row shows the first nutrient's page; rows past the list show nothing new.
    const int index = std::max(row, 1) - 1;
    if (index >= int(entries.size())) return;
    const ProfileEntry& e = entries[std::size_t(index)];
    wbHelp->showPage(e.tag, gui::toQt(e.name));
}

}  // namespace zelko::reports::ui
