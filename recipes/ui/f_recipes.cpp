/*
 * Runs the recipe builder window, which shows one recipe's name, description, servings, scale and
 * directions, a grid of ingredient lines and a nutrition panel for one serving. The ingredient
 * lines live in the in-memory table m_lines. The grid is rebuilt from that table, and the hidden
 * Sort column ties each row back to a line by sort_order. Edits flow through CellEdited into
 * m_lines. Saving first puts the grid's order and names back with CopyGridToMemory, then stores
 * CurrentRecipe through the recipe book. m_filling stops change tracking while code fills the
 * widgets, and m_changed drives the save prompts on every way out. Open must run before the window
 * is shown, and the food selector talks back through customEvent.
 */
#include "recipes/ui/f_recipes.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "catalogue/nutrient_list.h"
#include "catalogue/percent_amount.h"
#include "datasets/UTzMDS.h"
#include "datasets/tables/recipe_tables.h"
#include "gui/dialogs.h"
#include "gui/named.h"
#include "gui/string_grid.h"
#include "gui/text_convert.h"
#include "gui/widget_placement.h"
#include "gui/window_messages.h"
#include "recipes/number_readers.h"
#include "recipes/recipe_display.h"
#include "recipes/recipe_lines.h"
#include "recipes/servings.h"
#include "recipes/ui/f_openrec.h"
#include "recipes/ui/w_export.h"
#include "recipes/ui/w_import.h"

