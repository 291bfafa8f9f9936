#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TdmML;

// The checkbox-field step of the "Checked custom fields" filter, member by
// member: Mode 0 ticks (Tagged) exactly the members with a checkbox custom
// field set, mode 1 sets every checkbox field to "False" and clears every
// tick, mode 2 only counts, per field, the members that have it set.
struct TCheckboxFieldRun {
  int Mode = 0;
  QStringList Fields;  // the checkbox custom fields, in name order
  QList<int> FieldIDs;
  QList<int> Counts;   // per field
};

// The run over the database's checkbox custom fields (type 20), counters at 0.
TCheckboxFieldRun PrepareCheckboxFieldRun(TdmML& DM, int Mode);
// The step for tblMain's current member (ReadMemberCheckboxFields).
// Raises what the custom-field and record writes raise.
void ReadMemberCheckboxFields(TdmML& DM, TCheckboxFieldRun& Run);

// "You do not have any custom checkbox fields. ..." (the user is told how to make one).
QString NoCheckboxFieldsText();
// "Checkbox Field Counts:" and one line "name: count" for each field.
QString CheckboxFieldCountsText(const TCheckboxFieldRun& Run);
