/*
 * Holds statement parameters and carries them between SQL text, variants, the engine's parameter
 * record and a stored binary image. ParseStatement turns named markers into question marks and
 * adds a parameter for each; values are then set, and ToDescriptors lays them out in one buffer
 * with a descriptor per parameter. FromDescriptors and ReadBinaryData rebuild the list from the
 * other side. Parameters with the same name share one value: ParamRef leads to the first of them,
 * and the setters and conversions work through it. That link is cached, so Update must clear it
 * when names or items change.
 */
#include "tableengine/sql/LORNEXParams.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>
#include <cstring>

#include "tableengine/sql/DataSet.h"
#include "tableengine/sql/DatabaseError.h"
#include "tableengine/sql/FieldValues.h"
#include "tableengine/storage/EngineTypes.h"

namespace {

// The descriptors store offsets in 16 bits, so no slot may start beyond this.
constexpr int kMaxEngineParamRecord = 65535;
// Counted in UTF-8 bytes without the terminator; a longer text is sent as a memo BLOB instead of a
// string.
constexpr int kMaxStringBytes = 512;
// The slot of a BLOB value: its 32-bit length and the address of its bytes.
constexpr int kBlobSlotSize = 4 + static_cast<int>(sizeof(const std::uint8_t*));

// ftMemo lies inside the range but is handled as text, with a terminator. GetEngineType tests the
// range without this exception, so a memo still goes to the engine as a BLOB.
bool IsBlobType(TFieldType type) { return type >= ftBlob && type <= ftTypedBinary && type != ftMemo; }
bool IsTextType(TFieldType type) {
  return type == ftString || type == ftFixedChar || type == ftWideString || type == ftGuid || type == ftMemo;
}
bool IsUnsupported(TFieldType type) { return type == ftCursor || (type >= ftADT && type != ftGuid); }

TFieldType TypeOfVariant(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Short: case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar: return ftSmallint;
    case QMetaType::Int: case QMetaType::UInt: return ftInteger;
    case QMetaType::Float: case QMetaType::Double: return ftFloat;
    case QMetaType::QDateTime: return ftDateTime;
    case QMetaType::QDate: return ftDate;
    case QMetaType::QTime: return ftTime;
    case QMetaType::QString: return ftString;
    case QMetaType::Bool: return ftBoolean;
    case QMetaType::UShort: return ftWord;
    case QMetaType::LongLong: case QMetaType::ULongLong: return ftLargeint;
    default: return ftUnknown;
  }
}

// Cuts every trailing code unit below 33, so tabs, line breaks and other control characters go as
// well as spaces.
QString TrimTrailingBlanks(QString text) {
  qsizetype end = text.size();
  while (end > 0 && text[end - 1].unicode() < 33) --end;
  text.truncate(end);
  return text;
}

// Code units from 128 up count as name characters, so names may hold non-ASCII letters. A blank,
// comma, dot or bracket ends the name.
bool IsNameChar(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' || u == '!' ||
         u == '$' || u == '@' || u >= 128;
}

// Reads little-endian fields of the stored form, refusing to read past its end.
class TImageReader {
public:
  explicit TImageReader(const QByteArray& data) : fData(data) {}
  std::uint32_t UInt32() {
    const char* bytes = Take(4);
    return ReadUInt32LE(bytes);
  }
  std::uint8_t Byte() { return static_cast<std::uint8_t>(*Take(1)); }
  QByteArray Bytes(std::uint32_t count) {
    const char* bytes = Take(count);
    return QByteArray(bytes, static_cast<qsizetype>(count));
  }

private:
  const char* Take(std::uint32_t count) {
    // fPosition never passes the size, so the 64-bit subtraction cannot wrap, and a huge stored
    // count is refused before a pointer is formed.
    if (count > static_cast<std::uint64_t>(fData.size()) - fPosition)
      DatabaseError(QStringLiteral("Invalid parameter data: the stored image ends too early"));
    const char* at = fData.constData() + fPosition;
    fPosition += count;
    return at;
  }
  // Held by reference: the array must outlive the reader.
  const QByteArray& fData;
  std::uint64_t fPosition = 0;
};

}  // namespace

// ---- TLORNEXParam

