// The Enter Password and Verify Password windows.
#include "app/password_windows.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelko::app {

// CustomizeWindowHint with only WindowTitleHint keeps the title bar but drops its buttons,
// including close, so the window is left through OK or Cancel. Each given line becomes its own
// wrapped label above the field.
PasswordWindowBase::PasswordWindowBase(QWidget* parent, const QString& title, const QStringList& lines,
                                       const QString& prompt)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    for (const QString& line : lines) {
        auto* label = new QLabel(line, this);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    m_edit = new QLineEdit(this);
    m_edit->setObjectName("edPassword2");
    m_edit->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout;
    form->addRow(prompt, m_edit);
    layout->addLayout(form);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // As the default button, OK takes Enter, while QDialog turns Escape into reject.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Focus goes to the field so typing can start without a click.
    m_edit->setFocus();
}

// Returns the text exactly as typed, untrimmed; it is empty when nothing was entered.
QString PasswordWindowBase::password() const { return m_edit->text(); }

TwEnterPass::TwEnterPass(QWidget* parent)
    : PasswordWindowBase(parent, "Enter Password", {"The user's data you are trying to view is password protected."},
                         "Enter Password:") {
    setObjectName("wEnterPass");
}

TwVerifyPassword::TwVerifyPassword(QWidget* parent)
    : PasswordWindowBase(parent, "Verify Password",
                         {"You have changed your password.  Please re-enter your password below to verify it.",
                          "(You will  need your password from now on to view your data in Zelko!)",
                          "NOTE:  If you want to remove your password later, just erase it on the personal "
                          "Profile tab in Zelko!."},
                         "Re-Enter Password:") {
    setObjectName("wVerifyPassword");
    // The 420-pixel minimum width bounds how narrow the three wrapped notes can be laid out.
    setMinimumWidth(420);
}

}  // namespace zelko::app
