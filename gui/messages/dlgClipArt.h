#pragma once

#include <QDialog>
#include <memory>

#include "foundation/ProgramSettings.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class TThumbnailCache;

// "Insert Clip Art": one picture picked from the clip-art folder, whose
// subfolders are the categories; thumbnails come from a cache of 80.
class TdlgClipArt : public QDialog {
  Q_OBJECT
public:
  // Settings supplies the folder and the remembered choice, size and
  // category; the window writes them back as it closes.
  TdlgClipArt(TClipArtSettings& Settings, QWidget* Parent = nullptr);
  ~TdlgClipArt() override;

  // Empties FileName, shows the window; on OK FileName is the chosen file.
  static bool SelectClipArt(QString& FileName, TClipArtSettings& Settings, QWidget* Parent = nullptr);

  // The categories, "All Clip Art" first; Category selects its entry (the
  // first without one). False (shown) when the folder is missing.
  bool LoadCategories(const QString& Category);
  void RefreshList();
  void ShowPreview();
  void btnOKClick();
  const QString& SelectedFile() const { return fSelectedFile; }
  TThumbnailCache& Thumbnails() { return *fThumbnails; }

  QComboBox* cmbCategory;
  QListWidget* lbxClipArt;
  QLabel* imgSample;
  QPushButton* btnOK;
  QPushButton* btnCancel;

protected:
  void showEvent(QShowEvent* Event) override;
  void done(int Result) override;

private:
  void lbxClipArtClick();
  TClipArtSettings& fSettings;
  std::unique_ptr<TThumbnailCache> fThumbnails;
  QString fSelectedFile;  // full path of the chosen picture
  bool fShown = false;
};
