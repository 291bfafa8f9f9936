#include "gui/messages/PicturePreviewDialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "gui/messages/OkCancelRow.h"
#include "gui/messages/PreviewBox.h"
#include "messages/ImageResampler.h"

namespace {
constexpr int kPreviewWidth = 280;
constexpr int kPreviewHeight = 220;
}  // namespace

TPicturePreviewDialog::TPicturePreviewDialog(QWidget* Parent, const QImage& Picture)
    : QDialog(Parent), fPicture(Picture) {
  auto* layout = new QGridLayout(this);
  Controls = new QGridLayout;
  layout->addLayout(Controls, 0, 0, Qt::AlignTop);
  const TPreviewBox preview = MakePreviewBox(this, QSize(kPreviewWidth, kPreviewHeight));
  imgPreview = preview.Image;
  layout->addWidget(preview.Box, 0, 1);
  layout->setColumnStretch(1, 1);
  const TOkCancelRow buttons = MakeOkCancelRow(this, "btnOK", "btnCancel");
  btnOK = buttons.OK;
  btnCancel = buttons.Cancel;
  layout->addLayout(buttons.Layout, 1, 0, 1, 2);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  if (fPicture.isNull()) return;
  const QSize fitted = fPicture.size().boundedTo(QSize(kPreviewWidth, kPreviewHeight));
  const QSize size = fPicture.size().scaled(fitted, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
  fScale = double(size.width()) / fPicture.width();
  // The filters merge transparency onto white; the resampler would drop it, so merge first.
  QImage flat = fPicture;
  if (flat.hasAlphaChannel()) {
    flat = QImage(fPicture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter(&flat).drawImage(0, 0, fPicture);
  }
  fSample = size == flat.size() ? flat : ResampleLanczos3(flat, size.width(), size.height());
}

void TPicturePreviewDialog::UpdatePreview() {
  fPreview = fSample.isNull() ? QImage() : Filter(fSample, fScale);
  if (fPreview.isNull()) imgPreview->clear();
  else imgPreview->setPixmap(QPixmap::fromImage(fPreview));
}

std::optional<QImage> ExecutePicturePreview(TPicturePreviewDialog& Dialog) {
  if (Dialog.exec() != QDialog::Accepted) return std::nullopt;
  QImage result = Dialog.Result();
  if (result.isNull()) return std::nullopt;
  return result;
}
