#pragma once

#include <QDialog>
#include <QImage>

#include "messages/ImageTransform.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TColorComboBox;

// "Transform Image": a rotation by any number of degrees or a flip,
// previewed on a copy of the picture; the result is a transformation code
// (ImageTransform.h).
class TdlgRotateImage : public QDialog {
  Q_OBJECT
public:
  explicit TdlgRotateImage(QWidget* Parent = nullptr);

  // The picture, at most the preview's width; false (shown) when it cannot be read.
  bool LoadPreview(const QString& FileName);
  void UpdatePreview();
  // The code of the controls as they stand.
  int TransformationCode() const;
  const QImage& PreviewImage() const { return fPreview; }
  // Opens the window on FileName; 0 for Cancel, else the code with
  // BackColor the colour chosen for a rotation's corners (white to start).
  static int Execute(const QString& FileName, QColor& BackColor, QWidget* Parent = nullptr);

  QRadioButton* rdbrotate;
  QRadioButton* rdbFlipHorz;
  QRadioButton* rdbFlipVert;
  QSpinBox* edtrotate;
  QLabel* Label2;  // "degrees clockwise": a click checks "Rotate"
  QLabel* Label3;
  TColorComboBox* cmbBGColor;
  QLabel* imgPreview;
  QPushButton* btnOK;
  QPushButton* btnCancel;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  TImageTransformKind Kind() const;
  QImage fOriginal;  // the loaded picture at the preview's size
  QImage fPreview;   // the picture as transformed now
};
