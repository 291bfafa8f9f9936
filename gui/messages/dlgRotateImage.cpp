#include "gui/messages/dlgRotateImage.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "foundation/UserMessages.h"
#include "gui/messages/ColorComboBox.h"
#include "gui/messages/OkCancelRow.h"
#include "gui/messages/PreviewBox.h"
#include "messages/BoundedImage.h"
#include "messages/ImageResampler.h"

namespace {
constexpr int kPreviewWidth = 220;
constexpr int kPreviewHeight = 180;
}  // namespace

TdlgRotateImage::TdlgRotateImage(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("dlgRotateImage"));
  setWindowTitle(QStringLiteral("Transform Image"));
  auto* layout = new QGridLayout(this);
  auto* heading = new QLabel(QStringLiteral("Rotate or Flip Image"), this);
  heading->setStyleSheet(QStringLiteral("font-weight: bold;"));
  layout->addWidget(heading, 0, 0, 1, 3);
  auto radio = [this](const char* Name, const QString& Text, const QString& Hint) {
    auto* r = new QRadioButton(Text, this);
    r->setObjectName(QLatin1String(Name));
    r->setToolTip(Hint);
    connect(r, &QRadioButton::clicked, this, &TdlgRotateImage::UpdatePreview);
    return r;
  };
  rdbrotate = radio("rdbrotate", QStringLiteral("&Rotate"),
                    QStringLiteral("If selected then the image will be rotated by the value specified here"));
  rdbFlipHorz = radio("rdbFlipHorz", QStringLiteral("Flip &horizontally"),
                      QStringLiteral("This option will move the left of the image to the right and visa versa"));
  rdbFlipVert = radio("rdbFlipVert", QStringLiteral("Flip &vertically"),
                      QStringLiteral("This option will move the top of the image to the bottom and visa versa"));
  rdbrotate->setChecked(true);
  edtrotate = new QSpinBox(this);
  edtrotate->setObjectName(QStringLiteral("edtrotate"));
  edtrotate->setRange(-360, 360);
  edtrotate->setSingleStep(90);
  edtrotate->setValue(90);
  edtrotate->setToolTip(QStringLiteral("Specify the number of degrees by which to rotate the image"));
  Label2 = new QLabel(QStringLiteral("degrees clockwise"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->installEventFilter(this);
  Label3 = new QLabel(QStringLiteral("Background color:"), this);
  Label3->setObjectName(QStringLiteral("Label3"));
  cmbBGColor = new TColorComboBox(this);
  cmbBGColor->setObjectName(QStringLiteral("cmbBGColor"));
  cmbBGColor->SetShowText(false);
  cmbBGColor->SetColorValue(QColor(0, 0, 0));
  cmbBGColor->setToolTip(
      QStringLiteral("Choose the color that will be used for the blank areas created by the rotation"));
  Label3->hide();
  cmbBGColor->hide();
  layout->addWidget(rdbrotate, 1, 0);
  layout->addWidget(edtrotate, 1, 1);
  layout->addWidget(Label2, 1, 2);
  layout->addWidget(Label3, 2, 1);
  layout->addWidget(cmbBGColor, 2, 2);
  layout->addWidget(rdbFlipHorz, 3, 0, 1, 3);
  layout->addWidget(rdbFlipVert, 4, 0, 1, 3);
  const TPreviewBox preview = MakePreviewBox(this, QSize(kPreviewWidth, kPreviewHeight));
  imgPreview = preview.Image;
  layout->addWidget(preview.Box, 0, 3, 6, 1);
  const TOkCancelRow buttons = MakeOkCancelRow(this, "btnOK", "btnCancel");
  btnOK = buttons.OK;
  btnCancel = buttons.Cancel;
  layout->addLayout(buttons.Layout, 6, 0, 1, 4);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(edtrotate, &QSpinBox::valueChanged, this, [this] {  // edtrotateChange
    if (!isVisible()) return;
    if (!rdbrotate->isChecked()) rdbrotate->setChecked(true);
    UpdatePreview();
  });
  connect(cmbBGColor, &TColorComboBox::ColorChanged, this, [this] {  // cmbBGColorChange
    if (isVisible()) UpdatePreview();
  });
}

bool TdlgRotateImage::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == Label2 && Event->type() == QEvent::MouseButtonRelease) {  // Label2Click
    rdbrotate->setChecked(true);
    UpdatePreview();
    return true;
  }
  return QDialog::eventFilter(Watched, Event);
}

TImageTransformKind TdlgRotateImage::Kind() const {
  if (rdbFlipHorz->isChecked()) return TImageTransformKind::FlipHorizontal;
  if (rdbFlipVert->isChecked()) return TImageTransformKind::FlipVertical;
  return TImageTransformKind::Rotate;
}

int TdlgRotateImage::TransformationCode() const { return ::TransformationCode(Kind(), edtrotate->value()); }

bool TdlgRotateImage::LoadPreview(const QString& FileName) {
  const TBoundedImage picture = ReadBoundedImage(FileName);
  if (picture.Image.isNull()) {
    ShowUserMessage(TMessageKind::Error, picture.Error, TMessageButtons::OK, this);
    return false;
  }
  const QImage& image = picture.Image;
  const int width = qMin(kPreviewWidth, image.width());
  const int height = qMax(1, int(qint64(image.height()) * width / qMax(1, image.width())));
  fOriginal = ResampleLanczos3(image.convertToFormat(QImage::Format_ARGB32), width, height);
  UpdatePreview();
  return true;
}

void TdlgRotateImage::UpdatePreview() {
  const bool colour = TransformNeedsBackground(Kind(), edtrotate->value());
  Label3->setVisible(colour);
  cmbBGColor->setVisible(colour);
  fPreview = ApplyTransformation(fOriginal, TransformationCode(), cmbBGColor->ColorValue());
  if (fPreview.isNull()) {
    imgPreview->clear();
    return;
  }
  imgPreview->setPixmap(QPixmap::fromImage(
      fPreview.scaled(imgPreview->size().boundedTo(QSize(kPreviewWidth, kPreviewHeight)), Qt::KeepAspectRatio,
                      Qt::SmoothTransformation)));
}

int TdlgRotateImage::Execute(const QString& FileName, QColor& BackColor, QWidget* Parent) {
  BackColor = QColor(Qt::white);
  TdlgRotateImage dialog(Parent ? Parent : QApplication::activeWindow());
  if (!dialog.LoadPreview(FileName)) return kCancelledTransform;
  if (dialog.exec() != QDialog::Accepted) return kCancelledTransform;
  BackColor = dialog.cmbBGColor->ColorValue();
  return dialog.TransformationCode();
}
