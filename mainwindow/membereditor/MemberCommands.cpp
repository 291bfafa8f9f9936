/*
 * Connects the main window's member actions to the work behind them: InstallMemberCommands
 * registers the handlers by action name, and the helpers above it carry them out. A typical
 * command fetches the open database, checks the selection, positions the member table on the
 * current member, asks the user, and then changes that record directly or hands a list of member
 * IDs to RunMemberBatchOperation. The current record of tblMain is shared state: single-member
 * paths act on it, so positioning has to come before captions, addresses or changes are taken from
 * it. RunBulkWork wraps the changing work with the hourglass, the bulk flag and the refreshes,
 * while dialogs run between newformpreparation and AfterDialogDisplay.
 */
#include "mainwindow/membereditor/MemberCommands.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTextEdit>

#include <algorithm>

#include "foundation/ControlBeep.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/GridDataSet.h"
#include "foundation/MailRoutines.h"
#include "foundation/SettingsFolder.h"
#include "foundation/TextFiles.h"
#include "foundation/UserMessages.h"
#include "gui/controls/ClipboardRoutines.h"
#include "gui/controls/DataGrid.h"
#include "gui/dialogs/dlgRemovalConfirmation.h"
#include "gui/controls/XjvCheckTreeView.h"
#include "gui/memberdb/GroupTree.h"
#include "gui/memberdb/dlgGroupSelect.h"
#include "gui/memberdb/dlgHistoryAdd.h"
#include "gui/memberdb/dlgReplace.h"
#include "incoming/listreplies/ListReplyServices.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/MainRibbon.h"
#include "mainwindow/MemberGrid.h"
#include "mainwindow/ModeTree.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/StartupCommandHooks.h"
#include "mainwindow/SubscribeSettings.h"
#include "mainwindow/dlgVacationStatus.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/membereditor/MemberCommandHooks.h"
#include "mainwindow/membereditor/MemberCommandRules.h"
#include "mainwindow/membereditor/MemberExport.h"
#include "mainwindow/membereditor/MemberWindowRoutines.h"
#include "mainwindow/membereditor/dlgGroupsOfUser.h"
#include "mainwindow/membereditor/dlgMemberEdit.h"
#include "memberdb/AdminDeletions.h"
#include "memberdb/BlockedListEntries.h"
#include "memberdb/CurrentMemberAccessors.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/HistoryDataModule.h"
#include "memberdb/MemberGroupChanges.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/RecordWrites.h"
#include "memberdb/UnsubscribeCommand.h"
#include "memberdb/VacationMode.h"
#include "memberdb/dmML.h"
#include "messages/automated/ManualEntryAckCheckboxes.h"
#include "outlook/OutlookRoutines.h"
#include "tableengine/sql/LORNEXGridDataSet.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

const QString kTag = QStringLiteral("MemberCommands");
const QString kNoSelection = QStringLiteral("You have not selected any members.");
// The largest address file loaded for the address-processing dialog.
constexpr qint64 kLargestAddressFile = 16 * 1024 * 1024;

// Null both without a data module and with the database closed, so one null test covers the two
// cases. Commands call it afresh instead of keeping the pointer, and the member editor receives
// the function itself.
TdmML* OpenDatabase() {
  TMailingListDataModule* dm = dmML();
  return dm && dm->DatabaseOpen() ? dm->MemberDatabase() : nullptr;
}

// Yields source row numbers, which stay valid as indexes into the grid's data when the view is
// grouped; a window without a grid view gives an empty list.
QList<int> SelectedRows(Tfrmmain& Window) {
  QList<int> rows;
  TXDataGrid* grid = Window.MemberGridView();
  if (!grid) return rows;
  // Source rows: a grouped grid's nodes sit under grouping rows.
  return grid->SelectedSourceRows();
}

// Counts 0 outside the member modes even if the grid still holds selected rows, which is how
// CheckMembersSelected refuses a command there. SelectedRows itself makes no such test.
int SelectedCount(Tfrmmain& Window) {
  return IsMemberMode(Window.GetCurrentMode()) ? int(SelectedRows(Window).size()) : 0;
}

void Inform(const QString& Text, Tfrmmain& Window) {
  ShowUserMessage(TMessageKind::Information, Text, TMessageButtons::OK, &Window);
}

// Just an explicit Yes goes ahead; a different answer from the message counts as a refusal.
bool Ask(const QString& Text, Tfrmmain& Window) {
  return ShowUserMessage(TMessageKind::Question, Text, TMessageButtons::YesNo, &Window) == TMessageAnswer::Yes;
}

// The work that changes or deletes members: the hourglass and the data
// module's bulk flag, cleared, refreshed and repainted however it ends;
// after deletions the member table's after-delete refresh runs once.
void RunBulkWork(Tfrmmain& Window, TdmML& DB, const QString& Code, bool Deletes, const std::function<void()>& Work) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  DB.BulkOperation = true;
  // A standard exception ends here: it is logged and shown, and the clean-up below still runs. The
  // caller is not told, so a command that needs the outcome must carry it out of Work in a
  // captured variable, as UpdateFieldOfMembers does with ran.
  try {
    Work();
  } catch (const std::exception& E) {
    AddToDebugLog(kTag, QString::fromUtf8(E.what()));
    ShowUserMessage(TMessageKind::Error, QString::fromUtf8(E.what()), TMessageButtons::OK, &Window);
  }
  // The flag drops before the after-delete call, so that call already runs in normal operation.
  // With Deletes set it is made even when Work threw halfway or returned early, because some
  // members may be gone by then.
  DB.BulkOperation = false;
  if (Deletes) DB.tblMainAfterDelete(DB.tblMain.get());
  QApplication::restoreOverrideCursor();
  Window.MemberGrid().Refresh();
  Window.UpdateDisplay(true, false);
  if (Window.GetCurrentMode() == 4) Window.RepaintGroupTree();
  Window.RefreshMemberProperties();
  // An empty Code means the command records no usage time here; several commands record theirs
  // themselves or not at all.
  if (!Code.isEmpty()) Window.SetLastUsageTime(Code);
}

// The batch request over the selection.
TMemberBatchRequest Batch(Tfrmmain& Window, int Action, int Argument = 0) {
  // Argument takes its meaning from Action: the removal mode for mbaRemove, the days for
  // mbaEnableVacation, the history type for mbaAddHistory. Reading the IDs can throw, so call this
  // within RunBulkWork or through TryBatch. The selection is captured at this moment; later
  // changes in the grid do not reach the request.
  TMemberBatchRequest r;
  r.Action = Action;
  r.Argument = Argument;
  r.MemberIDs = GetSelectedMemberIDs(Window);
  return r;
}

