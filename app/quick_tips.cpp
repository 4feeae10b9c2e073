// The Quick Tips window and its texts.
#include "app/quick_tips.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelko::app {

// Compares the name exactly and case-sensitively with four tip names and returns a fixed rich-text
// panel for each. Example: "Activity" matches none of them.
QString QuickTipText(std::string_view tip) {
    if (tip == "password") {
        return "<b>Password</b><p>A password keeps your diary private when several people use Zelko! on "
               "one computer. Leave the field empty if you do not want one.</p>"
               "<p>When you set or change your password, Zelko! asks you to type it once more when you "
               "save, to be sure it is what you meant. Capital and small letters count as the same.</p>"
               "<p>Use letters, digits and punctuation, without blanks or accented letters. Choose something "
               "you will remember: without the password your profile cannot be opened. To remove it, "
               "erase the field and save.</p>";
    }
    // The calorie figures are only text here. Example: the panel says Level 3 adds 200 calories a
    // day; nothing in this file computes it.
    if (tip == "activity") {
        return "<b>General Activity Level</b><p>Choose the level that matches an ordinary day, apart from "
               "the exercise you plan on purpose (that is the Exercise Program below).</p>"
               "<p><b>Level 1</b> - mostly sitting: desk work, driving, little walking.<br>"
               "<b>Level 2</b> - occasional stairs or short walks.<br>"
               "<b>Level 3</b> - on your feet often: stairs or walking frequently.<br>"
               "<b>Level 4</b> - physical work with a lot of lifting and walking.<br>"
               "<b>Level 5</b> - hard labour such as construction.</p>"
               "<p>Each level adds to the calories your body uses in a day: 0, 100, 200, 400 or 800. "
               "If you are between two levels, choose the lower one.</p>";
    }
    if (tip == "diettype") {
        return "<b>Type of Diet</b><p>The plan decides which daily goals Zelko! checks for you and what "
               "the main figure on your profile counts.</p>"
               "<p><b>Calorie Counting</b> - a daily calorie target worked out from your metabolism and "
               "your weight goal.<br>"
               "<b>Healthy Heart</b> - calories, plus limits on sodium and fat and a fibre goal.<br>"
               "<b>Weight Watchers</b> - a daily allowance of food points instead of calories.<br>"
               "<b>Carb Counting (Atkins)</b> - a limit on grams of carbohydrate a day.<br>"
               "<b>Zone</b> - calories split between fat, carbohydrate and protein.</p>"
               "<p>Choosing a type switches on that plan's goals. You can fine-tune them with "
               "\"customize diet settings...\".</p>";
    }
    if (tip == "exercise") {
        return "<b>Exercise Program</b><p>The exercise you plan to do on most days, on top of your general "
               "activity:</p>"
               "<p><b>No Exercise</b> - none.<br>"
               "<b>Light</b> - short walks, about 150 calories a day.<br>"
               "<b>Moderate</b> - long walks, light running, about 300 calories a day.<br>"
               "<b>Heavy</b> - running, cycling, about 450 calories a day.</p>"
               "<p>Half of these calories are added to your daily calorie target, so exercising lets you "
               "eat a little more and still reach your goal. Log the exercise you really do on the "
               "Exercise tab of the Daily Log.</p>";
    }
    // Any other name, empty included, gets an empty QString, which the window shows as an empty
    // panel.
    return {};
}

TwQuickTips::TwQuickTips(std::string_view tip, QWidget* parent) : QDialog(parent) {
    setObjectName("wQuickTips");
    setWindowTitle("Quick Tips");
    m_text = new QLabel(QuickTipText(tip), this);
    // The label's object name is the tip name, read as Latin-1 from the view's data and size, so a
    // view without a terminating null still converts; an unknown name still names the label.
    m_text->setObjectName(QString::fromLatin1(tip.data(), static_cast<qsizetype>(tip.size())));
    m_text->setWordWrap(true);
    // RichText is forced so the <b>, <p> and <br> markup renders rather than being left for Qt to
    // guess.
    m_text->setTextFormat(Qt::RichText);
    // With word wrap and a fixed width of 380, a longer tip makes the label taller, not wider.
    m_text->setFixedWidth(380);
    m_text->setMargin(6);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(buttons, 0, Qt::AlignRight);
    // SetFixedSize makes the dialog take the layout's size hint and blocks resizing, so each tip
    // sizes its own window.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Returns the label's text, which is the markup QuickTipText gave; it is empty for an unknown tip.
QString TwQuickTips::tipText() const { return m_text->text(); }

}  // namespace zelko::app
