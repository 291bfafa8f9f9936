/*
 * Runs a report from empty document to finished file. WritePdfReport renders into a memory buffer
 * through a TReportCanvas, adds the document information to the finished bytes and only then
 * writes the file. Each failing step raises, so one handler logs the detail and shows the caller's
 * message. InitializePDFPrinter prepares the information that a job carries into this.
 */
#include "importexport/reports/ReportDocument.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <exception>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/ProgramSettings.h"
#include "foundation/UserMessages.h"
#include "platform/AtomicFile.h"

namespace {

// Has to stay above the three messages: within one source file such constants are initialised in
// order of definition.
const QString kEnsure = QStringLiteral("!\r\n\r\nEnsure the document is not already open in another viewer");

}  // namespace

const QString kSendingReportFailure = QStringLiteral("Could not create sending report") + kEnsure;
const QString kGroupReportFailure = QStringLiteral("Could not create group report") + kEnsure;
const QString kMemberReportFailure = QStringLiteral("Could not create member report") + kEnsure;

TPdfDocumentInformation InitializePDFPrinter(const QString& Title, const QString& Subject, bool SetInformation,
                                             const QString& Author, const TReportSettings& Settings) {
  TPdfDocumentInformation info;
  info.Title = Title;
  // The author reaches the document only with SetInformation; otherwise the choice made here has
  // no effect.
  const QString author = Settings.ReportAuthor.isEmpty() ? Author : Settings.ReportAuthor;
  if (SetInformation) {
    info.Author = author;
    info.Producer = author;
    info.Subject = Subject;
  }
  return info;
}

bool WritePdfReport(const TReportJob& Job, const QString& Failure, const std::function<void(TReportCanvas&)>& Draw) {
  const QString tag = QStringLiteral("WritePdfReport");
  try {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
      // Writer and painter live in an inner block, so both are gone and the PDF is complete before
      // the buffer is read.
      QPdfWriter writer(&buffer);
      writer.setPageSize(QPageSize(Job.Format.A4 ? QPageSize::A4 : QPageSize::Letter));
      // No margins here, because the page model has its own; a second set would shift everything
      // drawn.
      writer.setPageMargins(QMarginsF(0, 0, 0, 0));
      // Must be the resolution the page model uses, so that one canvas dot is one dot of the
      // writer.
      writer.setResolution(ReportCanvasDpi(Job.Format));
      writer.setTitle(Job.Information.Title);
      writer.setCreator(Job.Information.Creator.isEmpty() ? QStringLiteral("Quorvant") : Job.Information.Creator);
      QPainter painter;
      if (!painter.begin(&writer)) throw EError(QStringLiteral("The PDF document could not be begun"));
      TReportCanvas canvas(painter, InitPDFPage(Job.Format, Job.Style.ReportTextFontSizeSmall), Job.Style,
                           [&writer] { writer.newPage(); });
      canvas.StartReportPage();
      Draw(canvas);
      if (!painter.end()) throw EError(QStringLiteral("The PDF document could not be ended"));
    }
    TPdfDocumentInformation info = Job.Information;
    if (info.Creator.isEmpty()) info.Creator = QStringLiteral("Quorvant");
    const QByteArray pdf = AddPdfDocumentInformation(buffer.data(), info);
    if (pdf.isEmpty()) throw EError(QStringLiteral("The PDF document information could not be added"));
    if (!WriteFileAtomically(Job.FileName, pdf, false))
      throw EError(QStringLiteral("The report could not be written to ") + Job.FileName);
    return true;
  } catch (const std::exception& e) {
    // The cause goes to the log alone; the user sees just the Failure text.
    AddToDebugLog(tag, QString::fromUtf8(e.what()));
  }
  ShowUserMessage(TMessageKind::Error, Failure);
  return false;
}
