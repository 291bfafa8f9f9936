#include "mainwindow/LogEntryCommands.h"

#include <QApplication>
#include <QDir>
#include <QPointer>

#include "dialogs/LogEntryOperations.h"
#include "dialogs/ReprocessEntry.h"
#include "dialogs/options/SettingsRecords.h"
#include "foundation/ControlBeep.h"
#include "foundation/DebugLogHook.h"
#include "foundation/EmailSyntax.h"
#include "foundation/Exceptions.h"
#include "foundation/FolderRoutines.h"
#include "foundation/GridDataSet.h"
#include "foundation/UserMessages.h"
#include "gui/controls/DataGrid.h"
#include "gui/dialogs/dlgEditDate.h"
#include "gui/dialogs/dlgHistoryRecord.h"
#include "gui/dialogs/dlgRemovalConfirmation.h"
#include "gui/dialogs/dlgReprocess.h"
#include "gui/importexport/GridOfficeRoutines.h"
#include "gui/memberdb/dlgGroupSelect.h"
#include "incoming/listreplies/DoubleOptIn.h"
#include "incoming/listreplies/ListReplyServices.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/HistoryGridsServices.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/SearchPanel.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/SubscribeSettings.h"
#include "mainwindow/dlgGroupSubInfo.h"
#include "mainwindow/dlgReprocessingConfirmation.h"
#include "mainwindow/dlgVacationStatus.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/loggrids/HistoryGrids.h"
#include "mainwindow/loggrids/LogGridRules.h"
#include "mainwindow/membereditor/MemberCommands.h"
#include "mainwindow/MemberPropertyAccess.h"
#include "memberdb/GroupChecks.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/ListCommands.h"
#include "memberdb/RemovedAddresses.h"
#include "memberdb/RemovedAddressesTable.h"
#include "memberdb/dmML.h"
#include "messages/automated/ManualEntryAckCheckboxes.h"
#include "messages/editor/EntryNavigator.h"
#include "gui/messages/dlgViewLogMessage.h"
#include "sending/mailsend/SendLogFiles.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

const QString kLogCommandsTag = QStringLiteral("LogEntryCommands");
constexpr int kViewerResendResult = 1000, kViewerSearchResult = 1002, kViewerEditMemberResult = 1030;

TdmML* LogDatabase() {
  TMailingListDataModule* dm = dmML();
  return dm && dm->DatabaseOpen() ? dm->MemberDatabase() : nullptr;
}

TLogTable TableOfPage(int Page) {
  switch (Page) {
    case lpErrors: return TLogTable::Errors;
    case lpDoubleOpt: return TLogTable::Pending;
    case lpVacation: return TLogTable::Vacation;
    case lpRemovals: return TLogTable::Removed;
    case lpSubscribes: return TLogTable::Links;
    case lpSendLog: return TLogTable::SendLog;
    default: return TLogTable::History;
  }
}

// The value of Field in a source row of the grid.
QVariant RowValue(const TXDataGrid& Grid, int Row, const QString& Field) {
  const TGridDataSet* data = Grid.DataSet();
  if (!data || Row < 0 || Row >= data->RecordCount()) return {};
  const int field = data->FieldIndex(Field);
  return field < 0 ? QVariant() : data->Value(Row, field);
}

// One command's view of the log frame: the page, its grid and the keys of
// the selected rows in selection order.
struct TLogContext {
  TrfmHistoryGrids* Frame = nullptr;
  TXDataGrid* Grid = nullptr;
  TdmML* DB = nullptr;
  int Page = -1;

  explicit operator bool() const { return Frame && Grid && DB; }
  QList<int> SelectedKeys() const {
    QList<int> keys;
    for (int row : Grid->SelectedSourceRows()) {
      const QVariant key = RowValue(*Grid, row, QStringLiteral("Index"));
      if (key.isValid()) keys << key.toInt();
    }
    return keys;
  }
  QVariant Focused(const QString& Field) const { return RowValue(*Grid, Grid->FocusedSourceRow(), Field); }
  int FocusedKey() const {
    const QVariant key = Focused(QStringLiteral("Index"));
    return key.isValid() ? key.toInt() : -1;
  }
  // Positions Table on the focused row; false without one.
  bool PositionOnFocused(TLORNEXTable& Table) const {
    const int key = FocusedKey();
    return key >= 0 && Table.Active() && Table.Locate(QStringLiteral("Index"), key, {});
  }
};

