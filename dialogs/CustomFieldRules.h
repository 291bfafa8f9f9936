#pragma once

#include <QString>
#include <QStringList>

class TdmML;
class TXStringGrid;

// What the custom field dialogs decide without a window.

// True when Name may be saved: not empty, none of = " % ', and (unless it
// is RememberedName, the name the field had when the editor opened) neither
// another custom field's name nor a member-table field's name. Each refusal
// is told through ShowUserMessage.
bool CheckCustomFieldName(TdmML& DM, const QString& Name, const QString& RememberedName);

// The list box items: "ID~type~name" of each named, live definition, in name order.
QStringList CustomFieldListItems(TdmML& DM);
// The parts of an item.
int CustomFieldItemID(const QString& Item);
int CustomFieldItemType(const QString& Item);
QString CustomFieldItemName(const QString& Item);

// Keeping a grid of custom field names (first column) in step with the
// definitions. An added name fills an empty single row first, else a row is
// appended; a renamed field's row takes the new name (a row is appended when
// the old one is not there); a removed field's row goes.
void GridFieldAdded(TXStringGrid& Grid, const QString& Name);
void GridFieldRenamed(TXStringGrid& Grid, const QString& OldName, const QString& NewName);
void GridFieldRemoved(TXStringGrid& Grid, const QString& Name);
