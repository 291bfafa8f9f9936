#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "tableengine/sql/FieldTypes.h"

class TDataSet;

enum TDataSetState {
  dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey, dsCalcFields, dsFilter, dsNewValue, dsOldValue, dsCurValue,
  dsBlockRead, dsInternalCalc, dsOpening
};
enum TGetMode { gmCurrent, gmNext, gmPrior };
enum TGetResult { grOK, grBOF, grEOF, grError };
enum TBookmarkFlag { bfCurrent, bfBOF, bfEOF, bfInserted };
// An error event's answer: fail (re-raise), abort silently, or retry the operation.
enum TDataAction { daFail = 0, daAbort = 1, daRetry = 2 };
enum TBlobStreamMode { bmRead, bmWrite, bmReadWrite };
// Where a field's value comes from: the record, the calculation event, or
// a record of another dataset found through key fields.
enum TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc };

enum TFieldAttribute : std::uint8_t {
  faHiddenCol = 1, faReadonly = 2, faRequired = 4, faLink = 8, faUnNamed = 16, faFixed = 32
};
using TFieldAttributes = std::uint8_t;  // a set of TFieldAttribute bits

enum TIndexOption : std::uint8_t {
  ixPrimary = 1, ixUnique = 2, ixDescending = 4, ixCaseInsensitive = 8, ixExpression = 16, ixNonMaintained = 32
};
using TIndexOptions = std::uint8_t;  // a set of TIndexOption bits

// The framework's definition of one field of a dataset.
struct TFieldDef {
  QString Name;
  TFieldType DataType = ftUnknown;
  int Size = 0;
  int FieldNo = 0;
  int Precision = 0;
  TFieldAttributes Attributes = 0;
  bool InternalCalcField = false;
  bool Required() const { return (Attributes & faRequired) != 0; }
  void SetRequired(bool on) { Attributes = on ? (Attributes | faRequired) : (Attributes & ~faRequired); }
};

// A definition collection: items in order, names found without regard to
// case, an updated flag, and a nesting count of updates under way.
template <class TItem>
class TDefList {
public:
  int Count() const { return static_cast<int>(fItems.size()); }
  TItem& operator[](int index) { return *fItems[static_cast<std::size_t>(index)]; }
  const TItem& operator[](int index) const { return *fItems[static_cast<std::size_t>(index)]; }
  TItem& AddItem() {
    fItems.push_back(std::make_unique<TItem>());
    fUpdated = false;
    return *fItems.back();
  }
  void Delete(int index) { fItems.erase(fItems.begin() + index); }
  void Clear() { fItems.clear(); }
  int IndexOf(const QString& name) const {
    for (std::size_t i = 0; i < fItems.size(); ++i)
      if (fItems[i]->Name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
  }
  bool Updated() const { return fUpdated; }
  void SetUpdated(bool on) { fUpdated = on; }
  void BeginUpdate() { ++fUpdating; }
  void EndUpdate() {
    if (fUpdating > 0) --fUpdating;
  }
  bool Updating() const { return fUpdating > 0; }

private:
  std::vector<std::unique_ptr<TItem>> fItems;
  bool fUpdated = false;
  int fUpdating = 0;
};

class TFieldDefs : public TDefList<TFieldDef> {
public:
  TFieldDef& Add(const QString& name, TFieldType type, int size = 0, bool required = false) {
    TFieldDef& def = AddItem();
    def.Name = name;
    def.DataType = type;
    def.Size = size;
    def.SetRequired(required);
    def.FieldNo = Count();
    return def;
  }
  // The definition of that name; none when there is none.
  TFieldDef* Find(const QString& name) {
    const int i = IndexOf(name);
    return i < 0 ? nullptr : &(*this)[i];
  }
};

// The framework's definition of one index.
struct TIndexDef {
  QString Name;
  QString Fields;
  QString DescFields;
  TIndexOptions Options = 0;
};

class TIndexDefs : public TDefList<TIndexDef> {};

// A field that a dataset makes at every open besides the fields of its
// record: a calculated field, whose value the dataset's OnCalcFields sets,
// or a lookup field, whose value is the result field of the record of the
// lookup dataset whose key fields hold the values of this dataset's key
// fields.
struct TCalcFieldDef {
  QString Name;
  TFieldType DataType = ftUnknown;
  int Size = 0;
  TFieldKind Kind = fkCalculated;
  QString KeyFields;              // ";"-separated fields of this dataset
  TDataSet* LookupDataSet = nullptr;
  QString LookupKeyFields;        // ";"-separated fields of the lookup dataset
  QString LookupResultField;
};
