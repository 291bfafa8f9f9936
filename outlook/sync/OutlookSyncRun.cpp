/*
 * Drives one contact run from settings to result. The quick and the daily entry point load the
 * stored settings, decide whether a run may start, and hand over to the same routine, which reads
 * the contacts, builds the sync table, asks for confirmation if interactive, replaces the log and
 * carries out the actions. The order matters: the table has to exist before the confirmation looks
 * at it, and the log header has to be written before the actions add to the log. Cancelling and
 * declining end quietly with False, while exceptions are caught and recorded, apart from contact
 * reading errors, which are only reported.
 */
#include "outlook/sync/OutlookSyncRun.h"

#include <QDir>
#include <QFile>

#include "foundation/DateTimeText.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FileRoutines.h"
#include "foundation/LogSecrets.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/UserMessages.h"
#include "foundation/VersionRoutines.h"
#include "memberdb/HistoryRecorder.h"
#include "memberdb/HistoryTable.h"
#include "memberdb/dmML.h"
#include "outlook/sync/OutlookContacts.h"
#include "outlook/sync/SyncActionCodes.h"
#include "platform/AtomicFile.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// Progress stages of a run with and without the confirmation, and of the
// carrying out after it.
constexpr int kInteractiveStages = 9;
// An automated run counts its stages through to the end. An interactive one stops for the
// confirmation, so it counts twice: up to 9 before the window, then from 1 again out of 7.
constexpr int kAutomatedStages = 15;
constexpr int kStagesAfterConfirm = 7;

const QString kLogFileName = QStringLiteral("Synchronize.txt");

TServiceHook<bool(TdmOutlookSyncData&, const TSyncConfirmRequest&)> gConfirm(
    "SetOutlookSyncConfirmDialogHook", "the contact synchronization's confirmation window");

QString LogFileOf(TdmML& DM) { return QDir(DM.DatabaseFolder()).filePath(kLogFileName); }

QString BoolText(bool Value) { return Value ? QStringLiteral("True") : QStringLiteral("False"); }

// The run's header of the log.
QByteArray LogHeader(const QString& Task, bool Interactive, bool AllowDeletion, const TSyncActionPlan& Plan) {
  const QString separator(87, u'*');
  QStringList l;
  l << QString() << separator << QString() << QStringLiteral("Quorvant/Outlook Synchronization Log") << QString()
    << separator << QString();
  l << QStringLiteral("Version: %1 (%2)").arg(GetAppProductVersion(), GetAppVersionStr());
  l << QStringLiteral("Date: ") + DateTimeToText(CurrentDateTime());
  l << QStringLiteral("Task: ") + Task << QString();
  l << QStringLiteral("Automated: %1").arg(BoolText(!Interactive));
  l << QStringLiteral("Allow Deletion: %1").arg(BoolText(AllowDeletion)) << QString();
  l << QStringLiteral("Actions:");
  l << QStringLiteral("Qvt only Contact: ") + SyncActionName(Plan.QvtOnlyAction);
  l << QStringLiteral("Outlook only Contact: ") + SyncActionName(Plan.OutlookOnlyAction);
  l << QStringLiteral("Contact changed in QVT: ") + SyncActionName(Plan.ChangedInQvtAction);
  l << QStringLiteral("Contact changed in Outlook: ") + SyncActionName(Plan.ChangedInOutlookAction);
  l << QStringLiteral("Contact changed in Both: ") + SyncActionName(Plan.ChangedInBothAction);
  // Unchanged pairs have no action in the plan, so skip is written as a constant, matching
  // UnchangedAction in the confirmation request.
  l << QStringLiteral("Contact already Synced: ") + SyncActionName(saSkip) << QString();
  // The join only puts breaks between lines; the extra one ends the last line, so that text
  // appended later starts on a line of its own.
  return (l.join(u'\n') + u'\n').toUtf8();
}

// The debug log gets the message in every run, the user only in an interactive one.
void ReportContactsError(const QString& Message, bool Interactive) {
  AddToDebugLog(QStringLiteral("PerformOutlookSync"), QStringLiteral("Error accessing Outlook Contacts: ") + Message);
  if (!Interactive) return;
  // The hint about the Exchange setting needs both signs: the setting is off and the message
  // speaks of something out of bounds. With the setting already on, the advice would be pointless
  // and the plain message is shown.
  if (!ContactRetrieveExchangeAddresses() && Message.contains(QStringLiteral("out of bounds"), Qt::CaseInsensitive))
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered accessing your Outlook Contacts.  If you are on a "
                                   "Microsoft Exchange network ensure you have enabled the relevant setting under "
                                   "File > Options, Other, Outlook Options.") +
                        Message);
  else
    ShowUserMessage(TMessageKind::Error, QStringLiteral("An error was encountered accessing your Outlook Contacts: ") +
                                             Message);
}

