/*
 * Holds the logic of the replace window: loading and saving its last choices, picking the starting
 * state, deriving which controls are shown or enabled, and checking the input on OK. Layout and OK
 * check are both computed from a TReplaceState without changing it, so they can be run again after
 * any change. Types are the rt constants, and the two mapping functions translate them to and from
 * the positions in the type list.
 */
#include "dialogs/ReplaceRules.h"

#include "foundation/IniFile.h"
#include "foundation/NumberRoutines.h"
#include "memberdb/FieldUpdate.h"

namespace {

const QString kSection = QStringLiteral("Replace_Defaults");

bool ReadBool(TCustomIniFile& Ini, const char* Key, bool Default) {
  const QString v = Ini.ReadString(kSection, QLatin1String(Key), QString()).trimmed();
  if (v.isEmpty()) return Default;
  // An empty or absent value gives the default, but any other text that is not "1" or "true" means
  // false, even where the default is true.
  return v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}
int ReadInt(TCustomIniFile& Ini, const char* Key, int Default) {
  bool ok = false;
  const int v = Ini.ReadString(kSection, QLatin1String(Key), QString()).trimmed().toInt(&ok);
  // Negative numbers are treated like unreadable text and give the default, so an index from the
  // file is never below 0 unless the default is.
  return ok && v >= 0 ? v : Default;
}
void WriteBool(TCustomIniFile& Ini, const char* Key, bool Value) {
  Ini.WriteString(kSection, QLatin1String(Key), Value ? QStringLiteral("1") : QStringLiteral("0"));
}
void WriteInt(TCustomIniFile& Ini, const char* Key, int Value) {
  Ini.WriteString(kSection, QLatin1String(Key), QString::number(Value));
}

bool IsCommentsField(const QString& Field) { return Field.compare(QLatin1String("Comments"), Qt::CaseInsensitive) == 0; }
bool IsHistoryField(const QString& Field) { return Field.compare(QLatin1String("History"), Qt::CaseInsensitive) == 0; }

}  // namespace

int ReplaceTypeOfIndex(int Index) {
  switch (Index) {
    case 0: return rtReplaceText;
    case 1: return rtSetField;
    case 2: return rtCopyField;
    default: return rtNone;
  }
}

int ReplaceIndexOfType(int Type) {
  switch (Type) {
    case rtReplaceText: return 0;
    case rtSetField: return 1;
    case rtCopyField: return 2;
    default: return -1;
  }
}

TReplaceDefaults TReplaceDefaults::Read(TCustomIniFile& Ini) {
  TReplaceDefaults d;
  // A fresh object supplies the defaults, so a key missing from the file keeps the value set in
  // the struct.
  d.ReplaceAllMembers = ReadBool(Ini, "ReplaceAllMembers", d.ReplaceAllMembers);
  d.MatchCase = ReadBool(Ini, "MatchCase", d.MatchCase);
  d.MatchEntireField = ReadBool(Ini, "MatchEntireField", d.MatchEntireField);
  d.AppendData = ReadBool(Ini, "AppendData", d.AppendData);
  d.Filtered = ReadBool(Ini, "Filtered", d.Filtered);
  d.ReplaceType = ReadInt(Ini, "ReplaceType", d.ReplaceType);
  // A number in the file need not be a known type. One without a list position is replaced, so the
  // window always starts with a valid item.
  if (ReplaceIndexOfType(d.ReplaceType) < 0) d.ReplaceType = rtReplaceText;
  d.FieldIndex = ReadInt(Ini, "FieldIndex", 0);
  d.FilterFieldIndex = ReadInt(Ini, "FilterFieldIndex", 0);
  d.FromFieldIndex = ReadInt(Ini, "FromFieldIndex", 0);
  // The texts are taken as ReadString returns them, without the trimming used for switches and
  // numbers, as blanks can be part of a search text.
  d.ExistingValue = Ini.ReadString(kSection, QStringLiteral("ExistingValue"), QString());
  d.NewValue = Ini.ReadString(kSection, QStringLiteral("NewValue"), QString());
  d.FilterValue = Ini.ReadString(kSection, QStringLiteral("FilterValue"), QString());
  d.FilterFieldEvaluator = Ini.ReadString(kSection, QStringLiteral("FilterFieldEvaluator"), QString());
  return d;
}

void TReplaceDefaults::Write(TCustomIniFile& Ini) const {
  WriteBool(Ini, "ReplaceAllMembers", ReplaceAllMembers);
  WriteBool(Ini, "MatchCase", MatchCase);
  WriteBool(Ini, "MatchEntireField", MatchEntireField);
  WriteBool(Ini, "AppendData", AppendData);
  WriteBool(Ini, "Filtered", Filtered);
  // With no type chosen the key is not written, so the type saved earlier stays in the file.
  if (ReplaceType != rtNone) WriteInt(Ini, "ReplaceType", ReplaceType);
  WriteInt(Ini, "FieldIndex", FieldIndex);
  WriteInt(Ini, "FilterFieldIndex", FilterFieldIndex);
  WriteInt(Ini, "FromFieldIndex", FromFieldIndex);
  Ini.WriteString(kSection, QStringLiteral("ExistingValue"), ExistingValue);
  Ini.WriteString(kSection, QStringLiteral("NewValue"), NewValue);
  Ini.WriteString(kSection, QStringLiteral("FilterValue"), FilterValue);
  Ini.WriteString(kSection, QStringLiteral("FilterFieldEvaluator"), FilterFieldEvaluator);
  Ini.UpdateFile();
}

