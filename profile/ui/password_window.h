// What the two small password windows share (Enter Password, Verify Password): one masked field,
// and they close only by their buttons, OK (default) or Cancel (Escape).
#pragma once

#include <QDialog>

class QLineEdit;

namespace zelko::profile::ui {

class PasswordWindowBase : public QDialog {
    Q_OBJECT
  public:
    QString password() const;
    QLineEdit* field() const { return m_edit; }

  protected:
    PasswordWindowBase(QWidget* parent, const QString& title, const QStringList& lines,
                       const QString& prompt);

  private:
    QLineEdit* m_edit = nullptr;
};

}  // namespace zelko::profile::ui
