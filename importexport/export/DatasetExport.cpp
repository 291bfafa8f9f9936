/*
 * Exports a dataset to CSV, HTML or a workbook, chosen by the file name's extension.
 * ExportDatasetToFile checks the row count, settles the list of fields, then walks the records
 * once, building a row of cells for each and passing it to writeRow, which adds it to the
 * workbook, the HTML lines or the CSV text. Everything is gathered in memory and the file is
 * written in one go at the end, so a cancel or an error before that leaves an existing file as it
 * was. DatasetFieldCell supplies typed cells for workbooks, while the text formats use the fields'
 * own text.
 */
#include "importexport/export/DatasetExport.h"

#include <QFileInfo>

#include "foundation/DateRoutines.h"
#include "foundation/Exceptions.h"
#include "foundation/UserMessages.h"
#include "importexport/export/DatasetPositionGuard.h"
#include "importexport/export/writers/DelimitedTextWriter.h"
#include "importexport/export/writers/HtmlExportWriter.h"
#include "importexport/export/writers/WorkbookWriter.h"
#include "importexport/export/writers/XlsWriter.h"
#include "importexport/export/writers/XlsxWriter.h"
#include "platform/AtomicFile.h"
#include "tableengine/sql/DataSet.h"

namespace {

// Gives 0 for a null. A value that is no valid date-time is read as a number, and one that does
// not convert gives 0 as well, which DatasetFieldCell shows as an empty cell.
TDateTime FieldDateTime(const TField& F) {
  const QVariant v = F.AsVariant();
  if (v.isNull()) return 0;
  if (v.canConvert<QDateTime>() && v.toDateTime().isValid()) return QDateTimeToDateTime(v.toDateTime());
  return v.toDouble();
}

}  // namespace

TExportCell DatasetFieldCell(const TField& F) {
  const QString text = F.AsString();
  switch (F.DataType()) {
    case ftString: case ftFixedChar: case ftWideString: case ftFixedWideChar: case ftMemo: case ftFmtMemo: case ftWideMemo:
    case ftGuid:
      return TExportCell::OfText(text);
    case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: case ftLargeint: {
      bool ok = false;
      const qlonglong n = text.toLongLong(&ok);
      // Text that does not parse, such as the empty text of a null, stays text instead of turning
      // into 0. The original digits travel with the number, since a double holds integers exactly
      // only up to 2^53.
      return ok ? TExportCell::OfNumber(static_cast<double>(n), text) : TExportCell::OfText(text);
    }
    case ftBoolean:
      // Null is tested first, so that an unknown value is not shown as false.
      return F.IsNull() ? TExportCell::OfText(QString()) : TExportCell{TExportCellKind::Boolean, text, F.AsBoolean() ? 1.0 : 0.0};
    case ftFloat: case ftCurrency: case ftBCD: case ftFMTBcd: {
      bool ok = false;
      const double d = F.AsVariant().toDouble(&ok);
      // The null test is needed beside ok, because a null can convert to 0 successfully.
      return ok && !F.IsNull() ? TExportCell::OfNumber(d, text) : TExportCell::OfText(text);
    }
    case ftDate: case ftDateTime: case ftTimeStamp: {
      const TDateTime d = FieldDateTime(F);
      return d == 0 ? TExportCell::OfText(QString()) : TExportCell::OfDateTime(d, text, F.DataType() == ftDate);
    }
    default:
      // Only workbook exports come here; ExportDatasetToFile catches the error and shows it as a
      // message.
      throw EError(QStringLiteral("Unknown type: ") + QString::number(static_cast<int>(F.DataType())));
  }
}

