/*
 * Runs one numbered action over a list of members, making each current in tblMain by its ID before
 * acting on it. ProcessWalk collects the IDs from the table first and hands them to
 * ProcessMembers, which owns the transaction, the progress, the failure question and the clean-up,
 * and calls CarryOut for the work on a single member. CarryOut reports a failed member by raising,
 * and a false result ends the run quietly. The services given to the constructor supply what lies
 * outside the database module; a missing one fails only the members whose action needs it.
 */
#include "dialogs/MemberBatchEngine.h"

#include <exception>
#include <utility>

#include "dialogs/MemberBatchActions.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/Hourglass.h"
#include "foundation/MailRoutines.h"
#include "foundation/NameRoutines.h"
#include "foundation/UserMessages.h"
#include "memberdb/AdminDeletions.h"
#include "memberdb/CurrentMemberAccessors.h"
#include "memberdb/CustomFields.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/GroupCounters.h"
#include "memberdb/HistoryDataModule.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/MemberDbServices.h"
#include "memberdb/MemberEvents.h"
#include "memberdb/MemberFilters.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/ProcessingErrorsTable.h"
#include "memberdb/SqlText.h"
#include "memberdb/VacationMode.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXDatabase.h"
#include "tableengine/sql/LORNEXQuery.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

const QString kTag = QStringLiteral("BatchProcessMembers");
// Long runs commit after 4,999 members, then every 5,000.
constexpr int kCommitEvery = 5000;
// Runs over more members than this are one transaction.
constexpr int kTransactionAbove = 10;
// Membership runs over more members than this recount the groups once.
constexpr int kGroupRefreshAbove = 100;
// Runs over more members than this end with a beep.
constexpr int kBeepAbove = 100;
// The history code of members removed into the blocked list.
constexpr int kBlockedHistoryCode = 1001;
// The failure code "blocked" of the processing-error log.
constexpr int kBlockedFailureCode = 14;
// The longest language text handed to the senders.
constexpr int kLanguageLength = 255;

// A service the action needs is missing: logged, and the member fails.
template <class F>
const F& Need(const F& Service, const char* Name) {
  // The same service is returned, so a caller can test and call it in one expression. The error
  // raised here reaches the user through the failure question for the member.
  if (!Service) {
    AddToDebugLog(kTag, QStringLiteral("Missing service: ") + QLatin1String(Name));
    throw EError(QStringLiteral("The %1 is not available in this version.").arg(QLatin1String(Name)));
  }
  return Service;
}

QString Language(TLORNEXTable& Main) { return Main.FieldByName(QStringLiteral("Language"))->AsString().left(kLanguageLength); }

// The member IDs of tblMain's records in its current order and filter.
QList<int> WalkMemberIDs(TLORNEXTable& Main) {
  // The whole list is taken before any member is processed, because actions may remove rows or
  // move the table and would disturb a walk still in progress.
  QList<int> ids;
  TField* index = Main.FieldByName(QStringLiteral("Index"));
  for (Main.First(); !Main.Eof(); Main.Next()) ids << index->AsInteger();
  return ids;
}

// tblMain's filter state and order, put back however the run ends.
class TMainViewRestore {
public:
  explicit TMainViewRestore(TdmML& DM)
      : fDM(DM), fFiltered(DM.tblMain->Filtered()), fIndexFields(DM.tblMain->IndexFieldNames()),
        fIndexName(DM.tblMain->IndexName()) {}
  // This may run while an exception is already passing through, where a second one would end the
  // program, so errors are only logged.
  ~TMainViewRestore() {
    try {
      SetMainFiltered(fDM, fFiltered);
      // The order is held either as field names or as a named index, and whichever was in use
      // before the run is set again.
      if (!fIndexFields.isEmpty()) fDM.tblMain->SetIndexFieldNames(fIndexFields);
      else fDM.tblMain->SetIndexName(fIndexName);
    } catch (const std::exception& E) {
      AddToDebugLog(kTag, QStringLiteral("Restoring the member view: ") + ExceptionMessage(E));
    }
  }
  TMainViewRestore(const TMainViewRestore&) = delete;
  TMainViewRestore& operator=(const TMainViewRestore&) = delete;

private:
  TdmML& fDM;
  bool fFiltered;
  QString fIndexFields, fIndexName;
};

}  // namespace

TMemberBatchEngine::TMemberBatchEngine(TdmML& DM, TMemberBatchServices Services)
    : fDM(DM), fServices(std::move(Services)) {}