namespace zelko::recipes::ui {

using gui::Named;

namespace {

// Asked by NewRecipe and done, when the recipe or the window is being left; the shorter question
// is asked when another recipe is opened or stepped to.
const QString kChangesOnLeaving =
    "You have made changes to the current recipe.  Would you like to save these changes?";
const QString kChangesOnOpening = "Would you like to save changes to this recipe?";

// Directions are stored with CR LF line ends; the box uses LF.
QString DirectionsToBox(const std::string& stored) {
    return gui::toQt(stored).replace("\r\n", "\n");
}
std::string DirectionsFromBox(const QString& text) {
    QString lines = text;
    // Every LF becomes CR LF, so a box text "Boil.\nServe" is stored as "Boil.\r\nServe".
    return gui::fromQt(lines.replace("\n", "\r\n"));
}

// Strips only spaces from both ends, not tabs or other blanks, so "  Soup  " gives "Soup" and an
// all-space text gives an empty one.
std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// The number of the "Measure" column, a leading "??" removed.
int MeasureOf(QString text) {
    if (text.startsWith("??")) text.remove(0, 2);
    return text.trimmed().toInt();
}

}  // namespace

TwRecipes::TwRecipes(gui::DialogService& dialogs, platform::AppSettingsStore* store,
                     const RecipeBuilderTables& tables, const profile::TUserRec& profile, QWidget* parent)
    : QDialog(parent), m_dialogs(dialogs), m_store(store), m_tables(tables), m_profile(profile),
      m_lines(datasets::tables::MakeRecipeLinesTable()) {
    setObjectName("wRecipes");
    setWindowTitle("Recipes");
    setMinimumSize(585, 432);
    resize(800, 540);  // until a placement is stored
    // m_lines is the working copy of the shown recipe's ingredient lines; every grid operation
    // reads and rewrites it, and it is lent to the food selector.
    m_lines->open();
    BuildWindow();
}

TwRecipes::~TwRecipes() {
    // SetRecipe gave the selector m_lines.get() and this window, so they are withdrawn before
    // m_lines is destroyed.
    if (m_selector) m_selector->SetRecipe({});
}

void TwRecipes::BuildWindow() {
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    layout->setMenuBar(bar);

    auto* top = new QGridLayout;
    edName = Named(new QLineEdit(this), "edName");
    edName->setMaxLength(static_cast<int>(kNameWidth));
    // The stored description holds 65 characters: the box takes no more.
    edDesc = Named(new QLineEdit(this), "edDesc");
    edDesc->setMaxLength(static_cast<int>(kDescWidth));
    cbServes = Named(new QComboBox(this), "cbServes");
    // Item index i stands for kMinServings + i; serves() and ShowRecipe convert with this same
    // offset.
    for (int n = kMinServings; n <= kMaxServings; ++n) cbServes->addItem(QString::number(n));
    cbScale = Named(new QComboBox(this), "cbScale");
    // Item index i stands for kMinScale + i, converted back by scale() and ShowRecipe.
    for (int n = kMinScale; n <= kMaxScale; ++n) cbScale->addItem(QString::number(n));
    top->addWidget(new QLabel("Recipe Name:", this), 0, 0);
    top->addWidget(edName, 0, 1);
    top->addWidget(new QLabel("Serves:", this), 0, 2);
    top->addWidget(cbServes, 0, 3);
    top->addWidget(new QLabel("Description:", this), 1, 0);
    top->addWidget(edDesc, 1, 1);
    top->addWidget(new QLabel("Scale to serve:", this), 1, 2);
    top->addWidget(cbScale, 1, 3);
    layout->addLayout(top);

    auto* middle = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    // Only the fixed columns exist here; BuildColumns adds the profile's extra nutrient columns
    // when Open runs.
    grIngredients = Named(new gui::StringGrid(kFixedColumnCount, 0, this), "grIngredients");
    grIngredients->horizontalHeader()->show();  // the column captions
    grIngredients->setSelectionBehavior(QAbstractItemView::SelectItems);
    grIngredients->setContextMenuPolicy(Qt::DefaultContextMenu);
    // Lets eventFilter catch right-clicks on the cells and fit the context menu to the row under
    // the pointer.
    grIngredients->viewport()->installEventFilter(this);
    left->addWidget(grIngredients, 45);
    meDirections = Named(new QPlainTextEdit(this), "meDirections");
    left->addWidget(new QLabel("Directions:", this));
    left->addWidget(meDirections, 55);
    middle->addLayout(left, 1);
    middle->addWidget(BuildPanel());
    layout->addLayout(middle, 1);

    auto* buttons = new QHBoxLayout;
    cbPrev = Named(new QPushButton("<< Prev Recipe", this), "cbPrev");
    cbNext = Named(new QPushButton("Next Recipe >>", this), "cbNext");
    cbAddIngred = Named(new QPushButton("Add Ingred", this), "cbAddIngred");
    buttons->addWidget(cbPrev);
    buttons->addWidget(cbNext);
    buttons->addStretch();
    buttons->addWidget(cbAddIngred);
    layout->addLayout(buttons);
    BuildMenus(bar);

    connect(cbPrev, &QPushButton::clicked, this, &TwRecipes::PrevRecipe);
    connect(cbNext, &QPushButton::clicked, this, &TwRecipes::NextRecipe);
    connect(cbAddIngred, &QPushButton::clicked, this, &TwRecipes::AddFromFoodList);
    connect(grIngredients, &gui::StringGrid::cellEdited, this, &TwRecipes::CellEdited);
    // Typing marks the recipe changed, but not while ShowRecipe or SaveAsNew fill the boxes with
    // m_filling set.
    const auto edited = [this] {
        if (!m_filling) SetChanged();
    };
    connect(edName, &QLineEdit::textEdited, this, edited);
    connect(edDesc, &QLineEdit::textEdited, this, edited);
    connect(meDirections, &QPlainTextEdit::textChanged, this, edited);
    connect(cbServes, &QComboBox::currentIndexChanged, this, [this] {
        if (m_filling) return;
        // "Serves" drags "Scale to serve" along.
        m_filling = true;
        cbScale->setCurrentIndex(cbServes->currentIndex());
        m_filling = false;
        SetChanged();
        Redisplay();
    });
    connect(cbScale, &QComboBox::currentIndexChanged, this, [this] {
        // ShowRecipe sets both boxes under m_filling, so loading a recipe marks nothing, and
        // ShowRecipe does its own single Redisplay.
        if (m_filling) return;
        SetChanged();
        Redisplay();
    });
}

QWidget* TwRecipes::BuildPanel() {
    auto* panel = Named(new QWidget(this), "pnFacts");
    auto* form = new QFormLayout(panel);
    form->addRow(new QLabel("<b>Nutritional Facts</b>", panel));
    form->addRow(new QLabel("(for 1 serving)", panel));
    // RefreshPanel fills factValues by index from its texts array, so these captions and that
    // array must keep one order.
    for (const char* caption : {"Calories", "Calories from fat", "Total Fat ", "Saturated Fat", "Cholesterol",
                                "Sodium", "Total Carbohydrate", "Dietary Fiber", "Sugars", "Protein"}) {
        auto* value = new QLabel(panel);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        factValues.push_back(value);
        form->addRow(caption, value);
    }
    panel->setMinimumWidth(190);
    return panel;
}

void TwRecipes::BuildMenus(QMenuBar* bar) {
    QMenu* file = bar->addMenu("&File");
    file->addAction("&New Recipe", this, &TwRecipes::NewRecipe);
    file->addAction("&Open Recipe", this, &TwRecipes::OpenRecipeDialog);
    file->addAction("&Save this Recipe", this, [this] { SaveRecipe(); });
    file->addAction("Save &as a New recipe", this, &TwRecipes::SaveAsNew);
    file->addAction("&Delete this Recipe", this, &TwRecipes::DeleteRecipe);
    acPrint = file->addAction("&Print");
    acPrint->setEnabled(false);  // printed recipes come with the reports
    file->addSeparator();
    file->addAction("&Close Recipe Window", this, &QDialog::close);

    QMenu* edit = bar->addMenu("&Edit");
    pmGrid = new QMenu(this);
    // One QAction serves both the Edit menu and the grid's context menu, so enabling or hiding it
    // affects both at once.
    const auto both = [&](const QString& text, auto slot) {
        QAction* action = edit->addAction(text, this, slot);
        pmGrid->addAction(action);
        return action;
    };
    both("&Add Ingredient from Food List", &TwRecipes::AddFromFoodList);
    both("Add Ingredient &Manually", &TwRecipes::AddManually);
    // Acts on the current row; DeleteIngredient ignores -1 when no cell is current.
    acDeleteIngredient = both("&Delete Ingredient", [this] { DeleteIngredient(grIngredients->currentRow()); });
    acMoveUp = both("Move Ingredient Up", [this] { MoveIngredient(grIngredients->currentRow(), -1); });
    acMoveUp->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up));
    acMoveDown = both("Move Ingredient Down", [this] { MoveIngredient(grIngredients->currentRow(), 1); });
    acMoveDown->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down));
    // eventFilter hides Delete Ingredient when the pointer is not over a row; the action is shared
    // with the Edit menu, so it is made visible again as soon as the popup closes.
    connect(pmGrid, &QMenu::aboutToHide, this, [this] { acDeleteIngredient->setVisible(true); });
    // Both moves start disabled and only the focusChanged handler turns them on; adding them to
    // the window lets Ctrl+Up and Ctrl+Down work without opening a menu.
    acMoveUp->setEnabled(false);
    acMoveDown->setEnabled(false);
    addAction(acMoveUp);
    addAction(acMoveDown);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Moving lines is for the grid: only while it has the focus.
        const bool inGrid = now && (now == grIngredients || grIngredients->isAncestorOf(now));
        acMoveUp->setEnabled(inGrid);
        acMoveDown->setEnabled(inGrid);
    });

    QMenu* tools = bar->addMenu("&Tools");
    acExchange = tools->addAction("&Internet Recipe Exchange");
    acExchange->setEnabled(false);  // comes with the recipe exchange
    tools->addAction("&Export Recipe", this, &TwRecipes::ExportRecipe);
    tools->addAction("&Import Recipe", this, &TwRecipes::ImportRecipe);
}

