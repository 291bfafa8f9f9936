#include "outlook/sync/SyncConfirmRules.h"

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/ListQuery.h"
#include "memberdb/dmML.h"
#include "outlook/sync/OutlookSyncData.h"
#include "tableengine/sql/LORNEXQuery.h"
#include "outlook/sync/OutlookSyncSettings.h"
#include "outlook/sync/SyncActionCodes.h"

namespace {
constexpr int kPanelMargin = 16;
}

const QList<TSyncGroupLine>& SyncGroupLines() {
  static const QList<TSyncGroupLine> lines = {
      {ssQvtOnly, QStringLiteral("Only found in Quorvant:"),
       QStringLiteral("Contacts that exist in Quorvant, but not Outlook")},
      {ssOutlookOnly, QStringLiteral("Only found in Outlook:"),
       QStringLiteral("Contacts that exist in Outlook, but not Quorvant")},
      {ssChangedInQvt, QStringLiteral("Changed in Quorvant:"),
       QStringLiteral("Contacts you have modified in Quorvant since your last synchronization")},
      {ssChangedInOutlook, QStringLiteral("Changed in Outlook:"),
       QStringLiteral("Contacts you have modified in Outlook since your last synchronization")},
      {ssChangedInBoth, QStringLiteral("Changed in Outlook and QVT:"),
       QStringLiteral("Contacts you have modified in Quorvant and Outlook since your last synchronization")},
      {ssUnchanged, QStringLiteral("Already Synchronized:"),
       QStringLiteral("Contacts that appear to be identical in Outlook and Quorvant")},
  };
  return lines;
}

QList<int> SyncStatusChoices(int Status) {
  switch (Status) {
    case ssQvtOnly: return {saAddContact, saDeleteMember, saSkip};
    case ssOutlookOnly:
    case ssBlocked: return {saAddMember, saDeleteContact, saSkip};
    case ssChangedInQvt:
    case ssChangedInOutlook:
    case ssChangedInBoth:
    case ssUnchanged: return {saUpdateContact, saUpdateMember, saSkip};
  }
  throw EError(QStringLiteral("Unknown Status"));
}

QString SyncStatusText(int Status) {
  switch (Status) {
    case ssQvtOnly: return QStringLiteral("Only in QVT");
    case ssOutlookOnly: return QStringLiteral("Only in Outlook");
    case ssChangedInQvt: return QStringLiteral("Changed in QVT");
    case ssChangedInOutlook: return QStringLiteral("Changed in Outlook");
    case ssChangedInBoth: return QStringLiteral("Changed in Both");
    case ssBlocked: return QStringLiteral("Blocked Contact");
    case ssUnchanged: return QStringLiteral("Synchronized");
  }
  return QString();
}

QString SyncConfirmHeading(int Kind) {
  switch (Kind) {
    case skImport: return QStringLiteral("Import Outlook Contacts");
    case skExport: return QStringLiteral("Export Members To Outlook");
  }
  return QStringLiteral("Synchronize Outlook Contacts");
}

QString SyncCountStatement(const TSyncTableNames& Tables) {
  QStringList sums;
  int n = 0;
  for (const TSyncGroupLine& l : SyncGroupLines())
    sums << QStringLiteral("SUM(CASE WHEN Status = %1 THEN 1 ELSE 0 END) AS Count%2").arg(l.Status).arg(++n);
  return QStringLiteral("SELECT ") + sums.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + Tables.Sync;
}

int SyncPanelHeight(int LastCaptionBottom) { return LastCaptionBottom + kPanelMargin; }

QList<int> CountSyncGroups(TdmOutlookSyncData& Data, bool ShowUnchanged) {
  const int groups = int(SyncGroupLines().size());
  QList<int> counts(groups, 0);
  MainWindow::ShowProgress(Data.StageCaption(), QStringLiteral("Counting Contacts..."), 0, 100, false, false);
  try {
    TListQuery q(Data.DM().DBML.get(), QStringLiteral("sqlCountSync"));
    q.SetSQL(SyncCountStatement(Data.TableNames()));
    q.Open();
    for (int i = 0; i < groups; ++i) counts[i] = q.Query().FieldByName(QStringLiteral("Count%1").arg(i + 1))->AsInteger();
    q.Close();
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("CountSyncGroups"), ExceptionMessage(E));
    counts.fill(0);
  }
  Data.HideSyncProgress();
  if (!ShowUnchanged) counts[groups - 1] = 0;
  return counts;
}
