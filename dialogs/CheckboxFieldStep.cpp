#include "dialogs/CheckboxFieldStep.h"

#include "foundation/BoolRoutines.h"
#include "memberdb/CustomFields.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

TCheckboxFieldRun PrepareCheckboxFieldRun(TdmML& DM, int Mode) {
  TCheckboxFieldRun run;
  run.Mode = Mode;
  for (const QString& name : LoadCustomFieldNames(DM)) {
    if (GetCustomFieldType(DM, name) != cftCheckbox) continue;
    const int id = GetCustomFieldID(DM, name, false, true, false);
    if (id < 0) continue;
    run.Fields << name;
    run.FieldIDs << id;
    run.Counts << 0;
  }
  return run;
}

void ReadMemberCheckboxFields(TdmML& DM, TCheckboxFieldRun& Run) {
  bool marked = false;
  for (int i = 0; i < Run.Fields.size(); ++i) {
    QString value;
    if (!GetCurrentMemberCustomFieldByID(DM, Run.FieldIDs[i], value, false) || !StrToBoolean(value, false)) continue;
    if (Run.Mode == 1) {
      SetCustomFieldValue(DM, Run.FieldIDs[i], QStringLiteral("False"), cftCheckbox, cfmSet, QString(), 0);
    } else {
      ++Run.Counts[i];
      marked = true;
    }
  }
  if (Run.Mode == 2) return;
  TLORNEXTable& members = *DM.tblMain;
  if (members.FieldByName(QStringLiteral("Tagged"))->AsBoolean() == marked) return;
  members.Edit();
  try {
    members.FieldByName(QStringLiteral("Tagged"))->SetAsBoolean(marked);
    members.Post();
  } catch (...) {
    members.Cancel();
    throw;
  }
}

QString NoCheckboxFieldsText() {
  return QStringLiteral(
      "You do not have any custom checkbox fields.\r\n\r\nTo create a checkbox field select Home > Edit Member, "
      "\"Custom Fields\" tab. Click \"Edit Custom Field List\" and create a new checkbox field.");
}

QString CheckboxFieldCountsText(const TCheckboxFieldRun& Run) {
  QString text = QStringLiteral("Checkbox Field Counts:\r\n");
  for (int i = 0; i < Run.Fields.size(); ++i) text += QStringLiteral("\r\n%1: %2").arg(Run.Fields[i]).arg(Run.Counts[i]);
  return text;
}