void TwRecipes::BuildColumns() {
    // The extra nutrient columns come from the profile's DisplayList and follow the
    // kFixedColumnCount fixed ones.
    m_extras = ExtraColumns(m_profile.DisplayList);
    grIngredients->setColCount(kFixedColumnCount + static_cast<int>(m_extras.size()));
    QStringList captions = {"Sort", "Measure", "Amount", "Ingredient", "Cals", "Fat(gr)", "Carb(gr)", "Prot(gr)"};
    for (const ExtraColumn& column : m_extras) {
        // A caption comes from the nutrient table when one is given, otherwise it is the raw field
        // name.
        captions << (m_tables.nutrients ? gui::toQt(catalogue::ColumnCaption(*m_tables.nutrients, column.field))
                                        : QString::fromStdString(column.field));
    }
    grIngredients->setHorizontalHeaderLabels(captions);
    // Sort and Measure stay hidden: they carry each row's sort_order and measure text for
    // CellEdited, CopyGridToMemory and MoveIngredient.
    grIngredients->setColumnHidden(kColSort, true);
    grIngredients->setColumnHidden(kColMeasure, true);
    grIngredients->setColWidth(kColAmount, m_profile.recipewidth[0]);
    grIngredients->setColWidth(kColIngredient, m_profile.recipewidth[1]);
    for (int col = kColCals; col <= kColProt; ++col) grIngredients->setColWidth(col, 45);
    for (int i = 0; i < static_cast<int>(m_extras.size()); ++i) {
        grIngredients->setColWidth(kFixedColumnCount + i, m_extras[i].width);
        // Extras marked computed are read-only in the grid.
        grIngredients->setReadOnlyColumn(kFixedColumnCount + i, m_extras[i].computed);
    }
}

// Columns depend on the profile, so they are built here rather than in the constructor; the first
// recipe in RecipesByName's order is then loaded.
void TwRecipes::Open() {
    BuildColumns();
    if (m_store) gui::RestoreWindowPlacement(*m_store, *this);
    const auto recipes = RecipesByName(*m_tables.recipes);
    if (recipes.empty() || !OpenRecipe(recipes.front().id)) {
        // Cleared so the AskToSave inside NewRecipe cannot ask about a recipe that was never
        // shown.
        m_changed = false;
        NewRecipe();
    }
}

RecipeTables TwRecipes::bookTables() const {
    return {*m_tables.recipes, *m_tables.ingredients, *m_tables.selector.favorites};
}

