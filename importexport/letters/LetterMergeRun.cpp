/*
 * Runs a mail merge over the recipients, either drawing letters straight to a paged device or
 * collecting labels in a document that PrintLabelDocument draws later. Both runs share
 * WalkRecipients, which seeks the start, skips excluded recipients and calls back for each of the
 * others. They hand it a copy of the job whose Progress supplies the default text. The walk
 * settles the result, and the caller then adds the count and, for letters, any print error.
 */
#include "importexport/letters/LetterMergeRun.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

#include "importexport/letters/LabelDef.h"
#include "importexport/letters/LabelLayout.h"
#include "importexport/letters/LetterDocumentMerge.h"
#include "importexport/letters/LetterRecipients.h"

namespace {

QString ShownName(const TLetterRecipient& R) { return R.DisplayName.isEmpty() ? R.Address : R.DisplayName; }

// Walks the recipients from the sought start to the end extent; Merge runs
// for each recipient not excluded and answers false to finish early.
TMergeRunOutcome WalkRecipients(const TLetterMergeJob& Job, int Count, const QString& ExcludedText,
                                const std::function<bool(const TLetterRecipient&)>& Merge) {
  // Nothing is merged unless the seek finds a start; a cancelled seek is kept apart from a failed
  // one.
  TMergeRunOutcome outcome;
  outcome.Seek = SeekStartRecipient(*Job.Recipients, Job.Start, Job.End, Job.Progress);
  if (outcome.Seek != TSeekResult::Found) {
    outcome.Result = outcome.Seek == TSeekResult::Cancelled ? TMergeRunResult::Cancelled : TMergeRunResult::SeekFailed;
    return outcome;
  }
  for (;;) {
    const int position = Job.Recipients->Position();
    TLetterRecipient r;
    if (!Job.Recipients->Current(Job.FieldNames, r)) {
      outcome.Result = TMergeRunResult::Failed;
      return outcome;
    }
    // The end is decided before the recipient is handled, so the one that meets the end extent is
    // still merged, and an excluded one ends the walk as well.
    const bool last = EndExtentReached(Job.End, position, r.Address, r.DisplayName);
    bool goOn = true;
    if (LetterRecipientExcluded(r.Exclusion)) {
      goOn = !Job.Progress || Job.Progress(ExcludedText.arg(ShownName(r)), position, Count);
    } else {
      // A test run does not report recipients through Printed, while BeforeMerge runs in both
      // cases.
      if (!Job.Test && Job.Printed) Job.Printed(r);
      if (Job.BeforeMerge) Job.BeforeMerge();
      if (!Merge(r)) {
        // An early finish counts as Finished here; PrintLetterRun turns it into Failed when the
        // reason was an error.
        outcome.Result = TMergeRunResult::Finished;
        return outcome;
      }
      // Called without a check because both runs install a Progress wrapper. The empty text makes
      // that wrapper name the current recipient, which Merge has just set.
      goOn = Job.Progress(QString(), position, Count);
    }
    if (!goOn) {
      outcome.Result = TMergeRunResult::Cancelled;
      return outcome;
    }
    // Next is not called after the last recipient, so the source stays on it.
    if (last || !Job.Recipients->Next()) {
      outcome.Result = TMergeRunResult::Finished;
      return outcome;
    }
  }
}

// Draws Document's pages into the open job, a new page before each but the
// job's first.
void DrawPages(QTextDocument& Document, QPagedPaintDevice& Device, QPainter& Painter, bool& FirstPage) {
  const QRectF area = Device.pageLayout().paintRectPixels(Device.logicalDpiX());
  // The layout must measure with the device's resolution before the page size is set and the pages
  // are counted, or the line and page breaks would not fit the drawing.
  Document.documentLayout()->setPaintDevice(&Device);
  Document.setPageSize(area.size());
  const int pages = Document.pageCount();
  for (int i = 0; i < pages; ++i) {
    // Starting the painter already opens the first page. FirstPage is shared by all letters of the
    // job, so each later letter also begins on a new page.
    if (!FirstPage) Device.newPage();
    FirstPage = false;
    Painter.save();
    // The pages lie below each other in the layout: with a height of 1000, page index 2 covers
    // 2000 to 3000 and is moved up by 2000. The clip is set after the move and so uses document
    // coordinates.
    const QRectF page(0, i * area.height(), area.width(), area.height());
    Painter.translate(0, -page.top());
    Painter.setClipRect(page);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = page;
    Document.documentLayout()->draw(&Painter, context);
    Painter.restore();
  }
}

}  // namespace

QString LetterRunTitle(bool Labels, const QString& Date) {
  return (Labels ? QStringLiteral("Labels on %1") : QStringLiteral("Letters on %1")).arg(Date);
}

