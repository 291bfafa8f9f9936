#pragma once

#include <QString>
#include <QStringList>

// What the schema editor is opened for.
enum class TWebFormOptionsMode {
  GeneralOptions = 0,  // subjects shown first, editable, stored back
  SchemaOnly = 1,      // a new or edited schema: no subjects
  AutoResponder = 2    // subjects shown second as a warning, read-only
};
TWebFormOptionsMode WebFormOptionsModeOf(int Value);

// The editor's values as its OK checks see them.
struct TWebFormOptionsValues {
  QStringList Labels;
  QString Delimiter;
  bool CustomFields = false;
  QString DisplayName;
  bool DisplayNameEditable = true;  // false for the default schema
  QStringList Subjects;
};

// The subjects page is shown in Mode.
bool ShowsSubjectPage(TWebFormOptionsMode Mode);
// The subjects can be edited (and are stored back) in Mode.
bool SubjectsEditable(TWebFormOptionsMode Mode);

// The first OK check that fails, as the text shown; '' when OK may close.
QString WebFormOptionsProblem(TWebFormOptionsMode Mode, const TWebFormOptionsValues& Values);
