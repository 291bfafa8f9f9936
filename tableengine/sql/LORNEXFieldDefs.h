#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "tableengine/sql/DataSetTypes.h"

class TDataSet;
class TFieldDescriptor;
class TLORNEXFieldDefs;

// Raises "Invalid field size" unless the size suits the type: 1 to 512 for
// the string and byte types, 0 to 32 for BCD, 0 for every other type.
void CheckFieldDefSize(TFieldType dataType, int size);

// The values of an engine field descriptor as field definitions take them.
struct TDecodedFieldDescriptor {
  int FieldNo = 0;
  QString Name;
  TFieldType DataType = ftUnknown;
  int Size = 0;
  bool Required = false;
  QString DefaultValue, MinValue, MaxValue, Description;
  TFieldCharCase CharCase = fcNoChange;
  std::uint8_t Compression = 0;
};
TDecodedFieldDescriptor DecodeFieldDescriptor(const TFieldDescriptor& descriptor);

// One field of a table as the engine stores it: the framework's definition
// and the engine's default, minimum and maximum expressions, description,
// character case and BLOB compression.
class TLORNEXFieldDef {
public:
  explicit TLORNEXFieldDef(TLORNEXFieldDefs* collection) : fCollection(collection) {}

  const QString& Name() const { return fName; }
  void SetName(const QString& name);
  int FieldNo() const { return fFieldNo; }
  void SetFieldNo(int number) { fFieldNo = number; }
  TFieldType DataType() const { return fDataType; }
  // Also sets Size to the type's default size: set the type before the size.
  void SetDataType(TFieldType type);
  int Size() const { return fSize; }
  // Checked (CheckFieldDefSize) for a size other than 0 of a known type.
  void SetSize(int size);
  TFieldAttributes Attributes() const { return fAttributes; }
  void SetAttributes(TFieldAttributes attributes);
  bool Required() const { return (fAttributes & faRequired) != 0; }
  void SetRequired(bool required);
  const QString& DefaultValue() const { return fDefaultValue; }
  void SetDefaultValue(const QString& v) { Set(fDefaultValue, v); }
  const QString& MinValue() const { return fMinValue; }
  void SetMinValue(const QString& v) { Set(fMinValue, v); }
  const QString& MaxValue() const { return fMaxValue; }
  void SetMaxValue(const QString& v) { Set(fMaxValue, v); }
  const QString& Description() const { return fDescription; }
  void SetDescription(const QString& v) { Set(fDescription, v); }
  TFieldCharCase CharCase() const { return fCharCase; }
  void SetCharCase(TFieldCharCase v) { Set(fCharCase, v); }
  std::uint8_t Compression() const { return fCompression; }
  void SetCompression(std::uint8_t v) { Set(fCompression, v); }

  // From the framework's definition: number, name, type, size and
  // attributes; the engine members keep their values.
  void Assign(const TFieldDef& source);
  void Assign(const TLORNEXFieldDef& source);
  // Into the framework's definition (precision 0, no internal calculation).
  void AssignTo(TFieldDef& target) const;

private:
  template <class T>
  void Set(T& field, const T& value) {
    field = value;
    Changed();
  }
  void Changed();

  TLORNEXFieldDefs* fCollection;
  QString fName;
  int fFieldNo = 0;
  TFieldType fDataType = ftUnknown;
  int fSize = 0;
  TFieldAttributes fAttributes = 0;
  QString fDefaultValue, fMinValue, fMaxValue, fDescription;
  TFieldCharCase fCharCase = fcNoChange;
  std::uint8_t fCompression = 0;
};

// The field definitions of one table.
class TLORNEXFieldDefs {
public:
  explicit TLORNEXFieldDefs(TDataSet* dataSet = nullptr) : fDataSet(dataSet) {}

  // Adds a definition with field number 0; "Field name missing" for an empty
  // name. A failure leaves the collection as it was.
  TLORNEXFieldDef& Add(const QString& name, TFieldType dataType, int size = 0, bool required = false,
                       const QString& defaultValue = {}, const QString& minValue = {},
                       const QString& maxValue = {}, const QString& description = {},
                       TFieldCharCase charCase = fcNoChange, std::uint8_t compression = 0);
  // The same with a given field number.
  TLORNEXFieldDef& Insert(int fieldNo, const QString& name, TFieldType dataType, int size = 0,
                          bool required = false, const QString& defaultValue = {}, const QString& minValue = {},
                          const QString& maxValue = {}, const QString& description = {},
                          TFieldCharCase charCase = fcNoChange, std::uint8_t compression = 0);
  // Raises "Field '%s' not found".
  TLORNEXFieldDef& Find(const QString& name);
  int IndexOf(const QString& name) const;
  TLORNEXFieldDef& GetItem(int index) { return *fItems[static_cast<std::size_t>(index)]; }
  int Count() const { return static_cast<int>(fItems.size()); }
  void Clear();
  // Brings the definitions up to date through the owning table's update.
  void Update();
  std::function<void()> OnUpdate;

  bool Updated() const { return fUpdated; }
  void SetUpdated(bool on) { fUpdated = on; }
  TDataSet* DataSet() const { return fDataSet; }
  // Raises EDatabaseError with the text, against the owning table.
  [[noreturn]] void Error(const QString& message) const;
  void Changed() { fUpdated = false; }

private:
  TDataSet* fDataSet;
  std::vector<std::unique_ptr<TLORNEXFieldDef>> fItems;
  bool fUpdated = false;
};
