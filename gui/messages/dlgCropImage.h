#pragma once

#include <QDialog>

class QPushButton;
class TCropView;

// "Crop Image": a selection drawn on the picture; OK writes the cut-out.
class TdlgCropImage : public QDialog {
  Q_OBJECT
public:
  explicit TdlgCropImage(QWidget* Parent = nullptr);

  // Loads File into the view; false when it cannot be read.
  bool LoadImage(const QString& File, QString* Error = nullptr);
  void SetGrayCrop(bool Gray);
  // Opens the window on SourceFile; on OK the selection is written to
  // DestFile (JPEG files with the editor's JPEG quality) and the result is
  // true. A picture that cannot be read or a cut-out that cannot be
  // written shows "An error was encountered cropping your image.".
  static bool Execute(const QString& SourceFile, const QString& DestFile, QWidget* Parent = nullptr);

  TCropView* CropView;
  QPushButton* btnok;
  QPushButton* btncancel;

protected:
  void showEvent(QShowEvent* Event) override;  // FormShow

private:
  void btnokClick();
  void SelectionChanging();
  bool fShown = false;
};
