/*
 * Turns one export table into XML, PDF, ODT or RTF bytes. XML is streamed straight from the cells,
 * ODT and RTF go through a shared QTextDocument with a single table, and PDF is painted row by row
 * onto a paged device. In the document forms the headings set the column count, with a minimum of
 * one, so cells beyond it are not shown.
 */
#include "importexport/export/writers/TableDocumentWriters.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextTable>
#include <QXmlStreamWriter>

#include "foundation/Exceptions.h"
#include "importexport/documents/RtfWriter.h"

QString ExportXmlDateTime(TDateTime Value) {
  // 0 stands for no date, not for 1899-12-30.
  if (Value == 0) return QString();
  return DateTimeToQDateTime(Value).toString(QStringLiteral("yyyyMMdd'T'HHmmsszzz"));
}

QByteArray WriteExportXml(const TExportTable& Table) {
  QByteArray out;
  QXmlStreamWriter x(&out);
  x.setAutoFormatting(true);
  x.writeStartDocument();
  x.writeStartElement(QStringLiteral("RECORDS"));
  x.writeEmptyElement(QStringLiteral("PARAMS"));
  x.writeAttribute(QStringLiteral("DateTimeFormat"), QStringLiteral("yyyymmddThhnnsszzz"));
  for (const TExportRow& row : Table.Rows) {
    x.writeStartElement(QStringLiteral("RECORD"));
    for (qsizetype c = 0; c < row.size(); ++c) {
      x.writeStartElement(QStringLiteral("ROW"));
      // Past the last heading value(c) gives an empty string, so extra cells are kept under an
      // empty Field.
      x.writeAttribute(QStringLiteral("Field"), Table.Headings.value(c));
      const TExportCell& cell = row[c];
      // Date-times come from the stored number, not the display text, so even a DateOnly cell is
      // written with its time part.
      QString text = cell.Kind == TExportCellKind::DateTime ? ExportXmlDateTime(cell.Value) : cell.Text;
      // XML 1.0 forbids these control characters even in escaped form; one of them would make the
      // output ill-formed.
      text.removeIf([](QChar ch) { return ch.unicode() < 0x20 && ch != u'\t' && ch != u'\n' && ch != u'\r'; });
      x.writeCharacters(text);
      x.writeEndElement();
    }
    x.writeEndElement();
  }
  x.writeEndElement();
  x.writeEndDocument();
  return out;
}

std::unique_ptr<QTextDocument> ExportTableDocument(const TExportTable& Table) {
  auto doc = std::make_unique<QTextDocument>();
  QTextCursor cursor(doc.get());
  const int columns = std::max<int>(1, static_cast<int>(Table.Headings.size()));
  QTextTableFormat format;
  format.setHeaderRowCount(1);
  format.setCellPadding(2);
  format.setBorder(0.5);
  format.setBorderCollapse(true);
  // One row more than the data: the headings take row 0, so data row r lands in table row r + 1.
  QTextTable* table = cursor.insertTable(static_cast<int>(Table.Rows.size()) + 1, columns, format);
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  for (int c = 0; c < columns; ++c) table->cellAt(0, c).firstCursorPosition().insertText(Table.Headings.value(c), bold);
  for (int r = 0; r < Table.Rows.size(); ++r)
    for (int c = 0; c < columns && c < Table.Rows[r].size(); ++c)
      table->cellAt(r + 1, c).firstCursorPosition().insertText(Table.Rows[r][c].Text);
  return doc;
}

bool PaintExportTable(const TExportTable& Table, QPagedPaintDevice& Device) {
  QPainter painter;
  if (!painter.begin(&Device)) return false;
  QFont font(QStringLiteral("Sans Serif"), 8);
  painter.setFont(font);
  // Measured for Device, so heights and widths are in the same units as the page rectangle.
  const QFontMetrics metrics(font, &Device);
  const QRect page = painter.viewport();
  const int columns = std::max<int>(1, static_cast<int>(Table.Headings.size()));
  // Integer division: a page 3000 wide with 7 columns gives 428 each and leaves 4 units unused at
  // the right.
  const int width = page.width() / columns;
  const int lineHeight = metrics.height() + metrics.height() / 3;
  // Draws exactly the counted columns: missing cells are blank, extra ones are ignored. Line
  // breaks and runs of spaces shrink to one space, since a row is one line high.
  const auto drawRow = [&](int Y, const QStringList& Cells, bool Bold) {
    QFont f = font;
    f.setBold(Bold);
    painter.setFont(f);
    for (int c = 0; c < columns; ++c)
      painter.drawText(QRect(c * width, Y, width - 4, lineHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                       metrics.elidedText(Cells.value(c).simplified(), Qt::ElideRight, width - 4));
  };
  int y = 0;
  drawRow(y, Table.Headings, true);
  y += lineHeight;
  for (const TExportRow& row : Table.Rows) {
    // A row must fit whole. With a page height of 100 and a line height of 30, rows start at 0, 30
    // and 60; the next would end at 120, so it moves to a new page at 30, below the repeated
    // headings.
    if (y + lineHeight > page.height()) {
      if (!Device.newPage()) return false;
      y = 0;
      drawRow(y, Table.Headings, true);
      y += lineHeight;
    }
    QStringList cells;
    for (const TExportCell& c : row) cells << c.Text;
    drawRow(y, cells, false);
    y += lineHeight;
  }
  return painter.end();
}

QByteArray WriteExportPdf(const TExportTable& Table, const QString& Title) {
  QByteArray out;
  QBuffer buffer(&out);
  if (!buffer.open(QIODevice::WriteOnly)) throw EError(QStringLiteral("The PDF could not be written"));
  {
    // The inner block destroys the writer before the buffer it writes to is closed.
    QPdfWriter writer(&buffer);
    writer.setTitle(Title);
    writer.setPageOrientation(QPageLayout::Landscape);
    writer.setResolution(300);
    if (!PaintExportTable(Table, writer)) throw EError(QStringLiteral("The PDF could not be written"));
  }
  buffer.close();
  return out;
}

QByteArray WriteExportOdt(const TExportTable& Table) {
  const std::unique_ptr<QTextDocument> doc = ExportTableDocument(Table);
  QByteArray out;
  QBuffer buffer(&out);
  if (!buffer.open(QIODevice::WriteOnly)) throw EError(QStringLiteral("The document could not be written"));
  QTextDocumentWriter writer(&buffer, "ODF");
  if (!writer.write(doc.get())) throw EError(QStringLiteral("The document could not be written"));
  buffer.close();
  return out;
}

// The temporary document lives until the full expression ends, so the reference stays valid during
// the call.
QByteArray WriteExportRtf(const TExportTable& Table) { return DocumentToRtf(*ExportTableDocument(Table)); }
