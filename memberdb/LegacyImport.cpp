/*
 * Copies the rows of an opened old-format module into the open member database and reports how the
 * run ended. ImportLegacyData starts a transaction and hands control to TImport::Run, which works
 * through the old tables and then the text lists. Each row or line first passes through Progress,
 * which may throw to cancel or commit what is already written. Groups are matched by name, so the
 * members task, which creates them, has to come before the tasks that look them up. The final
 * commit runs whether the import finished, was cancelled or failed. The two remaining entry points
 * open the databases first and then call ImportLegacyData.
 */
#include "memberdb/LegacyImport.h"

#include <QLocale>
#include <QVariant>

#include "foundation/AddressDataHooks.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/Hourglass.h"
#include "foundation/NameRoutines.h"
#include "foundation/UserMessages.h"
#include "memberdb/CurrentMemberAccessors.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/GroupNames.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/GroupStatistics.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/HistoryRecorder.h"
#include "memberdb/HistoryTable.h"
#include "memberdb/LegacyDataModule.h"
#include "memberdb/LegacyImportHooks.h"
#include "memberdb/LegacyLayouts.h"
#include "memberdb/LegacyTextLists.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/MemberRecordServices.h"
#include "memberdb/ProcessingErrors.h"
#include "memberdb/ProcessingErrorsTable.h"
#include "memberdb/RecordWrites.h"
#include "memberdb/RemovedAddresses.h"
#include "memberdb/RemovedAddressesTable.h"
#include "memberdb/StatisticsRows.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

const QString kTag = QStringLiteral("ImportLegacyData");
const QString kCaption = QStringLiteral("Upgrading Database");
// Stands in when an old category text yields no group name, so such a member still joins one
// group.
const QString kUnassigned = QStringLiteral("Unassigned_Group");
// The import writes in transactions of this many rows; what was written
// before a cancel or a failure is committed, the row in hand is not.
constexpr int kCommitEvery = 5000;

// The user cancelled the progress.
struct TImportCancelled {};

// State of one import run. It keeps references only, so the legacy module, its owner and the
// settings must outlive it; the two counters run on across all tasks.
class TImport {
public:
  TImport(TdmLegacyDB& Legacy, const TLegacyImportSettings& Settings)
      : fLegacy(Legacy), fDM(Legacy.Owner()), fSettings(Settings) {}

  // Members goes first because MemberGroups is the one place here that creates groups. Run
  // earlier, the other tasks would miss those names: subscription statistics would be skipped,
  // opt-ins and removed addresses would go to a fallback group.
  void Run() {
    Members();
    Statistics();
    SubscribeStatistics();
    SentMail();
    ScheduledMail();
    OptIns();
    // Both removed lists share one routine; they differ in the progress text, the source lines and
    // the number passed as Kind.
    RemovedList(QStringLiteral("Task 7 of 9: Processing Unsubscribers Table"), fLegacy.RemovedList, -1);
    RemovedList(QStringLiteral("Task 8 of 9: Processing Undeliverable Recipients Table"), fLegacy.BouncedList, 9);
    ErrorList();
  }
  int Added() const { return fAdded; }

private:
  // Shows the row's progress (a cancel stops the import) and commits the
  // rows written so far every kCommitEvery rows.
  void Progress(const QString& Text, int Position, int Count) {
    // Checked before the row is handled, so a cancelled row has written nothing. Either a false
    // result or the cancel flag ends the run.
    if (!MainWindow::ShowProgress(kCaption, Text, Position, Count, false, true) || MainWindow::OperationCancelled())
      throw TImportCancelled{};
    // The commit comes before the current row is written: at the 5000th row, rows 1 to 4999 are
    // committed and row 5000 opens the next batch. The count is not reset between tasks.
    if (++fRows % kCommitEvery == 0) fDM.CommitAndRestartTransaction();
  }

  // Every row of Table, each after its progress step.
  void ForEachRow(TLORNEXTable& Table, const QString& Text, const std::function<void(TLORNEXTable&)>& Row) {
    // Read once before the loop, as the fixed total of the progress display.
    const int count = Table.RecordCount();
    int position = 0;
    Table.First();
    while (!Table.Eof()) {
      Progress(Text, ++position, count);
      // A callback that returns early merely skips its row, since the step to the next row is made
      // here. An exception leaves the loop and ends the import.
      Row(Table);
      Table.Next();
    }
  }