int TwRecipes::serves() const { return cbServes->currentIndex() + kMinServings; }
int TwRecipes::scale() const { return cbScale->currentIndex() + kMinScale; }
// Amounts and nutrients are shown multiplied by ScaleFactor(scale, serves); ShowRow leaves the
// amount text untouched when this is exactly 1.
double TwRecipes::factor() const { return ScaleFactor(scale(), serves()); }
int TwRecipes::gridLineCount() const { return grIngredients->rowCount(); }

void TwRecipes::ShowRecipe(const TRecipeRecord& recipe) {
    // m_filling covers every box update below, so none of the change handlers marks the recipe
    // changed or redisplays early.
    m_filling = true;
    m_recipeId = recipe.recipe_id;
    edName->setText(gui::toQt(Trimmed(recipe.name)));
    edDesc->setText(gui::toQt(Trimmed(recipe.description)));
    // Stored values outside the lists are clamped, so servings 0 shows as kMinServings.
    cbServes->setCurrentIndex(std::clamp(recipe.servings, kMinServings, kMaxServings) - kMinServings);
    cbScale->setCurrentIndex(std::clamp(recipe.scale, kMinScale, kMaxScale) - kMinScale);
    meDirections->setPlainText(DirectionsToBox(recipe.directions));
    std::vector<TIngredientRecord> lines;
    // Lines with sort_order 0 are left out of the working table.
    for (const TIngredientRecord& line : recipe.lines)
        if (line.sort_order != 0) lines.push_back(line);
    FillMemoryLines(*m_lines, lines);
    m_filling = false;
    Redisplay();
}

// Reads the boxes and m_lines as they stand; the save paths run CopyGridToMemory first so the
// grid's order and names are in the lines.
TRecipeRecord TwRecipes::CurrentRecipe() {
    TRecipeRecord recipe;
    recipe.recipe_id = static_cast<int>(m_recipeId);
    recipe.name = gui::fromQt(edName->text());
    recipe.description = gui::fromQt(edDesc->text());
    recipe.servings = serves();
    recipe.scale = scale();
    recipe.directions = DirectionsFromBox(meDirections->toPlainText());
    recipe.lines = ReadMemoryLines(*m_lines);
    return recipe;
}

void TwRecipes::Redisplay() {
    auto lines = ReadMemoryLines(*m_lines);
    // A stable sort, so lines with equal sort orders keep their table order.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return a.sort_order < b.sort_order; });
    bool measured = false;
    for (TIngredientRecord& line : lines) {
        // A line fresh from the food selector is measured once: its catalogue serving becomes
        // the amount used and the reference serving alike.
        if (line.ing_scale == -1 && !line.ing_serv.empty()) {
            // ing_scale -1 together with a non-empty ing_serv marks the fresh line; ing_serv "1
            // cup" gives 144 for both scales, then ing_serv takes the line's serving text. The
            // table is rewritten only when some line was measured.
            line.ing_scale = line.serv_scale = ServingUnits(line.ing_serv);
            line.ing_serv = line.serving;
            measured = true;
        }
    }
    if (measured) FillMemoryLines(*m_lines, lines);
    grIngredients->setRowCount(static_cast<int>(lines.size()));
    // Every cell is cleared before refilling, so text from a longer recipe does not linger in
    // reused rows.
    grIngredients->clearCells();
    for (int row = 0; row < static_cast<int>(lines.size()); ++row) ShowRow(row, lines[row]);
    RefreshPanel();
}

void TwRecipes::ShowRow(int row, const TIngredientRecord& line) {
    const double f = factor();
    grIngredients->setCell(kColSort, row, QString::number(line.sort_order));
    // The hidden Measure cell keeps MeasureText(line), which CellEdited reads back through
    // MeasureOf.
    grIngredients->setCell(kColMeasure, row, QString::fromStdString(MeasureText(line)));
    // The amount is rescaled only when the factor is not 1, so an unscaled recipe shows the
    // serving as typed; "2 cups" at factor 2 shows "1 quart".
    grIngredients->setCell(kColAmount, row, gui::toQt(f == 1 ? line.serving : ScaleServing(line.serving, f)));
    grIngredients->setCell(kColIngredient, row, gui::toQt(line.food));
    const auto cells = NutrientCells(line, ShownFactor(line, f), m_extras);
    // cells[i] goes to column kColCals + i.
    for (int i = 0; i < static_cast<int>(cells.size()); ++i)
        grIngredients->setCell(kColCals + i, row, QString::fromStdString(cells[i]));
}

