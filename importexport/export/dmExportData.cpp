#include "importexport/export/dmExportData.h"

#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QTextDocument>

#include <memory>
#include <optional>

#include "foundation/Exceptions.h"
#include "foundation/HtmlRoutines.h"
#include "foundation/ProgressWindow.h"
#include "foundation/UserMessages.h"
#include "importexport/export/ContactCard.h"
#include "importexport/export/DatasetPositionGuard.h"
#include "importexport/export/writers/DelimitedTextWriter.h"
#include "importexport/export/writers/HtmlExportWriter.h"
#include "importexport/export/MemberExportRow.h"
#include "importexport/export/writers/TableDocumentWriters.h"
#include "importexport/export/writers/WorkbookWriter.h"
#include "importexport/export/writers/XlsWriter.h"
#include "importexport/export/writers/XlsxWriter.h"
#include "memberdb/CustomFields.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/dmML.h"
#include "platform/AtomicFile.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

enum class TOutputKind { Text, Html, Print, Xlsx, Xls, Xml, Pdf, Rtf, Odt };

const QString kNoMembers = QStringLiteral("There are no members to export.");

QString Extension(const QString& FileName) { return QFileInfo(FileName).suffix().toLower(); }

// The writer a file name asks for; component kinds are the documents (and
// the workbooks when the older export is chosen).
TOutputKind OutputKindOf(const QString& FileName) {
  if (FileName.isEmpty()) return TOutputKind::Print;
  const QString ext = Extension(FileName);
  if (ext == QLatin1String("htm") || ext == QLatin1String("html")) return TOutputKind::Html;
  if (ext == QLatin1String("xlsx")) return TOutputKind::Xlsx;
  if (ext == QLatin1String("xls")) return TOutputKind::Xls;
  if (ext == QLatin1String("xml")) return TOutputKind::Xml;
  if (ext == QLatin1String("pdf")) return TOutputKind::Pdf;
  if (ext == QLatin1String("rtf")) return TOutputKind::Rtf;
  if (ext == QLatin1String("odt")) return TOutputKind::Odt;
  return TOutputKind::Text;
}

bool IsDocumentKind(TOutputKind K) {
  return K == TOutputKind::Xml || K == TOutputKind::Pdf || K == TOutputKind::Rtf || K == TOutputKind::Odt;
}

// The progress title and the text for one member's address.
struct TProgressTexts {
  QString Title, Text;
};
TProgressTexts ProgressTextsOf(const TExportDataParams& P, bool Component, bool Printing) {
  if (Component) return {QStringLiteral("Exporting Records"), QStringLiteral("Exporting member records")};
  if (!P.GroupName.isEmpty() || P.UseMemberIDs) return {QStringLiteral("Processing Records"), QStringLiteral("Checking record for %1")};
  if (P.Backup) return {QStringLiteral("Backing Up Records"), QStringLiteral("Backing up record for %1")};
  if (Printing) return {QStringLiteral("Printing Records"), QStringLiteral("Printing record for %1")};
  return {QStringLiteral("Exporting Records"), QStringLiteral("Exporting record for %1")};
}

}  // namespace

TdmExportData::TdmExportData(TdmML& DM, TExportDataServices Services) : fDM(DM), fServices(std::move(Services)) {}

bool TdmExportData::ExportDataToFile(const TExportDataParams& P) {
  fLastErrorText.clear();
  fCancelled = false;
  const QString ext = Extension(P.FileName);
  QString refusal;
  if (!P.FileName.isEmpty() && ext == QLatin1String("mdb"))
    refusal = QStringLiteral("Access databases (.mdb) cannot be written on this system.");
  else if (!P.FileName.isEmpty() && ext == QLatin1String("doc"))
    refusal = QStringLiteral("Word 97 documents (.doc) cannot be written on this system; choose .rtf or .odt.");
  if (!refusal.isEmpty()) {
    fLastErrorText = QStringLiteral("Error encountered exporting your mailing list: ") + refusal;
    if (P.ShowMessages) ShowUserMessage(TMessageKind::Error, refusal);
    return false;
  }
  const TOutputKind kind = OutputKindOf(P.FileName);
  const bool component = IsDocumentKind(kind) ||
                         (fServices.UseOlderExcelExport && (kind == TOutputKind::Xls || kind == TOutputKind::Xlsx));
  try {
    return Run(P);
  } catch (const std::exception& E) {
    if (component) {
      if (P.ShowMessages)
        ShowUserMessage(TMessageKind::Error,
                        QStringLiteral("An error was encountered exporting your mailing list to the file, %1.  Check that "
                                       "you have sufficient disk space and try again.")
                            .arg(P.FileName));
      fLastErrorText = QStringLiteral("Error encountered exporting your mailing list: ") + ExceptionMessage(E);
    } else if (P.ShowMessages) {
      ShowUserMessage(TMessageKind::Error,
                      kind == TOutputKind::Print
                          ? QStringLiteral("An error was encountered printing your mailing list")
                          : QStringLiteral("An error was encountered exporting your mailing list to the file, %1.  Check "
                                           "that you have sufficient disk space and try again.")
                                .arg(P.FileName));
      fLastErrorText = QStringLiteral("Error encountered exporting your mailing list");
    } else {
      fLastErrorText = QStringLiteral("Error encountered exporting your mailing list");
    }
    return false;
  }
}

