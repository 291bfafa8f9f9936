#pragma once

#include <QString>

class TCustomIniFile;

// The rules of "Update Field of Members", apart from its window: the replace
// types, the remembered choices, the layout of each state and the checks
// of OK.

// Replace types (the field update's actions; 2 is "no type chosen").
constexpr int rtSetField = 0;
constexpr int rtReplaceText = 1;
constexpr int rtNone = 2;
constexpr int rtCopyField = 3;

// The type of a cmbAction item ("Replace Text", "Update Field", "Copy
// Field") and back; rtNone for no item.
int ReplaceTypeOfIndex(int Index);
int ReplaceIndexOfType(int Type);

// The remembered choices of [Replace_Defaults].
struct TReplaceDefaults {
  bool ReplaceAllMembers = true;
  bool MatchCase = false;
  bool MatchEntireField = false;
  bool AppendData = true;
  bool Filtered = false;
  int ReplaceType = rtReplaceText;
  int FieldIndex = 0, FilterFieldIndex = 0, FromFieldIndex = 0;
  QString ExistingValue, NewValue, FilterValue, FilterFieldEvaluator;

  static TReplaceDefaults Read(TCustomIniFile& Ini);
  // ReplaceType is not written when no type is chosen. Raises what the file raises.
  void Write(TCustomIniFile& Ini) const;
};

// The type shown: a caller asking for 1 keeps 1; asking for 0 with 1
// remembered gives 0; otherwise the remembered type.
int ReplaceTypeAtShow(int Asked, int Remembered);
// "All Members" at show: with no member selected, with one the remembered
// choice, with more "Selected Members".
bool ReplaceAllAtShow(int Selected, bool RememberedAll);

// The state the layout and the checks read.
struct TReplaceState {
  int Type = rtReplaceText;
  bool AllMembers = true;
  int Selected = 0;     // the selected members
  int MemberCount = 0;  // the database's members
  QString Field;        // the field being changed (set list for 0, 2, 3; search list for 1)
  bool FieldIsText = true;
  bool OnlyIf = false;
  QString Operator;     // the condition's operator text ('' none)
  bool ConditionIsText = false;
  bool AppendData = false;
  QString NewValue, FindText;
};

struct TReplaceLayout {
  QString Heading;
  bool SelectionEnabled = false;
  bool SetFieldShown = false, ReplaceTextShown = false;
  bool CopySourceShown = false;  // in place of the value editors
  bool MatchCaseEnabled = false, MatchEntireFieldEnabled = false;
  bool ConditionEnabled = false, ConditionValueEnabled = false;
  bool AppendShown = false, AppendEnabled = false;
  bool EditCustomFieldsShown = false;
};
TReplaceLayout ReplaceLayoutOf(const TReplaceState& State);

// What OK does: close, stay silently, stay with an error, or ask before
// clearing the field (Yes closes).
enum class TReplaceOK { Close, Stay, Refuse, AskClear };
// Message: the error or the question.
TReplaceOK CheckReplaceOK(const TReplaceState& State, QString& Message);

// The field update's flags: 1 match case, 2 whole field, 4 append.
unsigned ReplaceFlags(bool MatchCase, bool MatchEntireField, bool AppendData);