// The result is false only when the user answers No after a failed member. A cancel, or a CarryOut
// that returns false, still gives true, and an error outside the handling of a single member is
// raised again after the clean-up.
bool TMemberBatchEngine::ProcessMembers(const TMemberBatchParams& Params, const QList<int>& MemberIDs) {
  fVisited = 0;
  const TMemberBatchActionInfo info = MemberBatchActionInfo(Params.Action, Params.IntParam, Params.ReplaceType);
  // Refused before the grid is frozen or a transaction begins, so there is nothing to undo.
  if (!info.Known) throw EError(QStringLiteral("Unknown batch action: %1").arg(Params.Action));
  const int count = int(MemberIDs.size());
  const bool several = count > 1;
  // 10 members run without a transaction of their own, 11 get one.
  const bool batched = count > kTransactionAbove;
  const bool progress = several && BatchShowsProgress(Params.Action, count);
  const bool refreshGroupsOnce = Params.Action == mbaUpdateGroups && count > kGroupRefreshAbove;
  // CarryOut reads this flag for each member, so it is set anew for every run and does not linger
  // from a larger one.
  fBulkGroups = refreshGroupsOnce;
  TLORNEXTable& main = *fDM.tblMain;
  // Ticking by these two actions means the ticks no longer stand for a duplicate search. Action 14
  // sets the same field but leaves the flag alone.
  if (Params.Action == mbaCheckMembers || Params.Action == mbaUncheckMembers) ChecksHoldDuplicateSearch() = false;

  const THourglass hourglass = ShowHourglass();
  bool result = true;
  // These record what has really been done, so the clean-up unfreezes or commits only what this
  // run froze or started.
  bool frozen = false, started = false;
  std::exception_ptr failure;
  try {
    if (several && fServices.FreezeGrid) {
      fServices.FreezeGrid(true);
      frozen = true;
    }
    if (batched) {
      fDM.StartTransaction();
      started = true;
    }
    // Clears a cancel left from an earlier operation, which should not stop this run.
    if (progress) MainWindow::SetOperationCancelled(false);
    // The counter advances at the end of the body, after a success and also after a failure the
    // user chose to pass over, so a failed member is not tried again.
    for (int counter = 0; counter < count;) {
      // Declared outside the try so that the handler can name the member; it is still empty when
      // locating the member failed.
      QString caption;
      try {
        const int id = MemberIDs[counter];
        if (!LocateMemberID(fDM, id, false)) throw EError(QStringLiteral("Member not found: %1").arg(id));
        caption = GetCurrentMemberCaption(fDM);
        if (progress) {
          if (!MainWindow::ShowProgress(info.Caption, info.Message.arg(caption), counter + 1, count, true, true))
            break;
          // The progress display lets the views move tblMain: the member is made current again.
          if (!LocateMemberID(fDM, id, false)) throw EError(QStringLiteral("Member not found: %1").arg(id));
        }
        // Counted after the cancel test and before the work: a member whose action fails counts as
        // visited, one that was not found does not.
        ++fVisited;
        bool goOn = true;
        if (info.Edits) {
          main.Edit();
          try {
            CarryOut(Params);
            main.Post();
          } catch (...) {
            // Drops half-set fields so that the record is not left in edit state for the next
            // member. The check is needed because the table may have left that state before the
            // error.
            if (main.State() == dsEdit) main.Cancel();
            throw;
          }
        } else {
          goOn = CarryOut(Params);
        }
        // Only the group update can return false; every other action returns true or raises.
        if (!goOn) break;
      } catch (const std::exception& E) {
        AddToDebugLog(kTag, info.Message.arg(caption) + QStringLiteral(": ") + ExceptionMessage(E));
        MainWindow::ShowProgressError();
        if (ShowUserMessage(TMessageKind::Error, BatchFailureQuestion(info.Message, caption, ExceptionMessage(E)),
                            TMessageButtons::YesNo) != TMessageAnswer::Yes) {
          result = false;
          break;
        }
      }
      ++counter;
      // The counter already includes the member just handled, so 12,000 members are committed
      // after 4,999 and 9,999, and the rest by the clean-up.
      if (batched && (counter + 1) % kCommitEvery == 0) fDM.CommitAndRestartTransaction();
    }
  } catch (...) {
    failure = std::current_exception();
  }

  // The clean-up of every way out: work done stays committed.
  try {
    // An error or a No also ends in a commit, so the members handled so far keep their changes.
    if (started) fDM.CommitTransaction();
  } catch (...) {
    // The first error is the one reported; a failing commit does not replace it.
    if (!failure) failure = std::current_exception();
  }
  // Each group added or removed is recounted a single time here, after the commit, instead of once
  // for each of more than 100 members.
  if (refreshGroupsOnce)
    for (const QStringList* list : {&fServices.AddGroups, &fServices.RemoveGroups})
      for (const QString& id : *list) UpdateGroupCounters(fDM, id.toInt(), GroupRecountDelta, 0);
  if (frozen) fServices.FreezeGrid(false);
  if (progress) MainWindow::HideProgress(count > kBeepAbove);
  // Raised last, so the caller meets the error with the grid released and the progress gone.
  if (failure) std::rethrow_exception(failure);
  return result;
}

