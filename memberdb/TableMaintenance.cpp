#include "memberdb/TableMaintenance.h"

#include <map>
#include <memory>

#include "foundation/FileNames.h"
#include "memberdb/ListTableSchema.h"
#include "tableengine/cursor/DataCursor.h"
#include "tableengine/sql/LORNEXDatabase.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tableengine/storage/DataFileHeader.h"

namespace {

// An exclusive cursor on the table while the table holds its database.
class TWorkingCursor {
public:
  explicit TWorkingCursor(TLORNEXTable& table) : fUse(table, duTableOperation) {
    if (table.Active()) table.Close();
    fCursor = std::make_unique<TDataCursor>(table.Database()->Core());
    fCursor->SetTableName(ChangeFileExt(table.TableName(), QString()).toStdString());
    fCursor->SetDisplayName(table.TableName().toStdString());
    fCursor->Exclusive = true;
  }
  TDataCursor& operator*() { return *fCursor; }
  TDataCursor* operator->() { return fCursor.get(); }

private:
  TDatabaseUseScope fUse;
  std::unique_ptr<TDataCursor> fCursor;
};

TStepProgressCallback StepCallback(const TTableStepProgress& progress) {
  if (!progress) return {};
  return [progress](const std::string& step, std::uint16_t percent) { progress(QString::fromStdString(step), percent); };
}

TProgressCallback Callback(const TTableProgress& progress) {
  if (!progress) return {};
  return [progress](std::uint16_t percent) { progress(percent); };
}

}  // namespace

void RepairTable(TLORNEXTable& Table, const TTableStepProgress& Progress) {
  TWorkingCursor cursor(Table);
  cursor->OnStepProgress = StepCallback(Progress);
  cursor->RepairTable(false, false, false);
}

void OptimizeTable(TLORNEXTable& Table, const QString& IndexName, bool KeepBackups, const TTableProgress& Progress) {
  TWorkingCursor cursor(Table);
  cursor->OnProgress = Callback(Progress);
  cursor->OptimizeTable(IndexName.toStdString(), !KeepBackups);
}

void UpgradeTable(TLORNEXTable& Table, const TTableStepProgress& Progress) {
  TWorkingCursor cursor(Table);
  cursor->OnStepProgress = StepCallback(Progress);
  cursor->UpgradeTable();
  if (Progress) Progress(QStringLiteral("Checking"), 100);
}

QString TablePassword(TLORNEXTable& Table) {
  TWorkingCursor cursor(Table);
  TDataFileHeader header;
  return QString::fromStdString(cursor->GetDataHeader(header.Bytes()));
}

void AlterTable(TLORNEXTable& Table, std::uint16_t UserMajorVersion, const QString& Password, bool KeepBackups,
                const QString& SpaceChars, const TTableProgress& Progress) {
  std::map<QString, int> stored;
  {
    TWorkingCursor cursor(Table);
    cursor->OpenCursor();
    for (int i = 1; i <= cursor->GetFieldCount(); ++i) {
      const TFieldDescriptor& field = cursor->GetFieldDesc(i);
      stored[QString::fromStdString(field.Name()).toUpper()] = field.FieldNumber();
    }
    cursor->CloseCursor();
  }
  TLORNEXFieldDefs& fields = Table.FieldDefs();
  for (int i = 0; i < fields.Count(); ++i) {
    const auto found = stored.find(fields.GetItem(i).Name().toUpper());
    fields.GetItem(i).SetFieldNo(found != stored.end() ? found->second : 0);
  }
  if (Progress) Table.OnAlterProgress = [Progress](TComponent*, std::uint16_t percent) { Progress(percent); };
  Table.AlterTable(0, UserMajorVersion, kListTableUserMinorVersion, !Password.isEmpty(), Password, QString(),
                   kListTableIndexPageSize, kListTableBlobBlockSize, -1, QString(), nullptr, SpaceChars, QString(),
                   !KeepBackups);
  Table.OnAlterProgress = nullptr;
}