TLORNEXParam& TLORNEXParam::ParamRef() {
  if (fRef) return *fRef;
  if (!fCollection || Name.isEmpty()) return *this;
  TLORNEXParam* found = fCollection->FindParam(Name);
  if (!found) DatabaseErrorAgainst(fCollection->Owner(), QStringLiteral("Parameter '%1' not found").arg(Name));
  fRef = found;
  return *fRef;
}

void TLORNEXParam::SetValue(const QVariant& value) {
  TLORNEXParam& ref = ParamRef();
  if (&ref != this) {
    ref.SetValue(value);
    return;
  }
  Bound = value.isValid();
  fNull = !value.isValid() || value.isNull();
  // A type is inferred only where none was set. A variant of a kind not listed in TypeOfVariant,
  // such as a byte array, leaves it ftUnknown.
  if (fDataType == ftUnknown) fDataType = TypeOfVariant(value);
  fValue = value;
}

// Changing the type drops the value, even when the type is the same. Use SetTyped to set both.
void TLORNEXParam::SetDataType(TFieldType type) {
  TLORNEXParam& ref = ParamRef();
  ref.fDataType = type;
  ref.Clear();
}

void TLORNEXParam::SetTyped(TFieldType type, const QVariant& value) {
  // Set before the value, so that SetValue does not infer a type from the variant.
  ParamRef().fDataType = type;
  SetValue(value);
}

// Leaves the type and Bound alone, so a parameter can be bound to NULL.
void TLORNEXParam::Clear() {
  TLORNEXParam& ref = ParamRef();
  ref.fNull = true;
  ref.fValue = QVariant();
}

bool TLORNEXParam::IsNull() const {
  const TLORNEXParam& ref = ParamRef();
  return ref.fNull || !ref.fValue.isValid() || ref.fValue.isNull();
}

QString TLORNEXParam::DisplayName() const {
  return Name.isEmpty() ? QStringLiteral("Param") : Name;
}

void TLORNEXParam::RaiseTypeError(const char* text) const {
  DatabaseErrorAgainst(fCollection ? fCollection->Owner() : nullptr, QString::fromLatin1(text).arg(DisplayName()));
}

QByteArray TLORNEXParam::TextForm() const {
  const QVariant value = Value();
  if (IsNull()) return {};
  if (value.typeId() == QMetaType::QByteArray) return value.toByteArray();
  if (value.typeId() == QMetaType::Bool) return value.toBool() ? "True" : "False";
  return value.toString().toUtf8();
}

// The limit applies to encoded bytes, not characters: 300 characters of two bytes each make 600
// and count as long, while exactly 512 bytes do not.
bool TLORNEXParam::IsLongText() const {
  const TFieldType type = DataType();
  return (type == ftString || type == ftFixedChar || type == ftWideString) && TextForm().size() > kMaxStringBytes;
}

int TLORNEXParam::GetDataSize() const {
  const TFieldType type = DataType();
  switch (type) {
    case ftSmallint: case ftWord: case ftBoolean: return 2;
    case ftInteger: case ftAutoInc: case ftDate: case ftTime: return 4;
    case ftFloat: case ftCurrency: case ftDateTime: case ftLargeint: return 8;
    case ftBCD: return kBcdSize;
    case ftBytes: case ftVarBytes: return static_cast<int>(Value().toByteArray().size());
    case ftUnknown: RaiseTypeError("Field '%1' is of an unknown type");
    default: break;
  }
  if (IsUnsupported(type)) RaiseTypeError("Field '%1' is of an unsupported type");
  if (IsBlobType(type)) return static_cast<int>(TextForm().size());
  // One more byte for the terminator: "abc" takes 4 and a null text takes 1.
  return static_cast<int>(TextForm().size()) + 1;
}

