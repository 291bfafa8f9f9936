/*
 * Streams rows into worksheet XML as they arrive, then wraps that text with the other parts a
 * spreadsheet package needs and zips them in memory. The constructor opens the document, AddRow
 * appends one closed row through TState::Cell, and Finish ends the document, builds the remaining
 * parts and returns the packed bytes. TState holds the growing sheet, its XML writer and the row
 * count, so rows appear in call order and Finish must come last.
 */
#include "importexport/export/writers/XlsxWriter.h"

#include <QXmlStreamWriter>

#include <zip.h>

#include <list>

#include "foundation/Exceptions.h"

namespace {

// Both are zero-based positions in the cellXfs list that Finish writes into the styles part, so
// the two places must change together. Entry 0 is the plain format of cells that name no style.
constexpr int kDateStyle = 1;      // cellXfs entry with the short date format
constexpr int kDateTimeStyle = 2;  // cellXfs entry with the date-time format

// Characters XML 1.0 cannot carry are left out.
QString XmlSafe(const QString& S) {
  // Escaping cannot help here: XML 1.0 forbids these control characters even as character
  // references, and one of them would make the whole part unreadable.
  QString out;
  out.reserve(S.size());
  for (const QChar c : S)
    if (c.unicode() >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r') out += c;
  return out;
}

QByteArray Fixed(const char* Text) { return QByteArray(Text); }

}  // namespace

QString SpreadsheetColumnName(int Column) {
  QString name;
  // Letters count from 1 with no zero digit, hence the - 1 before each remainder and division.
  // Column 26 starts as 27: 26 % 26 = 0 gives A, 26 / 26 = 1 leaves a second A, so the name is AA.
  // A negative column gives an empty name.
  for (int c = Column + 1; c > 0; c = (c - 1) / 26) name.prepend(QChar(u'A' + (c - 1) % 26));
  return name;
}

struct TXlsxWriter::TState {
  QString SheetName, Author;
  QByteArray Sheet;
  // Writes straight into Sheet, which is declared first so that it is built before the writer and
  // outlives it.
  QXmlStreamWriter Xml{&Sheet};
  int Rows = 0;