int ReplaceTypeAtShow(int Asked, int Remembered) {
  if (Asked == rtReplaceText) return rtReplaceText;
  // An explicit request for text replacement wins. A request to set a field only overrides a
  // remembered text replacement: with rtCopyField remembered, the copy type stays.
  if (Asked == rtSetField && Remembered == rtReplaceText) return rtSetField;
  return Remembered;
}

bool ReplaceAllAtShow(int Selected, bool RememberedAll) {
  // With nothing selected only "all members" makes sense. One selected member may be just the
  // cursor's row, so the remembered choice decides, while several selected members turn "all" off.
  if (Selected <= 0) return true;
  if (Selected == 1) return RememberedAll;
  return false;
}

TReplaceLayout ReplaceLayoutOf(const TReplaceState& S) {
  TReplaceLayout l;
  if (S.AllMembers)
    l.Heading = QStringLiteral("Update field of all %1 mailing list members").arg(IntToStrSep(S.MemberCount));
  else if (S.Selected == 1)
    l.Heading = QStringLiteral("Update field of selected member");
  else
    l.Heading = QStringLiteral("Update field of %1 selected members").arg(IntToStrSep(S.Selected));
  l.SelectionEnabled = S.Selected > 0;
  l.ReplaceTextShown = S.Type == rtReplaceText;
  // Everything but text replacement uses the set-field part, so copying shows it together with the
  // copy source.
  l.SetFieldShown = !l.ReplaceTextShown;
  l.CopySourceShown = S.Type == rtCopyField;
  const bool textReplacement = S.Type == rtReplaceText && S.FieldIsText;
  // Case matters in two places, the text being replaced and the condition, so either one being
  // text is enough. Setting a field with a condition on a text field therefore still enables the
  // box.
  l.MatchCaseEnabled = textReplacement || (S.OnlyIf && S.ConditionIsText);
  l.MatchEntireFieldEnabled = textReplacement;
  l.ConditionEnabled = S.OnlyIf;
  // An operator must be chosen first, and these two operators leave the value box disabled.
  l.ConditionValueEnabled = S.OnlyIf && !S.Operator.isEmpty() && S.Operator != QLatin1String("=~") &&
                            S.Operator != QLatin1String("<>~");
  l.AppendShown = S.Type == rtSetField && (IsCommentsField(S.Field) || IsHistoryField(S.Field));
  // For History the append box is visible but cannot be changed; only Comments leaves the choice
  // open.
  l.AppendEnabled = l.AppendShown && IsCommentsField(S.Field);
  l.EditCustomFieldsShown = S.Type == rtSetField;
  return l;
}

// The checks run in order and the first match decides. Message is cleared first, so it is empty
// for Stay and Close, holds the reason for Refuse and the question for AskClear.
TReplaceOK CheckReplaceOK(const TReplaceState& S, QString& Message) {
  Message.clear();
  if (S.Type == rtCopyField && (IsHistoryField(S.Field) || S.Field.compare(QLatin1String("GROUP"), Qt::CaseInsensitive) == 0)) {
    Message = QStringLiteral("You cannot copy fields to groups or history.");
    return TReplaceOK::Refuse;
  }
  // Must come before the clearing question below: appending nothing to Comments is refused,
  // whereas setting a field to nothing is allowed once confirmed.
  if (S.Type == rtSetField && IsCommentsField(S.Field) && S.AppendData && S.NewValue.isEmpty()) {
    Message = QStringLiteral("You have not specified the text to append");
    return TReplaceOK::Refuse;
  }
  // A condition without an operator keeps the window open without any message.
  if (S.OnlyIf && S.Operator.isEmpty()) return TReplaceOK::Stay;
  if (S.Type == rtReplaceText && S.FindText.isEmpty()) {
    Message = QStringLiteral("You have not specified the text to find");
    return TReplaceOK::Refuse;
  }
  if (S.Type == rtSetField && S.NewValue.isEmpty()) {
    Message = QStringLiteral("You have not specified your new text.  This will clear the specified field for your "
                             "members.\r\n\r\nAre you sure you want to continue?");
    return TReplaceOK::AskClear;
  }
  return TReplaceOK::Close;
}

unsigned ReplaceFlags(bool MatchCase, bool MatchEntireField, bool AppendData) {
  // Each switch adds its own bit, and with all three off the result is 0.
  return (MatchCase ? fufMatchCase : 0u) | (MatchEntireField ? fufWholeField : 0u) | (AppendData ? fufAppend : 0u);
}
