#include "importexport/BlockedListCheck.h"

#include <QStringList>

#include <exception>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/Hourglass.h"
#include "importexport/ImportRoutines.h"
#include "memberdb/BlockedListEntries.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/MembershipTags.h"
#include "memberdb/SqlText.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// The source tag of members removed by the check.
constexpr int kBlockedCheckTag = 111;

// The table back unfiltered on "ByEmail" when the check ends.
class TUnfilteredOnExit {
public:
  explicit TUnfilteredOnExit(TLORNEXTable& Table) : fTable(Table) {}
  ~TUnfilteredOnExit() {
    try {
      fTable.SetFiltered(false);
      fTable.SetIndexName(QStringLiteral("ByEmail"));
    } catch (const std::exception& e) {
      AddToDebugLog(QStringLiteral("CheckMembersAgainstBlockedList"), "Error: " + ExceptionMessage(e));
    }
  }
  TUnfilteredOnExit(const TUnfilteredOnExit&) = delete;
  TUnfilteredOnExit& operator=(const TUnfilteredOnExit&) = delete;

private:
  TLORNEXTable& fTable;
};

}  // namespace

int CheckMembersAgainstBlockedList(TImportContext& Context, bool All) {
  TdmML& dm = Context.DM;
  TLORNEXTable* table = dm.tblBlockedAddresses.get();
  if (!dm.DatabaseOpen || !table || !table->Active()) {
    AddToDebugLog(QStringLiteral("CheckMembersAgainstBlockedList"), QStringLiteral("Error: No database is open"));
    return -1;
  }
  const THourglass hourglass = ShowHourglass();
  QStringList entries;
  {
    const TUnfilteredOnExit restore(*table);
    try {
      table->SetFiltered(false);
      if (!All) {
        table->SetFilter(QStringLiteral("(%1=FALSE)").arg(SqlName(QStringLiteral("Checked"))));
        table->SetFiltered(true);
      }
      for (table->First(); !table->Eof(); table->Next()) entries << table->FieldByName("Email")->AsString();
    } catch (const std::exception& e) {
      AddToDebugLog(QStringLiteral("CheckMembersAgainstBlockedList"), "Error: " + ExceptionMessage(e));
      return -1;
    }
  }
  if (entries.isEmpty()) return 0;
  TImportFileOptions o;
  o.Action = iaUnsubscribeAll;
  o.Group = QStringLiteral("ALL GROUPS");
  o.AskOnError = true;
  o.ShowProgress = true;
  o.HistoryMode = 1;
  o.NewEntryMode = 1;
  o.ProgressCaption = QStringLiteral("Checking for Blocked Addresses");
  o.SummaryMode = 0;
  o.SourceTag = MakeTildeTag(kBlockedCheckTag);
  const int handled = ImportFile(Context, entries, o);
  // Entries that matched nobody are checked too, once the check ran to its end.
  if (handled >= 0 && !MainWindow::OperationCancelled()) MarkBlockedAddressesChecked(dm, true);
  return handled;
}