// Batch() outside the bulk work: a failure to read the selection is shown;
// false then.
bool TryBatch(Tfrmmain& Window, int Action, TMemberBatchRequest& Request, int Argument = 0) {
  try {
    // Request is assigned after the whole batch request has been built, so a failed read leaves
    // the caller's request as it was.
    Request = Batch(Window, Action, Argument);
    return true;
  } catch (const std::exception& E) {
    ShowUserMessage(TMessageKind::Error, QString::fromUtf8(E.what()), TMessageButtons::OK, &Window);
    return false;
  }
}

// Falls back to the internal action name when the list holds no such action, so callers can pass
// the result on without a null test.
QString CaptionOf(Tfrmmain& Window, const char* Action) {
  QAction* a = Window.ActionList().Action(QLatin1String(Action));
  return a ? a->text() : QLatin1String(Action);
}

// "Confirm Removal" over the window's settings: the reason, the
// acknowledgement boxes of the removal for all groups, and the choices kept.
int ConfirmMemberRemovalWithSettings(TSettingsRecords& Records, int Selected, const QString& Caption) {
  // A working copy for the dialog. After the call two of its three values are copied back into
  // Records; the blocking setting goes in but is not written back from here.
  TRemovalSettings settings{Records.Database.ConfirmSingleUserDeletion, Records.Database.DefaultAdminRemoveAction,
                            Records.Blocking.UnsubscriberBlocking};
  // Both callbacks share these objects: SetupBoxes prepares and loads the boxes, SaveBoxes later
  // stores from the same ones. Shared ownership keeps them alive as long as the host or a copy of
  // its callbacks exists.
  auto boxes = std::make_shared<TManualEntryAckCheckboxes>();
  auto loaded = std::make_shared<bool>(false);
  TRemovalAckHost host;
  host.SetupBoxes = [&Records, boxes, loaded](int Action) {
    boxes->SetupManualEntryAckCheckboxes(QStringLiteral("ALL GROUPS"), Action, true);
    // The stored choices are loaded on the first call alone. When the user picks another removal
    // action the boxes are set up again for it, without loading the settings over choices made in
    // the meantime.
    if (!*loaded) {
      boxes->LoadManualEntryAckCheckboxes(Records.Automated, Records.OptIn);
      *loaded = true;
    }
    TRemovalAckBoxes b;
    b.AckEnabled = boxes->Acknowledge.Enabled;
    b.AckChecked = boxes->Acknowledge.Checked;
    b.ConfirmEnabled = boxes->Confirm.Enabled;
    b.ConfirmChecked = boxes->Confirm.Checked;
    b.ConfirmCaption = boxes->ConfirmCaption;
    return b;
  };
  // The dialog hands its ticks back as plain booleans; they go into the shared boxes first because
  // the save routine writes from those into the automated-message and opt-in settings.
  host.SaveBoxes = [&Records, boxes](bool Acknowledge, bool Confirm) {
    boxes->Acknowledge.Checked = Acknowledge;
    boxes->Confirm.Checked = Confirm;
    boxes->SaveManualEntryAckCheckboxes(Records.Automated, Records.OptIn);
  };
  const int action = ConfirmRemoval(QApplication::activeWindow(), Selected, false, Caption, settings, host);
  // Copied back whatever the answer was, so a changed preference is not tied to going through with
  // the removal.
  Records.Database.ConfirmSingleUserDeletion = settings.ConfirmSingleUserDeletion;
  Records.Database.DefaultAdminRemoveAction = settings.DefaultAdminRemoveAction;
  // "No" is folded into "cancelled", so callers need to test a single value; RemoveMembers
  // compares with kRemovalCancelled and nothing else.
  return action == kRemovalNo ? kRemovalCancelled : action;
}

// "Update Field of Members..." (Mode 0) and "Replace..." (Mode 2): the field
// dialog, then batch action 12 over the displayed members when the dialog
// says all members, else over the selection.
bool UpdateFieldOfMembers(Tfrmmain& Window, int Mode, int Selected) {
  // True just when the batch operation ran and reported success. A closed database, a cancelled
  // dialog and a failure all give false.
  TdmML* db = OpenDatabase();
  if (!db) return false;
  Window.newformpreparation();
  bool ran = false;
  try {
    TdlgReplace dialog(*db, GetSettingsIniFilename(), &Window);
    dialog.SetAddGroupChangesToRemovedList(Window.Settings().Records().Database.AddGroupChangesToRemovedList);
    if (dialog.Execute(Mode == 2 ? rtReplaceText : rtSetField, Selected)) {
      TMemberBatchRequest request;
      request.Action = mbaUpdateField;
      request.ReplaceType = dialog.GetReplaceType();
      // The step refers to the dialog on this stack frame, which holds the field and the new
      // value. The batch therefore has to run inside this scope, before the dialog is destroyed.
      request.MemberStep = [&dialog](TdmML&) { dialog.ProcessCurrentMember(); };
      request.DisplayedMembers = dialog.GetAllMembers();
      // MemberIDs stays empty for the displayed members, where DisplayedMembers alone says what to
      // process. Reading the selection here, before RunBulkWork, leaves a failure to the catch
      // below.
      if (!request.DisplayedMembers) request.MemberIDs = GetSelectedMemberIDs(Window);
      // RunBulkWork handles exceptions of the batch itself, and ran then keeps its false. The
      // surrounding catch serves the dialog and the reading of the selection.
      RunBulkWork(Window, *db, QString(), false,
                  [&] { ran = RunMemberBatchOperation(CaptionOf(Window, "actUpdateField"), request); });
    }
  } catch (const std::exception& E) {
    ShowUserMessage(TMessageKind::Error, QString::fromUtf8(E.what()), TMessageButtons::OK, &Window);
  }
  // Reached after success, cancel and a caught exception alike, so the earlier newformpreparation
  // gets its counterpart.
  Window.AfterDialogDisplay(false, false);
  return ran;
}

void RemoveMembers(Tfrmmain& Window) {
  TdmML* db = OpenDatabase();
  if (!db || !CheckMembersSelected(Window, true)) return;
  const int n = SelectedCount(Window);
  // Positioning comes before the question so that the caption shown and the record deleted in the
  // single-member path belong to the same member.
  PositionCurrentMember(Window);
  const int mode = ConfirmMemberRemoval(n, GetCurrentMemberCaption(*db));
  if (mode == kRemovalCancelled) return;
  RunBulkWork(Window, *db, QStringLiteral("RM"), true, [&] {
    // One member is deleted directly as the current record; more go by ID through the batch
    // operation. The chosen removal mode travels along in both cases, as a parameter or as the
    // request's Argument.
    if (n == 1) {
      TUnsubscribeCommand unsubscribe(*db, ListCommandSettingsOf(Window.Settings().Records()));
      DeleteCurrentMemberByAdmin(*db, unsubscribe, mode, true);
    } else {
      RunMemberBatchOperation(CaptionOf(Window, "actRemoveMember"), Batch(Window, mbaRemove, mode));
    }
  });
}

