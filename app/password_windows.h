// The two small password windows: Enter Password (a protected profile is being opened) and
// Verify Password (a changed password is being saved). Each has one masked field and closes
// only by its buttons: OK (default) or Cancel (Escape).
#pragma once

#include <QDialog>

class QLineEdit;

namespace zelko::app {

class PasswordWindowBase : public QDialog {
    Q_OBJECT
public:
    QString password() const;
    QLineEdit* field() const { return m_edit; }

protected:
    PasswordWindowBase(QWidget* parent, const QString& title, const QStringList& lines, const QString& prompt);

private:
    QLineEdit* m_edit = nullptr;
};

class TwEnterPass final : public PasswordWindowBase {
    Q_OBJECT
public:
    explicit TwEnterPass(QWidget* parent = nullptr);
};

class TwVerifyPassword final : public PasswordWindowBase {
    Q_OBJECT
public:
    explicit TwVerifyPassword(QWidget* parent = nullptr);
};

}  // namespace zelko::app
