#pragma once

#include <QDialog>
#include <QImage>
#include <optional>

class QGridLayout;
class QLabel;
class QPushButton;

// The frame of the picture preview dialogs: the controls at the left, a
// live preview at the right, OK and Cancel below. The preview is a copy of
// the picture shrunk to the preview's size, filtered again whenever a
// subclass calls UpdatePreview; the whole picture is filtered only on OK.
class TPicturePreviewDialog : public QDialog {
  Q_OBJECT
public:
  TPicturePreviewDialog(QWidget* Parent, const QImage& Picture);

  // The shrunken copy as the controls filter it now.
  const QImage& PreviewImage() const { return fPreview; }
  // The whole picture as the controls filter it now.
  QImage Result() const { return Filter(fPicture, 1.0); }

  QLabel* imgPreview;
  QPushButton* btnOK;
  QPushButton* btnCancel;

protected:
  // Filters Picture, a copy of the picture scaled by Scale (0..1].
  virtual QImage Filter(const QImage& Picture, double Scale) const = 0;
  // REQUIRES: the subclass's controls are made (call it last in its constructor).
  void UpdatePreview();
  QGridLayout* Controls;  // the subclass's controls go here

private:
  QImage fPicture;  // the whole picture
  QImage fSample;   // the picture at the preview's size
  double fScale = 1.0;  // fSample's size against fPicture's
  QImage fPreview;
};

// Runs Dialog; the whole picture filtered on OK, nothing on Cancel.
std::optional<QImage> ExecutePicturePreview(TPicturePreviewDialog& Dialog);
