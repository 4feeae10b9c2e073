// The dialog service of the window tests: every message, question, password window, file
// dialog and modal window is recorded, and answered from a script the test writes beforehand.
// An answer that was not scripted fails the test and gives Cancel (or No, or nothing).
#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gui/dialogs.h"

namespace zelko::gui::testing {

struct Shown {
    enum class Kind { Message, Question, Password, OpenFile, SaveFile, Folder, Dialog, Url, Print, Beep };
    Kind kind;
    QString text;     // the message, the question, the dialog's title, the URL
    QString caption;  // the caption, or the dialog's object name
    MessageKind messageKind = MessageKind::Information;
    PasswordWindow passwordWindow = PasswordWindow::Enter;
};

class ScriptedDialogs final : public DialogService {
  public:
    ~ScriptedDialogs() override;

    // Answers, each used once in the order given.
    void answer(Answer a) { m_answers.push_back(a); }
    // A password window: the typed text, or nothing to press Cancel.
    void password(std::optional<QString> typed) { m_passwords.push_back(std::move(typed)); }
    void fileName(std::optional<QString> name) { m_files.push_back(std::move(name)); }
    // Modal windows of ours: the handler sees the window (to read or grab it) and gives its
    // result. Without a handler a window is accepted.
    void onDialog(std::function<int(QDialog&)> handler) { m_dialogHandlers.push_back(std::move(handler)); }
    void setOpenUrlResult(bool ok) { m_openUrlResult = ok; }
    // A print dialog: OK with a PDF printer writing to the file, or nothing to press Cancel.
    void printTo(std::optional<QString> pdfFile) { m_printers.push_back(std::move(pdfFile)); }

    const std::vector<Shown>& shown() const { return m_shown; }
    std::vector<QString> messages() const;  // the texts of message boxes, in order
    void clear() { m_shown.clear(); }
    // Whether every scripted answer was used.
    bool scriptUsedUp() const;

    void showMessage(MessageKind kind, const QString& text, const QString& caption = {}) override;
    Answer ask(MessageKind kind, const QString& text, Buttons buttons, const QString& caption = {}) override;
    std::optional<QString> askPassword(PasswordWindow window) override;
    std::optional<QString> openFileName(const QString& caption, const QString& folder,
                                        const QString& filter) override;
    std::optional<QString> saveFileName(const QString& caption, const QString& folder,
                                        const QString& filter) override;
    std::optional<QString> folderName(const QString& caption, const QString& folder) override;
    int execDialog(QDialog& dialog) override;
    bool openUrl(const QUrl& url) override;
    bool choosePrinter(QPrinter& printer) override;
    void beep() override;
    int beeps() const;

  private:
    std::optional<QString> nextFile(Shown::Kind kind, const QString& caption);

    std::vector<Shown> m_shown;
    std::deque<Answer> m_answers;
    std::deque<std::optional<QString>> m_passwords;
    std::deque<std::optional<QString>> m_files;
    std::deque<std::function<int(QDialog&)>> m_dialogHandlers;
    std::deque<std::optional<QString>> m_printers;
    bool m_openUrlResult = true;
};

}  // namespace zelko::gui::testing