bool ExportDatasetToFile(TDataSet& D, const TDatasetExportParams& P) {
  const QString ext = QFileInfo(P.FileName).suffix().toLower();
  const bool html = ext == QLatin1String("htm") || ext == QLatin1String("html");
  const bool xlsx = ext == QLatin1String("xlsx"), xls = ext == QLatin1String("xls");
  // Made before the dataset is moved, so that each way out of the function, errors included,
  // restores the record.
  TDatasetPositionGuard position(&D);
  const int count = D.RecordCount();
  if (count <= 0) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("There is no data to export."));
    return false;
  }
  // One row is kept back for the heading, so kMaxRows - 1 records fit and kMaxRows do not. The
  // same limit holds when a single field is exported without a heading.
  if (xls && count > TXlsWriter::kMaxRows - 1) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("Cannot write to XLS file. Excel 2003 format supports a maximum of %1 rows.")
                                             .arg(TXlsWriter::kMaxRows));
    return false;
  }
  if (xlsx && count > TXlsxWriter::kMaxRows - 1) {
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("Cannot write to XLSX file. Excel supports a maximum of %1 rows.").arg(TXlsxWriter::kMaxRows));
    return false;
  }
  try {
    // The exported fields.
    QList<TField*> fields;
    TField* email = P.EmailField.isEmpty() ? nullptr : D.FieldByName(P.EmailField);
    TField* name = P.NameField.isEmpty() ? nullptr : D.FieldByName(P.NameField);
    // With an address field given, FieldSet and IncludeField are not consulted.
    if (email) {
      fields << email;
    } else {
      for (int i = 0; i < D.FieldCount(); ++i) {
        TField* f = D.Field(i);
        // With a set given, a field at an index above 255 starts as excluded, though IncludeField
        // can still add it.
        bool included = P.FieldSet.isEmpty() ? f->DataType() != ftAutoInc : (i <= 255 && P.FieldSet.contains(i));
        if (P.IncludeField) included = P.IncludeField(*f, included);
        // Comes after IncludeField so that the callback cannot bring the field back.
        if (html && f->FieldName().compare(QLatin1String("Body"), Qt::CaseInsensitive) == 0) included = false;
        if (included) fields << f;
      }
    }
    const bool single = fields.size() == 1;
    std::unique_ptr<TWorkbookWriter> workbook;
    if (xlsx || xls)
      workbook = CreateWorkbookWriter(xlsx ? TWorkbookFormat::Xlsx : TWorkbookFormat::Xls, P.Title, QString());
    QByteArray text;
    QStringList lines;
    // Row must hold one cell per entry of fields, in the same order, because the HTML branch looks
    // up fields[c] for cell c.
    const auto writeRow = [&](const TExportRow& Row, bool Heading) {
      if (workbook) return workbook->AddRow(Row);
      if (html) {
        QString row;
        for (int c = 0; c < Row.size(); ++c) {
          if (Heading) {
            row += HtmlHeadingCell(Row[c].Text);
          } else {
            // The address field, or a field named "Email", is linked unless a name is joined to it.
            const bool address = (fields[c] == email && !name) ||
                                 (!email && fields[c]->FieldName().compare(QLatin1String("Email"), Qt::CaseInsensitive) == 0);
            QString cell = HtmlDataCell(Row[c].Text, address);
            // The pair goes first, or a stray "\r" would stay in front of the tag. The breaks are
            // put in after HtmlDataCell has run, so the tags do not pass through it.
            cell.replace(QLatin1String("\r\n"), QLatin1String("<BR>"));
            cell.replace(u'\n', QLatin1String("<BR>"));
            row += cell;
          }
        }
        if (!row.isEmpty()) lines << QStringLiteral("<TR>") << row << QStringLiteral("</TR>");
        return;
      }
      QStringList cells;
      for (const TExportCell& c : Row) cells << c.Text;
      const QString row = DelimitedTextRow(cells, u',', !single);
      // A row that comes out empty adds no line to the text.
      if (!row.isEmpty()) text += row.toUtf8() + "\r\n";
    };

    int number = 0;
    for (D.First(); !D.Eof(); D.Next(), ++number) {
      bool cancel = false;
      if (P.Progress) P.Progress(D, number, cancel, count);
      // Asked before the record is added; a cancel returns without a message and before anything
      // is written to disk.
      if (cancel) return false;
      // The heading is made on the first turn, after the first Progress call.
      if (number == 0 && !single) {
        TExportRow heading;
        for (TField* f : fields) {
          TExportCell cell = TExportCell::OfText(f->DisplayLabel());
          if (P.HeaderCallback) P.HeaderCallback(*f, cell);
          heading << cell;
        }
        writeRow(heading, true);
      }
      TExportRow row;
      for (TField* f : fields) {
        TExportCell cell = workbook ? DatasetFieldCell(*f) : TExportCell::OfText(f->AsString());
        // A name " Ann " with the address X gives "Ann <X>"; a blank name leaves the plain
        // address. This runs before CellCallback, which therefore sees the joined text.
        if (f == email && name && !name->AsString().trimmed().isEmpty())
          cell = TExportCell::OfText(name->AsString().trimmed() + QStringLiteral(" <") + f->AsString() + u'>');
        if (P.CellCallback) P.CellCallback(*f, cell);
        row << cell;
      }
      writeRow(row, false);
    }
    QByteArray bytes = workbook ? workbook->Finish() : html ? HtmlTablePage(P.Title, {}, lines).toUtf8() : text;
    if (!WriteFileAtomically(P.FileName, bytes, false))
      throw EError(QStringLiteral("The file could not be written: ") + P.FileName);
    return true;
  } catch (const std::exception& E) {
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered exporting your data to the file, %1: %2")
                        .arg(P.FileName, ExceptionMessage(E)));
    return false;
  }
}
