#pragma once

class TdmML;

// Positioning the custom-field cursors: the definitions (tblCustomFieldList)
// and the members' values (tblAssignedCustomFields). Each switches the
// cursor's filter off first.

// The definition with that field ID.
bool LocateCustomFieldByID(TdmML& DM, int FieldID);
// The definitions unfiltered and in name order (index "ByName").
void ResetCustomFieldListIndex(TdmML& DM);
// The member's value of that field.
bool LocateAssignedCustomField(TdmML& DM, int UserID, int FieldID);
void UnfilterAssignedCustomFields(TdmML& DM);
