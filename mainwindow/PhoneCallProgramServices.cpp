#include "mainwindow/PhoneCallProgramServices.h"

#include "dialogs/phone/PhoneDialing.h"
#include "gui/dialogs/phone/dlgPhoneCall.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/membereditor/MemberCommandHooks.h"
#include "mainwindow/membereditor/MemberCommands.h"
#include "memberdb/CurrentMemberAccessors.h"
#include "memberdb/dmML.h"

namespace {

QStringList CurrentMemberNumbers(Tfrmmain& Window) {
  TMailingListDataModule* dm = dmML();
  if (!dm || !dm->DatabaseOpen() || !PositionCurrentMember(Window)) return {};
  TdmML& db = *dm->MemberDatabase();
  return PhoneCallNumbers(GetCurrentMemberAddressRecord(db).Phone, GetCurrentMemberMobile(db));
}

}  // namespace

void InstallPhoneCallServices(Tfrmmain& Window) {
  SetPhoneCallDialogHook([&Window] {
    auto& flags = Window.Settings().Records().Flags;
    TPhoneCallSettings settings{flags.PhoneDialingPort, flags.PhoneDialingAddHistory,
                                {flags.PhoneDialingDevice1, flags.PhoneDialingDevice2, flags.PhoneDialingDevice3,
                                 flags.PhoneDialingDevice4}};
    const int result = RunPhoneCall(CurrentMemberNumbers(Window), settings, &Window);
    flags.PhoneDialingAddHistory = settings.AddHistory;
    return result;
  });
}
