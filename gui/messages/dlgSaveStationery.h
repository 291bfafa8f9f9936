#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

// "Save as Stationery": names the file the current message is saved into
// as new stationery, in the "UserStationery" folder of the user data folder.
class TdlgSaveStationery : public QDialog {
  Q_OBJECT
public:
  TdlgSaveStationery(QWidget* Owner, const QString& UserDataFolder);

  // UserDataFolder + "UserStationery/" + the typed name as a plain base name
  // without extension + ".html"; '' while the name is not usable.
  QString GetStationeryFileName() const;
  bool SetAsDefault() const;
  void btnOKClick();

private:
  QString fUserDataFolder;
  QLineEdit* fEdtStationeryName;
  QCheckBox* fChkSetDefault;
};