  // Copies one value; strings are cut to the target's size, memos are
  // written as text.
  static void Copy(TLORNEXTable& From, const char* OldField, TLORNEXTable& To, const char* NewField) {
    TField* source = From.FieldByName(OldField);
    TField* target = To.FieldByName(NewField);
    // Text and memo targets go through a string, where null becomes empty text; other types pass
    // as a variant without any cutting.
    if (target->IsBlob() || target->DataType() == ftString) {
      QString text = source->IsNull() ? QString() : source->AsString();
      // The size is compared with UTF-8 bytes, not characters, so the text is shortened one step
      // at a time. Nine plain letters and a final "é" make 11 bytes; for a size of 10 one chop
      // drops the "é" and leaves 9.
      if (!target->IsBlob())
        while (text.toUtf8().size() > target->Size()) text.chop(1);
      SetTextField(To, NewField, text);
    } else {
      target->SetAsVariant(source->AsVariant());
    }
  }
  static QString Text(TLORNEXTable& Table, const char* Field) { return Table.FieldByName(Field)->AsString(); }

  // Uncached: groups made by the first task are found by the later ones.
  int GroupID(const QString& Name) { return GetGroupID(*fDM.tblGroups, Name, false, false, false); }

  // The groups of an old Category text, made when missing.
  QList<int> MemberGroups(const QString& Category) {
    QStringList names;
    for (const QString& name : SplitGroupList(CleanGroupNameList(Category)))
      if (!name.trimmed().isEmpty()) names << name.trimmed();
    // Reached for an empty category and also for one whose parts are all blank after trimming.
    if (names.isEmpty()) names << kUnassigned;
    QList<int> ids;
    for (const QString& name : names) {
      // Zero or a negative number means not found. The lookup precedes the creation, so a group
      // made for an earlier row is reused instead of being created again.
      int id = GroupID(name);
      if (id <= 0) id = CreateGroup(fDM, false, name, TGroupProperties{});
      // A group that can't be created ends the whole import, because the member could not be
      // placed in it.
      if (id <= 0) throw EError(QStringLiteral("Unable to create group, \"%1\"").arg(name));
      ids << id;
    }
    return ids;
  }

  void Members() {
    TLORNEXTable& old = *fLegacy.OLD_tblML;
    ForEachRow(old, QStringLiteral("Task 1 of 9: Processing Members Table"), [&](TLORNEXTable& row) {
      // Groups are resolved before the empty-row test below, so even a row with neither address
      // nor name leaves its groups behind for the later tasks.
      const QList<int> groups = MemberGroups(Text(row, "Category"));
      const QString email = Text(row, "Item").trimmed(), name = Text(row, "Name").trimmed();
      if (email.isEmpty() && name.isEmpty()) return;
      const TSmtpAddress address{name, email};
      // The address decides when there is one; the full name is used only for rows without an
      // address. A hit makes the existing member the current record of tblMain.
      const bool found = !email.isEmpty() ? LocateMemberByEmail(fDM, address, elmNameOrAny, true)
                                          : LocateByFullNameAndDetails(fDM, name, TQVTAddress{});
      // A member already present keeps its field values and only gains the old row's groups. After
      // an append the new record is current, so the next line reads the right Index in both cases.
      if (!found) AppendMember(row, address);
      const int memberID = fDM.tblMain->FieldByName("Index")->AsInteger();
      const QDateTime inserted = row.FieldByName("InsertDate")->AsVariant().toDateTime();
      // A missing or invalid insert date is passed on as 0.
      const TDateTime joined = inserted.isValid() ? QDateTimeToDateTime(inserted) : 0;
      for (const int groupID : groups) {
        if (AddUserToGroup(fDM, true, memberID, groupID, joined, Text(row, "Comments"), false, true, false, QString(),
                           true, true) != mrFailed)
          continue;
        // Asked for each group that fails. Yes goes on with the member's next group; any other
        // answer throws, and the import ends as Failed.
        if (ShowUserMessage(TMessageKind::Error,
                            QStringLiteral("An error was encountered adding a member (%1) to a group. Do you want to "
                                           "continue importing?")
                                .arg(email),
                            TMessageButtons::YesNo) != TMessageAnswer::Yes)
          throw EError(QStringLiteral("Unable to add member to group, %1")
                           .arg(GetGroupName(*fDM.tblGroups, groupID, true)));
      }
    });
    // Sends out the pending statistics before the next two tasks edit statistics rows. An
    // exception skips this call, which is why ImportLegacyData flushes once more at its end.
    FlushPendingStatistics(fDM);
  }

