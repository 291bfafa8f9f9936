#include "mainwindow/ListReplyProgramServices.h"

#include <QPointer>

#include "incoming/listreplies/ListReplyServices.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/SubscribeSettings.h"
#include "mainwindow/frmmain.h"
#include "memberdb/ListCommands.h"

namespace {

QPointer<Tfrmmain> gWindow;

class TWindowListReplyProgram final : public TListReplyProgram {
public:
  TdmML* Database() override {
    TMailingListDataModule* dm = dmML();
    return gWindow && dm && dm->DatabaseOpen() ? dm->MemberDatabase() : nullptr;
  }
  TBounceSettings BounceSettings() override {
    TBounceSettings s;
    if (!gWindow) return s;
    const TSettingsRecords& r = gWindow->Settings().Records();
    s.Options = r.Bounce;
    s.AllowDuplicateEmailAddresses = r.Database.AllowDuplicateEmailAddresses;
    s.DebugDeepLogging = r.Debug.DebugDeepLogging;
    s.Validation = AddressValidationSettingsOf(r);
    return s;
  }
  TDoubleOptInProgram DoubleOptInProgram() override {
    TDoubleOptInProgram p;
    if (!gWindow) return p;
    const TSettingsRecords& r = gWindow->Settings().Records();
    p.OptIn = r.OptIn;
    p.NeverSendDomains_List = r.GeneralSending.NeverSendDomains_List;
    TListCommandSettings commands;
    commands.Subscribe = SubscribeSettingsOf(r, false);
    commands.AddFailedUnsubscribesToRemovedList = r.Flags.AddFailedUnsubscribesToRemovedList;
    commands.AckManualEntries = r.Automated.AckManualEntries;
    commands.DoubleOptInManualEntries = r.OptIn.DoubleOptInManualEntries;
    p.ProcessSubscribeOrUnsubscribe = [this, commands](bool Subscribe, const TSubscribeRequest& Request) {
      TdmML* dm = Database();
      if (!dm) return false;
      TListCommands lists(*dm, commands);
      return lists.ProcessSubscribeOrUnsubscribe(Subscribe, Request);
    };
    p.ChangeEmailAddress = [this, commands](const TSmtpAddress& Old, const TSmtpAddress& New, TDateTime Date) {
      TdmML* dm = Database();
      if (!dm) return false;
      TListCommands lists(*dm, commands);
      return lists.AddressChange().ChangeEmailAddress(Old, New, false, false, true, Date, false);
    };
    return p;
  }
  int MaximumVacationDays() override {
    return gWindow ? gWindow->Settings().Records().Flags.MaximumVacationDays : 90;
  }
};

TWindowListReplyProgram gProgram;

}  // namespace

void InstallListReplyProgramServices(Tfrmmain& Window) {
  gWindow = &Window;
  InstallListReplyServices(&gProgram);
}