TLogContext ContextOf(Tfrmmain& Window) {
  TLogContext c;
  c.Frame = HistoryGridsFrame(Window);
  c.Grid = c.Frame ? c.Frame->GetCurrentGrid() : nullptr;
  c.DB = LogDatabase();
  c.Page = c.Frame ? c.Frame->GetActivePage() : -1;
  return c;
}

// The settings of the list commands for one run.
TListCommandSettings ListSettings(Tfrmmain& Window, bool IgnoreUnsubscriberBlocking) {
  TListCommandSettings s = ListCommandSettingsOf(Window.Settings().Records());
  s.Subscribe = SubscribeSettingsOf(Window.Settings().Records(), true);
  s.Subscribe.Validation.IgnoreUnsubscriberBlocking = IgnoreUnsubscriberBlocking;
  s.Subscribe.ReAddingRemovedEntries = IgnoreUnsubscriberBlocking;
  return s;
}

bool ProcessList(Tfrmmain& Window, bool Subscribe, const TSubscribeRequest& Request, bool IgnoreUnsubscriberBlocking) {
  TdmML* db = LogDatabase();
  if (!db) return false;
  TListCommands lists(*db, ListSettings(Window, IgnoreUnsubscriberBlocking));
  return lists.ProcessSubscribeOrUnsubscribe(Subscribe, Request);
}

void BoxesFor(Tfrmmain& Window, int Action, const QString& Groups, bool& Ack, bool& OptIn) {
  TManualEntryAckCheckboxes boxes;
  boxes.SetupManualEntryAckCheckboxes(Groups, Action, true);
  Ack = boxes.Acknowledge.Enabled;
  OptIn = boxes.Confirm.Enabled;
  if (Action == TManualEntryAckCheckboxes::kOtherChange) {
    Ack = Window.Settings().Records().Automated.ModifyAcknowledgement;
    OptIn = false;
  }
}

TReprocessHost ReprocessHostOf(Tfrmmain& Window) {
  TReprocessHost h;
  QPointer<Tfrmmain> window(&Window);
  h.FixNameCasing = Window.Settings().Records().Database.FixNameCasing;
  h.CheckAddress = [window](const QString& Email, bool ApplyRules, const QString& Country, const QString& Groups,
                            QString& Reason) {
    TdmML* db = LogDatabase();
    if (!window || !db) return false;
    TAddressValidation validation(db, AddressValidationSettingsOf(window->Settings().Records()));
    TSmtpAddress address{QString(), Email};
    int code = 0;
    if (validation.ValidEmailAddress(address, ApplyRules, Groups, false, code, Country)) return true;
    Reason = GetEmailErrorCode(code);
    return false;
  };
  h.CheckGroups = [](QString& Groups, bool AllowAll) {
    TdmML* db = LogDatabase();
    return db && CheckGroupSupported_GroupsText(*db, Groups, AllowAll, true, false);
  };
  h.ProcessSubscribeOrUnsubscribe = [window](bool Subscribe, const TSubscribeRequest& Request) {
    return window && ProcessList(*window, Subscribe, Request, false);
  };
  h.ChangeEmailAddress = [window](const QString& Old, const QString& New, bool Force, int Kind, bool SendAck,
                                  bool Interactive) {
    TdmML* db = LogDatabase();
    if (!window || !db) return false;
    TListCommands lists(*db, ListSettings(*window, false));
    return lists.AddressChange().ChangeEmailDomain(TSmtpAddress{QString(), Old}, TSmtpAddress{QString(), New}, Force,
                                                   Interactive, SendAck, CurrentDateTime(), Kind == 1);
  };
  return h;
}