void TwRecipes::RefreshPanel() {
    // Totals come from m_lines for one serving at the current scale and serves; texts[i] fills the
    // label of BuildPanel's i-th caption.
    const NutritionFacts facts = FactsPerServing(ReadMemoryLines(*m_lines), scale(), serves());
    const std::string* texts[] = {&facts.calories,     &facts.caloriesFromFat,   &facts.totalFat,
                                  &facts.saturatedFat, &facts.cholesterol,       &facts.sodium,
                                  &facts.totalCarbohydrate, &facts.dietaryFiber, &facts.sugars,
                                  &facts.protein};
    for (std::size_t i = 0; i < factValues.size(); ++i) factValues[i]->setText(QString::fromStdString(*texts[i]));
}

void TwRecipes::CellEdited(int col, int row) {
    // Edits to the hidden columns left of Amount, and rows outside the grid, are ignored.
    if (row < 0 || row >= gridLineCount() || col < kColAmount) return;
    SetChanged();
    QString text = grIngredients->cell(col, row);
    const std::string nutrient = ColumnNutrient(col, m_extras);
    if (col >= kColFat && text.size() > 1 && text.endsWith('%')) {
        // "25%" of a nutrient with a daily amount becomes that amount.
        const std::string amount = catalogue::PercentToAmount(nutrient, gui::fromQt(text));
        // An empty result, or one equal to the typed text, leaves the cell as typed.
        if (!amount.empty() && amount != gui::fromQt(text)) {
            text = gui::toQt(amount);
            grIngredients->setCell(col, row, text);
        }
    }
    auto lines = ReadMemoryLines(*m_lines);
    const QString sortText = grIngredients->cell(kColSort, row);
    // A row with no Sort cell has no line behind it, so only the panel is refreshed.
    if (sortText.isEmpty()) {
        RefreshPanel();
        return;
    }
    const int sortOrder = sortText.toInt();
    const auto it = std::find_if(lines.begin(), lines.end(),
                                 [&](const TIngredientRecord& l) { return l.sort_order == sortOrder; });
    // A displayed sort order with no line in m_lines is reported and the edit is dropped.
    if (it == lines.end()) {
        m_dialogs.showMessage(gui::MessageKind::Error, "Error; Displayed item not found in buffer file");
        return;
    }
    TIngredientRecord& line = *it;
    const double f = factor();
    const int measure = MeasureOf(grIngredients->cell(kColMeasure, row));
    // s is the factor the row's cells are shown with, worked out from the measure and the units of
    // the amount cell as shown.
    double s = CellFactor(measure, ServingUnits(gui::fromQt(grIngredients->cell(kColAmount, row))), f);
    // A new amount replaces the serving text and its units, so "2 cups" gives serv_scale 288, and
    // the factor is worked out again from those.
    if (col == kColAmount) {
        line.serving = gui::fromQt(text);
        line.serv_scale = ServingUnits(line.serving);
        s = AmountFactor(measure, line.serv_scale, f);
    } else if (col == kColIngredient) {
        line.food = gui::fromQt(text);
    } else if (const int index = NutrientIndex(nutrient); index >= 0) {
        const bool calories = col == kColCals;
        // Calories are read as a whole number and other nutrients as a quantity. The shown value
        // is turned back into a stored one through s, and the line keeps its old value when
        // StoredFromShown refuses.
        const double shown = calories ? WholeValue(gui::fromQt(text)) : QuantityValue(gui::fromQt(text));
        double stored = 0;
        if (StoredFromShown(shown, s, calories, stored)) line.nutrients[index] = stored;
    }
    FillMemoryLines(*m_lines, lines);
    // The other cells of the line follow; the edited one keeps what was typed.
    const auto cells = NutrientCells(line, s, m_extras);
    for (int i = 0; i < static_cast<int>(cells.size()); ++i)
        if (kColCals + i != col) grIngredients->setCell(kColCals + i, row, QString::fromStdString(cells[i]));
    RefreshPanel();
}

void TwRecipes::CopyGridToMemory() {
    // Makes m_lines follow the grid: lines in row order with the grid's ingredient names. A line
    // whose sort order is no longer on the grid is dropped, which is how DeleteIngredient's
    // removeRow takes effect.
    const auto lines = ReadMemoryLines(*m_lines);
    std::vector<TIngredientRecord> ordered;
    for (int row = 0; row < gridLineCount(); ++row) {
        const int sortOrder = grIngredients->cell(kColSort, row).toInt();
        const auto it = std::find_if(lines.begin(), lines.end(),
                                     [&](const TIngredientRecord& l) { return l.sort_order == sortOrder; });
        // A row whose sort order has no line is reported and skipped.
        if (it == lines.end()) {
            m_dialogs.showMessage(gui::MessageKind::Error, "Error: VFile record not found for displayed sort order");
            continue;
        }
        TIngredientRecord line = *it;
        // Renumbering counts kept rows, so orders 1, 3 and 7 become 1, 2 and 3.
        line.sort_order = static_cast<int>(ordered.size()) + 1;
        line.food = gui::fromQt(grIngredients->cell(kColIngredient, row));
        if (line.ing_scale == -1) {
            // A typed line: its own amount becomes its reference serving.
            line.ing_scale = line.serv_scale;
            line.ing_serv = line.serving;
        }
        ordered.push_back(std::move(line));
    }
    FillMemoryLines(*m_lines, ordered);
    // The Sort cells get the same numbers, so the grid and the table agree again.
    for (int row = 0; row < gridLineCount(); ++row) grIngredients->setCell(kColSort, row, QString::number(row + 1));
}

