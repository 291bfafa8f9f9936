/*
 * Keeps a table's index definitions and looks them up by name or by field list. A change to a
 * definition passes through Changed to its collection, which then drops its updated flag. Fields,
 * descending fields and options affect one another, so the order in which the setters run decides
 * the result. Lookup by fields first runs the OnUpdate callback, and the Find methods end in
 * Error, which does not return, when nothing matches.
 */
#include "tableengine/sql/LORNEXIndexDefs.h"

#include "tableengine/sql/DataSet.h"
#include "tableengine/sql/DatabaseError.h"

// ---- TLORNEXIndexDef ----

void TLORNEXIndexDef::Changed() {
  if (fCollection) fCollection->Changed();
}

void TLORNEXIndexDef::SetName(const QString& name) {
  fName = name;
  Changed();
}

QString TLORNEXIndexDef::GetFields() const { return (fOptions & ixExpression) ? QString() : fFields; }

void TLORNEXIndexDef::SetFields(const QString& fields) {
  if (fields == fFields && !(fOptions & ixExpression)) return;
  fOptions = static_cast<TIndexOptions>(fOptions & ~ixExpression);
  fFields = fields;
  Changed();
}

void TLORNEXIndexDef::SetDescFields(const QString& fields) {
  if (fields == fDescFields) return;
  // Emptying the list leaves ixDescending set; only SetOptions can take that bit away.
  if (!fields.isEmpty()) fOptions = static_cast<TIndexOptions>(fOptions | ixDescending);
  fDescFields = fields;
  Changed();
}

void TLORNEXIndexDef::SetOptions(TIndexOptions options) {
  if (options == fOptions) return;
  fOptions = options;
  // A list given earlier is kept. An empty one is filled from fFields as it is now, so the fields
  // must be set before the options.
  if ((fOptions & ixDescending) && fDescFields.isEmpty()) fDescFields = fFields;
  Changed();
}

void TLORNEXIndexDef::SetCompression(TIndexCompression compression) {
  fCompression = compression;
  Changed();
}

QString TLORNEXIndexDef::DisplayName() const {
  if (fName.isEmpty() && (fOptions & ixPrimary)) return QStringLiteral("<Primary>");
  return fName;
}

void TLORNEXIndexDef::Assign(const TIndexDef& source) {
  SetName(source.Name);
  SetFields(source.Fields);
  SetDescFields(source.DescFields);
  // Must follow SetFields, which clears ixExpression, and SetDescFields, which may add
  // ixDescending: this restores the source's exact options.
  SetOptions(source.Options);
  SetCompression(icNone);
}

void TLORNEXIndexDef::Assign(const TLORNEXIndexDef& source) {
  SetName(source.fName);
  // Reads the member, because GetFields would give an empty text for an expression index.
  SetFields(source.fFields);
  SetDescFields(source.fDescFields);
  SetOptions(source.fOptions);
  SetCompression(source.fCompression);
}

void TLORNEXIndexDef::AssignTo(TIndexDef& target) const {
  target.Name = fName;
  target.Fields = fFields;
  target.DescFields = fDescFields;
  target.Options = fOptions;
}

// ---- TLORNEXIndexDefs ----

void TLORNEXIndexDefs::Error(const QString& message) const { DatabaseErrorAgainst(fDataSet, message); }

TLORNEXIndexDef& TLORNEXIndexDefs::Add(const QString& name, const QString& fields, TIndexOptions options,
                                       const QString& descFields, TIndexCompression compression) {
  if (IndexOf(name) >= 0) Error(QStringLiteral("Duplicate index name '%1'").arg(name));
  auto def = std::make_unique<TLORNEXIndexDef>(this);
  def->SetName(name);
  def->SetFields(fields);
  def->SetDescFields(descFields);
  // SetOptions replaces the whole set, so the ixDescending that SetDescFields added has to be
  // merged in again.
  def->SetOptions(descFields.isEmpty() ? options : static_cast<TIndexOptions>(options | ixDescending));
  def->SetCompression(compression);
  fItems.push_back(std::move(def));
  Changed();
  // The reference survives later additions, since the vector holds pointers and its growth does
  // not move the definitions.
  return *fItems.back();
}

int TLORNEXIndexDefs::IndexOf(const QString& name) const {
  for (std::size_t i = 0; i < fItems.size(); ++i)
    if (fItems[i]->Name().compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  return -1;
}

TLORNEXIndexDef& TLORNEXIndexDefs::Find(const QString& name) {
  const int i = IndexOf(name);
  if (i < 0) Error(QStringLiteral("Index '%1' not found").arg(name));
  return GetItem(i);
}

void TLORNEXIndexDefs::Clear() {
  fItems.clear();
  Changed();
}

void TLORNEXIndexDefs::Update() {
  if (OnUpdate) OnUpdate();
}

TLORNEXIndexDef* TLORNEXIndexDefs::GetIndexForFields(const QString& fields, bool caseInsensitive) {
  Update();
  auto skipped = [&](const TLORNEXIndexDef& def) {
    if (def.Options() & (ixDescending | ixExpression)) return true;
    return caseInsensitive && !(def.Options() & ixCaseInsensitive);
  };
  for (auto& def : fItems)
    if (!skipped(*def) && def->Fields().compare(fields, Qt::CaseInsensitive) == 0) return def.get();
  for (auto& def : fItems) {
    if (skipped(*def)) continue;
    const QString list = def->Fields();
    if (!list.startsWith(fields, Qt::CaseInsensitive)) continue;
    // The prefix must end at a field boundary: "City" matches "City;Name" but not "CityCode".
    if (list.size() == fields.size() || list.at(fields.size()) == QLatin1Char(';')) return def.get();
  }
  return nullptr;
}

TLORNEXIndexDef& TLORNEXIndexDefs::FindIndexForFields(const QString& fields) {
  TLORNEXIndexDef* def = GetIndexForFields(fields, false);
  if (!def) Error(QStringLiteral("No index for fields '%1'").arg(fields));
  return *def;
}
