// What the two password windows share: explanatory lines, one masked field, OK and Cancel.
#include "profile/ui/password_window.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelko::profile::ui {

// Lays out each explanation line as a wrapped label, then one masked line edit beside the prompt,
// then OK and Cancel wired to accept and reject. The window flags give a title bar but no close
// button. password() reads the edit's text, typically after the dialog has closed.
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
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Focus starts in the field, so the user can type at once.
    m_edit->setFocus();
}

QString PasswordWindowBase::password() const {
    return m_edit->text();
}

}  // namespace zelko::profile::ui