  void AppendMember(TLORNEXTable& Row, const TSmtpAddress& Address) {
    TLORNEXTable& main = *fDM.tblMain;
    // The callback fills the new record, and everything after the call relies on that record still
    // being the current one.
    AppendRecord(main, [&](TLORNEXTable&) {
      SetCurrentMemberEmail(fDM, Address.Email, false);
      for (const TLegacyFieldCopy& copy : LegacyMemberCopies()) Copy(Row, copy.OldField, main, copy.NewField);
      // The old Salutation field supplies the first name and Surname the last name.
      QString first = Text(Row, "Salutation"), last = Text(Row, "Surname");
      // A guess fills only the part that is empty. With Salutation "Ann", no Surname and the name
      // "Ann Lee", "Ann" stays as stored and just the last name comes from the split.
      if (fSettings.GuessFirstLastName && (first.isEmpty() || last.isEmpty())) {
        QString guessedFirst, guessedLast;
        SplitFullName(Address.Name, guessedFirst, guessedLast, true);
        if (first.isEmpty()) first = guessedFirst;
        if (last.isEmpty()) last = guessedLast;
      }
      SetTextField(main, "FirstName", first);
      SetTextField(main, "LastName", last);
      // The language has no source but the country guess, so it stays empty when the row has its
      // own country, has no address, or the setting is off.
      QString country = Text(Row, "Country"), language;
      if (fSettings.GuessCountry && country.isEmpty() && !Address.Email.isEmpty())
        GuessAddressCountry(Address.Email, true, country, true, language);
      SetTextField(main, "Country", country);
      SetTextField(main, "Language", MemberRecords::LanguageNameToCode(language));
      // From here on fixed starting values are set. They come after the copy table, so they win
      // over anything it put into the same fields.
      SetTextField(main, "Fax", QString());
      SetTextField(main, "History", QString());
      // Starts at zero because the groups are added afterwards, by the AddUserToGroup calls in
      // Members.
      main.FieldByName("GroupMembership")->SetAsInteger(0);
      main.FieldByName("LastGroupJoined")->SetAsInteger(-1);
      SetDateTimeField(main, "AdminSentDate", 0);
      SetDateTimeField(main, "UserSentDate", 0);
      for (const char* field : {"AdminSentCount", "UserSentCount", "SearchHit", "GroupHit"})
        main.FieldByName(field)->SetAsInteger(0);
      SetCurrentMemberModified(fDM);
    });
    // Counted only once the append has returned, so a record that failed is not included; members
    // that already existed are never counted.
    ++fAdded;
    THistoryDataTable history(*fDM.tblHistory);
    // Needs the Index of the finished record, hence outside the append callback.
    AddToHistoryEx(history, main.FieldByName("Index")->AsInteger(), Address, 4001, QString(), 0, 0, 0);
  }

  // Edits or appends the statistics row of Date and Group and posts Fill's
  // values, or cancels it whole.
  void WriteStatsRow(const QVariant& Date, int Group, const std::function<void(TLORNEXTable&)>& Fill) {
    TLORNEXTable& stats = *fDM.tblStats;
    // An active filter could hide an existing row for the day and group, and a second one would
    // then be appended.
    stats.SetFiltered(false);
    // The day is looked up at midnight, whatever time the old value held. The values of a row
    // found here are replaced, not added to, so a repeated day and group keeps the last ones.
    EditOrAppendStatsRow(stats, QDateTimeToDateTime(QDateTime(Date.toDate(), QTime())), Group);
    try {
      stats.FieldByName("Date")->SetAsVariant(Date.toDate());
      stats.FieldByName("Group")->SetAsInteger(Group);
      Fill(stats);
      stats.Post();
    } catch (...) {
      // Takes the table out of its edit state before the error travels on; otherwise the
      // half-filled row would remain pending.
      CancelQuietly(stats);
      throw;
    }
  }

