/*
 * Turns field and index definitions into engine descriptors. BuildTableDescriptors checks the
 * limits, brings the primary index definition to the front, then encodes each field and index.
 * Index keys are kept as field numbers, which are looked up in the field definitions. The
 * reordering rewrites the caller's index definitions, so they stay reordered after the call.
 * CharacterSet stands apart from this path.
 */
#include "tableengine/sql/TableDescriptors.h"

#include <QStringList>

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/sql/DatabaseError.h"
#include "tableengine/sql/LORNEXFieldDefs.h"
#include "tableengine/sql/LORNEXIndexDefs.h"
#include "tableengine/storage/EngineErrors.h"

namespace {

constexpr int kMaxFieldDescriptors = 1024;
constexpr int kMaxSecondaryIndexes = 30;

// Parts are trimmed and empty ones dropped: " ID; ;Name;" gives ID and Name, and an empty string
// gives no names.
QStringList FieldNameList(const QString& names) {
  QStringList list;
  for (const QString& part : names.split(QLatin1Char(';'))) {
    const QString name = part.trimmed();
    if (!name.isEmpty()) list.append(name);
  }
  return list;
}

// The two record names are matched before the definitions are searched, so a field defined under
// either name is never looked up here.
std::int16_t IndexFieldNumber(TLORNEXFieldDefs& fields, const QString& name) {
  if (name.compare(QStringLiteral("RecordID"), Qt::CaseInsensitive) == 0) return -1;
  if (name.compare(QStringLiteral("RecordHash"), Qt::CaseInsensitive) == 0) return -2;
  return static_cast<std::int16_t>(fields.Find(name).FieldNo());
}

}  // namespace

TFieldDescriptor EncodeFieldDescriptor(const TLORNEXFieldDef& field) {
  TFieldDescriptor d;
  const TEngineTypeMapping mapping = EngineTypeOfFieldType(field.DataType());
  d.SetFieldNumber(static_cast<std::uint16_t>(field.FieldNo()));
  d.SetName(field.Name().toStdString());
  d.SetDataType(mapping.Type);
  d.SetSubType(mapping.SubType);
  // Size is a length for text and byte types but a scale for BCD. A GUID gets a fixed length
  // whatever its Size, and the other types set neither.
  switch (field.DataType()) {
    case ftString: case ftBytes: case ftVarBytes: case ftFixedChar: case ftWideString:
      d.SetLength(static_cast<std::uint16_t>(field.Size()));
      break;
    case ftBCD: d.SetScale(static_cast<std::uint8_t>(field.Size())); break;
    case ftGuid: d.SetLength(38); break;
    default: break;
  }
  d.SetRequired(field.Required());
  // Each of the three expressions keeps only its first 100 characters; a longer one is shortened
  // without an error.
  d.SetMinValue(field.MinValue().left(100).toStdString());
  d.SetMaxValue(field.MaxValue().left(100).toStdString());
  d.SetDefaultValue(field.DefaultValue().left(100).toStdString());
  d.SetDescription(field.Description().toStdString());
  d.SetCharCase(static_cast<std::uint8_t>(field.CharCase()));
  d.SetCompression(field.Compression());
  return d;
}

