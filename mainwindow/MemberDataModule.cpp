#include "mainwindow/MemberDataModule.h"

#include <QCoreApplication>

#include "foundation/AsciiCase.h"
#include "mainwindow/AutomationServices.h"
#include "mainwindow/Splash.h"
#include "mainwindow/utilities/DatabaseActions.h"
#include "memberdb/LegacyDataModule.h"
#include "memberdb/dmML.h"

TMemberDataModule::TMemberDataModule() : fModule(std::make_unique<TdmML>()) {
  TDatabaseOpenHooks& hooks = fModule->OpenHooks;
  hooks.HideSplash = [] { HideSplashWindow(); };
  hooks.SplashShowing = [] { return IsSplashShowing(); };
  hooks.BackUpMailingList = [] { RunBackUpMailingList(false, true, false); };
  hooks.UpdateDatabaseActions = [](bool Open) { MainWindowDatabaseActions(Open); };
}

TMemberDataModule::~TMemberDataModule() = default;

void TMemberDataModule::dmMLCreate() { fModule->dmMLCreate(DatabaseSwitchesFromParams(QCoreApplication::arguments())); }

bool TMemberDataModule::DatabaseOpen() const { return fModule->DatabaseOpen; }

QString TMemberDataModule::DatabaseFolder() const {
  return fModule->DatabaseOpen ? fModule->DatabaseProperties.GetDatabaseFolder() : QString();
}

QString TMemberDataModule::DatabaseName() const { return fModule->DatabaseProperties.DatabaseName; }

qint64 TMemberDataModule::UniqueRecords() const { return fModule->DatabaseProperties.UniqueRecords; }

void TMemberDataModule::CloseDatabase() {
  fModule->AutomaticBackUp = ProgramAutomaticBackUp();
  fModule->CloseDatabase();
}

void TMemberDataModule::SaveDatabase(bool ShowErrors) {
  if (fModule->DatabaseOpen) fModule->SaveDatabase(ShowErrors);
}

TDatabaseSwitches DatabaseSwitchesFromParams(const QStringList& Params) {
  TDatabaseSwitches switches;
  const auto within = [&](int count, const char* name) {
    for (qsizetype i = 1; i < std::min<qsizetype>(Params.size(), count + 1); ++i)
      if (AsciiUpper(Params[i].trimmed()) == QLatin1String(name)) return true;
    return false;
  };
  const int all = int(Params.size());
  switches.Repair = within(all, "/REPAIR");
  switches.Optimize = within(all, "/OPTIMIZE");
  switches.Rebuild = within(all, "/REBUILD");
  switches.Share = within(all, "/SHARE");
  switches.OwnSettings = within(all, "/OWNSETTINGS");
  switches.CheckDB = within(4, "/CHECKDB");
  for (qsizetype i = 1; i < std::min<qsizetype>(Params.size(), 4); ++i) {
    const QString param = Params[i].trimmed();
    if (!AsciiUpper(param).startsWith(QLatin1String("/DB:"))) continue;
    const QString folder = param.mid(4).trimmed();
    // A folder of the oldest format is taken too: opening it offers its import.
    if (FolderHoldsDatabase(folder) || IsLegacyDatabaseFolder(folder)) switches.DatabaseFolder = folder;
    break;
  }
  return switches;
}
