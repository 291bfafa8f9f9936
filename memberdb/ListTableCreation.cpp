/*
 * Creates the list tables or restructures them to the layouts returned by ListTables. For each
 * selected layout, CreateOrUpgradeTables sets the file name and exclusive mode on one reused table
 * component, has AssignListTableDefs fill its definitions, and then calls CreateOrAlterTable. That
 * order matters, because both creating and restructuring work from the definitions the component
 * holds at that moment.
 */
#include "memberdb/ListTableCreation.h"

#include <QStringList>

#include "foundation/FolderRoutines.h"
#include "foundation/Hourglass.h"
#include "memberdb/ListTableSchema.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/TableMaintenance.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

constexpr int kProgressSteps = 27;

QString SpaceChars() {
  QStringList stopWords;
  QString space, include;
  // The call fills three values, of which only the space characters are used here.
  GetEngine()->GetDefaultTextIndexParams(stopWords, space, include);
  return ListTableSpaceChars(space);
}

}  // namespace

void CreateOrAlterTable(TLORNEXTable& Table, std::uint16_t UserVersion, const QString& Password, bool KeepBackups,
                        std::int32_t LastAutoInc, bool CreateIfMissing) {
  if (CreateIfMissing && !Table.Exists()) {
    // LastAutoInc takes effect only here; a table that exists is restructured without it.
    Table.CreateTable(0, UserVersion, kListTableUserMinorVersion, !Password.isEmpty(), Password, QString(),
                      kListTableIndexPageSize, kListTableBlobBlockSize, LastAutoInc, QString(), nullptr,
                      SpaceChars());
    return;
  }
  AlterTable(Table, UserVersion, Password, KeepBackups, SpaceChars(), {});
}

void CreateOrUpgradeTables(const QString& Folder, const QString& Password, bool CompressIndexes, bool ShowProgress,
                           bool CheckTables, const std::set<int>& TableSet, bool KeepBackups) {
  const auto hourglass = ShowHourglass();
  // A local object whose destructor hides the progress displays, so they also go when a table
  // throws halfway through.
  struct TProgressEnd {
    ~TProgressEnd() {
      MainWindow::HideProgress(true);
      MainWindow::HideStatusProgress();
    }
  } progressEnd;
  TLORNEXTable table;
  // The folder is the database name, so the one component reaches the tables through it.
  table.SetDatabaseName(AddTrailingBackslash(Folder));
  int step = 1;
  for (const TListTableSpec& spec : ListTables()) {
    const QString label = QString::fromLatin1(spec.Label);
    if (ShowProgress)
      MainWindow::ShowProgress(QStringLiteral("Upgrading Database"), QStringLiteral("Updating table: %1").arg(label),
                               step, kProgressSteps, false, false);
    ++step;
    // The set holds layout numbers, not positions in the list; an empty set selects every table.
    if (!TableSet.empty() && !TableSet.count(spec.Number)) continue;
    table.SetTableName(QString::fromLatin1(spec.FileName));
    table.SetExclusive(true);
    AssignListTableDefs(spec, CompressIndexes, table.FieldDefs(), table.IndexDefs());
    CreateOrAlterTable(table, spec.UserMajorVersion, Password, KeepBackups, spec.InitialLastAutoInc, true);
    if (ShowProgress && CheckTables) {
      MainWindow::ShowProgress(QStringLiteral("Upgrading Database"), QStringLiteral("Checking table: %1").arg(label),
                               step, kProgressSteps, false, false);
      RepairTable(table, {});
    } else {
      ++step;
    }
  }
}
