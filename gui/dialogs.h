// The dialog service: every message box, question, password prompt, file dialog and other
// modal window of the program is shown through it. The program uses QtDialogService; tests
// install a scripted service that records every text and returns the answers they planned.
#pragma once

#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QDialog;
class QPrinter;
class QWidget;

namespace zelko::gui {

enum class MessageKind { Information, Warning, Error };
enum class Buttons { YesNo, YesNoCancel, OkCancel };
enum class Answer { Ok, Cancel, Yes, No };
// The two password windows: Enter Password when loading a protected profile, Verify Password
// when saving a changed one.
enum class PasswordWindow { Enter, Verify };

class DialogService {
  public:
    virtual ~DialogService() = default;

    // A message box with an OK button. The caption is the program's title unless given.
    virtual void showMessage(MessageKind kind, const QString& text, const QString& caption = {}) = 0;
    // A question; returns the button pressed (Cancel, or No without Cancel, when closed).
    virtual Answer ask(MessageKind kind, const QString& text, Buttons buttons,
                       const QString& caption = {}) = 0;
    // The password window; the typed text on OK, nothing on Cancel.
    virtual std::optional<QString> askPassword(PasswordWindow window) = 0;
    // File and folder dialogs; nothing when cancelled. filter as QFileDialog takes it.
    virtual std::optional<QString> openFileName(const QString& caption, const QString& folder,
                                                const QString& filter) = 0;
    virtual std::optional<QString> saveFileName(const QString& caption, const QString& folder,
                                                const QString& filter) = 0;
    virtual std::optional<QString> folderName(const QString& caption, const QString& folder) = 0;
    // Any other modal window of ours; returns its result (QDialog::Accepted or Rejected).
    virtual int execDialog(QDialog& dialog) = 0;
    // Opens a page in the desktop's web browser; false when none could be started.
    virtual bool openUrl(const QUrl& url) = 0;
    // The print dialog: the user picks the printer and its settings into printer; false on Cancel.
    virtual bool choosePrinter(QPrinter& printer) = 0;
    // The system's warning sound (a paste of text that is not ours).
    virtual void beep();
};

// The real dialogs, parented to the given window (the main window once it exists). Message
// boxes without a caption of their own carry the program's title. The password windows belong to
// the profile's windows, which install the function that shows them.
class QtDialogService final : public DialogService {
  public:
    using PasswordPrompt = std::function<std::optional<QString>(PasswordWindow window, QWidget* parent)>;

    explicit QtDialogService(QString programTitle) : m_programTitle(std::move(programTitle)) {}
    void setParentWindow(QWidget* parent) { m_parent = parent; }
    void setPasswordPrompt(PasswordPrompt prompt) { m_passwordPrompt = std::move(prompt); }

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

  private:
    QString captionOr(const QString& caption) const;

    QString m_programTitle;
    QWidget* m_parent = nullptr;
    PasswordPrompt m_passwordPrompt;
};

}  // namespace zelko::gui