void BlockMembers(Tfrmmain& Window, bool Domain) {
  TdmML* db = OpenDatabase();
  if (!db || !CheckMembersSelected(Window, true)) return;
  const int n = SelectedCount(Window);
  PositionCurrentMember(Window);
  // Taken before the question and kept: the question names it, and the blocked-list entry is built
  // from the same text afterwards.
  const QString email = GetCurrentMemberAddress(*db).Email;
  if (!Ask(BlockQuestion(Domain, n, GetCurrentMemberCaption(*db), email), Window)) return;
  RunBulkWork(Window, *db, QString(), true, [&] {
    // The returns in this lambda leave the work, not the command: RunBulkWork still clears the
    // flag and refreshes the window after them.
    if (n > 1) {
      RunMemberBatchOperation(CaptionOf(Window, Domain ? "actBlockDomain" : "actBlockMember"),
                              Batch(Window, Domain ? mbaBlockDomain : mbaBlockAddress));
      return;
    }
    // The entry is added first. If that reports false, the member stays in the database, so nobody
    // is removed without the block being in place.
    if (!AddItemToBlockedList(*db, BlockedEntryFor(Domain, email), false, true)) return;
    RemoveCurrentMemberAndSubbedGroups(*db, adDeleteByAdmin,
                                       Domain ? QStringLiteral("Moving domains to Blocked Addresses List")
                                              : QStringLiteral("Moving addresses to Blocked Addresses List"),
                                       true, CurrentDateTime(), 1001, true);
  });
}

// Days counts from today; 0 stands for a vacation without an end date, which is what the plain
// "on" command passes. AskFirst is off for SetVacationExpiry, whose dialog has already taken the
// decision. An empty selection returns silently here, without the beep and message of
// CheckMembersSelected.
void SetVacation(Tfrmmain& Window, bool Enable, int Days, bool AskFirst) {
  TdmML* db = OpenDatabase();
  if (!db) return;
  const int n = SelectedCount(Window);
  if (n == 0) return;
  PositionCurrentMember(Window);
  if (AskFirst && !Ask(VacationQuestion(Enable, n, GetCurrentMemberCaption(*db)), Window)) return;
  RunBulkWork(Window, *db, QString(), false, [&] {
    if (n > 1) {
      RunMemberBatchOperation(CaptionOf(Window, Enable ? "actVacationModeOn" : "actVacationModeOff"),
                              Batch(Window, Enable ? mbaEnableVacation : mbaDisableVacation, Days));
      return;
    }
    TVacationMode vacation(*db);
    // A refused change comes back as false and not as an exception, so it has to be reported here;
    // RunBulkWork would show nothing.
    if (!vacation.SetCurrentMemberVacation(Enable, Days, CurrentDateTime(), -1, 0))
      ShowUserMessage(TMessageKind::Error, QStringLiteral("The vacation mode of the member could not be changed."),
                      TMessageButtons::OK, &Window);
  });
}

void SetVacationExpiry(Tfrmmain& Window) {
  TdmML* db = OpenDatabase();
  if (!db || !CheckMembersSelected(Window, true)) return;
  // Recorded before the dialog opens, so a cancelled dialog counts as a use too.
  Window.SetLastUsageTime(QStringLiteral("SV"));
  const int n = SelectedCount(Window);
  PositionCurrentMember(Window);
  TLORNEXTable& main = *db->tblMain;
  // The dialog starts from the state of the current member even when several are selected; what
  // the user accepts is then applied to the whole selection.
  bool onVacation = main.FieldByName(QStringLiteral("Vacation"))->AsBoolean();
  // 0 means no end date. The expiry is looked up just for a member who is on vacation; the dialog
  // may change both end and onVacation.
  TDateTime end = onVacation ? GetVacationExpiryDate(main.FieldByName(QStringLiteral("Index"))->AsInteger()) : 0;
  Window.newformpreparation();
  const bool accepted = ShowVacationStatusDialog(&Window, GetCurrentMemberAddress(*db), n,
                                                 Window.Settings().Records().Flags.MaximumVacationDays, end,
                                                 onVacation);
  Window.AfterDialogDisplay(false, true);
  if (!accepted) return;
  int days = 0;
  // Days stays 0 for switching vacation off and for a vacation without an end. An end date three
  // days from today gives 3; today's date or an earlier one is refused and nothing is changed,
  // because it must not turn into the endless case.
  if (onVacation && end > 0) {
    QString error;
    if (!VacationDaysUntil(end, CurrentDateTime(), days, error)) {
      ShowUserMessage(TMessageKind::Error, error, TMessageButtons::OK, &Window);
      return;
    }
  }
  SetVacation(Window, onVacation, days, false);
}

void SetSendingRights(Tfrmmain& Window, bool CanSend) {
  TdmML* db = OpenDatabase();
  if (!db || !CheckMembersSelected(Window, true)) return;
  const int n = SelectedCount(Window);
  PositionCurrentMember(Window);
  // Sending rights change without a question. Several members go to the batch operation, while one
  // is written straight to the record that PositionCurrentMember made current, touching the
  // SendRights field alone.
  RunBulkWork(Window, *db, QString(), false, [&] {
    if (n > 1) {
      RunMemberBatchOperation(CaptionOf(Window, CanSend ? "actMemberCanSend" : "actMemberCannotSend"),
                              Batch(Window, CanSend ? mbaEnableSending : mbaDisableSending));
      return;
    }
    EditRecord(*db->tblMain, [&](TLORNEXTable& Row) { Row.FieldByName(QStringLiteral("SendRights"))->SetAsBoolean(CanSend); });
  });
}

// A batch action over the selection, unless nothing is selected.
void BatchCommand(Tfrmmain& Window, const char* Action, int BatchAction, int Argument = 0) {
  // Has no shortcut for one member: a selection of one goes through the batch operation as well.
  // The request is built inside the work, so a failure to read the selection is shown by
  // RunBulkWork.
  TdmML* db = OpenDatabase();
  if (!db || !CheckMembersSelected(Window, true)) return;
  RunBulkWork(Window, *db, QString(), false,
              [&] { RunMemberBatchOperation(CaptionOf(Window, Action), Batch(Window, BatchAction, Argument)); });
}

