// The table component's table-level operations: create, alter, delete, empty,
// copy, optimise, repair, upgrade, the table lock, text import and export and
// table streams, each on the dataset's own cursor or a working cursor that
// lives for the one operation.
#include <QStringList>

#include <algorithm>

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/cursor/TableAlteration.h"
#include "tableengine/storage/DataDirectory.h"
#include "tableengine/sql/DatabaseError.h"
#include "tableengine/sql/LORNEXDatabase.h"
#include "tableengine/sql/LORNEXSession.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tableengine/sql/TableDescriptors.h"

void TLORNEXTable::FieldDefsFromFields() {
  if (fFieldDefs.Count() > 0) return;
  for (int i = 0; i < FieldCount(); ++i) {
    const TField* field = Field(i);
    if (field->IsCalculated()) continue;
    fFieldDefs.Insert(field->FieldNo(), field->FieldName(), field->DataType(), field->Size(), field->Required());
  }
  if (fFieldDefs.Count() > 0) return;
  const TFieldDefs& defs = TDataSet::FieldDefs();
  for (int i = 0; i < defs.Count(); ++i) fFieldDefs.Insert(defs[i].FieldNo, defs[i].Name, defs[i].DataType,
                                                           defs[i].Size, defs[i].Required());
}

namespace {

TNewTableValues NewTableValues(std::int32_t locale, std::uint16_t userMajorVersion, std::uint16_t userMinorVersion,
                               bool encrypted, const QString& password, const QString& description,
                               std::int32_t indexPageSize, std::int32_t blobBlockSize, std::int32_t lastAutoInc,
                               const QStringList* textIndexStopWords, const QString& textIndexSpaceChars,
                               const QString& textIndexIncludeChars) {
  TNewTableValues values;
  values.Locale = static_cast<std::uint32_t>(locale);
  values.UserMajorVersion = userMajorVersion;
  values.UserMinorVersion = userMinorVersion;
  values.Encrypted = encrypted;
  values.Password = password.left(255).toStdString();
  values.Description = description.left(255).toStdString();
  values.IndexPageSize = static_cast<std::uint32_t>(indexPageSize);
  values.BlobBlockSize = static_cast<std::uint32_t>(blobBlockSize);
  values.LastAutoInc = lastAutoInc;
  if (textIndexStopWords) {
    std::vector<std::string> words;
    for (const QString& word : *textIndexStopWords) words.push_back(word.toStdString());
    values.StopWords = std::move(words);
  }
  values.SpaceChars = CharacterSet(textIndexSpaceChars);
  values.IncludeChars = CharacterSet(textIndexIncludeChars);
  values.Overwrite = false;
  return values;
}

}  // namespace

void TLORNEXTable::CreateTable(std::int32_t locale, std::uint16_t userMajorVersion, std::uint16_t userMinorVersion,
                               bool encrypted, const QString& password, const QString& description,
                               std::int32_t indexPageSize, std::int32_t blobBlockSize, std::int32_t lastAutoInc,
                               const QString& textIndexFields, const QStringList* textIndexStopWords,
                               const QString& textIndexSpaceChars, const QString& textIndexIncludeChars) {
  CheckInactive();
  TDatabaseUseScope use(*this, duTableOperation);
  FieldDefsFromFields();
  for (int i = 0; i < fFieldDefs.Count(); ++i) fFieldDefs.GetItem(i).SetFieldNo(i + 1);
  std::unique_ptr<TDataCursor> cursor = NewWorkingCursor(true, false);
  TTableDescriptors descriptors = BuildTableDescriptors(*cursor, fFieldDefs, fIndexDefs, textIndexFields);
  const TNewTableValues values =
      NewTableValues(locale, userMajorVersion, userMinorVersion, encrypted, password, description, indexPageSize,
                     blobBlockSize, lastAutoInc, textIndexStopWords, textIndexSpaceChars, textIndexIncludeChars);
  cursor->CreateTable(descriptors.Indexes, descriptors.SecondaryCount, descriptors.Fields, values);
}

void TLORNEXTable::AlterTable(std::int32_t locale, std::uint16_t userMajorVersion, std::uint16_t userMinorVersion,
                              bool encrypted, const QString& password, const QString& description,
                              std::int32_t indexPageSize, std::int32_t blobBlockSize, std::int32_t lastAutoInc,
                              const QString& textIndexFields, const QStringList* textIndexStopWords,
                              const QString& textIndexSpaceChars, const QString& textIndexIncludeChars,
                              bool noBackup) {
  CheckInactive();
  TDatabaseUseScope use(*this, duTableOperation);
  FieldDefsFromFields();
  int highest = 0;
  for (int i = 0; i < fFieldDefs.Count(); ++i) highest = std::max(highest, fFieldDefs.GetItem(i).FieldNo());
  for (int i = 0; i < fFieldDefs.Count(); ++i)
    if (fFieldDefs.GetItem(i).FieldNo() == 0) fFieldDefs.GetItem(i).SetFieldNo(++highest);
  std::unique_ptr<TDataCursor> cursor = NewWorkingCursor(true, false);
  TTableDescriptors descriptors = BuildTableDescriptors(*cursor, fFieldDefs, fIndexDefs, textIndexFields);
  TTableAlteration alteration;
  alteration.Fields = std::move(descriptors.Fields);
  alteration.Indexes = descriptors.Indexes;
  alteration.SecondaryCount = descriptors.SecondaryCount;
  alteration.Values =
      NewTableValues(locale, userMajorVersion, userMinorVersion, encrypted, password, description, indexPageSize,
                     blobBlockSize, lastAutoInc, textIndexStopWords, textIndexSpaceChars, textIndexIncludeChars);
  alteration.SuppressBackups = noBackup;
  BindProgressEvent(*cursor, OnAlterProgress);
  BindDataLostEvent(*cursor);
  cursor->AlterTable(alteration);
  // The table's own definitions are read again on the next use.
  fFieldDefs.SetUpdated(false);
  fIndexDefs.SetUpdated(false);
}