TLogOperationsHost OperationsHostOf(Tfrmmain& Window) {
  TLogOperationsHost h;
  QPointer<Tfrmmain> window(&Window);
  TSettingsRecords& records = Window.Settings().Records();
  TdmML* db = LogDatabase();
  h.OwnFolders = {GetTempFolder()};
  if (db && !db->DatabaseFolder().isEmpty()) h.OwnFolders << db->DatabaseFolder();
  h.AddGroupChangesToRemovedList = records.Database.AddGroupChangesToRemovedList;
  h.ConfirmReprocessing = [window](const QString& Heading, const QString& Groups, int Kind) {
    TReprocessChoice c;
    if (!window) return c;
    TSettingsRecords& r = window->Settings().Records();
    c.Confirmed = ShowReprocessingConfirmation(window, Groups, Kind, Heading, r.Automated, r.OptIn);
    c.SendAcknowledgement = r.Automated.AckManualEntries;
    c.DoubleOptIn = r.OptIn.DoubleOptInManualEntries;
    return c;
  };
  h.ConfirmRemoval = [window](int Count) {
    if (!window) return int(kRemovalNo);
    TSettingsRecords& r = window->Settings().Records();
    TRemovalSettings settings{r.Database.ConfirmSingleUserDeletion, r.Database.DefaultAdminRemoveAction,
                              r.Blocking.UnsubscriberBlocking};
    return ConfirmRemoval(window, Count, true, QString(), settings, TRemovalAckHost{});
  };
  h.ProcessSubscribeOrUnsubscribe = [window](bool Subscribe, const TSubscribeRequest& Request, bool Ignore) {
    return window && ProcessList(*window, Subscribe, Request, Ignore);
  };
  h.ConfirmRequest = [](int Number) { return ConfirmRequestByNumber(Number, QString()); };
  h.ResendCurrentRequest = [window](bool Reminder) {
    TdmML* base = LogDatabase();
    if (!window || !base) throw EError(QStringLiteral("No open database"));
    TDoubleOptInProgram program;
    program.OptIn = window->Settings().Records().OptIn;
    program.NeverSendDomains_List = window->Settings().Records().GeneralSending.NeverSendDomains_List;
    TDoubleOptIn optIn(*base, program);
    optIn.ResendCurrentPendingRequest(Reminder);
  };
  h.DeleteSendLogFiles = [](const QString& LogFile) {
    TdmML* base = LogDatabase();
    return base && DeleteSendLogFiles(LogFile, QDir(base->DatabaseFolder()).filePath(QStringLiteral("SendLogs")));
  };
  h.AskDate = [](const QString& Caption, const QString& Prompt, TDateTime& Date) {
    return EditDateValue(Caption, Prompt, Date);
  };
  h.Reprocess = ReprocessHostOf(Window);
  h.BoxesEnabled = [window](int Action, const QString& Groups, bool& Ack, bool& OptIn) {
    if (window) BoxesFor(*window, Action, Groups, Ack, OptIn);
  };
  return h;
}

// Runs Work on the log frame's selection with the window's dialog bracket,
// then refreshes the view; nothing without the frame.
void RunOnLogs(Tfrmmain& Window, const char* Code,
               const std::function<void(TLogContext&, TLogEntryOperations&)>& Work) {
  Window.SetLastUsageTime(QLatin1String(Code));
  TLogContext c = ContextOf(Window);
  if (!c) return;
  TLogEntryOperations operations(*c.DB, OperationsHostOf(Window));
  Window.newformpreparation();
  try {
    Work(c, operations);
  } catch (const std::exception& E) {
    AddToDebugLog(kLogCommandsTag, ExceptionMessage(E));
    ShowUserMessage(TMessageKind::Error, ExceptionMessage(E), TMessageButtons::OK, &Window);
  }
  Window.AfterDialogDisplay(false, true);
  if (TrfmHistoryGrids* frame = HistoryGridsFrame(Window)) {
    frame->RefreshCurrentView();
    frame->UpdateHistoryActions();
  }
}

void EditMemberOfCurrentEntry(Tfrmmain& Window) {
  TrfmHistoryGrids* frame = HistoryGridsFrame(Window);
  if (!frame) return;
  EditMemberByAddress(Window, GetSmtpAddressEmail(frame->GetCurrentEntryAddress()), memEdit, true);
}

}  // namespace

void HandleLogViewerResult(Tfrmmain& Window, int Result) {
  if (Result == kViewerResendResult) Window.ResendFromSendLog();
  else if (Result == kViewerSearchResult) Window.SearchPanel().StartSearch();
  else if (Result == kViewerEditMemberResult) EditMemberOfCurrentEntry(Window);
}

