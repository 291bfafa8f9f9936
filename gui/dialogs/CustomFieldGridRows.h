#pragma once

#include <QString>

class TXStringGrid;

// Keeping a grid of custom field names (first column) in step with the
// definitions. An added name fills an empty single row first, else a row is
// appended; a renamed field's row takes the new name (a row is appended when
// the old one is not there); a removed field's row goes.
void GridFieldAdded(TXStringGrid& Grid, const QString& Name);
void GridFieldRenamed(TXStringGrid& Grid, const QString& OldName, const QString& NewName);
void GridFieldRemoved(TXStringGrid& Grid, const QString& Name);