  void Statistics() {
    ForEachRow(*fLegacy.OLD_tblStats, QStringLiteral("Task 2 of 9: Processing Statistics Table"),
               [&](TLORNEXTable& row) {
                 const int subscribes = row.FieldByName("Subscribes")->AsInteger();
                 const int unsubscribes = row.FieldByName("Unsubscribes")->AsInteger();
                 const int total = row.FieldByName("Total")->AsInteger();
                 // These old rows are written without a group of their own, under the number -1,
                 // which keeps them apart from the per-group rows of the next task.
                 WriteStatsRow(row.FieldByName("Date")->AsVariant(), -1, [&](TLORNEXTable& stats) {
                   stats.FieldByName("Subscribes")->SetAsInteger(subscribes);
                   stats.FieldByName("Unsubscribes")->SetAsInteger(unsubscribes);
                   stats.FieldByName("Bounces")->SetAsInteger(row.FieldByName("Bounces")->AsInteger());
                   // Net change of the day: 12 subscribes and 5 unsubscribes give 7, and the
                   // reverse gives -7.
                   stats.FieldByName("Movement")->SetAsInteger(subscribes - unsubscribes);
                   // The old table has one total, which fills both the record count and the unique
                   // count.
                   stats.FieldByName("DBRecordTotal")->SetAsInteger(total);
                   stats.FieldByName("UniqueRecordTotal")->SetAsInteger(total);
                   stats.FieldByName("Deletes")->SetAsInteger(0);
                 });
               });
  }

  void SubscribeStatistics() {
    ForEachRow(*fLegacy.OLD_tblSubStats, QStringLiteral("Task 3 of 9: Processing Subscribe Statistics Table"),
               [&](TLORNEXTable& row) {
                 const int group = GroupID(Text(row, "Category"));
                 // Statistics of a category with no matching group are dropped; no group is
                 // created for them.
                 if (group <= 0) return;
                 const int count = row.FieldByName("Count")->AsInteger();
                 WriteStatsRow(row.FieldByName("Date")->AsVariant(), group, [&](TLORNEXTable& stats) {
                   stats.FieldByName("Subscribes")->SetAsInteger(count);
                   // With unsubscribes set to zero below, the whole count is movement: a count of
                   // 8 gives 8 subscribes and a movement of 8.
                   stats.FieldByName("Movement")->SetAsInteger(count);
                   for (const char* field : {"Unsubscribes", "Bounces", "DBRecordTotal", "UniqueRecordTotal", "Deletes"})
                     stats.FieldByName(field)->SetAsInteger(0);
                 });
               });
  }

  void SentMail() {
    TLORNEXTable& log = *fDM.tblSendLog;
    ForEachRow(*fLegacy.OLD_tblMailLog, QStringLiteral("Task 4 of 9: Processing Sent Mail Table"),
               [&](TLORNEXTable& row) {
                 AppendRecord(log, [&](TLORNEXTable&) {
                   for (const TLegacyFieldCopy& copy : LegacySentMailCopies())
                     Copy(row, copy.OldField, log, copy.NewField);
                   SetTextField(log, "SenderName", QString());
                   // Derived from the old Comments text: empty marks the sender as administrator,
                   // any text marks it as not.
                   log.FieldByName("SenderIsAdmin")->SetAsBoolean(Text(row, "Comments").isEmpty());
                   SetTextField(log, "PlainTextBody", QString());
                   SetTextField(log, "Notes", QString());
                 });
               });
  }

  void ScheduledMail() {
    TLORNEXTable& tasks = *fDM.tblSendTasks;
    ForEachRow(*fLegacy.OLD_tblmailsched, QStringLiteral("Task 5 of 9: Processing Scheduled Mail Table"),
               [&](TLORNEXTable& row) {
                 AppendRecord(tasks, [&](TLORNEXTable&) {
                   for (const TLegacyFieldCopy& copy : LegacyScheduledCopies())
                     Copy(row, copy.OldField, tasks, copy.NewField);
                   for (const char* field : {"AutoResendDays", "RecipientSentFailure", "SendAttempts"})
                     tasks.FieldByName(field)->SetAsInteger(0);
                   tasks.FieldByName("Urgent")->SetAsBoolean(false);
                   for (const char* field : {"PlainTextBody", "PersonalizedFields", "PersonalizedFieldsDefaults",
                                             "SendCustomToRecip", "SendCustomCCRecip", "SendCustomBCCRecip",
                                             "SendTableFile"})
                     SetTextField(tasks, field, QString());
                   // The old send type is taken over as the same number, whereas the status below
                   // goes through a conversion.
                   tasks.FieldByName("SendMethod")->SetAsInteger(row.FieldByName("SendType")->AsInteger());
                   // Comes from the settings and is the same for every imported task; the old row
                   // is not consulted.
                   tasks.FieldByName("SendRecipPerMessage")->SetAsInteger(fSettings.MessageRecipientCount);
                   tasks.FieldByName("Status")->SetAsInteger(
                       LegacyScheduledStatus(row.FieldByName("Status")->AsInteger()));
                 });
               });
  }

