#pragma once

#include <QString>
#include <QStringList>

// The Columns and Sorting menus of the main window's grids: the plain rules.

// The Columns menu's place of a member grid column, by its caption: 1 for
// address fields, 2 for advanced fields, 0 for every other column.
int GetGridColumnCategory(const QString& Caption);

// Whether the Sorting menu offers the member grid column over FieldName:
// RecordDate, FirstName and Mobile always, any other field when one of the
// member table's indexes (IndexFieldLists: each index's field list) is on
// that field alone.
bool IsMemberSortingField(const QString& FieldName, const QStringList& IndexFieldLists);
