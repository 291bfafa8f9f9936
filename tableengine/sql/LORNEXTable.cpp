#include "tableengine/sql/LORNEXTable.h"

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/sql/DatabaseError.h"
#include "tableengine/sql/LORNEXDatabase.h"
#include "tableengine/storage/DataDirectory.h"

// ---- master link ----

void TMasterDataLink::SetFieldNames(const QString& names) {
  if (names == fFieldNames) return;
  fFieldNames = names;
  ActiveChanged();
}

std::vector<TField*> TMasterDataLink::Fields() const {
  std::vector<TField*> fields;
  TDataSet* master = DataSet();
  if (!master || !Active()) return fields;
  for (const QString& part : fFieldNames.split(QLatin1Char(';'))) {
    const QString name = part.trimmed();
    if (!name.isEmpty()) fields.push_back(master->FieldByName(name));
  }
  return fields;
}

void TMasterDataLink::ActiveChanged() {
  if (Active() && !fFieldNames.isEmpty())
    fTable.MasterChanged();
  else
    fTable.MasterDisabled();
}

void TMasterDataLink::RecordChanged() {
  if (!fFieldNames.isEmpty()) fTable.MasterChanged();
}

// ---- the table ----

TLORNEXTable::TLORNEXTable(TComponent* owner)
    : TLORNEXDBDataSet(owner), fFieldDefs(this), fIndexDefs(this), fMasterLink(*this) {
  fFieldDefs.OnUpdate = [this] {
    if (!fFieldDefs.Updated()) InternalInitFieldDefs();
  };
  fIndexDefs.OnUpdate = [this] { RefreshIndexDefs(); };
}

TLORNEXTable::~TLORNEXTable() {
  try {
    Close();
  } catch (...) {
    // A close that fails while the component goes has nobody to report to.
  }
  fMasterLink.SetDataSource(nullptr);
}

void TLORNEXTable::SetTableName(const QString& value) {
  if (Loading()) {
    fTableName = value;
    return;
  }
  const QString name = NormalizedName(value);
  if (name == fTableName) return;
  CheckInactive();
  const qsizetype cut = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char(':')));
  if (cut >= 0) {
    SetDatabaseName(name.left(cut + 1));
    fTableName = name.mid(cut + 1);
  } else {
    fTableName = name;
  }
  DataEvent(dePropertyChange);
}

void TLORNEXTable::SetExclusive(bool value) {
  if (value == fExclusive) return;
  CheckInactive();
  fExclusive = value;
}

void TLORNEXTable::SetReadOnly(bool value) {
  if (value == fReadOnly) return;
  CheckInactive();
  fReadOnly = value;
}

bool TLORNEXTable::CanModify() const { return TLORNEXDBDataSet::CanModify() && !fReadOnly; }

void TLORNEXTable::DataEvent(TDataEvent event) {
  if (event == dePropertyChange) {
    fFieldDefs.SetUpdated(false);
    fIndexDefs.SetUpdated(false);
  }
  TLORNEXDBDataSet::DataEvent(event);
}

// ---- index selection ----

QString TLORNEXTable::ResolveIndexName() {
  if (!fIndexByFields) return fIndexString;
  return fIndexDefs.FindIndexForFields(fIndexString).Name();
}

void TLORNEXTable::SelectIndex(const QString& value, bool byFields) {
  if (Active()) CheckBrowseMode();
  if (value == fIndexString && byFields == fIndexByFields) return;
  if (Active()) {
    const QString saved = fIndexString;
    const bool savedByFields = fIndexByFields;
    fIndexString = value;
    fIndexByFields = byFields;
    try {
      SwitchToIndex(ResolveIndexName());
    } catch (...) {
      fIndexString = saved;
      fIndexByFields = savedByFields;
      throw;
    }
    CheckMasterRange();
    Resync();
    return;
  }
  fIndexString = value;
  fIndexByFields = byFields;
}

void TLORNEXTable::SetIndexName(const QString& value) { SelectIndex(value, false); }

void TLORNEXTable::SetIndexFieldNames(const QString& value) { SelectIndex(value, !value.isEmpty()); }

// ---- opening and closing ----

