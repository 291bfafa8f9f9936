#include "gui/messages/dlgPictureColors.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QSlider>

TdlgPictureColors::TdlgPictureColors(QWidget* Parent, const QImage& Picture) : TPicturePreviewDialog(Parent, Picture) {
  setObjectName(QStringLiteral("dlgPictureColors"));
  setWindowTitle(QStringLiteral("Picture Colors"));
  int row = 0;
  for (const TColorAdjustmentChoice& choice : ColorAdjustmentChoices()) {
    auto* caption = new QLabel(choice.Caption, this);
    auto* slider = new QSlider(Qt::Horizontal, this);
    const QString name = QLatin1String(choice.Name);
    slider->setObjectName(name);
    slider->setRange(choice.Minimum, choice.Maximum);
    slider->setValue(choice.Neutral);
    slider->setPageStep(10);
    slider->setMinimumWidth(180);
    caption->setBuddy(slider);
    auto* value = new QLabel(ColorAdjustmentValueText(choice.Adjustment, choice.Neutral), this);
    value->setObjectName(QStringLiteral("lbl") + name.mid(3) + QStringLiteral("Value"));
    value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("+0000")));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Controls->addWidget(caption, row, 0);
    Controls->addWidget(slider, row, 1);
    Controls->addWidget(value, row, 2);
    ++row;
    const TColorAdjustment which = choice.Adjustment;
    connect(slider, &QSlider::valueChanged, this, [this, which, value](int Value) {
      SetColorAdjustment(fAdjustments, which, Value);
      value->setText(ColorAdjustmentValueText(which, Value));
      UpdatePreview();
    });
  }
  UpdatePreview();
}

QSlider* TdlgPictureColors::Slider(TColorAdjustment Which) const {
  for (const TColorAdjustmentChoice& choice : ColorAdjustmentChoices())
    if (choice.Adjustment == Which) return findChild<QSlider*>(QLatin1String(choice.Name));
  return nullptr;
}

QImage TdlgPictureColors::Filter(const QImage& Picture, double) const { return AdjustImageColors(Picture, fAdjustments); }

std::optional<QImage> PromptToAdjustPictureColours(QWidget* Parent, const QImage& Picture) {
  if (Picture.isNull()) return std::nullopt;
  TdlgPictureColors dialog(Parent ? Parent : QApplication::activeWindow(), Picture);
  return ExecutePicturePreview(dialog);
}