  void Cell(int Column, const TExportCell& C) {
    // AddRow has already raised Rows, so the first row is 1. Cells without a value are skipped
    // altogether, and this reference keeps the later ones in their own columns.
    const QString ref = SpreadsheetColumnName(Column) + QString::number(Rows);
    switch (C.Kind) {
      case TExportCellKind::Number:
      case TExportCellKind::Boolean:
        Xml.writeStartElement(QStringLiteral("c"));
        Xml.writeAttribute(QStringLiteral("r"), ref);
        if (C.Kind == TExportCellKind::Boolean) Xml.writeAttribute(QStringLiteral("t"), QStringLiteral("b"));
        // Seventeen significant digits bring a double back exactly when it is read, while 7 is
        // still written as plain 7. Booleans are reduced to 1 or 0.
        Xml.writeTextElement(QStringLiteral("v"), C.Kind == TExportCellKind::Boolean ? QString::number(C.Value != 0 ? 1 : 0)
                                                                                      : QString::number(C.Value, 'g', 17));
        Xml.writeEndElement();
        return;
      case TExportCellKind::DateTime:
        // Zero stands for no date; written out, it would show as a day in 1900.
        if (C.Value == 0) return;
        Xml.writeStartElement(QStringLiteral("c"));
        Xml.writeAttribute(QStringLiteral("r"), ref);
        Xml.writeAttribute(QStringLiteral("s"), QString::number(C.DateOnly ? kDateStyle : kDateTimeStyle));
        Xml.writeTextElement(QStringLiteral("v"), QString::number(C.Value, 'g', 17));
        Xml.writeEndElement();
        return;
      case TExportCellKind::Text:
        if (C.Text.isEmpty()) return;
        Xml.writeStartElement(QStringLiteral("c"));
        Xml.writeAttribute(QStringLiteral("r"), ref);
        // The string sits in the cell itself, so the package needs no shared string part. Text
        // such as =1+1 stays text because a formula would need an f element.
        Xml.writeAttribute(QStringLiteral("t"), QStringLiteral("inlineStr"));
        Xml.writeStartElement(QStringLiteral("is"));
        Xml.writeStartElement(QStringLiteral("t"));
        // Without this attribute a reader may drop spaces at the ends of the text.
        Xml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        Xml.writeCharacters(XmlSafe(C.Text));
        Xml.writeEndElement();
        Xml.writeEndElement();
        Xml.writeEndElement();
        return;
    }
  }
};

TXlsxWriter::TXlsxWriter(const QString& SheetName, const QString& Author) : f(std::make_unique<TState>()) {
  // Excel accepts at most 31 characters in a sheet name and does not allow an empty one.
  f->SheetName = SheetName.isEmpty() ? QStringLiteral("Sheet1") : SheetName.left(31);
  f->Author = Author;
  f->Xml.writeStartDocument(QStringLiteral("1.0"), true);
  f->Xml.writeStartElement(QStringLiteral("worksheet"));
  f->Xml.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main"));
  f->Xml.writeStartElement(QStringLiteral("sheetData"));
}

TXlsxWriter::~TXlsxWriter() = default;

int TXlsxWriter::RowCount() const { return f->Rows; }

void TXlsxWriter::AddRow(const TExportRow& Cells) {
  // Tested before anything changes, so a refused row leaves both the count and the XML as they
  // were.
  if (f->Rows >= kMaxRows) throw EError(QStringLiteral("Cannot write to XLSX file. Excel supports a maximum of %1 rows.").arg(kMaxRows));
  ++f->Rows;
  f->Xml.writeStartElement(QStringLiteral("row"));
  f->Xml.writeAttribute(QStringLiteral("r"), QString::number(f->Rows));
  for (int c = 0; c < Cells.size(); ++c) f->Cell(c, Cells[c]);
  f->Xml.writeEndElement();
}

QByteArray TXlsxWriter::Finish() {
  f->Xml.writeEndElement();  // sheetData
  f->Xml.writeEndElement();  // worksheet
  f->Xml.writeEndDocument();

  QByteArray workbook;
  {
    QXmlStreamWriter x(&workbook);
    x.writeStartDocument(QStringLiteral("1.0"), true);
    x.writeStartElement(QStringLiteral("workbook"));
    x.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main"));
    // Bound to the prefix r so that the id attribute below comes out as r:id, which ties the sheet
    // to rId1 in workbookRels.
    x.writeNamespace(QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships"), QStringLiteral("r"));
    x.writeStartElement(QStringLiteral("sheets"));
    x.writeStartElement(QStringLiteral("sheet"));
    x.writeAttribute(QStringLiteral("name"), XmlSafe(f->SheetName));
    x.writeAttribute(QStringLiteral("sheetId"), QStringLiteral("1"));
    x.writeAttribute(QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships"), QStringLiteral("id"),
                     QStringLiteral("rId1"));
    x.writeEndElement();
    x.writeEndElement();
    x.writeEndElement();
    x.writeEndDocument();
  }
  QByteArray core;
  {
    QXmlStreamWriter x(&core);
    x.writeStartDocument(QStringLiteral("1.0"), true);
    x.writeStartElement(QStringLiteral("cp:coreProperties"));
    x.writeAttribute(QStringLiteral("xmlns:cp"),
                     QStringLiteral("http://schemas.openxmlformats.org/package/2006/metadata/core-properties"));
    x.writeAttribute(QStringLiteral("xmlns:dc"), QStringLiteral("http://purl.org/dc/elements/1.1/"));
    x.writeTextElement(QStringLiteral("dc:creator"), XmlSafe(f->Author));
    x.writeEndElement();
    x.writeEndDocument();
  }
  // Files ending in rels get their type by extension. The four parts named here override the
  // generic xml type, and a further part with its own type would need an entry too.
  const QByteArray types = Fixed(
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/xl/workbook.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
      "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
      "<Override PartName=\"/xl/styles.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
      "<Override PartName=\"/docProps/core.xml\" ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
      "</Types>");
  const QByteArray rels = Fixed(
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
      "Target=\"xl/workbook.xml\"/>"
      "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" "
      "Target=\"docProps/core.xml\"/>"
      "</Relationships>");
  const QByteArray workbookRels = Fixed(
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
      "Target=\"worksheets/sheet1.xml\"/>"
      "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
      "Target=\"styles.xml\"/>"
      "</Relationships>");
  // Formats 14 (short date) and 22 (date and time) are built in.
  const QByteArray styles = Fixed(
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
      "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
      "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill></fills>"
      "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
      "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
      "<cellXfs count=\"3\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
      "<xf numFmtId=\"14\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
      "<xf numFmtId=\"22\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/></cellXfs>"
      "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
      "</styleSheet>");

  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!buffer) throw EError(QStringLiteral("The workbook could not be packed"));
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (!archive) {
    // A failed open leaves the source with the caller; a successful one hands it to the archive.
    zip_source_free(buffer);
    throw EError(QStringLiteral("The workbook could not be packed"));
  }
  // The archive gives up its own reference when it is closed or discarded. This extra one keeps
  // the buffer alive so the finished bytes can be read back, and it is released on each path
  // below.
  zip_source_keep(buffer);
  const std::list<std::pair<const char*, const QByteArray*>> entries{
      {"[Content_Types].xml", &types},      {"_rels/.rels", &rels},
      {"docProps/core.xml", &core},         {"xl/workbook.xml", &workbook},
      {"xl/_rels/workbook.xml.rels", &workbookRels}, {"xl/styles.xml", &styles},
      {"xl/worksheets/sheet1.xml", &f->Sheet}};
  bool ok = true;
  for (const auto& [name, data] : entries) {
    // The final 0 leaves the memory with this function. libzip reads it during zip_close, so the
    // byte arrays must stay alive and unchanged until then.
    zip_source_t* s = zip_source_buffer(archive, data->constData(), static_cast<zip_uint64_t>(data->size()), 0);
    const zip_int64_t index = s ? zip_file_add(archive, name, s, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      // Once added, a source belongs to the archive; one that could not be added must be freed
      // here.
      if (s) zip_source_free(s);
      ok = false;
      break;
    }
    // The fastest deflate level: sheets are large and repetitive, so it
    // packs them nearly as small in a fraction of the time.
    if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1) < 0) {
      ok = false;
      break;
    }
  }
  if (!ok) {
    zip_discard(archive);
    zip_source_free(buffer);
    throw EError(QStringLiteral("The workbook could not be packed"));
  }
  // The parts are compressed and written here. On failure the archive stays open, so it still has
  // to be discarded.
  if (zip_close(archive) < 0) {
    zip_discard(archive);
    zip_source_free(buffer);
    throw EError(QStringLiteral("The workbook could not be packed"));
  }
  QByteArray out;
  if (zip_source_open(buffer) == 0) {
    zip_source_seek(buffer, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(buffer);
    zip_source_seek(buffer, 0, SEEK_SET);
    if (size > 0) {
      out.resize(static_cast<qsizetype>(size));
      // A short or failed read empties the result, which the check at the end turns into an
      // exception, just as it does a failed open.
      if (zip_source_read(buffer, out.data(), static_cast<zip_uint64_t>(size)) != size) out.clear();
    }
    zip_source_close(buffer);
  }
  zip_source_free(buffer);
  if (out.isEmpty()) throw EError(QStringLiteral("The workbook could not be packed"));
  return out;
}