void TLORNEXTable::DeleteTable() {
  CheckInactive();
  TDatabaseUseScope use(*this, duTableOperation);
  NewWorkingCursor(true, fReadOnly)->DeleteTable();
}

void TLORNEXTable::EmptyTable() {
  TDatabaseUseScope use(*this, duTableOperation);
  if (Active()) CheckBrowseMode();
  std::unique_ptr<TDataCursor> working;
  OwnOrWorkingCursor(working, true, true)->EmptyTable();
  if (Active()) Resync();
}

void TLORNEXTable::LockTable() {
  CheckActive();
  if (Cursor()) Cursor()->LockTable();
}

void TLORNEXTable::UnlockTable() {
  CheckActive();
  if (Cursor()) Cursor()->UnlockTable();
}

namespace {

std::string Limited(const QString& text) { return text.left(255).toStdString(); }

}  // namespace

void TLORNEXTable::WithTransferCursor(const std::function<void(TDataCursor&)>& body) {
  TDatabaseUseScope use(*this, duTableOperation);
  std::unique_ptr<TDataCursor> working;
  body(*OwnOrWorkingCursor(working, false, true));
}

void TLORNEXTable::CopyTable(const QString& newDatabaseName, const QString& newTableName) {
  WithTransferCursor([&](TDataCursor& cursor) {
    RunCursorTransfer(cursor, OnCopyProgress, trKeepBuffers, [&] {
      // A database of the session is reached by its name and opened for the
      // copy; any other name is a folder path or the in-memory database.
      TLORNEXSession* session = Database() ? Database()->Session() : nullptr;
      const QString name = newDatabaseName.left(255);
      if (name.isEmpty() || !session || !session->FindDatabase(name)) {
        cursor.CopyTable(Limited(newDatabaseName), Limited(newTableName));
        return;
      }
      TLORNEXDatabase* target = session->OpenDatabase(name);
      try {
        const TDataDirectory& directory = *target->Core();
        cursor.CopyTable(directory.IsMemory() ? std::string("Memory") : directory.GetDirectoryName(),
                         Limited(newTableName));
      } catch (...) {
        session->CloseDatabase(target);
        throw;
      }
      session->CloseDatabase(target);
    });
  });
}

void TLORNEXTable::OptimizeTable(const QString& indexName, bool noBackup) {
  CheckInactive();
  TDatabaseUseScope use(*this, duTableOperation);
  std::unique_ptr<TDataCursor> cursor = NewWorkingCursor(true, fReadOnly);
  BindProgressEvent(*cursor, OnOptimizeProgress);
  cursor->OptimizeTable(Limited(indexName), noBackup);
}

bool TLORNEXTable::RepairTable(bool forceIndexRebuild) {
  CheckInactive();
  TDatabaseUseScope use(*this, duTableOperation);
  std::unique_ptr<TDataCursor> cursor = NewWorkingCursor(true, fReadOnly);
  BindStepEvents(*cursor, OnRepairProgress, OnRepairLog);
  return cursor->RepairTable(false, false, forceIndexRebuild);
}

void TLORNEXTable::UpgradeTable() {
  CheckInactive();
  TDatabaseUseScope use(*this, duTableOperation);
  std::unique_ptr<TDataCursor> cursor = NewWorkingCursor(true, fReadOnly);
  BindStepEvents(*cursor, OnUpgradeProgress, OnUpgradeLog);
  cursor->UpgradeTable();
}

void TLORNEXTable::ImportTable(const QString& fileName, QChar delimiter, bool readHeaders,
                               const QStringList* fieldNames, const QString& dateFormat, const QString& timeFormat,
                               QChar decimalSeparator) {
  const TTextTransfer transfer{fileName, delimiter, readHeaders, fieldNames, dateFormat, timeFormat, decimalSeparator};
  WithTransferCursor([&](TDataCursor& cursor) { DoImportTable(cursor, transfer); });
}

void TLORNEXTable::ExportTable(const QString& fileName, QChar delimiter, bool writeHeaders,
                               const QStringList* fieldNames, const QString& dateFormat, const QString& timeFormat,
                               QChar decimalSeparator) {
  const TTextTransfer transfer{fileName, delimiter, writeHeaders, fieldNames, dateFormat, timeFormat, decimalSeparator};
  WithTransferCursor([&](TDataCursor& cursor) { DoExportTable(cursor, transfer); });
}

void TLORNEXTable::LoadFromStream(QIODevice& stream) {
  WithTransferCursor([&](TDataCursor& cursor) { DoLoadFromStream(cursor, stream); });
}

void TLORNEXTable::SaveToStream(QIODevice& stream) {
  WithTransferCursor([&](TDataCursor& cursor) { DoSaveToStream(cursor, stream); });
}
