// The report window through its preview: every report saved as a PDF and read back with the
// poppler tools (page size, page count, texts), the print dialog's Cancel and OK, a PDF that
// cannot be written, and the Qt measure keeping wrapped lines inside their room.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <cerrno>
#include <chrono>
#include <functional>
#include <string>

#include "gui/testing/scripted_dialogs.h"
#include "gui/testing/test_application.h"
#include "platform/atomic_file.h"
#include "profile/user_rec.h"
#include "reports/report_documents.h"
#include "reports/ui/report_preview.h"
#include "reports/ui/report_sheet.h"
#include "reports/ui/report_text_measure.h"
#include "reports/ui/wr_blank.h"
#include "tests/support/temp_folder.h"

namespace zelko::reports::ui {
namespace {

using gui::testing::ScriptedDialogs;
using namespace std::chrono;

// The diary day that every daily log row and report heading here uses.
constexpr year_month_day kDay{year(2026), December, day(5)};

// A 25-year-old woman with the default display applied; Captions reads her columns back through
// DisplayColumns.
profile::TUserRec Ann() {
    profile::TUserRec user;
    user.name = "Ann Example";
    user.sex = "F";
    user.age = 25;
    profile::SetDefaultDisplay(user);
    return user;
}

// A diary row on the fixed day; the first four nutrient slots take calories, fat, carbohydrate and
// protein in parameter order.
DiaryRow Row(int index, std::string desc, double count, double cal, double fat = 0, double carb = 0,
             double prot = 0) {
    DiaryRow r;
    r.date = "20261205";
    r.index = index;
    r.desc = std::move(desc);
    r.count = count;
    r.size = "1 cup";
    r.nutrients[0] = cal;
    r.nutrients[1] = fat;
    r.nutrients[2] = carb;
    r.nutrients[3] = prot;
    return r;
}

std::vector<std::string> Captions(const profile::TUserRec& user) {
    std::vector<std::string> captions;
    // Each caption is the column text before its first '#': "Calories#x" gives "Calories", and a
    // column without '#' is kept whole because find returns npos.
    for (const std::string& column : DisplayColumns(user)) captions.push_back(column.substr(0, column.find('#')));
    return captions;
}

// One day's log over rows with indexes 1, 2, 10, 50 and 75; the index-75 row carries the comment,
// which one test replaces with a long one.
Report DailyLog(const TextMeasure& measure, std::string comment = "Felt fine after the walk.") {
    std::vector<DiaryRow> rows = {Row(1, "Oatmeal", 1, 150, 3, 27, 5), Row(1, "Banana", 0.5, 105, 0, 27, 1),
                                  Row(2, "Tuna sandwich", 1, 320, 10, 30, 25), [] { auto r = Row(10, "Walking", 30, 120); r.size = "240"; return r; }(),
                                  Row(50, "", 142, 0)};
    DiaryRow note = Row(75, "", 0, 0);
    note.comment = std::move(comment);
    rows.push_back(note);
    return DailyLogReport(Ann(), kDay, Captions(Ann()), std::move(rows), measure);
}

Report Recipe(const TextMeasure& measure) {
    RecipeInput in;
    in.servings = "4";
    in.description = "A plain soup for cold days.";
    for (int i = 0; i < 60; ++i) {  // more ingredients than one page holds
        in.amounts.push_back("1 cup");
        in.names.push_back("Ingredient " + std::to_string(i + 1));
    }
    in.directions = "Simmer everything for an hour.";
    // Ten values for the nutrition facts panel.
    in.panel = {"210", "40", "4g", "1g", "0mg", "300mg", "35g", "6g", "5g", "9g"};
    return RecipeReport("Ann Example", "Lentil Soup", kDay, in, measure);
}

// Three days of a monthly grid, one without data; the expected total -200 equals 100 + -300 from
// the two days with figures.
Report Month() {
    GridReportInput grid;
    grid.rows = {{"12/01/26    (Tue)", "2000", "1800", "100", "100"},
                 {"12/02/26    (Wed)", "no data", "---", "---", "---"},
                 {"12/03/26    (Thu)", "1500", "1800", "0", "-300"}};
    return MonthReport("Ann Example", GridReportTitle("December, 2026", "", false), "", grid);
}

// A grey rectangle with a bold caption on a 400 by 300 drawing, so the PDF must hold both a filled
// shape and text.
Report Graph() {
    Drawing graph;
    graph.rectangle({10, 10, 200, 120}, colours::kLightGrey, colours::kBlack);
    graph.text("Calories per day", {20, 20}, Font{"Arial", 10, true});
    return GraphPictureReport("Ann Example", "", graph, 400, 300);
}

// Runs a tool and gives its standard output (the test fails when it does not end well).
QString RunTool(const QString& program, const QStringList& arguments) {
    // Waits at most 60 seconds; a timeout or non-zero exit records a failure and returns an empty
    // string, so checks that search the output fail too.
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Reads the count from pdfinfo's "Pages:" line, where mid(6) skips those six characters; -1 when
// no such line is found, which no expected count matches.
int PdfPages(const QString& pdf) {
    const QString info = RunTool("pdfinfo", {pdf});
    for (const QString& line : info.split('\n')) {
        if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
    }
    return -1;
}

// Page 0 extracts every page and any other number just that page; -layout keeps columns apart with
// blanks, and "-" sends the text to standard output.
QString PdfText(const QString& pdf, int page = 0) {
    QStringList args{"-layout"};
    if (page > 0) args << "-f" << QString::number(page) << "-l" << QString::number(page);
    return RunTool("pdftotext", args << pdf << "-");
}

QPushButton* Button(QDialog& dialog, const char* name) {
    return dialog.findChild<QPushButton*>(name);
}

class ReportWindow : public ::testing::Test {
  protected:
    void SetUp() override { gui::testing::TestApplication(); }
    // Clears the write fault hook after each test, so a hook set by one test never reaches the
    // next.
    void TearDown() override { platform::SetAtomicWriteFaultHookForTesting({}); }

    // Opens the report in the preview, presses "Save as PDF..." there, keeps a picture of the
    // preview and closes it; gives the PDF's path.
    QString SaveThroughPreview(Report report, const std::string& name) {
        // The file name is queued before the window opens, so the preview's Save as PDF button
        // finds it.
        const QString pdf = QString::fromStdString(m_folder.file(name + ".pdf"));
        m_dialogs.fileName(pdf);
        m_dialogs.onDialog([&](QDialog& preview) {
            EXPECT_EQ(preview.objectName(), "wReportPreview");
            // The screenshot folder is remembered so pdftoppm can put its page pictures beside the
            // screenshots.
            m_screenshots = QFileInfo(QString::fromStdString(
                                          gui::testing::SaveScreenshot(preview, "report_preview_" + name)))
                                .absolutePath();
            Button(preview, "bSavePdf")->click();
            Button(preview, "bClose")->click();
            return preview.result();
        });
        // open shows the preview, which the script above drives and closes.
        TwReport window(m_dialogs);
        window.open(std::move(report));
        // Both the file name and the dialog script must have been used, proving that the save
        // asked for a file.
        EXPECT_TRUE(m_dialogs.scriptUsedUp());
        return pdf;
    }

    zelko::testing::TempFolder m_folder;
    ScriptedDialogs m_dialogs;
    QString m_screenshots;
    QtTextMeasure m_measure;
};

TEST_F(ReportWindow, EveryReportSavesAsALetterPdfWithItsHeadingAndKeyTexts) {
    // One report: how to build it, its page count, and texts expected on page one.
    struct Case {
        std::string name;
        std::function<Report()> make;
        int pages;
        QStringList texts;  // on the first page
    };
    const std::vector<Case> cases = {
        {"blank_daily_log", [] { return BlankDailyReport(Ann()); }, 1, {"Daily Log", "Date:___________", "Breakfast", "Weight:"}},
        {"daily_log", [&] { return DailyLog(m_measure); }, 1,
         {"Ann Example", "Daily Log", "December 5, 2026", "Oatmeal", "Total for Day  >>", "Walking", "Felt fine"}},
        {"profile", [] { return ProfileReport(Ann(), kDay); }, 1, {"Personal Profile", "Female", "Your Diet Goals"}},
        {"diet_plan", [] { return GoalsReport(Ann(), kDay); }, 1, {"Diet Plan", "How your plan works"}},
        {"recipe", [&] { return Recipe(m_measure); }, 2, {"Lentil Soup", "Nutritional Facts", "Ingredient 1 "}},
        {"vitamin_profile", [] { return VitaminProfileReport(Ann()); }, 1, {"Vitamin / Mineral Profile", "18 mg"}},
        {"month", Month, 1, {"Monthly Summary:  December, 2026", "Total Monthly Calorie Change:", "-200"}},
        {"graph", Graph, 1, {"Ann Example", "Calories per day"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own file name, so no save overwrites another.
        const QString pdf = SaveThroughPreview(c.make(), c.name);
        ASSERT_TRUE(QFileInfo::exists(pdf));
        // Every report is a letter sheet of 612 by 792 points.
        EXPECT_TRUE(RunTool("pdfinfo", {pdf}).contains("612 x 792 pts (letter)"));
        EXPECT_EQ(PdfPages(pdf), c.pages);
        // The layout's runs of blanks are not the report's: compare with blanks collapsed.
        const QString text = PdfText(pdf, 1).simplified();
        for (const QString& expected : c.texts) {
            EXPECT_TRUE(text.contains(expected.simplified())) << expected.toStdString() << " not in:\n" << text.toStdString();
        }
        // Pictures of every page for a person to look at.
        RunTool("pdftoppm", {"-png", "-r", "60", pdf, m_screenshots + "/report_pdf_" + QString::fromStdString(c.name)});
    }
    // No case produced an error message.
    EXPECT_TRUE(m_dialogs.messages().empty());
}

TEST_F(ReportWindow, IronForAWomanOf25AndTheRecipesLaterIngredientsOnTheSecondPage) {
    const QString vitamins = PdfText(SaveThroughPreview(VitaminProfileReport(Ann()), "vitamins_iron"));
    // The regex takes any run of blanks, since -layout pads between name and amount; 18 mg is the
    // iron allowance for this woman.
    EXPECT_TRUE(vitamins.contains(QRegularExpression("Iron +18 mg")));
    const QString recipe = SaveThroughPreview(Recipe(m_measure), "recipe_pages");
    // With 60 ingredients, the last one fits only on the second sheet.
    EXPECT_FALSE(PdfText(recipe, 1).contains("Ingredient 60"));
    EXPECT_TRUE(PdfText(recipe, 2).contains("Ingredient 60"));
    EXPECT_TRUE(PdfText(recipe, 2).contains("Lentil Soup"));  // the heading on every sheet
}

TEST_F(ReportWindow, PreviewPagesThroughTheSheetsAndZooms) {
    const Report report = Recipe(m_measure);
    // Built directly with two empty callbacks, so nothing happens outside the preview; only paging
    // and zoom are checked.
    ReportPreview preview(report, [] {}, [] {});
    auto* page = preview.findChild<QLabel*>("lPage");
    auto* sheet = preview.findChild<QLabel*>("lSheet");
    EXPECT_EQ(page->text(), "Page 1 of 2");
    // Previous is off on the first page and Next on the last, so paging stops at both ends.
    EXPECT_FALSE(Button(preview, "bPrevious")->isEnabled());
    Button(preview, "bNext")->click();
    EXPECT_EQ(page->text(), "Page 2 of 2");
    EXPECT_FALSE(Button(preview, "bNext")->isEnabled());
    // At the starting zoom the sheet is shown at its full size in pixels.
    EXPECT_EQ(sheet->pixmap().size(), QSize(kSheetWide, kSheetHigh));
    preview.findChild<QComboBox*>("cbZoom")->setCurrentText("50%");
    // 50% halves both sides by integer division and keeps the same page shown.
    EXPECT_EQ(sheet->pixmap().size(), QSize(kSheetWide / 2, kSheetHigh / 2));
    EXPECT_EQ(page->text(), "Page 2 of 2");
}

TEST_F(ReportWindow, PrintDialogCancelPrintsNothingAndOkPrintsTheSheetsInOrder) {
    TwReport window(m_dialogs);
    const QString cancelled = QString::fromStdString(m_folder.file("cancelled.pdf"));
    const QString printed = QString::fromStdString(m_folder.file("printed.pdf"));
    // Two print answers in turn: the first print click is cancelled, and the second prints to a
    // PDF file.
    m_dialogs.printTo(std::nullopt);
    m_dialogs.printTo(printed);
    m_dialogs.onDialog([&](QDialog& preview) {
        Button(preview, "bPrint")->click();  // Cancel
        EXPECT_FALSE(QFileInfo::exists(cancelled));
        Button(preview, "bPrint")->click();  // OK
        // The preview closes as Rejected; the print before it is checked on its own.
        return int(QDialog::Rejected);
    });
    window.open(Recipe(m_measure));
    EXPECT_TRUE(m_dialogs.scriptUsedUp());
    // Only printed.pdf is in the folder, so the cancelled print wrote nothing.
    EXPECT_EQ(m_folder.entryCount(), 1u);
    ASSERT_EQ(PdfPages(printed), 2);
    EXPECT_TRUE(PdfText(printed, 1).contains("Ingredient 1 "));
    EXPECT_TRUE(PdfText(printed, 2).contains("Ingredient 60"));
    EXPECT_TRUE(m_dialogs.messages().empty());
}

TEST_F(ReportWindow, APdfThatCannotBeWrittenGivesAMessageLeavesNoPartAndKeepsTheOlderFile) {
    TwReport window(m_dialogs);
    window.open(BlankDailyReport(Ann()));  // the preview is accepted at once

    // A folder that is not there.
    m_dialogs.fileName(QString::fromStdString(m_folder.file("missing/log.pdf")));
    // saveAsPdf asks for the name itself and returns false when the save fails, after one message.
    EXPECT_FALSE(window.saveAsPdf());
    ASSERT_EQ(m_dialogs.messages().size(), 1u);
    EXPECT_TRUE(m_dialogs.messages()[0].startsWith("The report could not be saved: ")) << m_dialogs.messages()[0].toStdString();

    // The folder refuses the new file at the last step: the older PDF stays, nothing beside it.
    m_folder.write("log.pdf", "older");
    // The hook fails only the Rename step with EACCES; entryCount then shows that nothing else is
    // left beside log.pdf.
    platform::SetAtomicWriteFaultHookForTesting(
        [](platform::AtomicWriteStep step) { return step == platform::AtomicWriteStep::Rename ? EACCES : 0; });
    m_dialogs.fileName(QString::fromStdString(m_folder.file("log.pdf")));
    EXPECT_FALSE(window.saveAsPdf());
    EXPECT_EQ(m_dialogs.messages().size(), 2u);
    EXPECT_EQ(m_folder.read("log.pdf"), "older");
    EXPECT_EQ(m_folder.entryCount(), 1u);

    // A name without the extension gets it; Cancel writes nothing.
    platform::SetAtomicWriteFaultHookForTesting({});
    // The .pdf extension is added to a name without one.
    m_dialogs.fileName(QString::fromStdString(m_folder.file("plain")));
    EXPECT_TRUE(window.saveAsPdf());
    EXPECT_TRUE(m_folder.exists("plain.pdf"));
    m_dialogs.fileName(std::nullopt);
    EXPECT_FALSE(window.saveAsPdf());
    // Only log.pdf and plain.pdf remain, so the cancelled save left nothing.
    EXPECT_EQ(m_folder.entryCount(), 2u);
    EXPECT_TRUE(m_dialogs.scriptUsedUp());
}

TEST_F(ReportWindow, WrappedCommentsFitTheirRoomInTheReportFontAndLoseNothing) {
    // One 4000-letter word with no blank, so lines must be broken inside the word.
    const std::string ws(4000, 'W');
    const std::string words = [] {
        std::string s;
        // 400 numbered words ending in word399, the text the PDF must still hold at the end.
        for (int i = 0; i < 400; ++i) s += "word" + std::to_string(i) + " ";
        return s;
    }();
    // The length is given so the string holds exactly the fourteen bytes written.
    const std::string controls = std::string("a\x01\x7f\xe9\xff b\r\r\rc\n\td", 14);
    for (const std::string& comment : {ws, words, std::string(300, '\r'), controls}) {
        // Text starts at x 10 in an 8-point font and must end by x 580, as the check below
        // measures.
        const Wrapped wrapped = WrapText(comment, 10, 30, 8, 745, 580, m_measure);
        std::string joined;
        for (const WrappedLine& line : wrapped.lines) {
            EXPECT_LE(10 + m_measure.width(line.text, 8), 580) << line.text;
            // A line that ended at a carriage return gets it back, so joining the lines rebuilds
            // the text.
            joined += line.text + (line.endsWithCr ? "\r" : "");
        }
        // Wrapping drops line feeds only: the lines plus the unplaced rest must equal the comment
        // without them, so no other character is lost or added.
        std::string withoutLf = comment;
        std::erase(withoutLf, '\n');
        EXPECT_EQ(joined + wrapped.rest, withoutLf);
    }
    // Through the report and its PDF: the long comment goes on over later pages.
    const QString pdf = SaveThroughPreview(DailyLog(m_measure, words), "daily_log_long_comment");
    EXPECT_GE(PdfPages(pdf), 1);
    EXPECT_TRUE(PdfText(pdf).contains("word399"));
}

}  // namespace
}  // namespace zelko::reports::ui
