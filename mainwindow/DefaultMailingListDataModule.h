#pragma once

#include "mainwindow/MailingListDataModule.h"

// The data module the program runs on until the member database installs
// its own: it resolves and makes the database folder and keeps the
// database information file "qvt_info.ddt"; the folder holds no tables.
class TDefaultMailingListDataModule : public TMailingListDataModule {
public:
  TDefaultMailingListDataModule();
  ~TDefaultMailingListDataModule() override;

  void dmMLCreate() override;
  bool DatabaseOpen() const override { return fOpen; }
  QString DatabaseFolder() const override { return fFolder; }
  QString DatabaseName() const override { return fName; }
  void CloseDatabase() override;
  void SaveDatabase(bool ShowErrors) override;

  // Opens the folder, making it when missing; false (with a message) when
  // it cannot be made.
  bool OpenDatabase(const QString& Folder);
  // The folder Path names: "DB", "%DB%" or empty stand for the default
  // database folder; the result ends in "/".
  static QString ResolveDatabaseFolder(const QString& Path);
  // The product's user data folder + Name + "/" (Name "DB" for the default).
  static QString DefaultDatabasePath(const QString& Name);

private:
  void ReadDatabaseInformation();
  void WriteDatabaseInformation();

  bool fOpen = false;
  QString fFolder;
  QString fName;
};
