#pragma once

#include <QList>
#include <QString>

// One row of the lookup table: its kind (1 domain to country, 2 country to
// language, 3 country to its other names, 4 known domain), key and value.
struct TLookupRow {
  int Type = 0;
  QString Lookup;
  QString Value;
};

// Writes the lookup table "Lookup" (fields Index, Type, Lookup, Value; the
// index "ByTypeLookup" on Type then Lookup, case ignored) with Rows into
// Folder, replacing the table there only once the new one is complete.
// Raises on failure.
void WriteLookupTable(const QString& Folder, const QList<TLookupRow>& Rows);