// The duplicate addresses of the selection, collected by the batch
// operation and handed to the address-processing dialog.
void FindDuplicateAddresses(Tfrmmain& Window) {
  if (!OpenDatabase() || !CheckMembersSelected(Window, true)) return;
  Window.newformpreparation();
  QStringList duplicates;
  TMemberBatchRequest request;
  // The dialog bracket is already open at this point, so the failing path must close it before
  // returning.
  if (!TryBatch(Window, mbaCollectDuplicates, request)) {
    Window.AfterDialogDisplay(true, false);
    return;
  }
  // Points at the local list, which the batch operation fills; the request must not be used after
  // this function returns.
  request.Collected = &duplicates;
  // Collecting changes no member, so this runs without RunBulkWork and its refreshes. A false
  // result shows neither the "none found" message nor the dialog, since the list may then be
  // incomplete.
  if (RunMemberBatchOperation(CaptionOf(Window, "actFindDuplicates"), request)) {
    // Ignoring case puts addresses that differ in upper and lower case next to each other.
    duplicates.sort(Qt::CaseInsensitive);
    if (duplicates.isEmpty())
      Inform(QStringLiteral("No duplicate addresses were found in the selection."), Window);
    else
      RunProcessAddressesDialog(
          CaptionOf(Window, "actFindDuplicates"),
          {QStringLiteral("Process Duplicate Addresses"),
           QStringLiteral("Specify how to process the %1 duplicate addresses:").arg(duplicates.size()), 3,
           duplicates});
  }
  Window.AfterDialogDisplay(true, false);
}

// "Group Membership...": the group dialog over the selection; one member's
// groups are changed here, several go to the batch operation.
// The members a command on several members acts on: the selected rows and
// the members checked in the view. With only the focused row it is that one.
QList<int> SelectedAndCheckedMemberIDs(Tfrmmain& Window) {
  // The selected IDs come first, in grid order, and checked members are appended if not yet
  // present. With 5 and 8 selected and 8 and 12 checked the result is 5, 8, 12.
  QList<int> ids = GetSelectedMemberIDs(Window);
  const TGridDataSet* data = Window.MemberGrid().DataSet();
  const int tagged = data ? data->FieldIndex(QStringLiteral("Tagged")) : -1;
  const int index = data ? data->FieldIndex(QStringLiteral("Index")) : -1;
  // A data set without the Tagged or the Index column adds nothing, and the selection alone is
  // returned.
  if (tagged >= 0 && index >= 0)
    for (int row = 0, n = data->RecordCount(); row < n; ++row)
      if (data->Value(row, tagged).toBool()) {
        // A missing or unreadable value converts to 0 and is dropped, so the scan adds positive
        // IDs only.
        const int id = data->Value(row, index).toInt();
        if (id > 0 && !ids.contains(id)) ids << id;
      }
  return ids;
}

// "Group Membership...": the group dialog over the members the command acts
// on; one member's groups are changed at once, several by the batch operation.
void SetGroupMembership(Tfrmmain& Window) {
  TdmML* db = OpenDatabase();
  // CheckMembersSelected would not do here: it looks at selected rows, while this command also
  // acts on members that are merely checked.
  if (!db || !IsMemberMode(Window.GetCurrentMode())) return;
  QList<int> members;
  try {
    members = SelectedAndCheckedMemberIDs(Window);
  } catch (const std::exception& E) {
    ShowUserMessage(TMessageKind::Error, QString::fromUtf8(E.what()), TMessageButtons::OK, &Window);
    return;
  }
  const int n = int(members.size());
  if (n == 0) return;
  PositionCurrentMember(Window);
  // The one member may be a checked row other than the focused one, where PositionCurrentMember
  // has just gone. Locating by ID makes the caption and the group tree those of the right member;
  // if it cannot be found the command stops.
  if (n == 1 && !db->tblMain->Locate(QStringLiteral("Index"), members.first(), {})) return;
  Window.newformpreparation();
  const TSettingsRecords& r = Window.Settings().Records();
  // Decides how the tree is filled for several members. With the setting on, 4000 members still
  // have their groups read, whereas 4001 get a fully grayed tree without that reading.
  const bool collect = CollectIDsForGroupDialog(n, r.Flags.GrayGroupsForLargeSelections);
  QStringList ids;
  for (int id : members) ids << QString::number(id);
  // Starts as Rejected with empty lists, so an exception before the dialog has closed is logged
  // and then treated like a cancel.
  int result = QDialog::Rejected;
  QStringList add, remove;
  bool welcome = false;
  try {
    TdlgGroupsOfUser dialog(*db, r.MemberSending.AllowMemberSending, r.OptIn.SubscribeDoubleOptIn,
                            r.OptIn.UnsubscribeDoubleOptIn, &Window);
    TXjvCheckTreeView& tree = *dialog.trvGroupMembership;
    // One member shows plain membership of the current record. Several show the groups read for
    // all their IDs, or, when that is skipped, the full group list grayed throughout.
    if (n == 1) {
      LoadMemberGroupsTreeView(*db, tree);
      dialog.SetHeading(GroupMembershipHeading(1, GetCurrentMemberCaption(*db)));
    } else {
      if (collect) LoadSelectionGroupsTreeView(*db, tree, ids.join(u','), n);
      else {
        FillGroupsTreeView(*db, tree, 0, QString(), QString());
        tree.GrayAll();
      }
      dialog.SetHeading(GroupMembershipHeading(n, QString()));
    }
    result = dialog.exec();
    // The choices are copied out because the dialog is gone by the time the work below uses them.
    add = dialog.AddList();
    remove = dialog.RemoveList();
    welcome = dialog.GetSendWelcomeMessages();
  } catch (const std::exception& E) {
    AddToDebugLog(kTag, QStringLiteral("GroupMembership: ") + QString::fromUtf8(E.what()));
  }
  // The dialog can end in two ways that lead to work: Accepted changes groups, kRemoveMembers
  // deletes the members altogether. The second also sets Deletes, so that the after-delete refresh
  // runs.
  if (result == QDialog::Accepted || result == TdlgGroupsOfUser::kRemoveMembers) {
    const bool removing = result == TdlgGroupsOfUser::kRemoveMembers;
    RunBulkWork(Window, *db, QString(), removing, [&] {
      // The record is located again because the dialog ran in between and the table may have
      // moved. If the member is no longer found, the command falls through to the batch operation
      // with its single ID.
      if (n == 1 && db->tblMain->Locate(QStringLiteral("Index"), members.first(), {})) {
        if (removing) {
          TUnsubscribeCommand unsubscribe(*db, ListCommandSettingsOf(r));
          DeleteCurrentMemberByAdmin(*db, unsubscribe, adDeleteByAdmin, true);
          return;
        }
        TGroupChangeOptions options;
        options.AddGroupChangesToRemovedList = r.Database.AddGroupChangesToRemovedList;
        UpdateCurrentMemberGroups(*db, add, remove, welcome, false, options);
        return;
      }
      TMemberBatchRequest request;
      request.Action = removing ? mbaRemove : mbaUpdateGroups;
      request.Argument = removing ? adDeleteByAdmin : 0;
      // Uses the list gathered at the start, not the grid's present selection, so checked members
      // are included and the action hits the members the dialog was opened for.
      request.MemberIDs = members;
      request.AddGroups = add;
      request.RemoveGroups = remove;
      request.SendWelcome = welcome;
      RunMemberBatchOperation(CaptionOf(Window, "actGroupMembership"), request);
    });
  } else if (Window.GetCurrentMode() == 4) {
    // After a cancel RunBulkWork has not run, so the group tree of this mode is repainted here
    // instead.
    Window.RepaintGroupTree();
  }
  Window.AfterDialogDisplay(false, true);
  Window.SetLastUsageTime(QStringLiteral("AA"));
  Window.RefreshMemberProperties();
}

