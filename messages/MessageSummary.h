#pragma once

#include <QString>
#include <QStringList>

// The size and delivery summary shown beside a message's preview. Each line
// is a caption, or a caption and a value joined by "|"; a caption that
// begins with "^" is an emphasised line.

// "<1 KB" below 1,024 bytes, the compact byte count below 1,048,576, else the file-size text.
QString FormatSizeText(qint64 Size);

// The estimate of a message's size in bytes: an HTML message's source and
// plain-text body plus 400, a plain-text message's text plus 300.
qint64 EstimateMessageSize(bool HTMLMode, qint64 TextLength, qint64 PlainTextLength);

// The notes of a delivery to many recipients; an empty text is left out.
struct TSummaryNotes {
  QString LimitsText;        // "  •  Your specified ... Limits restrict ..." or ''
  QString AmazonLimitsText;  // the cloud service's daily limit or ''
  QString SendingRateText;   // the rate sent at before or ''
  QString SendingTimeText;   // the estimated sending time or ''
};

// The figures FillMessageSummary reports.
struct TMessageSummaryInput {
  qint64 MessageSize = 0;      // GetMessageSizeEstimate
  qint64 AttachmentsSize = 0;  // the attachments' total
  QStringList Files;           // the true attachment list
  bool HTMLMode = false;
  int RecipientCount = 0;
  int RecipientsPerMessage = 0;
  TSummaryNotes Notes;
};

// Lines becomes the summary. Files are looked up on disk: a missing one is
// an emphasised "File Missing!" line.
void FillMessageSummary(QStringList& Lines, const TMessageSummaryInput& Input);

// The note texts of the four kinds, each '' when its figure is missing.
QString SummaryLimitsNote(bool CountRestrictionActive, const QString& ThroughputText);
QString SummaryAmazonNote(const QString& DailyLimitText);
QString SummaryRateNote(const QString& SpeedText);
QString SummaryTimeNote(const QString& DurationText);
