#pragma once

#include <QImage>
#include <optional>

#include "gui/messages/PicturePreviewDialog.h"
#include "messages/PictureAdjustmentChoices.h"

class QLabel;
class QListWidget;
class QSlider;

// "Picture Effects" (the "Other Effects..." filter): one effect of
// PictureEffectChoices chosen from a list, with its strength where it has
// one, previewed live.
class TdlgPictureEffects : public TPicturePreviewDialog {
  Q_OBJECT
public:
  TdlgPictureEffects(QWidget* Parent, const QImage& Picture);

  // The effect and strength of the controls as they stand.
  const TPictureEffectChoice& Choice() const;
  int Strength() const;

  QListWidget* lbxEffects;
  QLabel* lblStrength;
  QSlider* trkStrength;
  QLabel* lblStrengthValue;

protected:
  QImage Filter(const QImage& Picture, double Scale) const override;

private:
  // Sets the strength control for the effect chosen, then the preview.
  void EffectChanged();
};

// Opens "Picture Effects" on Picture: the picture with the effect on OK,
// nothing on Cancel or for a null picture.
std::optional<QImage> PromptToApplyPictureEffect(QWidget* Parent, const QImage& Picture);
