/*
 * Positions the two custom-field cursors; the filter goes off before any search or change of
 * index, because a row hidden by a filter left on could not be found.
 */
#include "memberdb/CustomFieldCursors.h"

#include <QVariant>

#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

bool LocateCustomFieldByID(TdmML& DM, int FieldID) {
  DM.tblCustomFieldList->SetFiltered(false);
  return DM.tblCustomFieldList->Locate(QStringLiteral("Index"), FieldID, 0);
}

void ResetCustomFieldListIndex(TdmML& DM) {
  DM.tblCustomFieldList->SetFiltered(false);
  // The index is set only when another one is active.
  if (DM.tblCustomFieldList->IndexName().compare(QLatin1String("ByName"), Qt::CaseInsensitive) != 0)
    DM.tblCustomFieldList->SetIndexName(QStringLiteral("ByName"));
}

bool LocateAssignedCustomField(TdmML& DM, int UserID, int FieldID) {
  UnfilterAssignedCustomFields(DM);
  return DM.tblAssignedCustomFields->Locate(QStringLiteral("UserID;FieldID"), QVariantList{UserID, FieldID}, 0);
}

void UnfilterAssignedCustomFields(TdmML& DM) { DM.tblAssignedCustomFields->SetFiltered(false); }