TMergeRunOutcome PrintLetterRun(const TLetterMergeJob& Job, const QTextDocument& Content, QPagedPaintDevice& Device) {
  int count = Job.Recipients->Count();
  // This changes only the total shown by Progress; the limit itself is applied in the merge
  // callback.
  if (Job.Limit > 0 && Job.Start.Kind == TPrintExtentKind::Edge) count = Job.Limit;
  std::unique_ptr<QPainter> painter;
  bool firstPage = true;
  int printed = 0;
  QString error;
  TLetterMergeJob job = Job;
  QString current;
  job.Progress = [&](const QString& Text, int Position, int Count) {
    // Calls the original Job, not the copy, which would call itself. Without a Progress in the job
    // the run simply goes on.
    return !Job.Progress ||
           Job.Progress(Text.isEmpty() ? QStringLiteral("Printing letter for %1").arg(current) : Text, Position, Count);
  };
  TMergeRunOutcome outcome =
      WalkRecipients(job, count, QStringLiteral("Skipping excluded contact: %1"), [&](const TLetterRecipient& R) {
        current = ShownName(R);
        if (!painter) {
          // The job begins with the first letter, so a run that prints nothing leaves no job.
          painter = std::make_unique<QPainter>();
          if (!painter->begin(&Device)) {
            error = QStringLiteral("The print job could not be started.");
            return false;
          }
        }
        std::unique_ptr<QTextDocument> letter =
            MergeLetterDocument(Content, [&](const QString& Name) { return Job.FieldText(Name, R); });
        DrawPages(*letter, Device, *painter, firstPage);
        ++printed;
        // With a limit of 3 the third letter is still printed, and its false then ends the walk.
        return !(Job.Limit > 0 && printed >= Job.Limit);
      });
  // A painter that failed to begin is not active and is not ended. A cancelled run still ends its
  // job here, with the pages drawn so far.
  if (painter && painter->isActive() && !painter->end() && error.isEmpty())
    error = QStringLiteral("The print job could not be finished.");
  // A print error replaces whatever result the walk gave, even Cancelled.
  if (!error.isEmpty()) {
    outcome.Result = TMergeRunResult::Failed;
    outcome.Error = error;
  }
  outcome.Count = printed;
  return outcome;
}

TMergeRunOutcome BuildLabelRun(const TLetterMergeJob& Job, const QTextDocument& Content, int LabelsPerSheet,
                               QTextDocument& Labels) {
  // Must be empty before the walk, since AppendLabel treats the first label by that. The font is
  // set because LabelAt hands the document's default font on to each label.
  Labels.clear();
  Labels.setDefaultFont(Content.defaultFont());
  // Here the job's limit counts sheets: 2 sheets of 14 labels give 28 labels; 0 means no limit.
  const int limit = Job.Limit > 0 ? Job.Limit * LabelsPerSheet : 0;
  int count = Job.Recipients->Count();
  if (limit > 0 && Job.Start.Kind == TPrintExtentKind::Edge) count = limit;
  int made = 0;
  bool limited = false;
  QString current;
  TLetterMergeJob job = Job;
  job.Progress = [&](const QString& Text, int Position, int Count) {
    const QString text = !Text.isEmpty() ? Text
                         : limit > 0     ? QStringLiteral("Generating preview label for %1").arg(current)
                                         : QStringLiteral("Generating label for %1").arg(current);
    return !Job.Progress || Job.Progress(text, Position, Count);
  };
  TMergeRunOutcome outcome =
      WalkRecipients(job, count, QStringLiteral("Excluding contact: %1"), [&](const TLetterRecipient& R) {
        current = ShownName(R);
        std::unique_ptr<QTextDocument> label =
            MergeLetterDocument(Content, [&](const QString& Name) { return Job.FieldText(Name, R); });
        AppendLabel(Labels, *label);
        ++made;
        if (limit > 0 && made >= limit) {
          // The walk returns before its own Next, so the source still stands on this recipient
          // when MoreLabels asks for another; that call moves it on.
          limited = true;
          return false;
        }
        return true;
      });
  // Runs after a cancelled walk too, on the labels made so far.
  RemoveBlankBreakParagraphs(Labels);
  // The limit ends the build early only when a recipient is left.
  outcome.MoreLabels = limited && Job.Recipients->Next();
  outcome.Count = made;
  return outcome;
}

bool PrintLabelDocument(const QTextDocument& Labels, const TLabelDef& Sheet, QPagedPaintDevice& Device,
                        QString& Error) {
  // Set before the painter begins, so that the first page already has the sheet's size. The page
  // margins are zero because the label rectangles contain the sheet's own margins.
  Device.setPageLayout(QPageLayout(LabelSheetPageSize(Sheet), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  QPainter painter;
  if (!painter.begin(&Device)) {
    Error = QStringLiteral("The print job could not be started.");
    return false;
  }
  // From the definition's unit through points to device pixels: at 600 dpi an inch becomes 72 x
  // 600 / 72 = 600 pixels, a centimetre about 236.
  const double scale = LabelPointsPerUnit(Sheet) * Device.logicalDpiX() / 72.0;
  // Never 0, as columns and rows are at least 1, so the remainders below are defined.
  const int perSheet = LabelsPerSheet(Sheet);
  const int count = LabelCount(Labels);
  for (int i = 0; i < count; ++i) {
    // With 14 labels a sheet, 30 labels start new pages at indexes 14 and 28, three pages in all.
    if (i > 0 && i % perSheet == 0) Device.newPage();
    const QRectF cell = LabelContentRect(Sheet, i % perSheet);
    const QRectF area(cell.left() * scale, cell.top() * scale, cell.width() * scale, cell.height() * scale);
    std::unique_ptr<QTextDocument> label = LabelAt(Labels, i);
    if (!Sheet.Caption.isEmpty()) {
      // A new cursor stands at the start, so the caption and its paragraph break go ahead of the
      // label's text. Only the extracted copy changes, not Labels.
      QTextCursor c(label.get());
      c.insertText(Sheet.Caption);
      c.insertBlock();
    }
    label->documentLayout()->setPaintDevice(&Device);
    // Without a document margin the text starts at the corner of the content rectangle and wraps
    // at its full width.
    label->setDocumentMargin(0);
    label->setTextWidth(area.width());
    painter.save();
    painter.translate(area.topLeft());
    // Text too long for the label is cut off here instead of running into the next one.
    painter.setClipRect(QRectF(QPointF(0, 0), area.size()));
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(QPointF(0, 0), area.size());
    label->documentLayout()->draw(&painter, context);
    painter.restore();
  }
  if (!painter.end()) {
    Error = QStringLiteral("The print job could not be finished.");
    return false;
  }
  return true;
}
