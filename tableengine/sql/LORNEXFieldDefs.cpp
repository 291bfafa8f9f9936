/*
 * Holds a table's field definitions in memory and turns engine field descriptors into plain values
 * for them. The collection owns its definitions, and the definitions' value setters, apart from
 * the field number's, report back through Changed, which clears the collection's updated flag.
 * Sizes are checked against the data type when set, so the type has to be known first. Errors
 * raised through the collection name its dataset.
 */
#include "tableengine/sql/LORNEXFieldDefs.h"

#include "tableengine/sql/DataSet.h"
#include "tableengine/sql/DatabaseError.h"
#include "tableengine/storage/FieldDescriptor.h"

// Each accepted size returns from inside the switch; whatever reaches the end is refused. A string
// of 512 passes, one of 513 leaves its case and raises.
void CheckFieldDefSize(TFieldType dataType, int size) {
  switch (dataType) {
    case ftString: case ftBytes: case ftVarBytes: case ftFixedChar: case ftWideString: case ftGuid:
      if (size >= 1 && size <= 512) return;
      break;
    case ftBCD:
      if (size >= 0 && size <= 32) return;
      break;
    default:
      if (size == 0) return;
  }
  DatabaseError(QStringLiteral("Invalid field size"));
}

// The data type is worked out first, because it decides where the size comes from: the length for
// string and byte types, the scale for BCD, and 0 for the rest.
TDecodedFieldDescriptor DecodeFieldDescriptor(const TFieldDescriptor& descriptor) {
  TDecodedFieldDescriptor d;
  d.FieldNo = descriptor.FieldNumber();
  d.Name = QString::fromStdString(descriptor.Name());
  d.DataType = FieldTypeOfEngineType(descriptor.DataType(), descriptor.SubType());
  switch (d.DataType) {
    case ftString: case ftFixedChar: case ftWideString: case ftGuid: case ftBytes: case ftVarBytes:
      d.Size = descriptor.Length();
      break;
    case ftBCD: d.Size = descriptor.Scale(); break;
    default: d.Size = 0;
  }
  d.Required = descriptor.Required();
  d.DefaultValue = QString::fromStdString(descriptor.DefaultValue());
  d.MinValue = QString::fromStdString(descriptor.MinValue());
  d.MaxValue = QString::fromStdString(descriptor.MaxValue());
  d.Description = QString::fromStdString(descriptor.Description());
  // A stored value beyond the last known case is never cast; it reads as fcNoChange.
  d.CharCase = descriptor.CharCase() <= fcUpperCase ? static_cast<TFieldCharCase>(descriptor.CharCase()) : fcNoChange;
  d.Compression = descriptor.Compression();
  return d;
}

// ---- TLORNEXFieldDef ----

void TLORNEXFieldDef::Changed() {
  if (fCollection) fCollection->Changed();
}

void TLORNEXFieldDef::SetName(const QString& name) { Set(fName, name); }

// Both members are written directly, so that the collection hears of one change and not two.
void TLORNEXFieldDef::SetDataType(TFieldType type) {
  fDataType = type;
  fSize = DefaultFieldSize(type);
  Changed();
}

// A size of 0, or a field whose type is still ftUnknown, is stored unchecked.
void TLORNEXFieldDef::SetSize(int size) {
  if (fDataType != ftUnknown && size != 0) CheckFieldDefSize(fDataType, size);
  Set(fSize, size);
}

void TLORNEXFieldDef::SetAttributes(TFieldAttributes attributes) { Set(fAttributes, attributes); }

void TLORNEXFieldDef::SetRequired(bool required) {
  SetAttributes(required ? (fAttributes | faRequired) : (fAttributes & ~faRequired));
}

void TLORNEXFieldDef::Assign(const TFieldDef& source) {
  fFieldNo = source.FieldNo;
  fName = source.Name;
  fDataType = source.DataType;
  fSize = source.Size;
  fAttributes = source.Attributes;
  Changed();
}

void TLORNEXFieldDef::Assign(const TLORNEXFieldDef& source) {
  if (&source == this) return;
  // The member-wise copy also overwrites the collection pointer. It is put back before Changed, so
  // that this definition's own collection is notified and not the source's.
  TLORNEXFieldDefs* collection = fCollection;
  *this = source;
  fCollection = collection;
  Changed();
}

void TLORNEXFieldDef::AssignTo(TFieldDef& target) const {
  target.FieldNo = fFieldNo;
  target.Name = fName;
  target.DataType = fDataType;
  target.Size = fSize;
  target.Precision = 0;
  target.Attributes = fAttributes;
  target.InternalCalcField = false;
}

// ---- TLORNEXFieldDefs ----

void TLORNEXFieldDefs::Error(const QString& message) const { DatabaseErrorAgainst(fDataSet, message); }

TLORNEXFieldDef& TLORNEXFieldDefs::Add(const QString& name, TFieldType dataType, int size, bool required,
                                       const QString& defaultValue, const QString& minValue,
                                       const QString& maxValue, const QString& description,
                                       TFieldCharCase charCase, std::uint8_t compression) {
  return Insert(0, name, dataType, size, required, defaultValue, minValue, maxValue, description, charCase,
                compression);
}

// The definition is filled while it is still outside the list, so one that is refused is freed and
// never becomes an item.
TLORNEXFieldDef& TLORNEXFieldDefs::Insert(int fieldNo, const QString& name, TFieldType dataType, int size,
                                          bool required, const QString& defaultValue, const QString& minValue,
                                          const QString& maxValue, const QString& description,
                                          TFieldCharCase charCase, std::uint8_t compression) {
  if (name.isEmpty()) Error(QStringLiteral("Field name missing"));
  auto def = std::make_unique<TLORNEXFieldDef>(this);
  try {
    def->SetFieldNo(fieldNo);
    def->SetName(name);
    def->SetDataType(dataType);
    // Has to follow SetDataType, which resets the size and supplies the type for the check. The
    // size given here replaces the type's default, even when it is 0.
    def->SetSize(size);
    def->SetRequired(required);
    def->SetDefaultValue(defaultValue);
    def->SetMinValue(minValue);
    def->SetMaxValue(maxValue);
    def->SetDescription(description);
    def->SetCharCase(charCase);
    def->SetCompression(compression);
  } catch (const EDatabaseError& e) {
    // Raised again with the same text, now against the dataset.
    Error(e.MessageText());
  }
  fItems.push_back(std::move(def));
  Changed();
  // The list holds pointers, so this reference outlives later additions and ends with Clear.
  return *fItems.back();
}

// Insert accepts a name that is already present; the first match wins here.
int TLORNEXFieldDefs::IndexOf(const QString& name) const {
  for (std::size_t i = 0; i < fItems.size(); ++i)
    if (fItems[i]->Name().compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  return -1;
}

TLORNEXFieldDef& TLORNEXFieldDefs::Find(const QString& name) {
  const int i = IndexOf(name);
  // Error does not return, so GetItem is never reached with -1.
  if (i < 0) Error(QStringLiteral("Field '%1' not found").arg(name));
  return GetItem(i);
}

void TLORNEXFieldDefs::Clear() {
  fItems.clear();
  Changed();
}

void TLORNEXFieldDefs::Update() {
  if (OnUpdate) OnUpdate();
}