bool TdmExportData::Run(const TExportDataParams& P) {
  const TOutputKind kind = OutputKindOf(P.FileName);
  const bool component = IsDocumentKind(kind) ||
                         (fServices.UseOlderExcelExport && (kind == TOutputKind::Xls || kind == TOutputKind::Xlsx));
  const bool printing = kind == TOutputKind::Print;
  const bool html = kind == TOutputKind::Html;
  const bool contactSheet = P.ContactSheet && (html || printing) && !component;
  const bool textForm = kind == TOutputKind::Text || html || printing;

  // The members: the displayed ones through the member table itself, else
  // every member through a cursor of the run's own.
  const bool displayed = P.KeepDisplayed && P.GroupName.isEmpty();
  TLORNEXTable own;
  TLORNEXTable* members = displayed ? fDM.tblMain.get() : &own;
  TDatasetPositionGuard position(displayed ? members : nullptr);
  if (!displayed) {
    own.SetDatabaseName(QStringLiteral("MLDB"));
    own.SetSessionName(QStringLiteral("Default"));
    own.SetTableName(QStringLiteral("qvt_main.dat"));
    own.Open();
  }
  const int count = members->RecordCount();
  if (count == 0) {
    fLastErrorText = P.GroupName.isEmpty() || component ? QStringLiteral("No recipients to export")
                                                        : QStringLiteral("No recipients in group: ") + P.GroupName;
    if (P.ShowMessages) ShowUserMessage(TMessageKind::Error, kNoMembers);
    return false;
  }
  if (!component && kind == TOutputKind::Xls && count > TXlsWriter::kMaxRows - 1) {
    fLastErrorText = QStringLiteral("Cannot write to XLS file. Excel 2003 format supports a maximum of %1 rows.")
                         .arg(TXlsWriter::kMaxRows);
    if (P.ShowMessages) ShowUserMessage(TMessageKind::Error, fLastErrorText);
    return false;
  }
  if (!component && kind == TOutputKind::Xlsx && count > TXlsxWriter::kMaxRows - 1) {
    fLastErrorText =
        QStringLiteral("Cannot write to XLSX file. Excel supports a maximum of %1 rows.").arg(TXlsxWriter::kMaxRows);
    if (P.ShowMessages) ShowUserMessage(TMessageKind::Error, fLastErrorText);
    return false;
  }

  const bool oneGroup = P.GroupID > 0;
  const QStringList customNames = LoadCustomFieldNames(fDM);
  const QList<TMemberExportColumn> columns = MemberExportColumns(P.Fields, customNames, oneGroup);
  QStringList headings;
  for (const TMemberExportColumn& c : columns) headings << c.Heading;
  const auto chosen = [&P](int F) { return P.Fields.isEmpty() || P.Fields.contains(F); };
  TMemberRowForm form;
  form.OneGroup = oneGroup;
  form.LineBreaksAsBars = textForm;
  form.NumericMemberID = component;
  const QChar separator = P.Delimiter.isEmpty() ? QChar(u',') : P.Delimiter.front();
  const bool quoteAll = separator == u',' && kind == TOutputKind::Text && (P.Fields.isEmpty() || P.Fields.size() > 1);
  const QSet<int> ids(P.MemberIDs.cbegin(), P.MemberIDs.cend());
  const QString author = fServices.ExcelAuthor;

  // The workbook; the older export collects the rows first, as the documents do.
  std::unique_ptr<TWorkbookWriter> workbook;
  if (kind == TOutputKind::Xlsx || kind == TOutputKind::Xls)
    workbook = CreateWorkbookWriter(kind == TOutputKind::Xlsx ? TWorkbookFormat::Xlsx : TWorkbookFormat::Xls,
                                    QStringLiteral("Export"), author);
  QByteArray text;
  QStringList lines;  // HTML rows or card lines, printed lines
  TExportTable table;
  table.Headings = headings;

  const auto writeRow = [&](const TExportRow& Row, bool Heading) {
    if (component) {
      if (!Heading) table.Rows << Row;
      return;
    }
    if (workbook) return workbook->AddRow(Row);
    QStringList cells;
    for (int c = 0; c < Row.size(); ++c) cells << Row[c].Text;
    if (html) {
      QString row;
      for (int c = 0; c < Row.size(); ++c)
        row += Heading ? HtmlHeadingCell(cells[c]) : HtmlDataCell(cells[c], columns[c].Field == efEmail);
      if (row.isEmpty()) return;
      lines << QStringLiteral("<TR>") << row << QStringLiteral("</TR>");
    } else {
      const QString row = printing ? cells.join(separator) : DelimitedTextRow(cells, separator, quoteAll);
      if (row.isEmpty()) return;
      if (printing)
        lines << row;
      else
        text += row.toUtf8() + "\r\n";
    }
  };

  std::unique_ptr<TProgressWindow> window;
  bool windowCancel = false;
  if (!fServices.Progress && count > 1) {
    window = CreateInstalledProgressWindow();
    if (window) {
      window->OnCancel = [&windowCancel] { windowCancel = true; };
      window->Prepare(true);
      window->Show();
    }
  }
  const TProgressTexts texts = ProgressTextsOf(P, component, printing);
  if (window) window->SetTitle(texts.Title);

  if (!contactSheet) {
    TExportRow heading;
    for (const QString& h : headings) heading << TExportCell::OfText(h);
    writeRow(heading, true);
  } else if (!P.Title.isEmpty()) {
    lines << QString(P.Indent, u' ') + QStringLiteral("<H2>") + EscapeHtmlText(P.Title) + QStringLiteral("</H2>")
          << QStringLiteral("<HR>");
  }

  bool aborted = false;
  int number = 0;
  for (members->First(); !members->Eof(); members->Next()) {
    ++number;
    const QString email = members->FieldByName(QStringLiteral("Email"))->AsString();
    const QString progressText = component ? texts.Text : texts.Text.arg(email);
    if (fServices.Progress) fServices.Progress(texts.Title, progressText, number, count);
    if (window) {
      window->SetText(progressText);
      window->SetPosition(static_cast<int>(static_cast<qint64>(number) * 100 / count));
    }
    if (windowCancel || (fServices.AbortRequested && fServices.AbortRequested())) {
      aborted = true;
      break;
    }
    if (fServices.IsVantrelAddress && fServices.IsVantrelAddress(email)) continue;
    try {
      const int id = members->FieldByName(QStringLiteral("Index"))->AsInteger();
      if (P.UseMemberIDs && !ids.contains(id)) continue;
      TMemberExtras extras;
      if (chosen(efGroups) || !P.GroupName.isEmpty()) extras.Groups = MemberGroupsText(fDM, *members, id);
      if (!P.GroupName.isEmpty() && !GroupsTextHolds(extras.Groups, P.GroupName)) continue;
      if (chosen(efCustomFields))
        for (const QString& name : customNames) extras.CustomValues << GetMemberCustomFieldText(fDM, id, name);
      if (oneGroup) {
        extras.GroupJoinDate = GetMemberGroupJoinDateByID(fDM, id, P.GroupID);
        if (extras.GroupJoinDate > 0) {
          extras.GroupReminderCount = fDM.tblLinks->FieldByName(QStringLiteral("ReminderSentCount"))->AsInteger();
          extras.GroupLastReminder = DateTimeField(*fDM.tblLinks, "LastReminder");
        }
      }
      if (contactSheet) {
        QList<QPair<QString, QString>> custom;
        for (int i = 0; i < extras.CustomValues.size(); ++i)
          if (!extras.CustomValues[i].isEmpty()) custom.append({customNames[i], extras.CustomValues[i]});
        lines << ContactCardLines(ContactCardDataOf(*members, extras.Groups, custom), P.Fields, true, !printing);
      } else {
        writeRow(MemberExportCells(*members, extras, columns, form), false);
      }
    } catch (const std::exception& E) {
      if (window) window->SetState(TProgressWindow::psError);
      if (!P.ShowMessages) throw;
      if (ShowUserMessage(TMessageKind::Warning,
                          QStringLiteral("An error was encountered exporting your database: \n\n") + ExceptionMessage(E) +
                              QStringLiteral("\n\nDo you want to continue?"),
                          TMessageButtons::YesNo) != TMessageAnswer::Yes) {
        fLastErrorText = QStringLiteral("Cancelled");
        return false;
      }
    }
  }
  window.reset();
  if (aborted) {
    fCancelled = true;
    fLastErrorText = QStringLiteral("Cancelled");
    return false;
  }

  // The page of an HTML file or printout.
  QString page;
  if (html || (printing && contactSheet)) {
    const QStringList style = ReadHtmlCssLines(fServices.ProgramFolder);
    if (contactSheet) {
      QStringList body = HtmlExportHead(P.Title, style);
      for (const QString& l : lines) body << (l == QLatin1String("<HR>") ? l : l + QStringLiteral("<BR>"));
      body << QStringLiteral("</BODY></HTML>");
      page = body.join(u'\n') + u'\n';
    } else {
      page = HtmlTablePage(P.Title, style, lines);
    }
  }
  if (P.Output) {
    if (html || (printing && contactSheet))
      P.Output->setHtml(page);
    else if (printing)
      P.Output->setPlainText((P.Title.isEmpty() ? QString() : P.Title + QStringLiteral("\n\n")) + lines.join(u'\n'));
  }

  if (printing) {
    if (!P.Printer) throw EError(QStringLiteral("No printer to print on"));
    QTextDocument doc;
    if (contactSheet)
      doc.setHtml(page);
    else
      doc.setPlainText((P.Title.isEmpty() ? QString() : P.Title + QStringLiteral("\n\n")) + lines.join(u'\n'));
    for (int copy = 0; copy < std::max(1, P.Copies); ++copy) {
      if (copy > 0 && !P.Printer->newPage()) throw EError(QStringLiteral("The printer refused a page"));
      doc.print(P.Printer);
    }
    return true;
  }

  QByteArray bytes;
  switch (kind) {
    case TOutputKind::Text: bytes = text; break;
    case TOutputKind::Html: bytes = page.toUtf8(); break;
    case TOutputKind::Xlsx:
    case TOutputKind::Xls:
      if (component) {
        workbook->AddHeadingRow(headings);
        for (const TExportRow& r : table.Rows) workbook->AddRow(r);
      }
      bytes = workbook->Finish();
      break;
    case TOutputKind::Xml: bytes = WriteExportXml(table); break;
    case TOutputKind::Pdf: bytes = WriteExportPdf(table, P.Title); break;
    case TOutputKind::Rtf: bytes = WriteExportRtf(table); break;
    case TOutputKind::Odt: bytes = WriteExportOdt(table); break;
    case TOutputKind::Print: break;
  }
  if (!WriteFileAtomically(P.FileName, bytes, false))
    throw EError(QStringLiteral("The file could not be written: ") + P.FileName);
  return true;
}

bool ExportDataToFile(TdmML& DM, const TExportDataServices& Services, const TExportDataParams& Params,
                      QString* LastErrorText) {
  TdmExportData module(DM, Services);
  const bool ok = module.ExportDataToFile(Params);
  if (LastErrorText) *LastErrorText = module.LastErrorText();
  return ok;
}

QString BuildCurrentMemberContactCard(TdmML& DM, const QString& ProgramFolder) {
  TLORNEXTable& m = *DM.tblMain;
  if (!m.Active() || m.IsEmpty()) return QString();
  const int id = m.FieldByName(QStringLiteral("Index"))->AsInteger();
  QList<QPair<QString, QString>> custom;
  for (const QString& name : LoadCustomFieldNames(DM)) {
    const QString v = GetMemberCustomFieldText(DM, id, name);
    if (!v.isEmpty()) custom.append({name, v});
  }
  return ContactCardPage(ContactCardDataOf(m, MemberGroupsText(DM, m, id), custom), ReadHtmlCssLines(ProgramFolder));
}
