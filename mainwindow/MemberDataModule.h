#pragma once

#include <QStringList>

#include <memory>

#include "mainwindow/MailingListDataModule.h"

class TdmML;
struct TDatabaseSwitches;

// The program's data module: the member database's TdmML, opened at
// creation from the start-up switches of the command line, with the main
// window's splash window behind its hooks.
class TMemberDataModule : public TMailingListDataModule {
public:
  TMemberDataModule();
  ~TMemberDataModule() override;

  void dmMLCreate() override;
  bool DatabaseOpen() const override;
  QString DatabaseFolder() const override;
  QString DatabaseName() const override;
  TdmML* MemberDatabase() override { return fModule.get(); }
  qint64 UniqueRecords() const override;
  void CloseDatabase() override;
  void SaveDatabase(bool ShowErrors) override;

  TdmML& Module() { return *fModule; }

private:
  std::unique_ptr<TdmML> fModule;
};

// The switches of the program's parameters (Params[0] is the program):
// "/DB:" among the first three, naming a folder that holds a database,
// "/CHECKDB" among the first four, the others anywhere (any case).
TDatabaseSwitches DatabaseSwitchesFromParams(const QStringList& Params);