  void OptIns() {
    TLORNEXTable& pending = *fDM.tblPending;
    ForEachRow(*fLegacy.OLD_tblOptIn, QStringLiteral("Task 6 of 9: Processing Opt-In Table"), [&](TLORNEXTable& row) {
      const int oldAction = row.FieldByName("Action")->AsInteger();
      int group = GroupID(Text(row, "Group"));
      // An unknown group becomes the default group for old action 0 and -1 for every other action.
      if (group <= 0) group = oldAction == 0 ? GetDefaultGroupID(fDM) : -1;
      const TSmtpAddress address{Text(row, "FullName"), Text(row, "Email").trimmed()};
      const QString index = Text(row, "Index");
      // Shared by the edit and the append below, so both paths write the same fields.
      const auto fill = [&](TLORNEXTable&) {
        // An old action without a counterpart leaves the field untouched: an edited record keeps
        // its action, an appended one gets none from here.
        if (const std::optional<int> action = LegacyOptInAction(oldAction))
          pending.FieldByName("Action")->SetAsInteger(*action);
        pending.FieldByName("Date")->SetAsVariant(row.FieldByName("Date")->AsVariant());
        SetCurrentPendingAddress(fDM, address);
        pending.FieldByName("Group")->SetAsInteger(group);
        SetTextField(pending, "AddressFields", Text(row, "Other"));
        SetTextField(pending, "CustomFields", QString());
        // Keeps the old number readable in front of the comments: index 12 gives "V4 Index was
        // 12", a line break, then the old text.
        SetTextField(pending, "Details", "V4 Index was " + index + "\r\n" + Text(row, "Comments"));
        // Marks the reminder as already sent for every imported opt-in.
        pending.FieldByName("ReminderSent")->SetAsBoolean(true);
        pending.FieldByName("LegacyIndex")->SetAsInteger(row.FieldByName("Index")->AsInteger());
      };
      // Cleared so that the search sees all pending rows, not just the filtered ones.
      pending.SetFiltered(false);
      // The same address and group, ignoring case, updates the existing row, so importing a folder
      // twice does not double its opt-ins.
      if (pending.Locate("Email;Group", QVariantList{address.Email, group}, loCaseInsensitive))
        EditRecord(pending, fill);
      else
        AppendRecord(pending, fill);
    });
  }

  void RemovedList(const QString& Text, const QStringList& Lines, int Kind) {
    TRemovedDataTable removed(*fDM.tblRemoved);
    int position = 0;
    for (const QString& line : Lines) {
      Progress(Text, ++position, int(Lines.size()));
      const TLegacyRemovedLine entry = ParseLegacyRemovedLine(line);
      // A line without an address is skipped but still counts towards the progress.
      if (entry.Email.isEmpty()) continue;
      int group = GroupID(entry.Group);
      if (group <= 0) group = GetDefaultGroupID(fDM);
      // The entry is dated with the time of the import. A refusal throws and so ends the import,
      // leaving the remaining lines unread.
      if (!AddToRemovedList(removed, TSmtpAddress{QString(), entry.Email}, QString(), QString(), Kind,
                            CurrentDateTime(), QString(), group, QString(), nullptr))
        throw EError("Unable to add to the removed list: " + entry.Email);
    }
  }

  void ErrorList() {
    TProcessingErrorsDataTable errors(*fDM.tblErrors);
    int position = 0;
    for (const QString& line : fLegacy.ErrorList) {
      Progress(QStringLiteral("Task 9 of 9: Processing Erroneous Records Table"), ++position,
               int(fLegacy.ErrorList.size()));
      const std::optional<TLegacyErrorLine> entry = ParseLegacyErrorLine(line);
      // Lines that can't be parsed are passed over without a message.
      if (!entry) continue;
      AddToErrorLog(errors, entry->Action, 0, TSmtpAddress{QString(), entry->Email}, TQVTAddress{}, QString(), nullptr,
                    entry->Group, CurrentDateTime(), QString(), 0, QString(), false);
    }
  }

  TdmLegacyDB& fLegacy;
  TdmML& fDM;
  const TLegacyImportSettings& fSettings;
  int fAdded = 0;
  int fRows = 0;  // rows and lines begun
};

}  // namespace

