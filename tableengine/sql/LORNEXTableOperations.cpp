// The table component's table-level operations: create, alter, delete, empty and
// the table lock, each on the dataset's own cursor or a working cursor that
// lives for the one operation.
#include <QStringList>

#include <algorithm>

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/cursor/TableAlteration.h"
#include "tableengine/sql/DatabaseError.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tableengine/sql/TableDescriptors.h"

void TLORNEXTable::FieldDefsFromFields() {
  if (fFieldDefs.Count() > 0) return;
  for (int i = 0; i < FieldCount(); ++i) {
    const TField* field = Field(i);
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