bool TMemberBatchEngine::ProcessWalk(const TMemberBatchParams& Params, bool ClearFilter) {
  // Created first and therefore destroyed last, so the user's filter and order return only after
  // the run has ended, also when it raises.
  const TMainViewRestore restore(fDM);
  // Without this step the current filter stays in force and decides which members are visited.
  if (ClearFilter) SetMainFiltered(fDM, false);
  fDM.tblMain->SetIndexFieldNames(QStringLiteral("Index"));
  return ProcessMembers(Params, WalkMemberIDs(*fDM.tblMain));
}

bool TMemberBatchEngine::ProcessAllMembers(const TMemberBatchParams& Params) { return ProcessWalk(Params, true); }

bool TMemberBatchEngine::ProcessDisplayedMembers(const TMemberBatchParams& Params) {
  return ProcessWalk(Params, false);
}

bool TMemberBatchEngine::MarkDuplicateMembers() {
  TMemberBatchParams params;
  params.Action = mbaMarkDuplicates;
  const bool result = ProcessAllMembers(params);
  // Set after the run, since the ticks hold the search result only then. A cancelled run sets it
  // too, but an exception skips it.
  ChecksHoldDuplicateSearch() = true;
  return result;
}

// Expects the member to be current in tblMain, and in edit state for the actions marked Edits; it
// neither locates nor posts by itself.
bool TMemberBatchEngine::CarryOut(const TMemberBatchParams& Params) {
  TdmML& dm = fDM;
  TLORNEXTable& main = *dm.tblMain;
  const auto field = [&main](const char* Name) { return main.FieldByName(QLatin1String(Name)); };
  const auto collect = [&Params](const QString& Line) {
    // Items is optional, and without a list the lines are dropped.
    if (Params.Items) Params.Items->append(Line);
  };
  switch (Params.Action) {
    case mbaResetBounces: field("BounceCount")->SetAsInteger(0); break;
    case mbaEnableSending: field("SendRights")->SetAsBoolean(true); break;
    case mbaDisableSending: field("SendRights")->SetAsBoolean(false); break;
    case mbaMarkMailed: field("NewUser")->SetAsBoolean(false); break;
    case mbaCheckMembers:
    case mbaCheckKeepingDuplicates: field("Tagged")->SetAsBoolean(true); break;
    case mbaUncheckMembers: field("Tagged")->SetAsBoolean(false); break;
    case mbaRemove: {
      TUnsubscribeCommand unsubscribe(dm, fServices.ListCommands);
      // The same IntParam that chose the progress words is handed to the deletion, so the text
      // shown and the reason used stay together.
      if (!DeleteCurrentMemberByAdmin(dm, unsubscribe, Params.IntParam, false))
        throw EError(QStringLiteral("The member could not be removed."));
      break;
    }
    case mbaBlockAddress:
    case mbaBlockDomain: {
      const bool domain = Params.Action == mbaBlockDomain;
      // The address is read before the removal, while the record is still there.
      const QString email = GetSmtpAddressEmail(GetCurrentMemberAddress(dm));
      const QString item = domain ? MakeDomainWildcard(email) : email;
      // The entry is made before the member is removed, so a failure here leaves the member in
      // place instead of removing somebody who is not blocked.
      if (!Need(fServices.AddToBlockedList, "blocked-address list")(dm, item))
        throw EError(QStringLiteral("The address could not be added to the blocked list: ") + item);
      if (!RemoveCurrentMemberAndSubbedGroups(dm, adDeleteByAdmin,
                                              domain ? QStringLiteral("Moving domains to Blocked Addresses List")
                                                     : QStringLiteral("Moving addresses to Blocked Addresses List"),
                                              false, CurrentDateTime(), kBlockedHistoryCode, true))
        throw EError(QStringLiteral("The member could not be removed."));
      break;
    }
    case mbaUpdateGroups:
      return UpdateCurrentMemberGroups(dm, fServices.AddGroups, fServices.RemoveGroups, fServices.SendWelcome,
                                       fBulkGroups, fServices.GroupChanges);
    case mbaCopyToClipboard: {
      const QString email = field("Email")->AsString();
      // An address for which this check answers true is left out without an error.
      if (!TAddressValidation(&dm, fServices.AddressSettings).IsVantrelAddress(email))
        collect(CombineNameAndEmail(email, field("FullName")->AsString()));
      break;
    }
    case mbaUpdateField:
    // No edit is open at this point, so a step that changes fields has to do its own Edit and
    // Post.
    case mbaReadCheckboxFields: Need(fServices.MemberStep, "member step")(dm); break;
    case mbaFixCapitalisation:
      field("Title")->SetAsString(FormatNameTitle(field("Title")->AsString()));
      field("FirstName")->SetAsString(FormatFirstName(field("FirstName")->AsString()));
      field("LastName")->SetAsString(FormatLastName(field("LastName")->AsString()));
      field("FullName")->SetAsString(FormatFullName(field("FullName")->AsString()));
      SetCurrentMemberModified(dm);
      break;
    case mbaCollectAddresses:
      if (const QString email = field("Email")->AsString(); !email.isEmpty())
        collect(CombineNameAndEmail(email, field("FullName")->AsString()));
      break;
    case mbaEnableVacation:
    case mbaDisableVacation: {
      TVacationMode vacation(dm);
      if (!vacation.SetCurrentMemberVacation(Params.Action == mbaEnableVacation, Params.IntParam, CurrentDateTime(),
                                             -1, 0))
        throw EError(QStringLiteral("The vacation mode of the member could not be changed."));
      break;
    }
    case mbaCollectMobiles:
      // The number takes the place of the email address in the collected line. The check is
      // required even for a member without a number, so a missing one fails every member.
      if (const QString mobile = GetCurrentMemberMobile(dm);
          Need(fServices.IsValidPhoneNumber, "phone number check")(mobile))
        collect(CombineNameAndEmail(mobile, field("FullName")->AsString()));
      break;
    case mbaAddHistory:
      AddToCurrentMemberHistory(dm, Params.IntParam, Params.TextParam, 0, Params.DateParam, 0);
      break;
    case mbaCollectMemberIDs: collect(QString::number(GetCurrentMemberID(dm))); break;
    case mbaFindBlocked: CheckMemberAgainstBlockedList(); break;
    case mbaCollectDuplicates: {
      const QString email = field("Email")->AsString();
      if (IsDuplicateAddress(dm, email, GetCurrentMemberID(dm)))
        collect(CombineNameAndEmail(email, field("FullName")->AsString()));
      break;
    }
    case mbaMarkDuplicates:
      // Writes false as well as true, so a tick from earlier work does not survive on a member
      // without a duplicate.
      field("Tagged")->SetAsBoolean(IsDuplicateAddress(dm, field("Email")->AsString(), GetCurrentMemberID(dm)));
      break;
    case mbaSetUndeliverable:
      if (!Need(fServices.ProcessManualBounce, "undeliverable record")(GetCurrentMemberAddress(dm)))
        throw EError(QStringLiteral("The undeliverable message could not be recorded."));
      break;
    case mbaSetReadMessage:
      RecordReadReceipt(dm, GetCurrentMemberAddress(dm), QString(), 0, fServices.BounceDays);
      break;
    case mbaSetResponseReceived: {
      QString error;
      // A refusal without an error text is taken as nothing to record, and the run goes on.
      if (!RecordMemberResponse(dm, GetCurrentMemberAddress(dm), QString(), 0, &error) && !error.isEmpty())
        throw EError(error);
      break;
    }
    case mbaSendWelcome:
      if (!MemberDbServices().SendWelcomeMessage(GetCurrentMemberAddress(dm), Params.TextParam,
                                                 GetCurrentMemberAddressRecord(dm), CurrentDateTime(), Language(main)))
        throw EError(QStringLiteral("The welcome message could not be queued."));
      break;
    case mbaSendReminder: Need(fServices.SendReminderMessage, "reminder sender")(GetCurrentMemberID(dm), -1); break;
    case mbaSendBirthday: {
      const TDateTime birthday = GetCurrentMemberBirthday(dm);
      // The current time stands in when the birthday is negative or the field is null.
      Need(fServices.SendBirthdayGreeting, "birthday greeting sender")(
          GetCurrentMemberAddress(dm), GetCurrentMemberAddressRecord(dm), Language(main),
          birthday >= 0 && !field("Birthday")->IsNull() ? birthday : CurrentDateTime());
      break;
    }
    case mbaSendMessageFile: {
      const TSmtpAddress address = GetCurrentMemberAddress(dm);
      Need(fServices.SendMessageFromFile, "message file sender")(
          Params.TextParam, address, QStringLiteral("Custom Message to ") + address.Email, Params.DateParam,
          GetCurrentMemberAddressRecord(dm), Language(main));
      break;
    }
    // Every action known to MemberBatchActionInfo has a case above, so this catches a number added
    // there without its work here.
    default: throw EError(QStringLiteral("Unknown batch action: %1").arg(Params.Action));
  }
  return true;
}