// The buffer must have room for GetDataSize bytes. A null value leaves them all zero.
void TLORNEXParam::GetData(std::uint8_t* buffer) const {
  const TFieldType type = DataType();
  const int size = GetDataSize();
  // The zeros also supply the terminator of a text, since only its own bytes are copied below.
  std::memset(buffer, 0, static_cast<std::size_t>(size));
  if (IsNull()) return;
  if (IsTextType(type) || IsBlobType(type) || type == ftBytes || type == ftVarBytes) {
    const QByteArray bytes = type == ftBytes || type == ftVarBytes ? Value().toByteArray() : TextForm();
    std::memcpy(buffer, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return;
  }
  if (type == ftCurrency) {
    WriteDoubleLE(buffer, Value().toDouble());
    return;
  }
  // A BCD value is written with four decimals, the scale that SetData reads and ToDescriptors puts
  // in the descriptor.
  VariantToEngineValue(type == ftAutoInc ? ftInteger : type, type == ftBCD ? 4 : 0, Value(), buffer);
}

void TLORNEXParam::SetData(const std::uint8_t* buffer) {
  TFieldType type = DataType();
  if (type == ftUnknown) RaiseTypeError("Field '%1' is of an unknown type");
  if (IsUnsupported(type)) RaiseTypeError("Field '%1' is of an unsupported type");
  // The buffer carries no length for these types, so they are left unchanged; BLOB bytes come in
  // through SetBlobData.
  if (type == ftBytes || type == ftVarBytes || IsBlobType(type)) return;
  if (IsTextType(type)) {
    SetTyped(type, QString::fromUtf8(reinterpret_cast<const char*>(buffer)));
    return;
  }
  if (type == ftAutoInc) type = ftInteger;
  if (type == ftCurrency) {
    // Rounds to four decimals: 1.23456 becomes 12345.6, then 12346, then 1.2346.
    SetTyped(type, std::round(ReadDoubleLE(buffer) * 10000.0) / 10000.0);
    return;
  }
  SetTyped(type, EngineValueToVariant(type, type == ftBCD ? 4 : 0, buffer));
}

void TLORNEXParam::SetBlobData(const std::uint8_t* bytes, std::uint32_t length) {
  SetTyped(ftBlob, QByteArray(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(length)));
}

std::uint8_t TLORNEXParam::GetEngineType() const {
  const TFieldType type = DataType();
  // A long text and its subtype must change together: GetEngineSubType reports stMemo under the
  // same test.
  if (IsLongText() || (type >= ftBlob && type <= ftTypedBinary)) return dtBlob;
  return EngineTypeOfFieldType(type).Type;
}

std::uint8_t TLORNEXParam::GetEngineSubType() const {
  if (IsLongText()) return stMemo;
  return EngineTypeOfFieldType(DataType()).SubType;
}

int TLORNEXParam::GetEngineSize() const {
  // The slot has a fixed size however long the value is, because the bytes stay outside the
  // record.
  if (GetEngineType() == dtBlob) return kBlobSlotSize;
  return GetDataSize();
}

void TLORNEXParam::SetFromDescriptor(std::uint8_t type, std::uint8_t subType) {
  SetDataType(FieldTypeOfEngineType(type, subType));
}

void TLORNEXParam::Assign(const TLORNEXParam& source) {
  // Everything is read from the source before this object changes, because the source may be this
  // parameter or share its value holder.
  const bool null = source.IsNull();
  const QVariant value = source.Value();
  const TFieldType type = source.DataType();
  const bool bound = source.Bound;
  Name = source.Name;
  fRef = nullptr;
  ParamRef().fDataType = type;
  if (null)
    Clear();
  else
    SetValue(value);
  // SetValue derives Bound from the value, so the source's flag is put back afterwards, on the
  // holder and on this item.
  ParamRef().Bound = bound;
  Bound = bound;
}

bool TLORNEXParam::IsEqual(const TLORNEXParam& other) const {
  const QVariant a = Value(), b = other.Value();
  // QVariant can compare numbers of different types as equal, so the types are compared first: an
  // int 1 and a double 1.0 differ here.
  if (a.typeId() != b.typeId()) return false;
  if ((a.isValid() || b.isValid()) && a != b) return false;
  return Name == other.Name && DataType() == other.DataType() && IsNull() == other.IsNull() && Bound == other.Bound;
}

// ---- TLORNEXParams

TLORNEXParam& TLORNEXParams::Add(const QString& name, TFieldType dataType, const QVariant& value) {
  fItems.push_back(std::make_unique<TLORNEXParam>(this));
  TLORNEXParam& param = *fItems.back();
  param.Name = name;
  // The name must be set by now, as ParamRef searches for it. When an earlier item has the same
  // name, the type and value given here are ignored and the earlier ones stay in force.
  if (&param.ParamRef() == &param) {
    param.fDataType = dataType;
    if (value.isValid()) param.SetValue(value);
  }
  return param;
}

// Returns the first match in any case; the sharing of values between equal names rests on this
// order.
TLORNEXParam* TLORNEXParams::FindParam(const QString& name) {
  for (auto& p : fItems)
    if (p->Name.compare(name, Qt::CaseInsensitive) == 0) return p.get();
  return nullptr;
}

TLORNEXParam& TLORNEXParams::ParamByName(const QString& name) {
  TLORNEXParam* found = FindParam(name);
  if (!found) DatabaseErrorAgainst(fOwner, QStringLiteral("Parameter '%1' not found").arg(name));
  return *found;
}

void TLORNEXParams::Update() {
  for (auto& p : fItems) p->ForgetRef();
}

void TLORNEXParams::AssignValues(TLORNEXParams& source) {
  for (int i = 0; i < source.Count(); ++i) {
    TLORNEXParam& from = source.Item(i);
    // Names found only in the source are skipped, and parameters it does not name keep their
    // values.
    if (TLORNEXParam* to = FindParam(from.Name)) to->Assign(from);
  }
}

void TLORNEXParam::AssignField(const TField& field) {
  TFieldType type = field.DataType();
  // A memo field with a size above 512 is taken as a string; whether it then travels as a BLOB
  // depends on its actual length.
  if (type == ftMemo && field.Size() > 512) type = ftString;
  Name = field.FieldName();
  fRef = nullptr;
  ParamRef().fDataType = type;
  const QVariant value = field.AsVariant();
  if (value.isNull())
    Clear();
  else
    SetValue(value);
  // Bound even when the field is null, unlike after SetValue with an invalid variant.
  ParamRef().Bound = true;
  Bound = true;
}

void TLORNEXParam::AssignStrings(const QStringList& lines) { SetAsMemo(lines.join(QLatin1Char('\n'))); }

void TLORNEXParam::AssignToField(TField& field) const { field.SetAsVariant(IsNull() ? QVariant() : Value()); }

void TLORNEXParams::Assign(TLORNEXParams& source) {
  // Without this test, Clear would empty the source too.
  if (&source == this) return;
  Clear();
  // Each item starts unnamed and gets its name in Assign, where a repeated name joins the earlier
  // item.
  for (int i = 0; i < source.Count(); ++i) Add().Assign(source.Item(i));
}

bool TLORNEXParams::IsEqual(TLORNEXParams& other) {
  if (Count() != other.Count()) return false;
  for (int i = 0; i < Count(); ++i)
    if (!Item(i).IsEqual(other.Item(i))) return false;
  return true;
}

// Reads a count, then per parameter a length and name, a type byte, a length and value (absent for
// ftUnknown), a null flag and a bound flag. The reads must keep this order, since each starts
// where the last one ended. A short image raises an error after the list was cleared, leaving the
// parameters read so far.
void TLORNEXParams::ReadBinaryData(const QByteArray& data) {
  Clear();
  TImageReader reader(data);
  const std::uint32_t count = reader.UInt32();
  for (std::uint32_t i = 0; i < count; ++i) {
    const QByteArray name = reader.Bytes(reader.UInt32());
    TLORNEXParam& param = Add(QString::fromUtf8(name));
    const auto type = static_cast<TFieldType>(reader.Byte());
    if (type > ftOraInterval) DatabaseErrorAgainst(fOwner, QStringLiteral("Invalid parameter data: unknown type"));
    param.SetDataType(type);
    if (type != ftUnknown) {
      const QByteArray value = reader.Bytes(reader.UInt32());
      if (type >= ftBlob && type <= ftTypedBinary && type != ftMemo) {
        param.SetBlobData(reinterpret_cast<const std::uint8_t*>(value.constData()),
                          static_cast<std::uint32_t>(value.size()));
      } else {
        // Room for the widest fixed value and a terminator, whatever the image holds.
        QByteArray padded = value;
        padded.append(QByteArray(kBcdSize + 1, '\0'));
        param.SetData(reinterpret_cast<const std::uint8_t*>(padded.constData()));
      }
    }
    // The value was read in any case to move past it; the null flag then discards it.
    if (reader.Byte() != 0) param.Clear();
    param.Bound = reader.Byte() != 0;
  }
}

// Takes one statement from text and moves position, line and column, all counted from 1, to where
// the next begins. For "a = :x; b" from the start it returns "a = ? ", adds x and sets position to
// 9. The semicolon is left out. With createParams the old parameters are dropped first.
QString TLORNEXParams::ParseStatement(const QString& text, int& position, int& line, int& column, int& startLine,
                                      int& startColumn, bool createParams) {
  if (createParams) Clear();
  startLine = line;
  startColumn = column;
  const qsizetype length = text.size();
  qsizetype at = std::max(1, position) - 1;  // 0-based
  // Where the current line began, so that the column keeps counting from
  // there when a statement starts in the middle of a line.
  qsizetype lineStart = at - (std::max(1, column) - 1);
  QString statement;
  auto newLine = [&](qsizetype after) {
    ++line;
    lineStart = after;
  };
  // Counts a line break inside a string or a bracketed name just copied.
  auto countBreak = [&](QChar c) {
    // The position is already past c. A CR before an LF is not counted, so the pair makes one line
    // when the LF arrives.
    if (c == u'\n' || (c == u'\r' && (at >= length || text[at] != u'\n'))) newLine(at);
  };
  // Copies blanks, counting line breaks; true when one was copied.
  auto copyBlank = [&]() {
    const QChar c = text[at];
    if (c.unicode() >= 33) return false;
    statement += c;
    ++at;
    if (c == u'\n') {
      newLine(at);
    } else if (c == u'\r') {
      if (at < length && text[at] == u'\n') statement += text[at++];
      newLine(at);
    }
    return true;
  };
  // Copies a comment starting here; true when there was one.
  auto copyComment = [&]() {
    if (at + 1 >= length) return false;
    if (text[at] == u'-' && text[at + 1] == u'-') {
      while (at < length && text[at] != u'\r' && text[at] != u'\n') statement += text[at++];
      return true;
    }
    // Only the delimiters reach the statement; the text between them is skipped, but its line
    // breaks still count.
    if (text[at] == u'/' && text[at + 1] == u'*') {
      statement += QStringLiteral("/*");
      at += 2;
      while (at < length && !(text[at] == u'*' && at + 1 < length && text[at + 1] == u'/')) {
        const QChar c = text[at++];
        if (c == u'\n') {
          newLine(at);
        } else if (c == u'\r') {
          if (at < length && text[at] == u'\n') ++at;
          newLine(at);
        }
      }
      if (at < length) {
        statement += QStringLiteral("*/");
        at += 2;
      }
      return true;
    }
    return false;
  };
  while (at < length) {
    const QChar c = text[at];
    if (c == u';') {
      ++at;
      // Blanks and comments after the semicolon stay with this statement, so the next starts at
      // its first real character.
      while (at < length && (copyBlank() || copyComment())) {
      }
      break;
    }
    // Comments and, below, quoted texts and bracketed names are consumed whole, so a colon or
    // semicolon inside them has no effect.
    if (copyBlank() || copyComment()) continue;
    if (c == u'\'' || c == u'"') {
      statement += text[at++];
      while (at < length) {
        const QChar d = text[at];
        statement += d;
        ++at;
        if (d == c) {
          // A doubled quote is part of the text and does not end it.
          if (at < length && text[at] == c) {
            statement += text[at++];
            continue;
          }
          break;
        }
        countBreak(d);
      }
      continue;
    }
    if (c == u'[') {
      // The first pass copies the opening bracket itself.
      while (at < length) {
        const QChar d = text[at++];
        statement += d;
        if (d == u']') break;
        countBreak(d);
      }
      continue;
    }
    if (c == u':') {
      ++at;
      QString name;
      if (at < length && text[at] == u'"') {
        ++at;
        while (at < length) {
          if (text[at] == u'"') {
            // In a quoted name a doubled quote stands for one: :"a""b" names a"b.
            if (at + 1 < length && text[at + 1] == u'"') {
              name += u'"';
              at += 2;
              continue;
            }
            ++at;
            break;
          }
          name += text[at++];
        }
      } else if (at < length && text[at] == u'[') {
        ++at;
        while (at < length && text[at] != u']') name += text[at++];
        if (at < length) ++at;
      } else {
        while (at < length && IsNameChar(text[at])) name += text[at++];
      }
      statement += u'?';
      // Repeated names are added again, so there is one item for each named marker, in the order
      // of the markers.
      if (createParams && !name.isEmpty()) Add(name);
      continue;
    }
    statement += c;
    ++at;
  }
  position = static_cast<int>(at) + 1;
  column = static_cast<int>(at - lineStart) + 1;
  return statement;
}

// Each parameter gets a slot of one presence byte followed by its value. An integer and the text
// "abc" take 5 bytes each, at offsets 0 and 5. Sizes are summed first, so the buffer is allocated
// once and the limit is checked before anything is written.
TEngineParams TLORNEXParams::ToDescriptors() {
  TEngineParams form;
  if (fItems.empty()) return form;
  std::int64_t total = 0;
  for (int i = 0; i < Count(); ++i) {
    if ((*this)[i].GetEngineType() == 0)
      DatabaseErrorAgainst(fOwner, QStringLiteral("No parameter type for parameter '%1'").arg(Item(i).Name));
    total += (*this)[i].GetEngineSize() + 1;
  }
  if (total > kMaxEngineParamRecord)
    DatabaseErrorAgainst(fOwner, QStringLiteral("Parameter values exceed %1 bytes").arg(kMaxEngineParamRecord));
  form.Buffer.assign(static_cast<std::size_t>(total), 0);
  std::size_t offset = 0;
  for (int i = 0; i < Count(); ++i) {
    TLORNEXParam& item = Item(i);
    TLORNEXParam& param = item.ParamRef();
    const std::uint8_t type = param.GetEngineType();
    const std::uint8_t subType = param.GetEngineSubType();
    const int size = param.GetEngineSize();
    TFieldDescriptor d;
    d.SetFieldNumber(static_cast<std::uint16_t>(i + 1));
    d.SetName(item.Name.left(60).toStdString());
    d.SetDataType(type);
    d.SetSubType(subType);
    // The terminator belongs to the stored size but not to the length.
    d.SetLength(static_cast<std::uint16_t>(type == dtString ? size - 1 : 0));
    d.SetStoredSize(static_cast<std::uint16_t>(size));
    if (type == dtBCD) d.SetValueScale(4);
    d.SetOffset(static_cast<std::uint16_t>(offset));
    std::uint8_t* slot = form.Buffer.data() + offset;
    bool present = !param.IsNull();
    if (type == dtBlob) {
      auto bytes = std::make_unique<QByteArray>(param.TextForm());
      WriteUInt32LE(slot + 1, static_cast<std::uint32_t>(bytes->size()));
      const std::uint8_t* address = reinterpret_cast<const std::uint8_t*>(bytes->constData());
      // Copied bytewise, since the address need not be aligned within the slot.
      std::memcpy(slot + 1 + 4, &address, sizeof address);
      // The slot points at these bytes, so the result must be kept as long as the engine uses the
      // buffer. Moving the pointer leaves the array in place.
      form.Blobs.push_back(std::move(bytes));
    } else if (type == dtString && subType != stFixedChar) {
      // Trailing blanks go; a text that is then empty is sent as NULL.
      const QByteArray text = TrimTrailingBlanks(param.Value().toString()).toUtf8();
      // The size was taken before trimming, so "abc  " fills 3 of its 5 bytes and the zeroed
      // buffer ends the text. The minimum protects the next slot should the converted text be
      // longer than TextForm's.
      std::memcpy(slot + 1, text.constData(), static_cast<std::size_t>(std::min<qsizetype>(text.size(), size - 1)));
      present = present && !text.isEmpty();
    } else {
      param.GetData(slot + 1);
    }
    slot[0] = present ? 1 : 0;
    form.Descriptors.push_back(d);
    offset += static_cast<std::size_t>(size) + 1;
  }
  return form;
}

void TLORNEXParams::FromDescriptors(int count, const TFieldDescriptor* descriptors, const std::uint8_t* buffer) {
  Clear();
  // A missing descriptor array or buffer gives an empty list.
  for (int i = 0; i < count && descriptors && buffer; ++i) {
    const TFieldDescriptor& d = descriptors[i];
    TLORNEXParam& param = Add(QString::fromStdString(d.Name()));
    param.SetFromDescriptor(d.DataType(), d.SubType());
    const std::uint8_t* slot = buffer + d.Offset();
    // A null slot keeps the type from the descriptor, and its value bytes are not read.
    if (slot[0] == 0) {
      param.Clear();
      continue;
    }
    if (d.DataType() == dtBlob) {
      const std::uint32_t length = ReadUInt32LE(slot + 1);
      const std::uint8_t* bytes = nullptr;
      std::memcpy(&bytes, slot + 1 + 4, sizeof bytes);
      // A null address counts as no bytes, whatever length the slot states.
      param.SetBlobData(bytes, bytes ? length : 0);
    } else {
      param.SetData(slot + 1);
    }
  }
}