bool TwRecipes::SaveRecipe() {
    // Returns true when nothing needed saving or the recipe was stored, and false when the user
    // declined or the save failed.
    if (!m_changed) return true;
    CopyGridToMemory();
    TRecipeRecord recipe = CurrentRecipe();
    SaveResult result = recipes::SaveRecipe(bookTables(), recipe);
    if (result.status == SaveStatus::Vanished) {
        // Deleted elsewhere: the user's work is offered a new home instead of being lost.
        const auto answer = m_dialogs.ask(gui::MessageKind::Warning,
                                          QString::fromStdString(result.message) + "\n\nSave it as a new recipe?",
                                          gui::Buttons::YesNo);
        if (answer != gui::Answer::Yes) return false;
        // Id 0 is passed the same way as for an imported recipe, and the id it is stored under is
        // read back from recipe below.
        recipe.recipe_id = 0;
        result = recipes::SaveRecipe(bookTables(), recipe);
    }
    // LinesRefused still counts as saved; its message is shown as a warning below.
    if (result.status != SaveStatus::Saved && result.status != SaveStatus::LinesRefused) {
        m_dialogs.showMessage(gui::MessageKind::Error, QString::fromStdString(result.message));
        return false;
    }
    // recipe_id is read back after saving, so a newly stored recipe keeps its id for later saves.
    m_recipeId = recipe.recipe_id;
    m_changed = false;
    if (!result.message.empty()) m_dialogs.showMessage(gui::MessageKind::Warning, QString::fromStdString(result.message));
    Redisplay();
    return true;
}

void TwRecipes::SaveAsNew() {
    // Saves whether or not anything changed, never over the current record.
    CopyGridToMemory();
    TRecipeRecord recipe = CurrentRecipe();
    const SaveResult result = SaveRecipeAsNew(bookTables(), recipe);
    if (result.status != SaveStatus::Saved && result.status != SaveStatus::LinesRefused) {
        m_dialogs.showMessage(gui::MessageKind::Error, QString::fromStdString(result.message));
        return;
    }
    // The name box is refilled from the saved recipe under m_filling, so it shows the stored name
    // without marking a change.
    m_filling = true;
    edName->setText(gui::toQt(Trimmed(recipe.name)));
    m_filling = false;
    m_recipeId = recipe.recipe_id;
    m_changed = false;
    Redisplay();
}

void TwRecipes::AskToSave(const QString& question) {
    // Asks only when there are unsaved changes; answering No or a failed save both end with the
    // changes dropped.
    if (!m_changed) return;
    if (m_dialogs.ask(gui::MessageKind::Information, question, gui::Buttons::YesNo) == gui::Answer::Yes)
        SaveRecipe();
    // The recipe is being left: its changes were saved or are given up.
    m_changed = false;
}

void TwRecipes::NewRecipe() {
    AskToSave(kChangesOnLeaving);
    ShowRecipe(recipes::NewRecipe());
    // A new recipe counts as changed, so leaving it asks to save it.
    m_changed = true;
}

bool TwRecipes::OpenRecipe(long id) {
    AskToSave(kChangesOnOpening);
    TRecipeRecord recipe;
    std::string message;
    // When LoadRecipe fails the shown recipe stays, its changes already saved or given up by
    // AskToSave.
    if (!LoadRecipe(bookTables(), id, recipe, &message)) return false;
    ShowRecipe(recipe);
    // A load can succeed with a message, which is shown as a warning after the recipe appears.
    if (!message.empty()) m_dialogs.showMessage(gui::MessageKind::Warning, gui::toQt(message));
    m_changed = false;
    return true;
}

void TwRecipes::OpenRecipeDialog() {
    const long id = ChooseRecipe(m_dialogs, *m_tables.recipes, this);
    // 0 from the dialog means it was cancelled, and nothing happens.
    if (id != 0) OpenRecipe(id);
}

void TwRecipes::StepRecipe(int step) {
    // Asked here before the step; the AskToSave inside OpenRecipe then finds m_changed cleared.
    AskToSave(kChangesOnOpening);
    const long next = NeighbourRecipe(RecipesByName(*m_tables.recipes), m_recipeId, step);
    // 0 means there is no neighbour, and the current recipe stays.
    if (next != 0) OpenRecipe(next);
}

