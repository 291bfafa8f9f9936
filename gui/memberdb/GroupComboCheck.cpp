/*
 * Runs the group check on a copy of the combo's text, so a refused check leaves the combo
 * untouched.
 */
#include "gui/memberdb/GroupComboCheck.h"

#include <QComboBox>

#include "memberdb/GroupChecks.h"

bool CheckGroupSupported_GroupsCombo(TdmML& DM, QComboBox& Combo, bool AllowAllGroups, bool AllowSeveral,
                                     bool ConfirmOnly) {
  QString text = Combo.currentText();
  if (!CheckGroupSupported_GroupsText(DM, text, AllowAllGroups, AllowSeveral, ConfirmOnly)) return false;
  // Writing back just a changed text avoids needless change signals.
  if (text != Combo.currentText()) Combo.setCurrentText(text);
  return true;
}
