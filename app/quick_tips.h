// The "Quick Tips" window: a short explanation of one field of the Personal Profile page,
// opened by clicking the field's caption. The window takes the size of its tip, with its OK
// button at the right.
#pragma once

#include <QDialog>
#include <string_view>

class QLabel;

namespace zelko::app {

// The tip panels: "password", "activity", "diettype", "exercise".
QString QuickTipText(std::string_view tip);

class TwQuickTips final : public QDialog {
    Q_OBJECT
public:
    // An unknown tip name shows an empty panel.
    TwQuickTips(std::string_view tip, QWidget* parent = nullptr);
    QString tipText() const;

private:
    QLabel* m_text = nullptr;
};

}  // namespace zelko::app