// Leaves the failure in up to four places: debug log, history, log file and message box. The text
// is masked once at the top and only the masked form is used from there on; a new output should
// use it too.
void RecordFailure(TdmML& DM, const QString& Message, bool Interactive) {
  const QString masked = MaskLogSecrets(Message);
  AddToDebugLog(QStringLiteral("PerformOutlookSync"), masked);
  // This runs inside the exception handler of PerformOutlookSync. An exception from the history
  // table would escape to that routine's caller and skip the log line and the message below, so it
  // ends here in the debug log.
  try {
    THistoryDataTable history(*DM.tblHistory);
    AddToGeneralHistory(history, shSyncFailed, masked, 0, 0, 0);
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("PerformOutlookSync"), ExceptionMessage(E));
  }
  // The line goes after whatever the file holds: this run's header, or the previous run's log when
  // the failure came before the header was written.
  if (!AppendLineToFile(LogFileOf(DM), QStringLiteral("ERROR: ") + masked, false, 0, QString(), QString()))
    AddToDebugLog(QStringLiteral("PerformOutlookSync"), QStringLiteral("Could not write ") + LogFileOf(DM));
  if (Interactive)
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered synchronizing with Outlook Contacts: ") + masked);
}

}  // namespace

void SetOutlookSyncConfirmDialogHook(std::function<bool(TdmOutlookSyncData&, const TSyncConfirmRequest&)> Hook) {
  gConfirm.Set(std::move(Hook));
}

bool ConfirmOutlookSyncActions(TdmOutlookSyncData& Data, const TSyncConfirmRequest& Request) {
  TLORNEXTable& t = Data.tblOutlookSync();
  t.SetFiltered(false);
  // Any row counts, whatever its action. In an import that lists unchanged pairs, a single
  // unchanged pair is therefore enough to open the window instead of this message.
  if (t.GetPhysicalRecordCount() == 0) {
    THistoryDataTable history(*Data.DM().tblHistory);
    AddToGeneralHistory(history, shSyncWithoutAction, QString(), 0, 0, 0);
    QString text;
    switch (Request.Kind) {
      case skImport:
        text = QStringLiteral("Outlook Contacts Import Completed\n\nQuorvant already contains all your Outlook Contacts");
        break;
      case skExport:
        text = QStringLiteral("Quorvant Member Export Completed\n\nOutlook already contains all your Quorvant members");
        break;
      default:
        text = QStringLiteral(
            "Outlook Contacts Synchronization Completed\n\nYour Quorvant and Outlook contacts are already "
            "synchronized");
    }
    ShowUserMessage(TMessageKind::Information, text);
    return false;
  }
  return ShowOutlookSyncConfirmWindow(&Data, Request);
}

bool ShowOutlookSyncConfirmWindow(TdmOutlookSyncData* Data, const TSyncConfirmRequest& Request) {
  // Evaluated left to right: the hook is called only with a provider present, and Data is
  // dereferenced only after the null check.
  return gConfirm.Provided() && Data && gConfirm(*Data, Request);
}

