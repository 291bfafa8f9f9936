#include "gui/messages/dlgPictureEffects.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QSlider>

TdlgPictureEffects::TdlgPictureEffects(QWidget* Parent, const QImage& Picture) : TPicturePreviewDialog(Parent, Picture) {
  setObjectName(QStringLiteral("dlgPictureEffects"));
  setWindowTitle(QStringLiteral("Picture Effects"));
  auto* caption = new QLabel(QStringLiteral("&Effect:"), this);
  lbxEffects = new QListWidget(this);
  lbxEffects->setObjectName(QStringLiteral("lbxEffects"));
  for (const TPictureEffectChoice& choice : PictureEffectChoices()) lbxEffects->addItem(choice.Caption);
  lbxEffects->setCurrentRow(0);
  caption->setBuddy(lbxEffects);
  lblStrength = new QLabel(this);
  lblStrength->setObjectName(QStringLiteral("lblStrength"));
  trkStrength = new QSlider(Qt::Horizontal, this);
  trkStrength->setObjectName(QStringLiteral("trkStrength"));
  trkStrength->setMinimumWidth(160);
  lblStrength->setBuddy(trkStrength);
  lblStrengthValue = new QLabel(this);
  lblStrengthValue->setObjectName(QStringLiteral("lblStrengthValue"));
  lblStrengthValue->setMinimumWidth(lblStrengthValue->fontMetrics().horizontalAdvance(QStringLiteral("0000")));
  lblStrengthValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  for (QWidget* w : {static_cast<QWidget*>(lblStrength), static_cast<QWidget*>(trkStrength),
                     static_cast<QWidget*>(lblStrengthValue)}) {
    QSizePolicy policy = w->sizePolicy();
    policy.setRetainSizeWhenHidden(true);  // the list keeps its size when an effect has no strength
    w->setSizePolicy(policy);
  }
  Controls->addWidget(caption, 0, 0, 1, 3);
  Controls->addWidget(lbxEffects, 1, 0, 1, 3);
  Controls->addWidget(lblStrength, 2, 0);
  Controls->addWidget(trkStrength, 2, 1);
  Controls->addWidget(lblStrengthValue, 2, 2);
  connect(lbxEffects, &QListWidget::currentRowChanged, this, &TdlgPictureEffects::EffectChanged);
  connect(trkStrength, &QSlider::valueChanged, this, [this](int Value) {
    lblStrengthValue->setText(QString::number(Value));
    UpdatePreview();
  });
  EffectChanged();
}

const TPictureEffectChoice& TdlgPictureEffects::Choice() const {
  const auto& choices = PictureEffectChoices();
  const int row = lbxEffects->currentRow();
  return choices[row >= 0 && row < int(choices.size()) ? row : 0];
}

int TdlgPictureEffects::Strength() const { return Choice().HasStrength() ? trkStrength->value() : 0; }

void TdlgPictureEffects::EffectChanged() {
  const TPictureEffectChoice& choice = Choice();
  {
    const QSignalBlocker quiet(trkStrength);
    trkStrength->setRange(choice.MinStrength, choice.MaxStrength);
    trkStrength->setValue(choice.DefaultStrength);
  }
  for (QWidget* w : {static_cast<QWidget*>(lblStrength), static_cast<QWidget*>(trkStrength),
                     static_cast<QWidget*>(lblStrengthValue)})
    w->setVisible(choice.HasStrength());
  lblStrength->setText(choice.StrengthCaption);
  lblStrengthValue->setText(QString::number(choice.DefaultStrength));
  UpdatePreview();
}

QImage TdlgPictureEffects::Filter(const QImage& Picture, double Scale) const {
  const TPictureEffect effect = Choice().Effect;
  return ApplyPictureEffect(Picture, effect, ScaledEffectStrength(effect, Strength(), Scale));
}

std::optional<QImage> PromptToApplyPictureEffect(QWidget* Parent, const QImage& Picture) {
  if (Picture.isNull()) return std::nullopt;
  TdlgPictureEffects dialog(Parent ? Parent : QApplication::activeWindow(), Picture);
  return ExecutePicturePreview(dialog);
}
