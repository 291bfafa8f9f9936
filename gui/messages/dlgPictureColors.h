#pragma once

#include <QImage>
#include <optional>

#include "gui/messages/PicturePreviewDialog.h"
#include "messages/PictureAdjustmentChoices.h"

class QSlider;

// "Picture Colors" (the "Other..." colour filter): brightness, contrast,
// saturation, hue and gamma on sliders, previewed live.
class TdlgPictureColors : public TPicturePreviewDialog {
  Q_OBJECT
public:
  TdlgPictureColors(QWidget* Parent, const QImage& Picture);

  // The adjustments of the sliders as they stand.
  const TColorAdjustments& Adjustments() const { return fAdjustments; }
  // The slider of an adjustment (object names in ColorAdjustmentChoices).
  QSlider* Slider(TColorAdjustment Which) const;

protected:
  QImage Filter(const QImage& Picture, double Scale) const override;

private:
  TColorAdjustments fAdjustments;
};

// Opens "Picture Colors" on Picture: the adjusted picture on OK, nothing
// on Cancel or for a null picture.
std::optional<QImage> PromptToAdjustPictureColours(QWidget* Parent, const QImage& Picture);
