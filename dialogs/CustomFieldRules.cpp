#include "dialogs/CustomFieldRules.h"

#include "foundation/UserMessages.h"
#include "memberdb/CustomFieldCursors.h"
#include "memberdb/CustomFields.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

bool CheckCustomFieldName(TdmML& DM, const QString& Name, const QString& RememberedName) {
  const QString name = Name.trimmed();
  if (name.isEmpty()) {
    ShowUserMessage(TMessageKind::Information, QStringLiteral("You have not specified a field name"));
    return false;
  }
  if (!ValidateCustomFieldName(name)) return false;
  const bool renamed = name.compare(RememberedName.trimmed(), Qt::CaseInsensitive) != 0;
  const bool memberField = DM.tblMain && DM.tblMain->FindField(name) != nullptr;
  if ((renamed && CustomFieldExists(DM, name)) || memberField) {
    ShowUserMessage(TMessageKind::Information,
                    QStringLiteral("The field \"%1\" is the same as an existing member field.\r\n\r\n"
                                   "Specify a unique field name")
                        .arg(name));
    return false;
  }
  return true;
}

QStringList CustomFieldListItems(TdmML& DM) {
  QStringList items;
  TLORNEXTable& list = *DM.tblCustomFieldList;
  if (!list.Active()) return items;
  ResetCustomFieldListIndex(DM);
  for (list.First(); !list.Eof(); list.Next()) {
    const QString name = list.FieldByName("Name")->AsString();
    if (name.isEmpty() || list.FieldByName("Deleted")->AsBoolean()) continue;
    items << QStringLiteral("%1~%2~%3")
                 .arg(list.FieldByName("Index")->AsInteger())
                 .arg(list.FieldByName("Type")->AsInteger())
                 .arg(name);
  }
  return items;
}

int CustomFieldItemID(const QString& Item) { return Item.section(u'~', 0, 0).toInt(); }
int CustomFieldItemType(const QString& Item) { return Item.section(u'~', 1, 1).toInt(); }
QString CustomFieldItemName(const QString& Item) { return Item.section(u'~', 2); }
