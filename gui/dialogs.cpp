// The real dialogs behind the dialog service.
#include "gui/dialogs.h"

#include <QApplication>

#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace zelko::gui {
namespace {

// Error maps to Critical; Information, and any value the switch does not name, falls through to
// the Information icon.
QMessageBox::Icon IconOf(MessageKind kind) {
    switch (kind) {
        case MessageKind::Warning:
            return QMessageBox::Warning;
        case MessageKind::Error:
            return QMessageBox::Critical;
        case MessageKind::Information:
            break;
    }
    return QMessageBox::Information;
}

}  // namespace

// An empty caption stands for the program's title, so callers can leave the default {}.
QString QtDialogService::captionOr(const QString& caption) const {
    return caption.isEmpty() ? m_programTitle : caption;
}

void QtDialogService::showMessage(MessageKind kind, const QString& text, const QString& caption) {
    // Parented to m_parent, which stays null until setParentWindow is called; exec blocks until
    // the box is closed.
    QMessageBox box(IconOf(kind), captionOr(caption), text, QMessageBox::Ok, m_parent);
    box.exec();
}

Answer QtDialogService::ask(MessageKind kind, const QString& text, Buttons buttons, const QString& caption) {
    QMessageBox::StandardButtons set;
    switch (buttons) {
        case Buttons::YesNo:
            set = QMessageBox::Yes | QMessageBox::No;
            break;
        case Buttons::YesNoCancel:
            set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
            break;
        case Buttons::OkCancel:
            set = QMessageBox::Ok | QMessageBox::Cancel;
            break;
    }
    QMessageBox box(IconOf(kind), captionOr(caption), text, set, m_parent);
    // Maps the pressed button back to Answer; Cancel, and any other result of a box closed without
    // a listed button, reach default.
    switch (box.exec()) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        case QMessageBox::Ok:
            return Answer::Ok;
        default:
            break;
    }
    // A Yes/No box has no Cancel, so anything but Yes or No counts as No there, and as Cancel for
    // YesNoCancel and OkCancel; e.g. Cancel pressed on an OkCancel question gives Answer::Cancel.
    return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
}

std::optional<QString> QtDialogService::askPassword(PasswordWindow window) {
    // Until the profile's windows install a prompt, the password window counts as cancelled.
    if (!m_passwordPrompt) return std::nullopt;
    return m_passwordPrompt(window, m_parent);
}

std::optional<QString> QtDialogService::openFileName(const QString& caption, const QString& folder,
                                                     const QString& filter) {
    // QFileDialog gives an empty string on Cancel, turned into nullopt here and in the two dialogs
    // below, so callers test only for a value.
    const QString name = QFileDialog::getOpenFileName(m_parent, caption, folder, filter);
    if (name.isEmpty()) return std::nullopt;
    return name;
}

std::optional<QString> QtDialogService::saveFileName(const QString& caption, const QString& folder,
                                                     const QString& filter) {
    const QString name = QFileDialog::getSaveFileName(m_parent, caption, folder, filter);
    if (name.isEmpty()) return std::nullopt;
    return name;
}

std::optional<QString> QtDialogService::folderName(const QString& caption, const QString& folder) {
    const QString name = QFileDialog::getExistingDirectory(m_parent, caption, folder);
    if (name.isEmpty()) return std::nullopt;
    return name;
}

// Modal windows go through the service so the scripted service can stand in for exec in tests.
int QtDialogService::execDialog(QDialog& dialog) {
    return dialog.exec();
}

bool QtDialogService::openUrl(const QUrl& url) {
    // False when the desktop could not hand the URL to any program.
    return QDesktopServices::openUrl(url);
}

bool QtDialogService::choosePrinter(QPrinter& printer) {
    QPrintDialog dialog(&printer, m_parent);
    // The dialog edits printer in place; only an accepted dialog returns true.
    return dialog.exec() == QDialog::Accepted;
}

// The base class's sound; QtDialogService keeps it, while a service that overrides beep, such as
// the scripted one, makes none.
void DialogService::beep() {
    QApplication::beep();
}

}  // namespace zelko::gui