// A text box, memo, spin box or editable combo of the window has the focus
// (or had it last, while another window is active).
bool IsEditFocused(Tfrmmain& Window) {
  QWidget* w = QApplication::focusWidget();
  // Qt reports no focus widget while another application is active; the window's own last focus
  // widget then decides.
  if (!w) w = Window.focusWidget();
  if (!w) return false;
  if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w) ||
      qobject_cast<QAbstractSpinBox*>(w))
    return true;
  auto* combo = qobject_cast<QComboBox*>(w);
  return combo && combo->isEditable();
}

// Runs the address-processing dialog between the window's dialog bracket.
void ProcessAddresses(Tfrmmain& Window, const char* Action, const TProcessAddressesRequest& Request) {
  Window.newformpreparation();
  RunProcessAddressesDialog(CaptionOf(Window, Action), Request);
  Window.AfterDialogDisplay(true, false);
}

// "Edit Member..." and "Print Member...": the current member in the member
// window; only a beep for a member without an address while addresses are
// required.
void EditCurrentMember(Tfrmmain& Window, const char* Code, bool PrintOnly) {
  TdmML* db = OpenDatabase();
  // There is no check for a selection: PositionCurrentMember falls back to the focused row, so the
  // command also works with a focused but unselected member.
  if (!db || !PositionCurrentMember(Window)) return;
  Window.SetLastUsageTime(QLatin1String(Code));
  // Trimming makes an address of blanks count as empty. The test sits after the positioning
  // because it reads the current record.
  if (Window.Settings().Records().Database.OnlyInsertEmailEntries &&
      db->tblMain->FieldByName(QStringLiteral("Email"))->AsString().trimmed().isEmpty()) {
    ControlBeep();
    return;
  }
  EditMember(Window, memEdit, true, PrintOnly);
  Window.RefreshMemberProperties();
}

// Turns the editor's dialog result into a follow-up command. Results not listed, such as an
// ordinary close or cancel, do nothing, and an action missing from the list is skipped.
void RunAfterEditor(Tfrmmain& Window, int Result) {
  const auto run = [&Window](const char* Name) {
    if (Window.ActionList().Action(QLatin1String(Name))) Window.ActionList().Execute(QLatin1String(Name));
  };
  switch (Result) {
    case 1000: Window.ResendFromSendLog(); break;
    case merEmailMember: run("actEmailToSelection"); break;
    case merSendSMS: run("actSMSToSelection"); break;
    case merTelephone: run("actPhoneMember"); break;
    default: break;
  }
}

}  // namespace

// One shared slot for the printer set-up, empty until something is assigned through the returned
// reference. EditMember copies it each time, so a later assignment applies from the next editor
// window on.
std::function<bool(QPrinter&, QWidget*)>& MemberPrinterSetUp() {
  static std::function<bool(QPrinter&, QWidget*)> setUp;
  return setUp;
}

bool RunOutlookSync(Tfrmmain& Window, int Kind) {
  Window.newformpreparation();
  bool result = false;
  if (OutlookSyncAvailable()) {
    try {
      // Picks the overload with one argument, which does the synchronizing; this function adds the
      // dialog bracket and the handling of failures. False covers an unavailable engine, an
      // exception, which is logged without a message, and a false from the engine.
      result = RunOutlookSync(Kind);
    } catch (const std::exception& E) {
      AddToDebugLog(kTag, QStringLiteral("RunOutlookSync: ") + QString::fromUtf8(E.what()));
    }
  } else {
    Inform(NotAvailableText(CaptionOf(Window, "actSyncWithOutlook")), Window);
  }
  Window.AfterDialogDisplay(true, false);
  return result;
}

// Beeps whenever nothing is selected; Tell adds the message. Because SelectedCount is 0 outside
// the member modes, a true result also confirms that such a mode is active.
bool CheckMembersSelected(Tfrmmain& Window, bool Tell) {
  if (SelectedCount(Window) > 0) return true;
  ControlBeep();
  if (Tell) Inform(kNoSelection, Window);
  return false;
}

QList<int> GetSelectedMemberIDs(Tfrmmain& Window) {
  QList<int> ids;
  // Without an Index column the rows carry no member IDs, so the read is refused with an exception
  // before the hourglass appears. A missing data set or one without fields passes this test.
  if (const TGridDataSet* data = Window.MemberGrid().DataSet();
      data && data->FieldCount() > 0 && data->FieldIndex(QStringLiteral("Index")) < 0)
    throw EError(QStringLiteral("Invalid index field"));
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Restores the cursor however the function is left, including by an exception while the keys are
  // read.
  const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
  for (int row : SelectedRows(Window)) {
    // A row without a positive key is reported and left out, once for each such row. The list can
    // thus be shorter than SelectedCount: three rows of which one has no key give two IDs.
    const int key = Window.MemberGrid().RowKey(row);
    if (key > 0) ids << key;
    else Inform(QStringLiteral("Error encountered getting your selection."), Window);
  }
  return ids;
}

bool PositionCurrentMember(Tfrmmain& Window) {
  TXDataGrid* grid = Window.MemberGridView();
  if (!grid || !OpenDatabase()) return false;
  int row = grid->FocusedSourceRow();
  const QList<int> selected = SelectedRows(Window);
  // The focused row wins if it belongs to the selection or if nothing is selected; otherwise the
  // first selected row is taken. With rows 4 and 7 selected, focus on 7 gives 7, and focus on 2
  // gives 4.
  if (!selected.isEmpty() && !selected.contains(row)) row = selected.first();
  if (row < 0) return false;
  try {
    Window.MemberGrid().PositionDBAtNode(row);
    return true;
  } catch (const std::exception& E) {
    AddToDebugLog(kTag, QString::fromUtf8(E.what()));
    return false;
  }
}