// False covers a cancelled read or build, a declined confirmation and a failure alike; callers
// can't tell them apart. The data object lives inside the try block, so on an exception its
// destructor has already removed the working tables when RecordFailure runs, which is why the
// handler uses C.DM.
bool PerformOutlookSync(TOutlookSyncRunContext& C, const TOutlookSyncSettings& S, bool Interactive,
                        bool AllowDeletion) {
  try {
    TdmOutlookSyncData data(C.DM, C.Actions, C.Environment);
    // The constructor reports failure through Created instead of throwing. Raising its message
    // here sends it through the same recording as later failures.
    if (!data.Created()) throw EError(data.CreationError());
    data.SetStageCount(Interactive ? kInteractiveStages : kAutomatedStages);
    data.ResetStages();
    // Raises for a SyncAction that is none of the three kinds, so a bad stored value ends the run
    // before any contact is read.
    const QString task = OutlookSyncTaskCaption(S.SyncAction);
    data.SetTaskCaption(task);
    AddToDebugLog(QStringLiteral("PerformOutlookSync"), QStringLiteral("Get OL Contacts"));
    // The inner handler keeps reading errors away from the outer one, which would record them as a
    // failed run.
    try {
      if (!data.ReadOutlookContacts(S.OutlookContactsFolder, S.IncludeSubFolders)) return false;
    } catch (const std::exception& E) {
      ReportContactsError(ExceptionMessage(E), Interactive);
      return false;
    }
    data.NextStage();
    const TSyncActionPlan plan = OutlookSyncActionPlan(S, Interactive, AllowDeletion);
    if (!data.BuildSyncTable(plan)) return false;
    if (Interactive) {
      TSyncConfirmRequest request;
      // The same substitution as in OutlookSyncActionPlan: a first run is an import whatever kind
      // is stored. Both places must agree, or the window would describe another run than the
      // planned one.
      request.Kind = S.FirstSync ? int(skImport) : S.SyncAction;
      request.ShowUnchanged = plan.RetrieveUnchanged;
      request.QvtOnlyAction = plan.QvtOnlyAction;
      request.OutlookOnlyAction = plan.OutlookOnlyAction;
      request.ChangedInQvtAction = plan.ChangedInQvtAction;
      request.ChangedInOutlookAction = plan.ChangedInOutlookAction;
      request.ChangedInBothAction = plan.ChangedInBothAction;
      request.UnchangedAction = saSkip;
      if (!ConfirmOutlookSyncActions(data, request)) return false;
      data.SetStageCount(kStagesAfterConfirm);
      data.ResetStages();
    }
    // Reached only once the run is certain to go on, so a cancelled or declined run leaves the
    // previous log in place.
    const QString logName = LogFileOf(C.DM);
    if (!WriteFileAtomically(logName, LogHeader(task, Interactive, AllowDeletion, plan), false))
      throw EError(QStringLiteral("Could not write ") + logName);
    data.SyncLog().SetFileName(logName);
    TSyncRunOptions options;
    options.Group = S.AddContactsToGroup;
    options.SendAcknowledgements = S.SendAcknowledgements;
    options.Interactive = Interactive;
    options.AllowDeletion = AllowDeletion;
    // On False the dates below stay as they were, so an incomplete run isn't taken for the last
    // synchronization.
    if (!data.SynchronizeContacts(S.OutlookContactsFolder, options)) return false;
    data.UpdateLastSyncDateForQVTContacts();
    C.LastSyncDate = CurrentDateTime();
    return true;
  } catch (const std::exception& E) {
    RecordFailure(C.DM, ExceptionMessage(E), Interactive);
    return false;
  }
}

namespace {
// After a successful stored run: the next one is no first synchronization.
void ClearFirstSync(TOutlookSyncSettings& S, const QString& IniFileName, TdmML& DM) {
  S.FirstSync = false;
  // The result isn't used: if saving fails the user sees a message, but the run still counts as
  // successful. Saving also stores the open database's folder as the one to synchronize, unless
  // the setting is "ALL".
  SaveOutlookSyncSettings(S, IniFileName, DM.DatabaseFolder());
}
}  // namespace

bool RunOutlookSyncQuick(TOutlookSyncRunContext& C, const QString& IniFileName, const std::function<bool()>& Wizard) {
  TOutlookSyncSettings s;
  LoadOutlookSyncSettings(s, IniFileName, C.DM.DatabaseProperties.NewDatabase);
  // Also true for a new database, even if the ini file says the first synchronization is done.
  if (s.FirstSync) {
    if (Wizard) Wizard();
    return false;
  }
  if (!PerformOutlookSync(C, s, true, true)) return false;
  ClearFirstSync(s, IniFileName, C.DM);
  return true;
}

bool RunAutomaticOutlookSync(TOutlookSyncRunContext& C, const QString& IniFileName, bool Enabled,
                             bool AllowDeletion) {
  if (!Enabled) return false;
  TOutlookSyncSettings s;
  LoadOutlookSyncSettings(s, IniFileName, C.DM.DatabaseProperties.NewDatabase);
  // An ini file without a stored database gives an empty string, which serves no database, so the
  // daily run stays idle until settings have been saved. FirstSync doesn't stop it: such a run
  // simply becomes an import.
  if (!OutlookSyncServesDatabase(s.QVTSyncDatabase, C.DM.DatabaseFolder())) return false;
  if (!PerformOutlookSync(C, s, false, AllowDeletion)) return false;
  ClearFirstSync(s, IniFileName, C.DM);
  return true;
}
