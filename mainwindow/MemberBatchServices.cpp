#include "mainwindow/MemberBatchServices.h"

#include <exception>

#include "dialogs/MemberBatchEngine.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/UserMessages.h"
#include "gui/controls/DataGrid.h"
#include "incoming/listreplies/ListReplyServices.h"
#include "mainwindow/MailingListDataModule.h"
#include "tasks/automated/AutomatedSenders.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/SubscribeSettings.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/membereditor/MemberCommandHooks.h"
#include "memberdb/BlockedListEntries.h"
#include "memberdb/dmML.h"
#include "sending/sms/SmsText.h"

namespace {

TMemberBatchServices BatchServicesOf(Tfrmmain& Window, const TMemberBatchRequest& Request) {
  const TSettingsRecords& r = Window.Settings().Records();
  TMemberBatchServices s;
  s.ListCommands = ListCommandSettingsOf(r);
  s.AddGroups = Request.AddGroups;
  s.RemoveGroups = Request.RemoveGroups;
  s.SendWelcome = Request.SendWelcome;
  s.GroupChanges.AddGroupChangesToRemovedList = r.Database.AddGroupChangesToRemovedList;
  s.AddressSettings = AddressValidationSettingsOf(r);
  s.Blocking = &r.Blocking;
  s.BounceDays = r.Bounce.BounceDays;
  s.MemberStep = Request.MemberStep;
  s.AddToBlockedList = &AddToBlockedListForBatch;
  s.IsValidPhoneNumber = [](const QString& Number) { return IsValidPhoneNumber(Number); };
  s.ProcessManualBounce = [](const TSmtpAddress& Address) { return ProcessManualBounce(0, Address, 0); };
  s.SendReminderMessage = [](int MemberID, int GroupID) { ::SendReminderMessage(MemberID, GroupID); };
  s.SendBirthdayGreeting = [](const TSmtpAddress& Address, const TQVTAddress& Details, const QString& Language,
                              TDateTime Date) { return ::SendBirthdayGreeting(Address, Details, Language, Date, {}); };
  s.FreezeGrid = [&Window](bool Freeze) {
    if (TXDataGrid* grid = Window.MemberGridView()) grid->setUpdatesEnabled(!Freeze);
  };
  return s;
}

}  // namespace

bool AddToBlockedListForBatch(TdmML& DM, const QString& Item) {
  return AddItemToBlockedList(DM, Item, true, true);
}

void InstallMemberBatchServices(Tfrmmain& Window) {
  SetMemberBatchOperationHook([&Window](const TMemberBatchRequest& Request) {
    TMailingListDataModule* module = dmML();
    TdmML* db = module && module->DatabaseOpen() ? module->MemberDatabase() : nullptr;
    if (!db) {
      AddToDebugLog(QStringLiteral("BatchProcessMembers"), QStringLiteral("No open database"));
      return false;
    }
    TMemberBatchEngine engine(*db, BatchServicesOf(Window, Request));
    TMemberBatchParams p;
    p.Action = Request.Action;
    p.IntParam = Request.Argument;
    p.TextParam = Request.Text;
    p.DateParam = Request.Date;
    p.ReplaceType = Request.ReplaceType;
    p.Items = Request.Collected;
    try {
      if (Request.AllMembers) return engine.ProcessAllMembers(p);
      if (Request.DisplayedMembers) return engine.ProcessDisplayedMembers(p);
      return engine.ProcessMembers(p, Request.MemberIDs);
    } catch (const std::exception& E) {
      AddToDebugLog(QStringLiteral("BatchProcessMembers"), ExceptionMessage(E));
      ShowUserMessage(TMessageKind::Error, ExceptionMessage(E), TMessageButtons::OK, &Window);
      return false;
    }
  });
}
