#pragma once

class QComboBox;
class TdmML;

// CheckGroupSupported_GroupsText (memberdb/GroupChecks.h) on the text of a
// dialog's group combo, which is replaced only when all passed.
bool CheckGroupSupported_GroupsCombo(TdmML& DM, QComboBox& Combo, bool AllowAllGroups, bool AllowSeveral,
                                     bool ConfirmOnly);
