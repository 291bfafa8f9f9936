#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "importexport/letters/LetterPrintRules.h"
#include "importexport/letters/PrintExtents.h"

class ILetterRecipients;
class QPagedPaintDevice;
class QTextDocument;
class TLabelDef;
struct TLetterRecipient;

// What a letter or label run works with besides the document.
struct TLetterMergeJob {
  ILetterRecipients* Recipients = nullptr;
  QStringList FieldNames;  // the fields asked of each recipient
  // The text of one merge field for the recipient.
  std::function<QString(const QString& FieldName, const TLetterRecipient& Recipient)> FieldText;
  TMergeProgress Progress;
  // A real run printed for Recipient (not called for a test).
  std::function<void(const TLetterRecipient& Recipient)> Printed;
  // Before each recipient is merged (the random fields draw anew).
  std::function<void()> BeforeMerge;
  bool Test = false;
  int Limit = 0;  // letters: the test count; labels: the sheet limit (0 none)
  TPrintExtent Start;
  TPrintExtent End;
};

// How a run ended.
enum class TMergeRunResult { Finished, Cancelled, SeekFailed, Failed };

struct TMergeRunOutcome {
  TMergeRunResult Result = TMergeRunResult::Failed;
  TSeekResult Seek = TSeekResult::Found;
  int Count = 0;            // letters printed or labels made
  bool MoreLabels = false;  // the limit stopped the build before the last recipient
  QString Error;            // why it failed
};

// Prints one merged copy of Content per recipient into one job on Device,
// each letter paginated as the document does. A cancel ends the job with
// what was printed.
TMergeRunOutcome PrintLetterRun(const TLetterMergeJob& Job, const QTextDocument& Content, QPagedPaintDevice& Device);
// Builds the label document into Labels (cleared first): one merged copy of
// Content per recipient, at most Job.Limit sheets of LabelsPerSheet.
// Content is never changed.
TMergeRunOutcome BuildLabelRun(const TLetterMergeJob& Job, const QTextDocument& Content, int LabelsPerSheet,
                               QTextDocument& Labels);
// Prints Labels on sheets of Sheet: each label in the next cell, left to
// right then top to bottom, inside the padding, the sheet's caption (the
// return address) at the top of each. Device takes the sheet's size. False
// (with Error) when the job cannot be begun.
bool PrintLabelDocument(const QTextDocument& Labels, const TLabelDef& Sheet, QPagedPaintDevice& Device, QString& Error);
// The job title of a run: "Letters on %s" or "Labels on %s" with the date.
QString LetterRunTitle(bool Labels, const QString& Date);
