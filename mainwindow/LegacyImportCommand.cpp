#include "mainwindow/LegacyImportCommand.h"

#include <QAction>

#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/frmmain.h"
#include "memberdb/LegacyImport.h"
#include "memberdb/LegacyImportHooks.h"
#include "memberdb/dmML.h"

namespace {

TdmML* OpenModule() { return dmML() ? dmML()->MemberDatabase() : nullptr; }

TLegacyImportSettings ImportSettings(Tfrmmain& Window) {
  const TSettingsRecords& records = Window.Settings().Records();
  return TLegacyImportSettings{records.Database.GuessFirstLastName, records.Database.GuessCountry,
                               records.Delivery.MessageRecipientCount};
}

}  // namespace

QAction* InstallLegacyImportServices(Tfrmmain& Window) {
  SetImportOldestFormatHook([&Window](const QString& Folder) {
    if (TdmML* db = OpenModule()) CreateDatabaseFromLegacy(*db, Folder, ImportSettings(Window));
  });
  auto* action = new QAction(QStringLiteral("Import Legacy Database..."), &Window);
  action->setObjectName(QStringLiteral("actImportLegacyDatabase"));
  QObject::connect(action, &QAction::triggered, &Window, [&Window] {
    TdmML* db = OpenModule();
    if (!db || !db->DatabaseOpen) return;
    ImportLegacyDatabase(*db, ImportSettings(Window), [&Window] { Window.UpdateDisplay(false, false); });
  });
  Window.addAction(action);
  return action;
}
