#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The header guess table of the column mapping: the first record that
// matches a column header gives its destination code.
struct TGuessMappingField {
  const char* Pattern;
  bool WholeMatch;  // the header equals the pattern (ignoring case); else it begins with it
  int Code;
};

// The 45 records in search order.
const QList<TGuessMappingField>& GuessMappingFields();

// A custom field as the guess sees it: its name and ID.
using TCustomFieldRef = QPair<QString, int>;

// The destination code for a header: the first matching table record;
// else 1000 plus the ID of the custom field so named (ignoring case; none
// for an ID below 1); else -1.
int GuessFieldDestination(const QString& Header, const QList<TCustomFieldRef>& CustomFields);
