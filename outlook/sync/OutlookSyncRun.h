#pragma once

#include <QString>

#include <functional>

#include "foundation/DateRoutines.h"
#include "outlook/sync/OutlookSyncData.h"
#include "outlook/sync/OutlookSyncSettings.h"

class TContactSyncActions;
class TdmML;

// The actions a confirmation shows: the run kind, whether the unchanged
// pairs are listed, and the action of each status group.
struct TSyncConfirmRequest {
  int Kind = skImport;
  bool ShowUnchanged = false;
  int QvtOnlyAction = 0, OutlookOnlyAction = 0, ChangedInQvtAction = 0, ChangedInOutlookAction = 0,
      ChangedInBothAction = 0, UnchangedAction = 0;
};

// The confirmation window over Data: True when the user pressed "Finish".
// Without a provider, or without Data, the run stops (False), the missing
// window logged.
void SetOutlookSyncConfirmDialogHook(std::function<bool(TdmOutlookSyncData&, const TSyncConfirmRequest&)> Hook);
bool ShowOutlookSyncConfirmWindow(TdmOutlookSyncData* Data, const TSyncConfirmRequest& Request);

// Before an interactive run changes anything: an empty sync table records
// history 13001 and tells the user by run kind that nothing is to be done
// (False, no window); otherwise the confirmation window decides.
bool ConfirmOutlookSyncActions(TdmOutlookSyncData& Data, const TSyncConfirmRequest& Request);

// What a run needs of the program.
struct TOutlookSyncRunContext {
  TdmML& DM;
  TContactSyncActions& Actions;
  TOutlookSyncEnvironment Environment;  // LastSyncDate and the failure summary
  TDateTime& LastSyncDate;              // the program-wide value a successful run sets to now
};

// One run (see TdmOutlookSyncData for the engine): the contacts read, the
// table built with the settings' actions, the confirmation when
// Interactive, the log "Synchronize.txt" of the database folder replaced
// with its header, the actions carried out. True when the run completed.
// A contacts folder that cannot be read is reported (Interactive) and
// writes neither history nor log; any other failure writes history 13002
// and the log line "ERROR: " and is shown when Interactive.
bool PerformOutlookSync(TOutlookSyncRunContext& Context, const TOutlookSyncSettings& Settings, bool Interactive,
                        bool AllowDeletion);

// The quick run with the stored settings: a first synchronization opens
// the wizard instead (Wizard) and answers False; otherwise an interactive
// run allowing deletion, after whose success FirstSync is cleared and saved.
bool RunOutlookSyncQuick(TOutlookSyncRunContext& Context, const QString& IniFileName,
                         const std::function<bool()>& Wizard);
// The daily run: nothing unless Enabled and the stored QVTSyncDatabase
// serves the open database; a run that is not interactive, deleting only
// with AllowDeletion; after success FirstSync is cleared and saved.
bool RunAutomaticOutlookSync(TOutlookSyncRunContext& Context, const QString& IniFileName, bool Enabled,
                             bool AllowDeletion);
