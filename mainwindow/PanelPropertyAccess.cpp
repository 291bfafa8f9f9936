#include "mainwindow/PanelPropertyAccess.h"

#include "foundation/BoolRoutines.h"
#include "foundation/QVTAddress.h"
#include "foundation/UserMessages.h"
#include "mainwindow/MemberPropertyTable.h"
#include "foundation/LanguageCodes.h"

QString TPanelPropertyAccess::Cell(int N) {
  const int row = fCells.FindPropertyRow(N, false);
  return row < 0 ? QString() : fCells.CellText(row);
}

void TPanelPropertyAccess::SetCell(int N, const QString& Text) {
  const int row = fCells.FindPropertyRow(N, true);
  if (row >= 0) fCells.SetCellText(row, Text);
}

QString TPanelPropertyAccess::GetTextProperty(int N) {
  if (N < 0 || N >= kMemberPropertyCount || IsTextAccessRefused(N)) RaiseIncompatibleTextAccess(N);
  switch (N) {
    case mpAddress:
    case mpNotes: return BarsToLineBreaks(Cell(N), false);
    case mpBirthday: return ShortDateOrEmpty(GetDateProperty(N));
    case mpGender: return TextToGender(Cell(N));
    case mpLanguage: return LanguageNameToCode(Cell(N), QString());
    case mpLastUndeliverable: return ShortDateOrEmpty(fContext.Record.LastBounce);
    default: return Cell(N);
  }
}

void TPanelPropertyAccess::SetTextProperty(int N, const QString& Text) {
  if (N < 0 || N >= kMemberPropertyCount || N == mpBirthday || IsTextAccessRefused(N)) RaiseIncompatibleTextAccess(N);
  switch (N) {
    case mpAddress:
    case mpNotes: SetCell(N, LineBreaksToBars(Text)); break;
    case mpGender: SetCell(N, GenderToText(Text)); break;
    case mpLanguage: SetCell(N, LanguageCodeToName(Text)); break;
    case mpLastUndeliverable: break;
    default: SetCell(N, Text); break;
  }
}

bool TPanelPropertyAccess::ReadBool(int N, const QString& Caption, bool Stored) {
  const QString text = Cell(N).trimmed();
  if (text.isEmpty()) return false;
  try {
    return StrToBooleanStrict(text);
  } catch (const std::exception&) {
    ShowUserMessage(TMessageKind::Warning,
                    QStringLiteral("You have not specified a valid value for \"%1\"").arg(Caption));
    return Stored;
  }
}

bool TPanelPropertyAccess::GetBoolProperty(int N) {
  switch (N) {
    case mpNewUser: return ReadBool(N, QStringLiteral("New User"), fContext.Record.NewUser);
    case mpOnVacation: return ReadBool(N, QStringLiteral("Vacation"), fContext.Record.Vacation);
    case mpSendingRights: return ReadBool(N, QStringLiteral("Sending Rights"), fContext.Record.SendRights);
    case mpSendAcknowledgement:
    case mpSendWelcomeMessage:
      try {
        return StrToBooleanStrict(Cell(mpSendAcknowledgement).trimmed());
      } catch (const std::exception&) {
        return fContext.AckManualEntries && fContext.AckManualEntries();
      }
    case mpRemoteAdministrator: return fContext.AdminIconShown && fContext.AdminIconShown();
    default: RaiseIncompatibleVarType();
  }
}

void TPanelPropertyAccess::SetBoolProperty(int N, bool Value) {
  switch (N) {
    case mpNewUser:
    case mpOnVacation:
    case mpSendingRights:
    case mpSendAcknowledgement: SetCell(N, BoolToText(Value)); break;
    case mpSendWelcomeMessage:
    case mpRemoteAdministrator: break;
    default: RaiseIncompatibleVarType();
  }
}

TDateTime TPanelPropertyAccess::GetDateProperty(int N) {
  TDateTime date = 0;
  if (N == mpBirthday) {
    const QString text = Cell(N).trimmed();
    if (text.isEmpty()) return 0;
    if (ParseShortDate(text, date)) return date;
    ShowUserMessage(TMessageKind::Warning, QStringLiteral("You have not specified a valid date for \"Birthday\""));
    return fContext.Record.Birthday;
  }
  if (N == mpNextReminder) return ParseShortDate(Cell(N), date) ? date : 0;
  RaiseIncompatibleVarType();
}

void TPanelPropertyAccess::SetDateProperty(int N, TDateTime Value) {
  if (N == mpBirthday) SetCell(N, ShortDateOrEmpty(Value));
  else if (N == mpNextReminder) SetCell(N, Value > 0 ? DateToShortText(Value) : QStringLiteral("Disabled"));
  else RaiseIncompatibleVarType();
}

int TPanelPropertyAccess::GetIntProperty(int N) {
  if (N == mpStarStatus) return fContext.Record.StarStatus;
  if (N == mpUndeliverableCount) return fContext.Record.BounceCount;
  RaiseIncompatibleVarType();
}

void TPanelPropertyAccess::SetIntProperty(int N, int Value) {
  if (N == mpStarStatus) SetCell(N, StarStatusName(Value));
  else if (N != mpUndeliverableCount) RaiseIncompatibleVarType();
}
