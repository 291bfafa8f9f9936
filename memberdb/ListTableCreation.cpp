#include "memberdb/ListTableCreation.h"

#include <map>
#include <vector>

#include "foundation/Hourglass.h"
#include "memberdb/ListTableSchema.h"
#include "memberdb/MainWindowServices.h"
#include "tableengine/cursor/DataCursor.h"
#include "tableengine/cursor/TableAlteration.h"
#include "tableengine/sql/FieldTypes.h"
#include "tableengine/sql/LORNEXDatabase.h"
#include "tableengine/storage/DataDirectory.h"
#include "tableengine/storage/TextIndexParams.h"

namespace {

constexpr int kProgressSteps = 27;

std::string EngineTableName(const TListTableSpec& table) {
  const std::string file = table.FileName;
  return file.substr(0, file.rfind('.'));
}

// The descriptors of the layout; fields numbered by numberOf (name to number).
void BuildDescriptors(const TListTableSpec& table, bool compress, const std::map<std::string, int>& existing,
                      std::vector<TFieldDescriptor>& fields, TIndexDescriptors& indexes, int& secondaryCount) {
  std::map<std::string, int> numbers;
  int next = 0;
  for (const auto& [name, number] : existing) next = std::max(next, number);
  fields.clear();
  for (const TListFieldSpec& spec : table.Fields) {
    const auto found = existing.find(spec.Name);
    const int number = found != existing.end() ? found->second : (existing.empty() ? int(fields.size()) + 1 : ++next);
    numbers[spec.Name] = number;
    const TEngineTypeMapping type = EngineTypeOfFieldType(spec.DataType);
    TFieldDescriptor& field = fields.emplace_back();
    field.SetFieldNumber(static_cast<std::uint16_t>(number));
    field.SetName(spec.Name);
    field.SetDataType(type.Type);
    field.SetSubType(type.SubType);
    if (spec.DataType == ftString) field.SetLength(static_cast<std::uint16_t>(spec.Size));
    field.SetRequired(spec.Required);
  }
  indexes = TIndexDescriptors{};
  secondaryCount = 0;
  for (const TListIndexSpec& spec : table.Indexes) {
    const bool primary = spec.Options & ixPrimary;
    TIndexDescriptor& index = indexes[static_cast<std::size_t>(primary ? 0 : ++secondaryCount)];
    index.SetName(spec.Name);
    int k = 0;
    for (const QString& part : QString::fromLatin1(spec.Fields).split(';'))
      index.SetKeyField(++k, static_cast<std::int16_t>(numbers.at(part.toStdString())));
    index.SetUnique(spec.Options & ixUnique);
    index.SetCaseInsensitive(spec.Options & ixCaseInsensitive);
    if (spec.Options & ixDescending) {
      index.SetAnyDescending(true);
      for (int i = 1; i <= k; ++i) index.SetDescending(i, true);
    }
    index.SetCompression(compress ? 3 : 0);
  }
}

TNewTableValues TableValues(const TListTableSpec& table, const QString& password) {
  TNewTableValues values;
  values.Locale = 0;
  values.UserMajorVersion = table.UserMajorVersion;
  values.UserMinorVersion = kListTableUserMinorVersion;
  values.IndexPageSize = kListTableIndexPageSize;
  values.BlobBlockSize = kListTableBlobBlockSize;
  values.Encrypted = !password.isEmpty();
  values.Password = password.toStdString();
  values.LastAutoInc = table.InitialLastAutoInc;
  values.SpaceChars = DefaultTextIndexSpaceChars();
  values.SpaceChars.reset('.');
  values.SpaceChars.set('@');
  return values;
}

}  // namespace

void CreateOrAlterTable(TDataDirectory* Directory, const TListTableSpec& Table, const QString& Password,
                        bool KeepBackups, bool CompressIndexes) {
  TDataCursor cursor(Directory);
  cursor.SetTableName(EngineTableName(Table));
  cursor.Exclusive = true;
  std::vector<TFieldDescriptor> fields;
  TIndexDescriptors indexes{};
  int secondaryCount = 0;
  if (!Directory->TableExists(EngineTableName(Table), false)) {
    BuildDescriptors(Table, CompressIndexes, {}, fields, indexes, secondaryCount);
    cursor.CreateTable(indexes, secondaryCount, fields, TableValues(Table, Password));
    return;
  }
  std::map<std::string, int> existing;
  cursor.OpenCursor();
  for (int i = 1; i <= cursor.GetFieldCount(); ++i) {
    const TFieldDescriptor& field = cursor.GetFieldDesc(i);
    existing[field.Name()] = field.FieldNumber();
  }
  cursor.CloseCursor();
  TTableAlteration alteration;
  BuildDescriptors(Table, CompressIndexes, existing, alteration.Fields, alteration.Indexes, alteration.SecondaryCount);
  alteration.Values = TableValues(Table, Password);
  alteration.Values.LastAutoInc = -1;
  alteration.SuppressBackups = !KeepBackups;
  cursor.AlterTable(alteration);
}

void CreateOrUpgradeTables(const QString& Folder, const QString& Password, bool CompressIndexes, bool ShowProgress,
                           bool CheckTables, const std::set<int>& TableSet, bool KeepBackups) {
  const auto hourglass = ShowHourglass();
  TLORNEXDatabase database;
  database.SetDatabaseName(QStringLiteral("QvtSchema"));
  database.SetDirectory(Folder);
  database.SetKeepConnection(true);
  struct TProgressEnd {
    ~TProgressEnd() {
      MainWindow::HideProgress(true);
      MainWindow::HideStatusProgress();
    }
  } progressEnd;
  database.Open();
  int step = 1;
  for (const TListTableSpec& table : ListTables()) {
    const QString label = QString::fromLatin1(table.Label);
    if (ShowProgress)
      MainWindow::ShowProgress(QStringLiteral("Upgrading Database"), QStringLiteral("Updating table: %1").arg(label),
                               step, kProgressSteps, false, false);
    ++step;
    if (!TableSet.empty() && !TableSet.count(table.Number)) continue;
    CreateOrAlterTable(database.Core(), table, Password, KeepBackups, CompressIndexes);
    if (ShowProgress && CheckTables) {
      MainWindow::ShowProgress(QStringLiteral("Upgrading Database"), QStringLiteral("Checking table: %1").arg(label),
                               step, kProgressSteps, false, false);
      TDataCursor cursor(database.Core());
      cursor.SetTableName(EngineTableName(table));
      cursor.Exclusive = true;
      cursor.RepairTable(false, false, false);
    } else {
      ++step;
    }
  }
}