void EditMember(Tfrmmain& Window, int Mode, bool Prepare, bool PrintOnly) {
  TdmML* db = OpenDatabase();
  if (!db) return;
  if (Prepare) Window.newformpreparation();
  int result = QDialog::Rejected;
  try {
    TMemberEditServices services;
    // Passes the function rather than a pointer, so the editor can ask again and gets null once
    // the database is closed.
    services.Database = &OpenDatabase;
    services.Settings = [&Window]() -> TSettingsRecords& { return Window.Settings().Records(); };
    // Outside the member modes the editor gets no grid and must do without one.
    services.Grid = IsMemberMode(Window.GetCurrentMode()) ? &Window.MemberGrid() : nullptr;
    services.EditGroups = [&Window] {
      if (Window.ActionList().HasHandler(QStringLiteral("actEditGroup")))
        Window.ActionList().Execute(QStringLiteral("actEditGroup"));
    };
    services.SetUpPrinter = MemberPrinterSetUp();
    TdlgMemberEdit editor(&Window, std::move(services));
    editor.SetMode(Mode);
    editor.SetPrintOnly(PrintOnly);
    // An exception from the editor is logged and leaves result at Rejected, so no follow-up
    // command runs after it.
    result = editor.exec();
  } catch (const std::exception& E) {
    AddToDebugLog(kTag, QStringLiteral("EditMember: ") + QString::fromUtf8(E.what()));
  }
  // A save may have settled a duplicate or deleted a member: the view is
  // read again whatever the window did.
  Window.MemberGrid().Refresh();
  // With Prepare off the caller owns the dialog bracket, and no follow-up is run. With it on, the
  // bracket is closed first because the follow-up command may open a window of its own.
  if (Prepare) {
    Window.AfterDialogDisplay(false, false);
    RunAfterEditor(Window, result);
  }
}

void EditMemberByAddress(Tfrmmain& Window, const QString& Address, int Mode, bool Prepare) {
  TdmML* db = OpenDatabase();
  if (!db) return;
  TSmtpAddress address = MakeSmtpAddress(Address, QString(), false);
  if (!IsValidEmailFormat(address.Email)) {
    Inform(QStringLiteral("You have not selected a valid email address"), Window);
    return;
  }
  // A successful lookup leaves the member table on the member found. EditMember does no
  // positioning itself, so it is this record the editor opens.
  if (!LocateMemberByEmail(*db, address, 2, true)) {
    Inform(MemberNotFoundText(GetSmtpAddressText(address)), Window);
    return;
  }
  EditMember(Window, Mode, Prepare);
}

void AddHistoryToSelection(Tfrmmain& Window, bool Single, bool ContactLog) {
  TdmML* db = OpenDatabase();
  if (!db || !IsMemberMode(Window.GetCurrentMode())) return;
  const int n = SelectedCount(Window);
  // Forces the single path for one row and for none; with no selection the entry goes to the
  // focused member.
  if (n < 2) Single = true;
  PositionCurrentMember(Window);
  TSettingsRecords& records = Window.Settings().Records();
  TdlgHistoryAdd dialog(&Window, records.UserDefaults.DefaultAddHistoryType);
  dialog.SetHeading(AddHistoryHeading(Single ? 1 : n));
  if (ContactLog) dialog.SetHistoryType(kFirstContactLogCode);
  Window.newformpreparation();
  // The dialog object outlives its display, so type, comment and date can still be read after the
  // bracket is closed.
  const bool accepted = dialog.exec() == QDialog::Accepted;
  Window.AfterDialogDisplay(false, true);
  if (!accepted) return;
  if (Single) {
    // Positions again because the table may have moved while the dialog was open.
    PositionCurrentMember(Window);
    AddToCurrentMemberHistory(*db, dialog.HistoryType(), dialog.Comment(), 0, dialog.HistoryDate(), 0);
  } else {
    TMemberBatchRequest r;
    // The history type travels as the request's Argument, the comment and date in fields of their
    // own. A failed read of the selection has been shown already, so nothing more is done.
    if (!TryBatch(Window, mbaAddHistory, r, dialog.HistoryType())) return;
    r.Text = dialog.Comment();
    r.Date = dialog.HistoryDate();
    RunMemberBatchOperation(CaptionOf(Window, "actAddHistory"), r);
  }
  Window.RefreshMemberProperties();
}

void CopySelRecToClipboard(Tfrmmain& Window) {
  const QList<int> rows = SelectedRows(Window);
  if (rows.isEmpty()) return;
  // A single row copies the grid's own member text at once; several rows let the batch operation
  // collect one list of lines.
  if (rows.size() == 1) {
    QApplication::clipboard()->setText(Window.MemberGrid().GetMemberHint(rows.first(), false));
    return;
  }
  TMemberBatchRequest request;
  if (!TryBatch(Window, mbaCopyToClipboard, request)) return;
  QStringList lines;
  request.Collected = &lines;
  // When the operation reports false the clipboard keeps its former content instead of receiving a
  // partial list.
  if (!RunMemberBatchOperation(CaptionOf(Window, "actCopyAddresses"), request)) return;
  // The lines end in CR LF; the text holds no NUL character.
  BeginClipboardText();
  for (const QString& line : lines) AddClipboardLine(line, false);
  EndClipboardText(false);
}

bool EditContactHistoryRow(Tfrmmain& Window, int HistoryIndex) {
  TdmML* db = OpenDatabase();
  if (!db) return false;
  TSettingsRecords& records = Window.Settings().Records();
  Window.newformpreparation();
  bool changed = false;
  try {
    changed = EditContactHistoryItem(*db, HistoryIndex, records.Database.HistoryAccess,
                                     records.UserDefaults.DefaultAddHistoryType, &Window);
  } catch (...) {
    // Closes the bracket before passing the exception on: unlike the other dialog commands here,
    // this one leaves failures to its caller.
    Window.AfterDialogDisplay(false, true);
    throw;
  }
  Window.AfterDialogDisplay(false, true);
  return changed;
}