std::unique_ptr<TDataCursor> TLORNEXTable::NewWorkingCursor(bool exclusive, bool readOnly) {
  TLORNEXDatabase* database = Database();
  if (!database || !database->Core()) DatabaseErrorAgainst(this, QStringLiteral("Database is not connected"));
  auto cursor = std::make_unique<TDataCursor>(database->Core());
  cursor->SetTableName(fTableName.toStdString());
  cursor->Exclusive = exclusive;
  cursor->ReadOnly = readOnly;
  return cursor;
}

TDataCursor* TLORNEXTable::OwnOrWorkingCursor(std::unique_ptr<TDataCursor>& working, bool exclusive, bool open) {
  if (Cursor()) return Cursor();
  working = NewWorkingCursor(exclusive, fReadOnly);
  if (open) working->OpenCursor();
  return working.get();
}

TDataCursor* TLORNEXTable::CreateCursor() {
  if (fTableName.isEmpty()) DatabaseErrorAgainst(this, QStringLiteral("Missing table name"));
  fIndexDefs.SetUpdated(false);
  std::unique_ptr<TDataCursor> cursor = NewWorkingCursor(fExclusive, fReadOnly);
  cursor->OpenCursor();
  fReadOnly = cursor->ReadOnly;
  SetCursor(cursor.get());
  try {
    const QString name = ResolveIndexName();
    if (!name.isEmpty()) cursor->SetIndexName(name.left(255).toStdString());
  } catch (...) {
    SetCursor(nullptr);
    throw;
  }
  return cursor.release();
}

void TLORNEXTable::CursorOpened() { CheckMasterRange(); }

void TLORNEXTable::InternalClose() { TLORNEXDBDataSet::InternalClose(); }

// ---- definitions ----

void TLORNEXTable::InternalInitFieldDefs() {
  TDatabaseUseScope use(*this, duFieldList);
  if (fTableName.isEmpty()) DatabaseErrorAgainst(this, QStringLiteral("Missing table name"));
  std::unique_ptr<TDataCursor> working;
  TDataCursor* cursor = OwnOrWorkingCursor(working, false, true);
  TDataSet::FieldDefs().Clear();
  fClearingDefs = true;
  fFieldDefs.Clear();
  fClearingDefs = false;
  fReadingDefs = true;
  try {
    for (int n = 1; n <= cursor->GetFieldCount(); ++n) {
      const TDecodedFieldDescriptor field = DecodeFieldDescriptor(cursor->GetFieldDesc(n));
      if (field.DataType == ftUnknown) continue;
      AddFieldDefinition(field);
      fFieldDefs.Insert(field.FieldNo, field.Name, field.DataType, field.Size,
                        field.DataType != ftAutoInc && field.Required, field.DefaultValue, field.MinValue,
                        field.MaxValue, field.Description, field.CharCase, field.Compression);
    }
  } catch (...) {
    fReadingDefs = false;
    throw;
  }
  fReadingDefs = false;
  fFieldDefs.SetUpdated(true);
}

void TLORNEXTable::RefreshIndexDefs() {
  if (fIndexDefs.Updated()) return;
  TDatabaseUseScope use(*this, duIndexList);
  fFieldDefs.Update();
  std::unique_ptr<TDataCursor> working;
  TDataCursor* cursor = OwnOrWorkingCursor(working, false, true);
  fClearingDefs = true;
  fIndexDefs.Clear();
  fClearingDefs = false;
  auto fieldName = [this](int number) -> QString {
    if (number == -1) return QStringLiteral("RecordID");
    if (number == -2) return QStringLiteral("RecordHash");
    if (number >= 1 && number <= fFieldDefs.Count()) return fFieldDefs.GetItem(number - 1).Name();
    return {};
  };
  fReadingDefs = true;
  try {
    for (int slot = 0; slot <= cursor->GetSecondaryIndexCount(); ++slot) {
      const TIndexDescriptor& descriptor = cursor->GetIndexDescriptor(slot);
      TIndexOptions options = slot == 0 ? ixPrimary : 0;
      if (descriptor.AnyDescending()) options |= ixDescending;
      if (descriptor.CaseInsensitive()) options |= ixCaseInsensitive;
      if (descriptor.Unique()) options |= ixUnique;
      QStringList fields, descFields;
      for (int k = 1; k <= descriptor.FieldCount(); ++k) {
        const QString name = fieldName(descriptor.KeyField(k));
        if (name.isEmpty()) continue;
        fields.append(name);
        if (descriptor.Descending(k)) descFields.append(name);
      }
      TLORNEXIndexDef& def = fIndexDefs.Add(QString::fromStdString(descriptor.Name()), fields.join(QLatin1Char(';')),
                                            0, {}, static_cast<TIndexCompression>(descriptor.Compression() & 3));
      def.SetDescFields(descFields.join(QLatin1Char(';')));
      def.SetOptions(options);
    }
  } catch (...) {
    fReadingDefs = false;
    throw;
  }
  fReadingDefs = false;
  fIndexDefs.SetUpdated(true);
}

