#include "sending/sms/SmsComposerTexts.h"

#include <cmath>

#include "foundation/TextRoutines.h"
#include "foundation/UserMessages.h"
#include "sending/DurationText.h"
#include "sending/sms/SmsText.h"

namespace {

constexpr qsizetype kTitleLength = 60;
constexpr int kNoteRecipientCount = 20;  // above this a known average time is noted

bool IsTrimmed(QChar C) { return C == QLatin1Char(' ') || C == QLatin1Char('\r') || C == QLatin1Char('\n'); }

}  // namespace

QString SmsMessageText(const QString& EditorText) {
  qsizetype from = 0, to = EditorText.size();
  while (from < to && IsTrimmed(EditorText[from])) ++from;
  while (to > from && IsTrimmed(EditorText[to - 1])) --to;
  return EditorText.mid(from, to - from);
}

QString SmsTaskName(const QString& Text) {
  QString name = Text;
  name.replace(QLatin1String("\r\n"), QLatin1String("  "));
  name.replace(QLatin1Char('\n'), QLatin1String("  "));
  name.replace(QLatin1Char('\r'), QLatin1String("  "));
  return name;
}

QString SmsWindowTitle(const QString& Text) {
  const QString name = SmsTaskName(Text);
  return QStringLiteral("%1 - SMS").arg(name.isEmpty() ? QStringLiteral("Untitled")
                                                       : TruncateText(name, kTitleLength, true));
}

bool ValidateSmsText(const QString& Text, bool Personalized, int MaxLength) {
  if (Text.isEmpty()) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("You have not entered any text for this message."));
    return false;
  }
  if (CountSmsCharacters(Text) <= MaxLength) return true;
  const QString first =
      Personalized ? QStringLiteral("Your message appears to be longer than the maximum SMS length of %1 characters")
                   : QStringLiteral("Your message is longer than the maximum SMS length of %1 characters");
  return ShowUserMessage(TMessageKind::Question,
                         first.arg(MaxLength) + QStringLiteral("\r\n\r\nAre you sure you want to continue?"),
                         TMessageButtons::YesNo) == TMessageAnswer::Yes;
}

QString SmsRecipientStatusText(int Count, bool Estimated, TSmsRecipientKind Kind) {
  if (Estimated) return QStringLiteral(" Approx. %1 Recipients").arg(Count);
  if (Kind == TSmsRecipientKind::Members) return QStringLiteral("%1 Recipients (with mobile phone numbers)").arg(Count);
  return QStringLiteral("%1 Recipients").arg(Count);
}

QString SmsCharactersText(const QString& Text, int MaxLength) {
  return QStringLiteral("Characters: %1/%2").arg(CountSmsCharacters(Text)).arg(MaxLength);
}

QStringList SmsPreviewStatisticsLines(const TSmsPreviewStatistics& S) {
  QStringList lines{QStringLiteral("Message:|") + S.TaskName,
                    QStringLiteral("Length:|%1 Characters").arg(S.Characters), QString(),
                    QStringLiteral("Recipients (Estimated):|%1").arg(S.Recipients)};
  const int perPost = S.RecipientsPerPost < 1 ? 1 : S.RecipientsPerPost;
  const int posts = (S.Recipients + perPost - 1) / perPost;
  if (!S.Personalized && posts != S.Recipients) lines << QStringLiteral("Posts (Estimated):|%1").arg(posts);
  if (S.AverageSecondsPerRecipient > 0 && S.Recipients > kNoteRecipientCount) {
    const qint64 seconds = qint64(std::llround(S.AverageSecondsPerRecipient * S.Recipients));
    lines << QString() << QString() << QString() << QStringLiteral("Note:")
          << QStringLiteral("\u2022 Previously we have taken about %1 to deliver SMS messages to %2 recipients")
                 .arg(SecondsToDurationText(seconds, false, true))
                 .arg(S.Recipients);
  }
  return lines;
}
