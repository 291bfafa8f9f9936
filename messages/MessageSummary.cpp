#include "messages/MessageSummary.h"

#include <QFileInfo>

#include "foundation/FileSizeTexts.h"
#include "foundation/MailRoutines.h"
#include "foundation/NumberRoutines.h"

namespace {

const QString kIndent = QStringLiteral("     ");

QString Line(const QString& Caption, const QString& Value) { return Caption + QLatin1Char('|') + Value; }

// The lines of the entries of one kind (with or without a content id).
void AddFileLines(QStringList& Lines, const QStringList& Files, bool Embedded) {
  bool any = false;
  for (const QString& entry : Files) {
    if (HasAddressId(entry) != Embedded) continue;
    any = true;
    const QString path = StripAddressId(entry);
    if (HasPersonalizationFields(path)) {
      Lines << kIndent + path;
      continue;
    }
    const QFileInfo info(path);
    if (info.isFile())
      Lines << Line(kIndent + info.fileName(), FormatSizeText(info.size()));
    else
      Lines << Line(QStringLiteral("^") + kIndent + info.fileName(), QStringLiteral("File Missing!"));
  }
  if (!any) Lines << kIndent + QStringLiteral("None");
}

}  // namespace

QString FormatSizeText(qint64 Size) {
  if (Size < 1024) return QStringLiteral("<1 KB");
  if (Size < 1048576) return FormatByteCount(Size, 1);
  return FileSizeToStr(Size);
}

qint64 EstimateMessageSize(bool HTMLMode, qint64 TextLength, qint64 PlainTextLength) {
  return HTMLMode ? TextLength + PlainTextLength + 400 : TextLength + 300;
}

void FillMessageSummary(QStringList& Lines, const TMessageSummaryInput& Input) {
  Lines.clear();
  const qint64 size = Input.MessageSize;
  const qint64 total = size + Input.AttachmentsSize;
  Lines << Line(QStringLiteral("Message Text:"), FormatSizeText(size)) << QString();
  if (Input.HTMLMode) {
    Lines << QStringLiteral("Embedded Images:");
    AddFileLines(Lines, Input.Files, true);
    Lines << QString();
  }
  Lines << QStringLiteral("Attachments:");
  AddFileLines(Lines, Input.Files, false);
  Lines << QString();
  Lines << Line(QStringLiteral("^Total Message Size:"), FormatSizeText(total));
  if (Input.RecipientCount <= 1) return;

  Lines << QString() << QString();
  Lines << Line(QStringLiteral("Total Recipients (Estimated):"), IntToStrSep(Input.RecipientCount));
  if (Input.RecipientsPerMessage > 0) {
    const qint64 messages = RoundUp(double(Input.RecipientCount) / Input.RecipientsPerMessage);
    Lines << Line(QStringLiteral("Message Count (Estimated):"), IntToStrSep(messages));
    Lines << Line(QStringLiteral("^Total Delivery Size:"), FormatSizeText(messages * total));
  }
  const TSummaryNotes& n = Input.Notes;
  const QStringList notes{n.LimitsText, n.AmazonLimitsText, n.SendingRateText, n.SendingTimeText};
  bool anyNote = false;
  for (const QString& note : notes) anyNote = anyNote || !note.isEmpty();
  if (!anyNote) return;
  Lines << QString() << QString() << QString() << QStringLiteral("Note:");
  for (const QString& note : notes)
    if (!note.isEmpty()) Lines << note;
}

QString SummaryLimitsNote(bool CountRestrictionActive, const QString& ThroughputText) {
  if (CountRestrictionActive)
    return QStringLiteral("  •  Your specified ISP Limits restrict your throughput to: ") + ThroughputText +
           QStringLiteral(" (Recipients)");
  return QStringLiteral("  •  Your specified Limits restrict your sending period to: ") + ThroughputText;
}

QString SummaryAmazonNote(const QString& DailyLimitText) {
  return QStringLiteral("  •  Your specified Amazon Sending Limits restrict your throughput to: ") + DailyLimitText +
         QStringLiteral(" (Recipients)");
}

QString SummaryRateNote(const QString& SpeedText) {
  if (SpeedText.isEmpty()) return {};
  return QStringLiteral("  •  Previously you have sent at a rate of %1").arg(SpeedText);
}

QString SummaryTimeNote(const QString& DurationText) {
  if (DurationText.isEmpty()) return {};
  return QStringLiteral("  •  It will take approximately %1 to send your message").arg(DurationText);
}
