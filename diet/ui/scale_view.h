// What the two information windows of the Diet Plan page ("Body Mass Index", "Body Fat Percent")
// share: a coloured scale of ranges with the user's value as a pointer (where the pointer goes
// comes from the diet calculations), their colours, text and OK button.
#pragma once

#include <QColor>
#include <QDialog>
#include <QString>
#include <QWidget>
#include <vector>

#include "diet/info_scales.h"

class QDialogButtonBox;
class QLabel;

namespace zelko::diet::ui {

// A vertical scale of coloured ranges with a pointer, drawn with QPainter.
class ScaleView final : public QWidget {
    Q_OBJECT
  public:
    struct Band {
        double from;  // scale value at the top edge
        double to;    // scale value at the bottom edge
        QString name;
        QColor color;
    };
    struct Tick {
        double value;
        QString text;
    };
    // y of a scale value, in widget pixels.
    using ToY = double (*)(double value, int base);

    ScaleView(std::vector<Band> bands, std::vector<Tick> ticks, ToY toY, int base, diet::ScalePointer pointer,
              QWidget* parent = nullptr);

    const diet::ScalePointer& pointer() const { return m_pointer; }
    QSize sizeHint() const override { return {300, 250}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::vector<Band> m_bands;
    std::vector<Tick> m_ticks;
    ToY m_toY;
    int m_base;
    diet::ScalePointer m_pointer;
};

// The scale colours and the parts both information windows are made of.
extern const QColor kScaleBlue;
extern const QColor kScaleGreen;
extern const QColor kScaleLightGreen;
extern const QColor kScaleYellow;
extern const QColor kScaleRed;
QLabel* InfoText(const QString& text, QWidget* parent);
QDialogButtonBox* InfoOkButton(QDialog* dialog);

}  // namespace zelko::diet::ui