// The handlers and hooks keep a reference to Window, so none of them may be invoked after the
// window is gone.
void InstallMemberCommands(Tfrmmain& Window) {
  InstallMemberExport(Window);
  SetFieldUpdateDialogHook([&Window](int Mode, int Selected) { return UpdateFieldOfMembers(Window, Mode, Selected); });
  SetConfirmMemberRemovalHook([&Window](int Selected, const QString& Caption) {
    return ConfirmMemberRemovalWithSettings(Window.Settings().Records(), Selected, Caption);
  });

  TActionList& list = Window.ActionList();
  list.SetHandler(QStringLiteral("actNewMember"), [&Window] {
    EnsureMailSendForAcknowledgements(Window);
    EditMember(Window, memNew, true);
    Window.RefreshMemberProperties();
  });
  list.SetHandler(QStringLiteral("actEditMember"), [&Window] { EditCurrentMember(Window, "ED", false); });
  list.SetHandler(QStringLiteral("actPrintMember"), [&Window] { EditCurrentMember(Window, "PM", true); });
  // A double click goes through the action list, so it runs the same handler as the menu command.
  // Naming Window as the context object ends the connection when the window is destroyed.
  if (TXDataGrid* grid = Window.MemberGridView())
    QObject::connect(grid, &QAbstractItemView::doubleClicked, &Window, [&Window](const QModelIndex& Index) {
      if (Index.isValid()) Window.ActionList().Execute(QStringLiteral("actEditMember"));
    });
  list.SetHandler(QStringLiteral("actRemoveMember"), [&Window] { RemoveMembers(Window); });
  list.SetHandler(QStringLiteral("actGroupMembership"), [&Window] { SetGroupMembership(Window); });
  list.SetHandler(QStringLiteral("actBlockMember"), [&Window] { BlockMembers(Window, false); });
  list.SetHandler(QStringLiteral("actBlockDomain"), [&Window] { BlockMembers(Window, true); });
  // The handler is deliberately empty: this action, like actSendingRights, does nothing itself,
  // and the on and off actions do the work.
  list.SetHandler(QStringLiteral("actVacationMode"), [] {});
  list.SetHandler(QStringLiteral("actVacationModeOn"), [&Window] { SetVacation(Window, true, 0, true); });
  list.SetHandler(QStringLiteral("actVacationModeOff"), [&Window] { SetVacation(Window, false, 0, true); });
  list.SetHandler(QStringLiteral("actSetVacationExpiry"), [&Window] { SetVacationExpiry(Window); });
  list.SetHandler(QStringLiteral("actSendingRights"), [] {});
  // Its drop-down: the sending results of the member's Other menu.
  list.SetHandler(QStringLiteral("actSendingResultHeader"), [&Window] {
    // The menu is prepared before it is looked up. The submenu is found by object name, so
    // renaming it would leave this action without a drop-down.
    Window.PreparePopupMenu(QStringLiteral("popMemberOther"));
    QMenu* other = Window.Ribbon().Menu(QStringLiteral("popMemberOther"));
    if (QMenu* results = other ? other->findChild<QMenu*>(QStringLiteral("actSendingResultHeader_menu")) : nullptr)
      results->popup(QCursor::pos());
  });
  list.SetHandler(QStringLiteral("actMemberMoreFunctions"), [&Window] {
    Window.PreparePopupMenu(QStringLiteral("popMemberOther"));
    if (QMenu* menu = Window.Ribbon().Menu(QStringLiteral("popMemberOther"))) menu->popup(QCursor::pos());
  });
  list.SetHandler(QStringLiteral("actSendWelcomeMessage"), [&Window] {
    TdmML* db = OpenDatabase();
    if (!db || !CheckMembersSelected(Window, true)) return;
    // The chooser starts at the current member's last joined group.
    QString lastJoined;
    // Stays empty when no member can be positioned; the chooser then gets no starting group.
    if (PositionCurrentMember(Window))
      lastJoined = GetGroupName(*db->tblGroups, db->tblMain->FieldByName("LastGroupJoined")->AsInteger(), true);
    QString group;
    SelectGroup(*db, &Window, QStringLiteral("Send Welcome Message"),
                QStringLiteral("Select a group to send its Welcome Message to selected members"), lastJoined, false,
                false, false, group);
    // An empty name is taken as no choice, so a cancelled chooser ends the command before the
    // selection is read.
    if (group.isEmpty()) return;
    TMemberBatchRequest request;
    if (!TryBatch(Window, mbaSendWelcome, request)) return;
    request.Text = group;
    RunBulkWork(Window, *db, QString(), false,
                [&] { RunMemberBatchOperation(CaptionOf(Window, "actSendWelcomeMessage"), request); });
  });
  list.SetHandler(QStringLiteral("actSendSubscriptionReminder"),
                  [&Window] { BatchCommand(Window, "actSendSubscriptionReminder", mbaSendReminder); });
  list.SetHandler(QStringLiteral("actSendBirthdayGreeting"),
                  [&Window] { BatchCommand(Window, "actSendBirthdayGreeting", mbaSendBirthday); });
  list.SetHandler(QStringLiteral("actMemberCanSend"), [&Window] { SetSendingRights(Window, true); });
  list.SetHandler(QStringLiteral("actMemberCannotSend"), [&Window] { SetSendingRights(Window, false); });
  list.SetHandler(QStringLiteral("actAddHistory"), [&Window] {
    if (CheckMembersSelected(Window, true)) AddHistoryToSelection(Window, SelectedCount(Window) < 2, false);
  });
  list.SetHandler(QStringLiteral("actCopyAddresses"), [&Window] {
    // While text is being edited this command leaves the clipboard alone, so copying inside an
    // edit control is not replaced by the member text.
    if (!IsEditFocused(Window)) CopySelRecToClipboard(Window);
  });
  list.SetHandler(QStringLiteral("actCapitalizeNames"), [&Window] {
    // BatchCommand checks the selection as well, but that would come after the question; checking
    // here avoids asking about zero members.
    if (!CheckMembersSelected(Window, true)) return;
    if (ShowUserMessage(TMessageKind::Question, CapitalizeQuestion(SelectedCount(Window)), TMessageButtons::YesNo,
                        &Window) == TMessageAnswer::No)
      return;
    BatchCommand(Window, "actCapitalizeNames", mbaFixCapitalisation);
  });
  list.SetHandler(QStringLiteral("actResetBounces"),
                  [&Window] { BatchCommand(Window, "actResetBounces", mbaResetBounces); });
  list.SetHandler(QStringLiteral("actSetUndeliverable"),
                  [&Window] { BatchCommand(Window, "actSetUndeliverable", mbaSetUndeliverable); });
  list.SetHandler(QStringLiteral("actSetReadMessage"),
                  [&Window] { BatchCommand(Window, "actSetReadMessage", mbaSetReadMessage); });
  list.SetHandler(QStringLiteral("actSetResponseReceived"),
                  [&Window] { BatchCommand(Window, "actSetResponseReceived", mbaSetResponseReceived); });
  list.SetHandler(QStringLiteral("actUpdateEmailAddress"), [&Window] {
    QString address;
    // The address is just a starting value: with no database, selection or position the dialog
    // still opens, with an empty one.
    if (TdmML* db = OpenDatabase(); db && SelectedCount(Window) > 0 && PositionCurrentMember(Window))
      address = GetCurrentMemberAddress(*db).Email;
    Window.newformpreparation();
    RunAddressUpdateDialog(CaptionOf(Window, "actUpdateEmailAddress"), address);
    Window.AfterDialogDisplay(false, false);
    Window.RefreshMemberProperties();
  });
  // Builds one handler for two actions that differ in Mode: 0 sets a field, 2 replaces text. The
  // handler stores the Action pointer and not a copy of the text, so pass string literals.
  const auto updateField = [&Window](int Mode, const char* Action) {
    return [&Window, Mode, Action] {
      RunFieldUpdateDialog(CaptionOf(Window, Action), Mode, SelectedCount(Window));
      Window.SetLastUsageTime(QStringLiteral("DR"));
      Window.RefreshMemberProperties();
    };
  };
  list.SetHandler(QStringLiteral("actUpdateField"), updateField(0, "actUpdateField"));
  list.SetHandler(QStringLiteral("actReplace"), updateField(2, "actReplace"));
  list.SetHandler(QStringLiteral("actPhoneMember"), [&Window] {
    if (RunPhoneCallDialog(CaptionOf(Window, "actPhoneMember")) == 99) {
      // This changes the stored default, so add-history dialogs opened later start from the
      // contact-log type as well.
      Window.Settings().Records().UserDefaults.DefaultAddHistoryType = kFirstContactLogCode;
      AddHistoryToSelection(Window, true, true);
    }
  });
  list.SetHandler(QStringLiteral("actAddAddresses"), [&Window] {
    Window.SetLastUsageTime(QStringLiteral("AA"));
    EnsureMailSendForAcknowledgements(Window);
    ProcessAddresses(Window, "actAddAddresses",
                     {QStringLiteral("Add/Remove Addresses"),
                      QStringLiteral("Specify the e-mail addresses to process (one per line):"), 0, {}});
  });
  list.SetHandler(QStringLiteral("actPasteAddresses"), [&Window] {
    // Line breaks separate the entries and empty ones are dropped: two addresses with an empty
    // line between them give two entries.
    ProcessAddresses(Window, "actPasteAddresses",
                     {QStringLiteral("Process Addresses"),
                      QStringLiteral("The following addresses were retrieved from the clipboard:"), 2,
                      QApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts)});
  });
  list.SetHandler(QStringLiteral("actAddFromFile"), [&Window] {
    const QString file = QFileDialog::getOpenFileName(&Window, QStringLiteral("Process Addresses"), QString(),
                                                      QStringLiteral("Text files (*.txt *.csv);;All files (*)"));
    if (file.isEmpty()) return;
    // Tested before reading, so an oversized file is not loaded into memory. The limit is 16 *
    // 1024 * 1024 = 16,777,216 bytes, and a file of exactly that size is accepted.
    if (QFileInfo(file).size() > kLargestAddressFile) {
      ShowUserMessage(TMessageKind::Error, QStringLiteral("The file is too large to load: ") + file,
                      TMessageButtons::OK, &Window);
      return;
    }
    bool ok = false;
    const QStringList lines = ReadTextLines(file, &ok);
    // The flag tells a failed read from a file without lines; the latter goes on to the dialog
    // with an empty list.
    if (!ok) {
      ShowUserMessage(TMessageKind::Error, QStringLiteral("Unable to read file: ") + file, TMessageButtons::OK, &Window);
      return;
    }
    ProcessAddresses(Window, "actAddFromFile",
                     {QStringLiteral("Process Addresses"),
                      QStringLiteral("The following addresses were loaded from your file:"), 1, lines});
  });
  list.SetHandler(QStringLiteral("actAddFromOutlook"), [&Window] {
    Window.SetLastUsageTime(QStringLiteral("AO"));
    Window.newformpreparation();
    AddAddressesFromMailClient(CaptionOf(Window, "actAddFromOutlook"), false);
    Window.AfterDialogDisplay(true, false);
  });
  list.SetHandler(QStringLiteral("actAddFromAddressBook"), [&Window] {
    Window.newformpreparation();
    AddAddressesFromMailClient(CaptionOf(Window, "actAddFromAddressBook"), true);
    Window.AfterDialogDisplay(true, false);
  });
  list.SetHandler(QStringLiteral("actAddMemberToContacts"), [&Window] {
    TdmML* db = OpenDatabase();
    // The contacts routine is given no member, so the table has to stand on the wanted one before
    // the call; a failed positioning ends the command.
    if (!db || !CheckMembersSelected(Window, true) || !PositionCurrentMember(Window)) return;
    Window.newformpreparation();
    AddMemberToMailClientContacts(CaptionOf(Window, "actAddMemberToContacts"), false);
    Window.AfterDialogDisplay(false, true);
  });
  list.SetHandler(QStringLiteral("actFindMemberInOutlook"), [&Window] {
    TdmML* db = OpenDatabase();
    if (!db || !CheckMembersSelected(Window, true) || !PositionCurrentMember(Window)) return;
    // The version is tested before the search is started, and an older Outlook gets a message
    // instead.
    if (!IsOutlook2007OrLater()) {
      ShowUserMessage(TMessageKind::Error, QStringLiteral("Searching is only available in Outlook 2007 or newer."),
                      TMessageButtons::OK, &Window);
      return;
    }
    SearchMailClientForMember(CaptionOf(Window, "actFindMemberInOutlook"), GetCurrentMemberAddress(*db));
  });
  list.SetHandler(QStringLiteral("actSyncWithOutlook"), [&Window] {
    Window.SetLastUsageTime(QStringLiteral("SY"));
    RunOutlookSync(Window, 0);
  });
  list.SetHandler(QStringLiteral("actFindDuplicates"), [&Window] { FindDuplicateAddresses(Window); });
  list.SetHandler(QStringLiteral("actCheckForNew"), [&Window] { Window.CheckForNewEntries(true); });
  list.SetHandler(QStringLiteral("actAddFromFolder"), [&Window] {
    EnsureMailSendForAcknowledgements(Window);
    Window.newformpreparation();
    ExtractAddressesFromFolder(CaptionOf(Window, "actAddFromFolder"));
    Window.AfterDialogDisplay(true, false);
  });
  list.SetHandler(QStringLiteral("actValidate"), [&Window] {
    // The message is handed over with the test; a true result means a sending task is running and
    // validation must not start.
    if (Window.SendingTaskIsActive(QStringLiteral("Quorvant is busy delivering a sending task. Validation cannot be "
                                                  "performed until it completes. ")))
      return;
    Window.newformpreparation();
    ValidateAddresses(CaptionOf(Window, "actValidate"));
    Window.AfterDialogDisplay(false, false);
  });

  // Commands whose dialog or engine comes from a later layer show as not
  // available, before a click as after, until it is there.
  const std::pair<const char*, bool (*)()> services[] = {
      {"actAddAddresses", &ProcessAddressesDialogProvided},
      {"actPasteAddresses", &ProcessAddressesDialogProvided},
      {"actAddFromFile", &ProcessAddressesDialogProvided},
      {"actAddFromFolder", &ExtractAddressesFromFolderProvided},
      {"actUpdateEmailAddress", &AddressUpdateDialogProvided},
      {"actUpdateField", &FieldUpdateDialogProvided},
      {"actReplace", &FieldUpdateDialogProvided},
      {"actPhoneMember", &PhoneCallDialogProvided},
      {"actFindDuplicates", &MemberBatchOperationProvided},
      {"actCapitalizeNames", &MemberBatchOperationProvided},
      {"actResetBounces", &MemberBatchOperationProvided},
      {"actSetUndeliverable", &MemberBatchOperationProvided},
      {"actSetReadMessage", &MemberBatchOperationProvided},
      {"actSetResponseReceived", &MemberBatchOperationProvided},
  };
  // Registers the check function and not its present answer, so the list can ask again and a
  // service provided later makes its command available.
  for (const auto& [name, provided] : services) list.SetServiceCheck(QLatin1String(name), provided);
}
