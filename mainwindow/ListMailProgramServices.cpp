#include "mainwindow/ListMailProgramServices.h"

#include <QPointer>

#include "foundation/DebugLogHook.h"

#include "incoming/classify/ListMailServices.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/StartupCommandHooks.h"
#include "mainwindow/SubscribeSettings.h"
#include "mainwindow/frmmain.h"

namespace {

QPointer<Tfrmmain> gWindow;

class TWindowListMailProgram final : public TListMailProgram {
public:
  TdmML* Database() override {
    TMailingListDataModule* dm = dmML();
    return gWindow && dm && dm->DatabaseOpen() ? dm->MemberDatabase() : nullptr;
  }
  TListMailProgramSettings Settings() override {
    return gWindow ? ListMailProgramSettingsOf(gWindow->Settings().Records()) : TListMailProgramSettings{};
  }
};

TWindowListMailProgram gProgram;

}  // namespace

TListMailProgramSettings ListMailProgramSettingsOf(const TSettingsRecords& r) {
  TListMailProgramSettings s;
  s.Classify.Bounce = r.Bounce;
  s.Classify.WebForms = r.WebForms;
  s.Classify.AutomaticallyProcessReadReceipts = r.Tracking.AutomaticallyProcessReadReceipts;
  s.Classify.OnlySearchSubjectForCommands = r.Commands.OnlySearchSubjectForCommands;
  s.Commands = r.Commands;
  s.AllowRemoteAdminCommands = r.RemoteAdmin.AllowRemoteAdminCommands;
  s.FixNameCasing = r.Database.FixNameCasing;
  s.DoNotSupportSenderAddress = r.Commands.DoNotSupportSenderAddress;
  s.OnlyInsertEmailEntries = r.Database.OnlyInsertEmailEntries;
  // Unattended processing asks nobody.
  s.Lists.Subscribe = SubscribeSettingsOf(r, false);
  s.Lists.AddFailedUnsubscribesToRemovedList = r.Flags.AddFailedUnsubscribesToRemovedList;
  s.Lists.AckManualEntries = r.Automated.AckManualEntries;
  s.Lists.DoubleOptInManualEntries = r.OptIn.DoubleOptInManualEntries;
  return s;
}

void InstallListMailProgramServices(Tfrmmain& Window) {
  gWindow = &Window;
  InstallListMailServices(&gProgram);
  SetWebFormFileHook([](const QString& FileName) {
    TdmML* dm = gProgram.Database();
    if (!dm) {
      AddToDebugLog(QStringLiteral("ProcessSavedWebForm"), QStringLiteral("Error: no database is open"));
      return false;
    }
    return ProcessSavedWebForm(FileName, *dm, gProgram.Settings());
  });
}