void TwRecipes::DeleteRecipe() {
    if (m_dialogs.ask(gui::MessageKind::Warning, "Delete this recipe?", gui::Buttons::YesNo) != gui::Answer::Yes)
        return;
    // An unsaved recipe (id 0) has no record, so nothing is deleted even after Yes.
    if (m_recipeId == 0) return;
    // The recipe to show next is found before deleting, while the current id is still in the list.
    const long after = RecipeAfterDeleting(RecipesByName(*m_tables.recipes), m_recipeId);
    recipes::DeleteRecipe(bookTables(), m_recipeId);
    // Cleared before OpenRecipe so its AskToSave does not offer to save the deleted recipe.
    m_changed = false;
    if (after == 0 || !OpenRecipe(after)) {
        // With nowhere to go, a blank new recipe is shown and counts as changed.
        ShowRecipe(recipes::NewRecipe());
        m_changed = true;
    }
}

void TwRecipes::AddFromFoodList() {
    // The grid's row count stands for the number of lines, so a full recipe takes no more.
    if (gridLineCount() >= kMaxRecipeLines) {
        m_dialogs.showMessage(gui::MessageKind::Information,
                              QString("A recipe holds at most %1 ingredients.").arg(kMaxRecipeLines));
        return;
    }
    if (!m_selector) {
        // The selector belongs to this window while the builder is shown modally.
        m_selector = &catalogue::ui::FoodSelector(this, m_dialogs, m_store);
    }
    // Tables, profile and lines are handed over on every call, so a reused selector works on this
    // window's current m_lines.
    m_selector->SetTables(m_tables.selector);
    m_selector->SetProfile(m_profile);
    // No day here: only the selector's changed column widths come back, through this window.
    m_selector->SetDiary({this, nullptr, {}, [this] { return m_profile; }});
    m_selector->SetRecipe({this, m_lines.get()});
    m_selector->Open("recipe", {});
    m_selector->show();
    m_selector->raise();
}

void TwRecipes::AddManually() {
    if (gridLineCount() >= kMaxRecipeLines) {
        m_dialogs.showMessage(gui::MessageKind::Information,
                              QString("A recipe holds at most %1 ingredients.").arg(kMaxRecipeLines));
        return;
    }
    // The new sort order is one above the highest shown order under 1000, so rows 1, 2 and 5 give
    // 6; orders of 1000 and up are passed over.
    int highest = 0;
    for (int row = 0; row < gridLineCount(); ++row) {
        const int sort = grIngredients->cell(kColSort, row).toInt();
        if (sort < 1000) highest = std::max(highest, sort);
    }
    auto lines = ReadMemoryLines(*m_lines);
    TIngredientRecord line;
    line.sort_order = highest + 1;
    // ing_scale -1 marks a typed line: Redisplay leaves it alone while ing_serv is empty, and
    // CopyGridToMemory later makes its own amount its reference serving.
    line.ing_scale = -1;
    lines.push_back(line);
    FillMemoryLines(*m_lines, lines);
    // The row is appended to the grid directly, without Redisplay, and the cursor is put on its
    // empty Amount cell.
    const int row = gridLineCount();
    grIngredients->setRowCount(row + 1);
    grIngredients->setCell(kColSort, row, QString::number(line.sort_order));
    // -1 is what MeasureOf reads back for this row when its cells are edited.
    grIngredients->setCell(kColMeasure, row, "-1");
    grIngredients->setCurrentCell(row, kColAmount);
    SetChanged();
}

void TwRecipes::DeleteIngredient(int row) {
    if (row < 0 || row >= gridLineCount()) return;
    const QString name = grIngredients->cell(kColIngredient, row);
    if (m_dialogs.ask(gui::MessageKind::Warning,
                      "Delete ingredient: " + (name.isEmpty() ? QString("{unnamed}") : name) + "?",
                      gui::Buttons::YesNo) != gui::Answer::Yes)
        return;
    // Only the grid row goes here. The save that follows runs CopyGridToMemory when the recipe
    // counts as changed, and that drops the line whose sort order is no longer shown.
    grIngredients->removeRow(row);
    SetChanged();
    SaveRecipe();
}