void TMemberBatchEngine::CheckMemberAgainstBlockedList() {
  if (!fServices.Blocking) {
    AddToDebugLog(kTag, QStringLiteral("Missing service: the blocked texts"));
    throw EError(QStringLiteral("The blocked texts are not available in this version."));
  }
  // A member whose address does not match is left unchanged and the run goes on.
  if (fServices.Blocking->MatchesBlockedList(fDM.tblMain->FieldByName(QStringLiteral("Email"))->AsString()))
    RemoveBlockedMember();
}

// Everything the error log needs is read first, because the removal takes the record and its
// memberships away. The log entry is also written before the removal, so it exists even when the
// removal then fails and raises.
void TMemberBatchEngine::RemoveBlockedMember() {
  TdmML& dm = fDM;
  QStringList customFields;
  GetCurrentMemberCustomFields(dm, customFields);
  const TQVTAddress details = GetCurrentMemberAddressRecord(dm);
  const TSmtpAddress address = GetCurrentMemberAddress(dm);
  const QString language = Language(*dm.tblMain);
  int groupID = -1;
  GetMemberGroupCountAndLast(dm, GetCurrentMemberID(dm), groupID);
  // A negative ID means there is no group to name, and the entry then gets an empty group. For a
  // member of several groups only one is named.
  const QString group = groupID >= 0 ? GetGroupName(*dm.tblGroups, groupID, true) : QString();
  TProcessingErrorsDataTable errors(*dm.tblErrors);
  AddToErrorLog(errors, 1, 1, address, details, language, &customFields, group, CurrentDateTime(), QString(),
                kBlockedFailureCode, QString(), false);
  // The engine visits by member ID, so the removal leaves no member skipped
  // or visited twice, whichever record it was.
  if (!RemoveCurrentMemberAndSubbedGroups(dm, adDeleteByAdmin,
                                          QStringLiteral("Removed as address contains text found in Blocked list"),
                                          false, CurrentDateTime(), kBlockedHistoryCode, true))
    throw EError(QStringLiteral("The member could not be removed."));
}

bool IsDuplicateAddress(TdmML& DM, const QString& Email, int MemberID) {
  // Otherwise members without an address would all count as duplicates of one another.
  if (Email.isEmpty()) return false;
  // A query of its own is used so that tblMain stays on the member being processed.
  TLORNEXQuery query;
  query.SetDatabaseName(DM.DBML->DatabaseName());
  query.SetSessionName(DM.DBML->SessionName());
  // Leaving out the member's own ID keeps each one from matching itself. If members 3, 5 and 8
  // share an address, each finds the other two, so all three count as duplicates, the first
  // included. The values go in as parameters, so a quote in an address cannot break the statement.
  query.SetSQLText(QStringLiteral("SELECT %1 FROM %2 WHERE (%3 = :Email) AND (%1 <> :MemberID)")
                       .arg(SqlName(QStringLiteral("Index")), DM.SqlTableName(*DM.tblMain),
                            SqlName(QStringLiteral("Email"))));
  query.Params().ParamByName("Email").SetAsString(Email);
  query.Params().ParamByName("MemberID").SetAsInteger(MemberID);
  query.Open();
  // One row is enough for the answer, so the rest of the result is not read.
  const bool found = !query.Eof();
  query.Close();
  return found;
}
