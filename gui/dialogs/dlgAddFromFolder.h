#pragma once

#include <QDialog>

#include <memory>

#include "dialogs/FolderAddressExtraction.h"

namespace Ui {
class TdlgAddFromFolder;
}

// "Retrieve Addresses from Folder (Step 1 of 2)": the folder, the file type
// and whether sub-folders count. Reads its settings from IniFileName when
// made; "Next" refuses a folder that does not exist, else writes them and
// closes with OK.
class TdlgAddFromFolder : public QDialog {
  Q_OBJECT
public:
  explicit TdlgAddFromFolder(const QString& IniFileName, QWidget* Parent = nullptr);
  ~TdlgAddFromFolder() override;
  // The settings as the controls show them.
  TFolderExtractionSettings Settings() const;
  void btnNextClick();

private:
  std::unique_ptr<Ui::TdlgAddFromFolder> ui;
  QString fIniFileName;
};

// "Add/Remove from Folder..." with this window as its first step (shown
// again while the chosen folder holds no file of the type).
void RunAddFromFolder(const QString& IniFileName, TFolderExtractionSteps Steps, QWidget* Parent = nullptr);