TLegacyImportResult ImportLegacyData(TdmLegacyDB& Legacy, const TLegacyImportSettings& Settings, int* MembersAdded) {
  TdmML& dm = Legacy.Owner();
  const auto hourglass = ShowHourglass();
  // Paired with EnableDisplay near the end. Errors and cancels of the import are caught below so
  // that control still gets there.
  DisableDisplay(dm);
  // A flag left set by an earlier operation would cancel this import at its first row.
  MainWindow::SetOperationCancelled(false);
  TImport import(Legacy, Settings);
  TLegacyImportResult result = TLegacyImportResult::Done;
  try {
    dm.StartTransaction();
    import.Run();
  } catch (const TImportCancelled&) {
    // TImportCancelled does not derive from std::exception, so it needs its own handler; no
    // message is shown for it.
    result = TLegacyImportResult::Cancelled;
  } catch (const std::exception& e) {
    result = TLegacyImportResult::Failed;
    AddToDebugLog(kTag, "Error: " + ExceptionMessage(e));
    MainWindow::ShowProgressError();
    ShowUserMessage(TMessageKind::Error, "An error was encountered while importing your database: " + ExceptionMessage(e));
  }
  try {
    // Runs after a cancel or failure too, which keeps the rows since the last periodic commit. A
    // cancel at row 7000 finds rows 1 to 4999 committed, and this call adds 5000 to 6999.
    dm.CommitTransaction();
  } catch (const std::exception& e) {
    AddToDebugLog(kTag, "Commit Error: " + ExceptionMessage(e));
    // After a cancel or an earlier error the commit error is only logged, so the first outcome
    // stands and no second box appears.
    if (result == TLegacyImportResult::Done) {
      result = TLegacyImportResult::Failed;
      ShowUserMessage(TMessageKind::Error,
                      "An error was encountered while importing your database: " + ExceptionMessage(e));
    }
  }
  FlushPendingStatistics(dm);
  EnableDisplay(dm);
  GroupsChanged(dm, true);
  MainWindow::HideProgress(false);
  // Set for every outcome, so the caller also learns how many members a cancelled or failed run
  // added.
  if (MembersAdded) *MembersAdded = import.Added();
  if (result != TLegacyImportResult::Done) {
    AddToDebugLog(kTag, QStringLiteral("Import %1 after %2 members were added")
                            .arg(result == TLegacyImportResult::Cancelled ? "cancelled" : "stopped")
                            .arg(import.Added()));
    return result;
  }
  ShowUserMessage(TMessageKind::Information,
                  QStringLiteral("Your mailing list database has been imported.  %1 members have been added to your "
                                 "database.")
                      .arg(QLocale().toString(import.Added())));
  return result;
}

void CreateDatabaseFromLegacy(TdmML& DM, const QString& Folder, const TLegacyImportSettings& Settings) {
  if (!DM.CreateDatabase(Folder, QString(), QString())) return;
  DM.OpenDatabase(Folder, true, TdmML::cmNever, false, QString(), QString());
  // OpenDatabase is judged by this flag, not by a return value; without an open database there is
  // nothing to import into.
  if (!DM.DatabaseOpen) return;
  TdmLegacyDB legacy(DM);
  // When the old tables can't be opened, the newly created database stays open and empty of
  // imported rows.
  if (legacy.OpenLegacyDatabase(Folder)) ImportLegacyData(legacy, Settings);
}

bool ImportLegacyDatabase(TdmML& DM, const TLegacyImportSettings& Settings, const std::function<void()>& Refresh) {
  if (ShowUserMessage(TMessageKind::Question,
                      QStringLiteral("This function allows you to import all of the members from a database created "
                                     "in Quorvant v4 or earlier and add them to your current database.\r\n\r\nDo you "
                                     "want to continue?"),
                      TMessageButtons::YesNo) != TMessageAnswer::Yes)
    return false;
  QString folder;
  if (!ChooseLegacyDatabaseFolderDialog(QStringLiteral("Open Legacy Mailing List Database"),
                                        QStringLiteral("Select a folder containing a legacy Quorvant database"),
                                        folder))
    return false;
  // Tested after both dialogs, just before the module is built on the database.
  if (!DM.DatabaseOpen) return false;
  TdmLegacyDB legacy(DM);
  if (!legacy.OpenLegacyDatabase(folder)) return false;
  // A cancelled or failed import returns false and skips Refresh, although the rows written up to
  // then are kept.
  const bool done = ImportLegacyData(legacy, Settings) == TLegacyImportResult::Done;
  if (done && Refresh) Refresh();
  return done;
}
