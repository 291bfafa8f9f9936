#include "messages/PreviewRules.h"

#include "foundation/EmailSyntax.h"
#include "foundation/MailRoutines.h"
#include "foundation/NumberRoutines.h"
#include "messages/ConditionalText.h"
#include "messages/PersonalizationDates.h"
#include "messages/PersonalizationFields.h"

QString PreviewLoadHeading(const TPreviewModes& Modes, int RecipientCount) {
  if (Modes.AutomatedMode) return QStringLiteral("Preview of Automated Message");
  if (Modes.ConfirmMode)
    return QStringLiteral("Confirm delivery of message to %1 Recipients?").arg(IntToStrSep(RecipientCount));
  if (RecipientCount == 1) return QStringLiteral("Preview of Message");
  return QStringLiteral("Message to %1 Recipients").arg(IntToStrSep(RecipientCount));
}

QString PreviewRecipientHeading(const TPreviewModes& Modes, const QString& Email, int Position, int Count) {
  if (Modes.AutomatedMode) return QStringLiteral("Preview of Automated Message (example for %1)").arg(Email);
  if (Modes.ConfirmMode)
    return QStringLiteral("Confirm delivery of message to %1 recipients? (Displaying message %2)")
        .arg(IntToStrSep(Count), IntToStrSep(Position + 1));
  return QStringLiteral("Message %1 of %2").arg(IntToStrSep(Position + 1), IntToStrSep(Count));
}

TPreviewPages PreviewPagesFor(int Kind, bool IsHTML) {
  TPreviewPages p;
  p.SubjectShown = Kind == pkEmail;
  p.SenderShown = Kind != pkLetter;
  if (Kind == pkLetter) {
    p.WordProcessor = true;
    p.PrintButton = true;
    p.PlainTextCaption = QStringLiteral("Preview");
    return p;
  }
  p.PlainText = true;
  if (Kind == pkEmail && IsHTML) {
    p.Html = p.Source = true;
    p.PlainTextCaption = QStringLiteral("Plain Text");
  } else {
    p.PlainTextCaption = QStringLiteral("Preview");
  }
  return p;
}

QString PreviewExcludedText(int Kind, const QString& Reason) {
  return QStringLiteral("This message will not be %1!")
             .arg(Kind == pkLetter ? QStringLiteral("printed") : QStringLiteral("sent")) +
         QStringLiteral("\n\n") + Reason;
}

QString SmsLengthLine(int Length, int Limit) {
  return QStringLiteral("(%1Characters: %2/%3)")
      .arg(Length > Limit ? QStringLiteral("WARNING! ") : QString(), IntToStrSep(Length), IntToStrSep(Limit));
}

QString MergedSenderText(const QString& Merged, const TSmtpAddress& Sender) {
  if (IsValidEmailAddressSyntax(CleanEmailAddress(Merged))) return Merged;
  return GetSmtpAddressText(Sender);
}

TPreviewSender PreviewSenderFor(const TSmtpAddress& Effective, const TSmtpAddress& ProfileSender,
                                bool CanSetCustomSender) {
  TPreviewSender r;
  r.Sender = Effective;
  const QString display = GetSmtpAddressText(Effective);
  r.Text = CanSetCustomSender ? display : QStringLiteral("\"Email Software Default Sender\"");
  if (HasPersonalizationFields(display)) r.Sender = ProfileSender;
  return r;
}

namespace {
bool HasNonEmpty(const QStringList& Lines, const QString& Key) {
  const QString prefix = Key + QLatin1Char('=');
  for (const QString& line : Lines)
    if (line.startsWith(prefix, Qt::CaseInsensitive) && line.size() > prefix.size()) return true;
  return false;
}
}  // namespace

QStringList EmptyFieldsWithoutDefault(const QStringList& FieldsUsed, const QStringList& Values,
                                      const QStringList& Defaults) {
  QStringList empty;
  for (const QString& entry : FieldsUsed) {
    if (IsConditionField(entry) || IsComputedField(entry)) continue;
    const QString key = PlaceholderToFieldName(RemoveDateOffset(entry)).toUpper();
    if (key.isEmpty() || HasNonEmpty(Values, key) || HasNonEmpty(Defaults, key)) continue;
    if (!empty.contains(entry)) empty << entry;
  }
  return empty;
}

QStringList EmptyFieldStatisticsLines(const QStringList& Fields) {
  if (Fields.isEmpty()) return {};
  QStringList lines{QStringLiteral("|"), QStringLiteral("^Empty Fields (no default):|")};
  for (const QString& field : Fields) lines << QStringLiteral("     ") + field + QStringLiteral("|");
  return lines;
}