void TwRecipes::MoveIngredient(int row, int step) {
    const int other = row + step;
    // Moves past either end of the grid do nothing.
    if (row < 0 || other < 0 || row >= gridLineCount() || other >= gridLineCount()) return;
    const int a = grIngredients->cell(kColSort, row).toInt();
    const int b = grIngredients->cell(kColSort, other).toInt();
    auto lines = ReadMemoryLines(*m_lines);
    for (TIngredientRecord& line : lines) {
        // The two lines swap sort orders, so rows showing 2 and 3 exchange them, and Redisplay
        // then sorts them into their new places.
        if (line.sort_order == a) line.sort_order = b;
        else if (line.sort_order == b) line.sort_order = a;
    }
    FillMemoryLines(*m_lines, lines);
    SetChanged();
    Redisplay();
    // The cursor follows the moved line and is kept at least on the Amount column.
    grIngredients->setCurrentCell(other, std::max(grIngredients->currentColumn(), static_cast<int>(kColAmount)));
}

void TwRecipes::ExportRecipe() {
    // Exports only after a successful save; an unchanged recipe goes straight through, since
    // SaveRecipe returns true for it.
    if (!SaveRecipe()) return;
    ExportRecipeFile(m_dialogs, CurrentRecipe());
}

void TwRecipes::ImportRecipe() {
    if (m_changed && !SaveRecipe()) return;
    // The whole file is read and checked before the window changes.
    auto imported = ImportRecipeFile(m_dialogs);
    if (!imported) return;
    // The imported recipe is shown as a new, unsaved one: id 0 and marked changed, so saving
    // stores it as a new record.
    imported->recipe_id = 0;
    ShowRecipe(*imported);
    m_changed = true;
}

void TwRecipes::customEvent(QEvent* event) {
    if (event->type() != gui::WindowMessageEvent::eventType()) return QDialog::customEvent(event);
    const auto* message = static_cast<gui::WindowMessageEvent*>(event);
    switch (message->message()) {
        case kBuilderCopyGrid:
            CopyGridToMemory();
            Redisplay();
            break;
        case kBuilderRedisplay: {
            auto lines = ReadMemoryLines(*m_lines);
            // Lines beyond kMaxRecipeLines are dropped from the end of what ReadMemoryLines
            // returns.
            if (static_cast<int>(lines.size()) > kMaxRecipeLines) {
                lines.resize(kMaxRecipeLines);
                FillMemoryLines(*m_lines, lines);
                m_dialogs.showMessage(gui::MessageKind::Information,
                                      QString("A recipe holds at most %1 ingredients: the foods beyond were not added.")
                                          .arg(kMaxRecipeLines));
            }
            SetChanged();
            Redisplay();
            break;
        }
        case kBuilderOpenRecipe:
            // The current recipe is saved without asking, then the id carried in lParam is opened.
            SaveRecipe();
            OpenRecipe(static_cast<long>(message->lParam()));
            break;
        case kBuilderProfileBack:
            // lParam carries a pointer to a profile record, and 0 sends nothing; the profile is
            // copied, and the same pointer is passed on to the parent.
            if (message->lParam()) {
                m_profile = *reinterpret_cast<const profile::TUserRec*>(message->lParam());
                gui::SendWindowMessage(parentWidget(), gui::MSG_PROFILE_FROM_SELECTOR, 0, message->lParam());
            }
            break;
        default: return QDialog::customEvent(event);
    }
    // Handled messages are accepted; the others go to QDialog.
    event->accept();
}

// Every way out (the close box, "&Close Recipe Window", Escape) ends here.
void TwRecipes::done(int result) {
    // Asks once; answering No or a failed save still clears m_changed, so nothing asks again.
    if (m_changed &&
        m_dialogs.ask(gui::MessageKind::Information, kChangesOnLeaving, gui::Buttons::YesNo) == gui::Answer::Yes)
        SaveRecipe();
    m_changed = false;
    // The selector is only hidden; the destructor detaches it from this window.
    if (m_selector) m_selector->hide();
    if (m_store) gui::SaveWindowPlacement(*m_store, *this);
    QDialog::done(result);
}

bool TwRecipes::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grIngredients->viewport() && event->type() == QEvent::ContextMenu) {
        const auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        const int row = grIngredients->rowAt(menuEvent->pos().y());
        // "Delete Ingredient" only over a line.
        acDeleteIngredient->setVisible(row >= 0);
        // A right-click over a row makes that row current, with the cursor on at least column 2 so
        // the hidden columns are never current.
        if (row >= 0) grIngredients->setCurrentCell(row, std::max(grIngredients->currentColumn(), 2));
        pmGrid->popup(menuEvent->globalPos());
        // Returning true keeps the grid from handling the menu event itself.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ShowRecipeBuilder(QWidget* parent, gui::DialogService& dialogs, platform::AppSettingsStore* store,
                       const RecipeBuilderTables& tables, const profile::TUserRec& profile) {
    TwRecipes window(dialogs, store, tables, profile, parent);
    // Open comes before execDialog so the columns, placement and first recipe are in place when
    // the window appears; the call returns only when the window ends.
    window.Open();
    dialogs.execDialog(window);
}

}  // namespace zelko::recipes::ui