TIndexDescriptor EncodeIndexDescriptor(TLORNEXFieldDefs& fields, const QString& name, const QString& fieldNames,
                                       const QString& descFields, TIndexOptions options, std::uint8_t compression,
                                       bool uncounted) {
  TIndexDescriptor d;
  d.SetName(name.toStdString());
  d.SetAnyDescending((options & ixDescending) != 0);
  d.SetCaseInsensitive((options & ixCaseInsensitive) != 0);
  d.SetUnique((options & ixUnique) != 0);
  const QStringList names = FieldNameList(fieldNames);
  int count = 0;
  for (const QString& field : names) {
    if (count >= TIndexDescriptor::kMaxFieldCount) break;
    // Key positions count from 1, so count is raised before it is used and ends as the number of
    // key fields.
    d.SetKeyField(++count, IndexFieldNumber(fields, field));
  }
  d.SetFieldCount(static_cast<std::uint8_t>(count));
  for (const QString& field : FieldNameList(descFields)) {
    // Descending fields are matched to the key by number. With key "ID;Name", descending "Name"
    // and Name as field 2, position 2 is marked; a field outside the key marks nothing.
    const std::int16_t number = IndexFieldNumber(fields, field);
    for (int k = 1; k <= count; ++k)
      if (d.KeyField(k) == number) d.SetDescending(k, true);
  }
  d.SetCompression(compression);
  d.SetTextIndexMark(uncounted);
  return d;
}

TTableDescriptors BuildTableDescriptors(const TDataCursor& cursor, TLORNEXFieldDefs& fields, TLORNEXIndexDefs& indexes,
                                        const QString& textIndexFields) {
  if (fields.Count() > kMaxFieldDescriptors) cursor.RaiseError(LORNEX_FLDLIMIT);
  // The primary definition goes first; the others keep their order.
  for (int i = 1; i < indexes.Count(); ++i) {
    if (!(indexes.GetItem(i).Options() & ixPrimary)) continue;
    // After a move the loop goes on, so a further primary definition meets the one now at 0. With
    // A, B and C, where B and C are primary, B moves to the front at i = 1 and C raises the error
    // at i = 2.
    if (indexes.GetItem(0).Options() & ixPrimary) indexes.Error(QStringLiteral("Only one primary index allowed per table"));
    // The new order is built aside because Clear empties the list it is read from.
    TLORNEXIndexDefs reordered;
    auto copy = [&reordered](const TLORNEXIndexDef& def) {
      reordered.Add(def.Name(), def.Fields(), def.Options(), def.DescFields(), def.Compression());
    };
    copy(indexes.GetItem(i));
    for (int j = 0; j < indexes.Count(); ++j)
      if (j != i) copy(indexes.GetItem(j));
    indexes.Clear();
    for (int j = 0; j < reordered.Count(); ++j) {
      const TLORNEXIndexDef& def = reordered.GetItem(j);
      indexes.Add(def.Name(), def.Fields(), def.Options(), def.DescFields(), def.Compression());
    }
  }
  const bool primary = indexes.Count() > 0 && (indexes.GetItem(0).Options() & ixPrimary);
  const int secondary = primary ? indexes.Count() - 1 : indexes.Count();
  if (secondary > kMaxSecondaryIndexes) cursor.RaiseError(LORNEX_INDEXLIMIT);

  TTableDescriptors result;
  for (int i = 0; i < fields.Count(); ++i) result.Fields.push_back(EncodeFieldDescriptor(fields.GetItem(i)));
  // The full-text index is not part of the secondary count, so it takes nothing from the limit.
  if (!textIndexFields.isEmpty())
    result.Indexes[31] = EncodeIndexDescriptor(fields, QStringLiteral("Sys Text"), textIndexFields, {}, 0, icFull, true);
  // With a primary index the definitions fill slots 0 to 30 at most, without one 1 to 30, so they
  // never reach the full-text index in slot 31.
  const int firstSlot = primary ? 0 : 1;
  for (int i = 0; i < indexes.Count(); ++i) {
    const TLORNEXIndexDef& def = indexes.GetItem(i);
    result.Indexes[static_cast<std::size_t>(firstSlot + i)] = EncodeIndexDescriptor(
        fields, def.Name(), def.Fields(), def.DescFields(), def.Options(), def.Compression(), false);
  }
  result.SecondaryCount = secondary;
  return result;
}

TTextIndexCharSet CharacterSet(const QString& characters) {
  TTextIndexCharSet set;
  for (const QChar c : characters)
    if (c.unicode() < 256) set.set(c.unicode());
  return set;
}
