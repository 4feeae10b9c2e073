// The scripted dialog service of the window tests.
#include "gui/testing/scripted_dialogs.h"

#include <gtest/gtest.h>
#include <QDialog>
#include <QPrinter>

namespace zelko::gui::testing {

ScriptedDialogs::~ScriptedDialogs() = default;

// Keeps message boxes only; questions are recorded with their text too but left out here.
std::vector<QString> ScriptedDialogs::messages() const {
    std::vector<QString> texts;
    for (const Shown& s : m_shown) {
        if (s.kind == Shown::Kind::Message) texts.push_back(s.text);
    }
    return texts;
}

// True only when every queue is empty; the openUrl result is a setting, not a queue, and does not
// count.
bool ScriptedDialogs::scriptUsedUp() const {
    return m_answers.empty() && m_passwords.empty() && m_files.empty() && m_dialogHandlers.empty() &&
           m_printers.empty();
}

void ScriptedDialogs::showMessage(MessageKind kind, const QString& text, const QString& caption) {
    // messageKind is set apart because the brace initialiser fills only kind, text and caption.
    Shown s{Shown::Kind::Message, text, caption};
    s.messageKind = kind;
    m_shown.push_back(s);
}

Answer ScriptedDialogs::ask(MessageKind kind, const QString& text, Buttons buttons, const QString& caption) {
    Shown s{Shown::Kind::Question, text, caption};
    s.messageKind = kind;
    m_shown.push_back(s);
    if (m_answers.empty()) {
        ADD_FAILURE() << "unscripted question: " << text.toStdString();
        // An unscripted question fails the test but still returns what closing the real box gives,
        // No for YesNo and Cancel otherwise, so the code under test runs on.
        return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
    const Answer a = m_answers.front();
    m_answers.pop_front();
    return a;
}

std::optional<QString> ScriptedDialogs::askPassword(PasswordWindow window) {
    Shown s{
        Shown::Kind::Password, window == PasswordWindow::Enter ? "Enter Password" : "Verify Password", {}};
    s.passwordWindow = window;
    m_shown.push_back(s);
    if (m_passwords.empty()) {
        ADD_FAILURE() << "unscripted password window: " << s.text.toStdString();
        return std::nullopt;
    }
    std::optional<QString> typed;
    // swap moves the scripted entry out, a scripted nullopt for Cancel included, before the front
    // is dropped.
    typed.swap(m_passwords.front());
    m_passwords.pop_front();
    return typed;
}

std::optional<QString> ScriptedDialogs::nextFile(Shown::Kind kind, const QString& caption) {
    // The caption is stored as both the record's text and its caption.
    m_shown.push_back({kind, caption, caption});
    if (m_files.empty()) {
        ADD_FAILURE() << "unscripted file dialog: " << caption.toStdString();
        return std::nullopt;
    }
    std::optional<QString> name;
    name.swap(m_files.front());
    m_files.pop_front();
    return name;
}

std::optional<QString> ScriptedDialogs::openFileName(const QString& caption, const QString&, const QString&) {
    return nextFile(Shown::Kind::OpenFile, caption);
}

std::optional<QString> ScriptedDialogs::saveFileName(const QString& caption, const QString&, const QString&) {
    return nextFile(Shown::Kind::SaveFile, caption);
}

std::optional<QString> ScriptedDialogs::folderName(const QString& caption, const QString&) {
    return nextFile(Shown::Kind::Folder, caption);
}

int ScriptedDialogs::execDialog(QDialog& dialog) {
    m_shown.push_back({Shown::Kind::Dialog, dialog.windowTitle(), dialog.objectName()});
    // Unlike the other calls, a modal window without a handler is no failure: it counts as
    // accepted.
    if (m_dialogHandlers.empty()) return QDialog::Accepted;
    auto handler = std::move(m_dialogHandlers.front());
    m_dialogHandlers.pop_front();
    // The handler gets the live dialog, so it can read or fill it before giving the result.
    return handler(dialog);
}

void ScriptedDialogs::beep() {
    m_shown.push_back({Shown::Kind::Beep, {}, {}});
}

int ScriptedDialogs::beeps() const {
    int n = 0;
    // Counted from the record, so clear() also sets the count back to zero.
    for (const Shown& s : m_shown) n += s.kind == Shown::Kind::Beep ? 1 : 0;
    return n;
}

bool ScriptedDialogs::openUrl(const QUrl& url) {
    m_shown.push_back({Shown::Kind::Url, url.toString(), {}});
    // Every URL gets the same result, true unless setOpenUrlResult changed it.
    return m_openUrlResult;
}

}  // namespace zelko::gui::testing

namespace zelko::gui::testing {

bool ScriptedDialogs::choosePrinter(QPrinter& printer) {
    m_shown.push_back({Shown::Kind::Print, "Print", {}});
    if (m_printers.empty()) {
        ADD_FAILURE() << "unscripted print dialog";
        return false;
    }
    std::optional<QString> file;
    file.swap(m_printers.front());
    m_printers.pop_front();
    // A scripted nullopt stands for Cancel and leaves printer untouched; otherwise printer becomes
    // a PDF writer on the given file, so printing code runs without a real printer.
    if (!file) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(*file);
    return true;
}

}  // namespace zelko::gui::testing
