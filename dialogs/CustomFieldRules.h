#pragma once

#include <QString>
#include <QStringList>

class TdmML;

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