namespace {

void ShowAllHistoryOfCurrentEntry(Tfrmmain& Window) {
  TrfmHistoryGrids* frame = HistoryGridsFrame(Window);
  if (!frame) return;
  const QString email = frame->GetCurrentEntryAddress().Email.trimmed();
  if (!email.isEmpty()) Window.ShowGroupHistory(email, true);
}

// The grid column by its name.
TGridColumn* Column(TXDataGrid& Grid, const char* Name) { return Grid.ColumnByName(QLatin1String(Name)); }

void CopySelectedToClipboard(Tfrmmain& Window, bool AddressesOnly) {
  Window.SetLastUsageTime(AddressesOnly ? QStringLiteral("AH") : QStringLiteral("CR"));
  TLogContext c = ContextOf(Window);
  if (!c || !c.Frame->HasSelection(true)) return;
  // Per page: the address column and the name column of the addresses; the
  // two columns ("first: second") of the records where they differ.
  struct TCopyColumns {
    const char *Address, *Name, *RecordFirst, *RecordSecond;
  };
  static const TCopyColumns kCopy[lpCount] = {
      {"dxgErrorsEmail", nullptr, nullptr, nullptr},
      {"dxgDoubleOptEmail", "dxgDoubleOptFullName", nullptr, nullptr},
      {"dxgVacationEmail", "dxgVacationFullName", nullptr, nullptr},
      {"dxgRemovalsEmail", "dxgRemovalsFullName", nullptr, nullptr},
      {"dxgSubscribesEmail", "dxgSubscribesFullName", nullptr, nullptr},
      {"dxgSendLogSenderEmail", nullptr, "dxgSendLogDate", "dxgSendLogSubject"},
      {"dxgHistoryEmail", nullptr, "dxgHistoryDate", "dxgHistoryHistoryCode"}};
  if (c.Page < 0 || c.Page >= lpCount) return;
  const TCopyColumns& k = kCopy[c.Page];
  TXDataGrid& g = *c.Grid;
  if (!AddressesOnly && k.RecordFirst)
    CopyGridAddressesToClipboard(&g, Column(g, k.RecordFirst), Column(g, k.RecordSecond), true);
  else
    CopyGridAddressesToClipboard(&g, Column(g, k.Address), k.Name ? Column(g, k.Name) : nullptr, false);
}

void ReprocessErroneousEntry(Tfrmmain& Window) {
  Window.SetLastUsageTime(QStringLiteral("EE"));
  TLogContext c = ContextOf(Window);
  if (!c || c.Page != lpErrors) return;
  Window.newformpreparation();
  if (!c.PositionOnFocused(*c.DB->tblErrors)) {
    Window.AfterDialogDisplay(false, true);
    return;
  }
  const QString email = c.DB->tblErrors->FieldByName(QStringLiteral("Email"))->AsString().trimmed();
  const QString group = c.DB->tblErrors->FieldByName(QStringLiteral("Group"))->AsString().trimmed();
  if (email.isEmpty() && group.isEmpty()) {
    Window.AfterDialogDisplay(false, true);
    return;
  }
  QPointer<Tfrmmain> window(&Window);
  TReprocessDialogHost host;
  host.Reprocess = ReprocessHostOf(Window);
  host.BoxesEnabled = [window](int Action, const QString& Groups, bool& Ack, bool& OptIn) {
    if (window) BoxesFor(*window, Action, Groups, Ack, OptIn);
  };
  TSettingsRecords& r = Window.Settings().Records();
  host.RememberedAck = r.Automated.AckManualEntries;
  host.RememberedOptIn = r.OptIn.DoubleOptInManualEntries;
  host.Remember = [window](bool AckEnabled, bool Ack, bool OptInEnabled, bool OptIn) {
    if (!window) return;
    TSettingsRecords& s = window->Settings().Records();
    if (AckEnabled) s.Automated.AckManualEntries = Ack;
    if (OptInEnabled) s.OptIn.DoubleOptInManualEntries = OptIn;
  };
  try {
    TTableEntryNavigator errors(*c.DB->tblErrors);
    TdlgReprocess dialog(c.Frame, *c.DB, std::move(host));
    dialog.SetNavigationGrid(&errors);
    dialog.exec();
  } catch (const std::exception& E) {
    AddToDebugLog(kLogCommandsTag, ExceptionMessage(E));
    ShowUserMessage(TMessageKind::Error, ExceptionMessage(E), TMessageButtons::OK, &Window);
  }
  Window.AfterDialogDisplay(false, true);
  if (TrfmHistoryGrids* frame = HistoryGridsFrame(Window)) {
    frame->RefreshCurrentView();
    frame->UpdateHistoryActions();
  }
}

void ViewHistoryRecord(Tfrmmain& Window) {
  Window.SetLastUsageTime(QStringLiteral("HV"));
  TLogContext c = ContextOf(Window);
  if (!c || c.Page != lpHistory || !c.PositionOnFocused(*c.DB->tblHistory)) return;
  Window.newformpreparation();
  int result = 0;
  try {
    TTableEntryNavigator history(*c.DB->tblHistory);
    TdmML* db = c.DB;
    result = ShowHistoryRecord(c.Frame, *db, &history, [db](int ID) { return ViewSendLogMessage(*db, ID); });
  } catch (const std::exception& E) {
    AddToDebugLog(kLogCommandsTag, ExceptionMessage(E));
  }
  Window.AfterDialogDisplay(false, true);
  // The message to resend is the one of the record shown last.
  if (result == kViewerResendResult && c.DB->tblSendLog) {
    const int message = c.DB->tblHistory->FieldByName(QStringLiteral("MessageID"))->AsInteger();
    c.DB->tblSendLog->Locate(QStringLiteral("Index"), message, {});
  }
  if (result == hrAllHistory) ShowAllHistoryOfCurrentEntry(Window);
  else HandleLogViewerResult(Window, result);
}

void EditOptInRecipient(Tfrmmain& Window, TLogContext& C) {
  TLORNEXTable& pending = *C.DB->tblPending;
  if (!C.PositionOnFocused(pending)) return;
  TSmtpAddress address{pending.FieldByName(QStringLiteral("FullName"))->AsString(),
                       pending.FieldByName(QStringLiteral("Email"))->AsString()};
  const int groupID = pending.FieldByName(QStringLiteral("Group"))->AsInteger();
  if (address.Email.trimmed().isEmpty() && groupID <= 0) return;
  const bool unsubscribe = pending.FieldByName(QStringLiteral("Action"))->AsInteger() == paUnsubscribe;
  QString group = groupID > 0 ? GetGroupName(*C.DB->tblGroups, groupID, true) : QString();
  const int key = C.FocusedKey();
  try {
    if (!ShowGroupSelectDialog(*C.DB, &Window, QStringLiteral("Edit Double Opt-In Recipient"),
                               QStringLiteral("Modify the address/group of your double opt-in recipient:\r\n\r\nNote: "
                                              "The double opt-in message will be resent!"),
                               group, true, address, false, unsubscribe, false))
      return;
    const int newGroup = group.isEmpty() && unsubscribe ? -1 : GetGroupID(*C.DB->tblGroups, group, false, true, false);
    if (newGroup == 0 || (newGroup < 0 && !unsubscribe)) {
      ShowUserMessage(TMessageKind::Error, QStringLiteral("Invalid Group"), TMessageButtons::OK, &Window);
      return;
    }
    if (!pending.Locate(QStringLiteral("Index"), key, {}))
      throw EError(QStringLiteral("Cannot locate node %1").arg(key));
    pending.Edit();
    pending.FieldByName(QStringLiteral("Email"))->SetAsString(address.Email.trimmed());
    pending.FieldByName(QStringLiteral("FullName"))->SetAsString(address.Name);
    pending.FieldByName(QStringLiteral("Group"))->SetAsInteger(newGroup);
    pending.Post();
    TDoubleOptInProgram program;
    program.OptIn = Window.Settings().Records().OptIn;
    program.NeverSendDomains_List = Window.Settings().Records().GeneralSending.NeverSendDomains_List;
    TDoubleOptIn(*C.DB, program).ResendCurrentPendingRequest(false);
  } catch (const std::exception& E) {
    if (pending.State() != dsBrowse) pending.Cancel();
    ShowUserMessage(
        TMessageKind::Error,
        QStringLiteral("An error was encountered editing your Double Opt-In recipient: ") + ExceptionMessage(E),
        TMessageButtons::OK, &Window);
  }
}

void SetVacationStatusOfSelected(Tfrmmain& Window, TLogContext& C, TLogEntryOperations& Operations) {
  TLORNEXTable& pending = *C.DB->tblPending;
  if (!C.PositionOnFocused(pending)) return;
  const QList<int> keys = C.SelectedKeys();
  TSmtpAddress address{pending.FieldByName(QStringLiteral("FullName"))->AsString(),
                       pending.FieldByName(QStringLiteral("Email"))->AsString()};
  const QVariant stored = pending.FieldByName(QStringLiteral("ExpiryDate"))->AsVariant();
  TDateTime expiry = stored.isNull() ? 0 : QDateTimeToDateTime(stored.toDateTime());
  bool onVacation = true;
  if (!ShowVacationStatusDialog(&Window, address, int(keys.size()),
                                Window.Settings().Records().Flags.MaximumVacationDays, expiry, onVacation))
    return;
  Operations.SetVacationOfSelected(keys, onVacation, expiry);
}

void ShowSubscriptionInfoOfCurrentEntry(Tfrmmain& Window, TLogContext& C) {
  if (C.Page != lpSubscribes) return;
  const int member = C.Focused(QStringLiteral("UserID")).toInt();
  const int group = C.Focused(QStringLiteral("GroupID")).toInt();
  if (member <= 0) return;
  ShowGroupSubscriptionInfo(&Window, *C.DB, member, group, C.Grid);
}

void ShowRemovalOfCurrentEntry(Tfrmmain& Window) {
  Window.SetLastUsageTime(QStringLiteral("RV"));
  TLogContext c = ContextOf(Window);
  if (!c || c.Page != lpRemovals || !c.PositionOnFocused(*c.DB->tblRemoved)) return;
  TRemovedDataTable removed(*c.DB->tblRemoved);
  ShowRemovalRecord(removed);
}

void EditHistoryEntry(Tfrmmain& Window) {
  TLogContext c = ContextOf(Window);
  if (!c || c.Page != lpHistory || !c.PositionOnFocused(*c.DB->tblHistory)) return;
  try {
    if (EditContactHistoryRow(Window, -1)) c.Frame->RefreshCurrentView();
  } catch (const std::exception& E) {
    ShowUserMessage(TMessageKind::Error, ExceptionMessage(E), TMessageButtons::OK, &Window);
  }
}

void ResendSendLogMessage(Tfrmmain& Window) {
  TLogContext c = ContextOf(Window);
  if (!c || c.Page != lpSendLog || !c.PositionOnFocused(*c.DB->tblSendLog)) return;
  HandleLogViewerResult(Window, kViewerResendResult);
}

void FindRecipientsOrResponses(Tfrmmain& Window, bool Responses) {
  Window.SetLastUsageTime(QStringLiteral("FR"));
  TLogContext c = ContextOf(Window);
  if (!c || c.Page != lpSendLog || !c.PositionOnFocused(*c.DB->tblSendLog)) return;
  TLORNEXTable& log = *c.DB->tblSendLog;
  const QString recipients = log.FieldByName(QStringLiteral("Recipients"))->AsString().trimmed();
  if (!Responses && log.FieldByName(QStringLiteral("RecipientCount"))->AsInteger() == 1 &&
      IsValidEmailAddressSyntax(recipients)) {
    EditMemberByAddress(Window, recipients, memEdit, true);
    return;
  }
  if (ShowRecipientsOfCurrentSentMessage(
          *c.DB, Responses ? QStringLiteral("Responded to Message") : QStringLiteral("Recipients of Message"), &log))
    Window.SearchPanel().StartSearch();
}

}  // namespace

