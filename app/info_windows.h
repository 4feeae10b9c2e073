// The two information windows of the Diet Plan page: "Body Mass Index" and "Body Fat Percent".
// Each explains its measure and draws the user's value as a pointer on a coloured scale of
// ranges; where the pointer and the number go comes from the diet calculations.
#pragma once

#include <QDialog>
#include <QString>
#include <QWidget>
#include <vector>

#include "diet/info_scales.h"
#include "diet/profile_choices.h"

namespace zelko::app {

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

// Top and bottom of the BMI scale (BMI 15 to 40 at 7.75 pixels a unit).
inline constexpr int kBmiScaleTop = 30;
inline constexpr int kBmiScaleBottom = 224;

class TwBMIInfo final : public QDialog {
    Q_OBJECT
public:
    // bmiText: the BMI as the Diet Plan page shows it ("25", "23.4", "??").
    explicit TwBMIInfo(const QString& bmiText, QWidget* parent = nullptr);
    const ScaleView* scale() const { return m_scale; }

private:
    ScaleView* m_scale = nullptr;
};

class TwBodyFatInfo final : public QDialog {
    Q_OBJECT
public:
    // percent: the estimate the Diet Plan page shows, 0 when there is none.
    TwBodyFatInfo(diet::Sex sex, int percent, QWidget* parent = nullptr);
    const ScaleView* scale() const { return m_scale; }

private:
    ScaleView* m_scale = nullptr;
};

}  // namespace zelko::app
