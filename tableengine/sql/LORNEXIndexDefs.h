#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "tableengine/sql/DataSetTypes.h"

class TDataSet;
class TLORNEXIndexDefs;

// Key compression of an index's pages.
enum TIndexCompression : std::uint8_t { icNone, icDuplicateByte, icTrailingByte, icFull };

// One index of a table: the framework's definition and the engine's key compression.
class TLORNEXIndexDef {
public:
  explicit TLORNEXIndexDef(TLORNEXIndexDefs* collection) : fCollection(collection) {}

  const QString& Name() const { return fName; }
  void SetName(const QString& name);
  // Empty while ixExpression is set.
  QString GetFields() const;
  QString Fields() const { return GetFields(); }
  // Clears ixExpression.
  void SetFields(const QString& fields);
  const QString& DescFields() const { return fDescFields; }
  // A non-empty value adds ixDescending.
  void SetDescFields(const QString& fields);
  TIndexOptions Options() const { return fOptions; }
  // ixDescending without DescFields makes every field descending.
  void SetOptions(TIndexOptions options);
  TIndexCompression Compression() const { return fCompression; }
  void SetCompression(TIndexCompression compression);
  // The name, or "<Primary>" for the unnamed primary index.
  QString DisplayName() const;

  void Assign(const TIndexDef& source);
  void Assign(const TLORNEXIndexDef& source);
  void AssignTo(TIndexDef& target) const;

private:
  void Changed();

  TLORNEXIndexDefs* fCollection;
  QString fName;
  QString fFields;
  QString fDescFields;
  TIndexOptions fOptions = 0;
  TIndexCompression fCompression = icNone;
};

// The index definitions of one table.
class TLORNEXIndexDefs {
public:
  explicit TLORNEXIndexDefs(TDataSet* dataSet = nullptr) : fDataSet(dataSet) {}

  // "Duplicate index name '%s'" when the name is there already; a non-empty
  // DescFields adds ixDescending.
  TLORNEXIndexDef& Add(const QString& name, const QString& fields, TIndexOptions options,
                       const QString& descFields = {}, TIndexCompression compression = icNone);
  // Raises "Index '%s' not found".
  TLORNEXIndexDef& Find(const QString& name);
  int IndexOf(const QString& name) const;
  TLORNEXIndexDef& GetItem(int index) { return *fItems[static_cast<std::size_t>(index)]; }
  int Count() const { return static_cast<int>(fItems.size()); }
  void Clear();
  void Update();
  std::function<void()> OnUpdate;

  // The first index on exactly those fields, else the first whose fields
  // begin with them; descending and expression indexes never, and with
  // caseInsensitive only case-insensitive ones. None when there is none.
  TLORNEXIndexDef* GetIndexForFields(const QString& fields, bool caseInsensitive);
  // As GetIndexForFields (case-sensitive); raises "No index for fields '%s'".
  TLORNEXIndexDef& FindIndexForFields(const QString& fields);

  bool Updated() const { return fUpdated; }
  void SetUpdated(bool on) { fUpdated = on; }
  void Changed() { fUpdated = false; }
  [[noreturn]] void Error(const QString& message) const;

private:
  TDataSet* fDataSet;
  std::vector<std::unique_ptr<TLORNEXIndexDef>> fItems;
  bool fUpdated = false;
};