void InstallLogEntryCommands(Tfrmmain& Window) {
  TActionList& list = Window.ActionList();
  auto on = [&list](const char* Name, std::function<void()> Handler) {
    list.SetHandler(QLatin1String(Name), std::move(Handler));
  };
  Tfrmmain* w = &Window;
  // Their buttons open menus.
  for (const char* name : {"actErrorReprocess", "actDoubleOptReprocess", "actRemovedReprocess", "actVacationLogMode"})
    on(name, [] {});
  on("actVacationLogTurnOn", [] { ControlBeep(); });
  on("actErrorEditAndReprocess", [w] { ReprocessErroneousEntry(*w); });
  on("actErrorReprocessAll", [w] {
    RunOnLogs(*w, "ER", [](TLogContext& C, TLogEntryOperations& O) {
      if (C.Page == lpErrors) O.ReprocessSelectedErrors(C.SelectedKeys());
    });
  });
  on("actErrorAddToUnsub", [w] {
    RunOnLogs(*w, "AU", [](TLogContext& C, TLogEntryOperations& O) {
      if (C.Page == lpErrors) O.AddSelectedErrorsToRemovedList(C.SelectedKeys());
    });
  });
  on("actHistoryDelete", [w] {
    RunOnLogs(*w, "HD", [](TLogContext& C, TLogEntryOperations& O) {
      O.DeleteSelectedEntries(TableOfPage(C.Page), C.SelectedKeys());
    });
  });
  const std::tuple<const char*, const char*, bool, bool> removals[] = {
      {"actRemovedRestore", "RO", true, false},
      {"actRemovedRemoveAgain", "RR", false, false},
      {"actRemovedRemoveFromAll", "RA", false, true}};
  for (const auto& [name, code, addBack, fromAll] : removals)
    on(name, [w, code = code, addBack = addBack, fromAll = fromAll] {
      RunOnLogs(*w, code, [addBack, fromAll](TLogContext& C, TLogEntryOperations& O) {
        if (C.Page == lpRemovals) O.ReprocessSelectedRemovals(C.SelectedKeys(), addBack, fromAll);
      });
    });
  for (const auto& [name, code, resend] : {std::tuple{"actDoubleOptProcess", "DP", false},
                                           std::tuple{"actDoubleOptResendConfirmation", "DR", true}})
    on(name, [w, code = code, resend = resend] {
      RunOnLogs(*w, code, [resend](TLogContext& C, TLogEntryOperations& O) {
        if (C.Page == lpDoubleOpt) O.ProcessSelectedOptIns(C.SelectedKeys(), resend);
      });
    });
  on("actDoubleOptEdit", [w] {
    RunOnLogs(*w, "DE", [w](TLogContext& C, TLogEntryOperations&) {
      if (C.Page == lpDoubleOpt) EditOptInRecipient(*w, C);
    });
  });
  on("actVacationLogTurnOff", [w] {
    RunOnLogs(*w, "VO", [](TLogContext& C, TLogEntryOperations& O) {
      if (C.Page == lpVacation) O.TurnOffVacationOfSelected(C.SelectedKeys());
    });
  });
  on("actVacationLogSetExpiry", [w] {
    RunOnLogs(*w, "VE", [w](TLogContext& C, TLogEntryOperations& O) {
      if (C.Page == lpVacation) SetVacationStatusOfSelected(*w, C, O);
    });
  });
  on("actSubscribesReminder", [w] {
    const bool memberLevel = QApplication::keyboardModifiers() & Qt::ShiftModifier;
    RunOnLogs(*w, "DP", [memberLevel](TLogContext& C, TLogEntryOperations& O) {
      if (C.Page == lpSubscribes) O.ChangeReminderDate(C.SelectedKeys(), memberLevel);
    });
  });
  on("actHistorySubInfo", [w] {
    RunOnLogs(*w, "HS", [w](TLogContext& C, TLogEntryOperations&) { ShowSubscriptionInfoOfCurrentEntry(*w, C); });
  });
  on("actHistoryViewEntry", [w] { ViewHistoryRecord(*w); });
  on("actHistoryEditMember", [w] {
    w->SetLastUsageTime(QStringLiteral("HE"));
    EditMemberOfCurrentEntry(*w);
  });
  on("actHistoryFilterByEmail", [w] {
    w->SetLastUsageTime(QStringLiteral("FE"));
    ShowAllHistoryOfCurrentEntry(*w);
  });
  on("actHistoryCopyAddresses", [w] { CopySelectedToClipboard(*w, true); });
  on("actHistoryCopyRecords", [w] { CopySelectedToClipboard(*w, false); });
  on("actRemovedViewRemoval", [w] { ShowRemovalOfCurrentEntry(*w); });
  on("actHistoryEditEntry", [w] { EditHistoryEntry(*w); });
  on("actSendLogResendMessage", [w] { ResendSendLogMessage(*w); });
  on("actSendLogFindRecipients", [w] { FindRecipientsOrResponses(*w, false); });
  on("actSendLogFindResponses", [w] { FindRecipientsOrResponses(*w, true); });
}
