#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <vector>

#include "tableengine/sql/FieldTypes.h"
#include "tableengine/storage/FieldDescriptor.h"

class TComponent;
class TField;
class TLORNEXParams;

// One named value handed to SQL or to a custom function. Parameters of one
// collection with the same name (any case) share the first one's type and
// value: every read and write goes to that reference.
class TLORNEXParam {
public:
  explicit TLORNEXParam(TLORNEXParams* collection = nullptr) : fCollection(collection) {}
  TLORNEXParam(const TLORNEXParam&) = delete;
  TLORNEXParam& operator=(const TLORNEXParam&) = delete;

  QString Name;
  bool Bound = false;  // a value was assigned

  // The first parameter of the collection with this one's name; itself
  // without a collection or a name.
  TLORNEXParam& ParamRef();
  const TLORNEXParam& ParamRef() const { return const_cast<TLORNEXParam*>(this)->ParamRef(); }
  void ForgetRef() { fRef = nullptr; }

  QVariant Value() const { return ParamRef().fValue; }
  // Sets the value; an unknown type is taken from the value's own type.
  void SetValue(const QVariant& value);
  TFieldType DataType() const { return ParamRef().fDataType; }
  // Sets the type and clears the value.
  void SetDataType(TFieldType type);
  void Clear();
  bool IsNull() const;

  // Typed setters: the type first, then the value.
  void SetAsSmallInt(std::int16_t value) { SetTyped(ftSmallint, value); }
  void SetAsWord(std::uint16_t value) { SetTyped(ftWord, value); }
  void SetAsInteger(int value) { SetTyped(ftInteger, value); }
  void SetAsLargeInt(qlonglong value) { SetTyped(ftLargeint, value); }
  void SetAsFloat(double value) { SetTyped(ftFloat, value); }
  void SetAsCurrency(double value) { SetTyped(ftCurrency, value); }
  void SetAsBCD(double value) { SetTyped(ftBCD, value); }
  void SetAsBoolean(bool value) { SetTyped(ftBoolean, value); }
  void SetAsString(const QString& value) { SetTyped(ftString, value); }
  void SetAsMemo(const QString& value) { SetTyped(ftMemo, value); }
  void SetAsDate(const QDate& value) { SetTyped(ftDate, value); }
  void SetAsTime(const QTime& value) { SetTyped(ftTime, value); }
  void SetAsDateTime(const QDateTime& value) { SetTyped(ftDateTime, value); }
  void SetAsBlob(const QByteArray& value) { SetTyped(ftBlob, value); }

  // The value in the record format of its type: the byte count, the bytes
  // written (GetDataSize of them) and read back. Unknown and unsupported
  // types raise EDatabaseError.
  int GetDataSize() const;
  void GetData(std::uint8_t* buffer) const;
  void SetData(const std::uint8_t* buffer);
  // The bytes become the value of a ftBlob parameter.
  void SetBlobData(const std::uint8_t* bytes, std::uint32_t length);

  // The engine's form: a text longer than 512 characters and every BLOB
  // type travel as a memo or BLOB whose slot holds a 32-bit length and the
  // address of the bytes.
  std::uint8_t GetEngineType() const;
  std::uint8_t GetEngineSubType() const;
  int GetEngineSize() const;
  void SetFromDescriptor(std::uint8_t type, std::uint8_t subType);

  void Assign(const TLORNEXParam& source);
  // Takes the field's name, type and value, Bound set; a memo of more than
  // 512 characters' size becomes ftString.
  void AssignField(const TField& field);
  // A list's text as a memo.
  void AssignStrings(const QStringList& lines);
  // The field's value := this value.
  void AssignToField(TField& field) const;
  bool IsEqual(const TLORNEXParam& other) const;
  QString DisplayName() const;

private:
  friend class TLORNEXParams;
  void SetTyped(TFieldType type, const QVariant& value);
  bool IsLongText() const;
  QByteArray TextForm() const;
  [[noreturn]] void RaiseTypeError(const char* text) const;

  TLORNEXParams* fCollection;
  TLORNEXParam* fRef = nullptr;  // cached ParamRef
  QVariant fValue;
  bool fNull = true;
  TFieldType fDataType = ftUnknown;
};

// The engine's parameter form: a descriptor per parameter, the value
// buffer its slots lie in, and the BLOB bytes the slots point at (kept
// until the statement has run).
struct TEngineParams {
  std::vector<TFieldDescriptor> Descriptors;
  std::vector<std::uint8_t> Buffer;
  std::vector<std::unique_ptr<QByteArray>> Blobs;
};

// A collection of parameters, found by name without regard to case, and the
// scanner that cuts an SQL script into statements with positional "?"
// parameters.
class TLORNEXParams {
public:
  explicit TLORNEXParams(TComponent* owner = nullptr) : fOwner(owner) {}
  TLORNEXParams(const TLORNEXParams&) = delete;
  TLORNEXParams& operator=(const TLORNEXParams&) = delete;

  TComponent* Owner() const { return fOwner; }
  TLORNEXParam& Add(const QString& name = {}, TFieldType dataType = ftUnknown, const QVariant& value = {});
  int Count() const { return static_cast<int>(fItems.size()); }
  // The reference of the parameter at the position.
  TLORNEXParam& operator[](int index) { return fItems[static_cast<std::size_t>(index)]->ParamRef(); }
  // The parameter itself, not its reference.
  TLORNEXParam& Item(int index) { return *fItems[static_cast<std::size_t>(index)]; }
  TLORNEXParam* FindParam(const QString& name);
  // Raises "Parameter '%s' not found" when none has the name.
  TLORNEXParam& ParamByName(const QString& name);
  void Clear() { fItems.clear(); }
  // The change notification: the cached references are looked up again.
  void Update();
  // Parameters of the source copy themselves into those of the same name.
  void AssignValues(TLORNEXParams& source);
  // Becomes a copy of the source: names, types, values and Bound.
  void Assign(TLORNEXParams& source);
  bool IsEqual(TLORNEXParams& other);
  // Reads the stored "Data" form; raises EDatabaseError for a cut or
  // oversized image.
  void ReadBinaryData(const QByteArray& data);

  // Copies the statement that starts at position (1-based) into the answer,
  // each parameter reference ":name", ":"quoted"" or ":[bracketed]" made
  // "?" and, with createParams, appended as a parameter. Stops after a ";"
  // outside strings, names and comments (not copied) and the blanks and
  // comments after it; position, line and column then stand on the next
  // statement, startLine and startColumn where this one began.
  QString ParseStatement(const QString& text, int& position, int& line, int& column, int& startLine,
                         int& startColumn, bool createParams);

  // The engine form; "No parameter type for parameter '%s'" for a type
  // without an engine type. Slots of all parameters must fit in 65,535 bytes.
  TEngineParams ToDescriptors();
  // Rebuilds the collection from the engine form.
  void FromDescriptors(int count, const TFieldDescriptor* descriptors, const std::uint8_t* buffer);

private:
  friend class TLORNEXParam;
  TComponent* fOwner;
  std::vector<std::unique_ptr<TLORNEXParam>> fItems;
};