// ---- table-level questions ----

bool TLORNEXTable::Exists() {
  if (Active()) return true;
  if (fTableName.isEmpty()) return false;
  TDatabaseUseScope use(*this, duTableOperation);
  TLORNEXDatabase* database = Database();
  if (!database || !database->Core()) return false;
  return database->Core()->TableExists(fTableName.toStdString(), false);
}

int TLORNEXTable::GetPhysicalRecordCount() {
  CheckActive();
  return Cursor() ? Cursor()->GetTotalRecordCount() : 0;
}

std::int32_t TLORNEXTable::GetLastAutoIncValue() {
  TDatabaseUseScope use(*this, duTableOperation);
  std::unique_ptr<TDataCursor> working;
  return OwnOrWorkingCursor(working, false, false)->GetLastAutoIncValue();
}

std::uint16_t TLORNEXTable::GetUserMajorVersion() {
  TDatabaseUseScope use(*this, duTableOperation);
  std::unique_ptr<TDataCursor> working;
  return OwnOrWorkingCursor(working, false, false)->GetUserMajorVersion();
}

// ---- ranges ----

void TLORNEXTable::SetRangeStart() { SetKeyBuffer(kiRangeStart, true); }

void TLORNEXTable::SetRangeEnd() { SetKeyBuffer(kiRangeEnd, true); }

void TLORNEXTable::ApplyRange() {
  CheckBrowseMode();
  if (TLORNEXDBDataSet::ApplyRange()) First();
}

void TLORNEXTable::CancelRange() {
  CheckBrowseMode();
  UpdateCursorPos();
  if (ResetRange()) Resync();
}

// ---- master and detail ----

void TLORNEXTable::SetMasterSource(TDataSource* source) {
  if (source && IsLinkedTo(source)) DatabaseErrorAgainst(this, QStringLiteral("Circular data links are not allowed"));
  fMasterLink.SetDataSource(source);
}

void TLORNEXTable::SetMasterFields(const QString& fields) { fMasterLink.SetFieldNames(fields); }

void TLORNEXTable::SetLinkRanges(const std::vector<TField*>& masterFields) { SetKeyFields(masterFields); }

void TLORNEXTable::MasterChanged() {
  if (!Active()) return;
  CheckBrowseMode();
  const std::vector<TField*> fields = fMasterLink.Fields();
  if (fields.empty()) return;
  SetLinkRanges(fields);
  ApplyRange();
}

void TLORNEXTable::MasterDisabled() {
  if (Active()) CancelRange();
}

void TLORNEXTable::CheckMasterRange() {
  const std::vector<TField*> fields = fMasterLink.Fields();
  if (fields.empty()) return;
  SetLinkRanges(fields);
  TLORNEXDBDataSet::ApplyRange();
}

void TLORNEXTable::DoOnNewRecord() {
  const std::vector<TField*> fields = fMasterLink.Fields();
  for (std::size_t i = 0; i < fields.size() && static_cast<int>(i) < KeyFieldCount(); ++i)
    AssignIndexField(static_cast<int>(i), fields[i]);
  TLORNEXDBDataSet::DoOnNewRecord();
}

void TLORNEXTable::SuspendFiltersAndRange() {
  TLORNEXDBDataSet::SuspendFiltersAndRange();
  fSavedMasterFields = fMasterLink.FieldNames();
  fSavedMasterSource = fMasterLink.DataSource();
  fMasterLink.SetFieldNames(QString());
  fMasterLink.SetDataSource(nullptr);
}

void TLORNEXTable::RestoreFiltersAndRange() {
  TLORNEXDBDataSet::RestoreFiltersAndRange();
  fMasterLink.SetDataSource(fSavedMasterSource);
  fMasterLink.SetFieldNames(fSavedMasterFields);
}
