/*
 * Checks the export writers through what a reader of their output sees. Text forms are compared as
 * strings, while the workbook and document forms are written to a temporary directory and read
 * back with independent tools: openpyxl, freexl, pdftotext, odfpy and pandoc. SampleTable feeds
 * most of the file tests with the same two rows, so the expected values in them refer to its
 * columns by position. The tests that use Python or a converter program need it installed.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextDocument>
#include <QXmlStreamReader>

#include <freexl.h>

#include "foundation/DateRoutines.h"
#include "importexport/documents/RtfWriter.h"
#include "importexport/export/writers/DelimitedTextWriter.h"
#include "importexport/export/writers/HtmlExportWriter.h"
#include "importexport/export/writers/TableDocumentWriters.h"
#include "importexport/export/writers/XlsWriter.h"
#include "importexport/export/writers/XlsxWriter.h"
#include "platform/AtomicFile.h"
#include "testsupport/PythonRun.h"
#include "testsupport/TempDir.h"

namespace qvt::test {
namespace {

TEST(DelimitedTextCells, QuotingAndFormulaGuard) {
  struct Case {
    const char* value;
    QChar separator;
    bool quoteAll;
    const char* cell;
  };
  // Quotes appear when the value holds the separator, a quote or a line break, or when quoteAll is
  // set, and inner quotes are doubled. A leading =, +, - or @ gets an apostrophe, which goes
  // inside the quotes and does not itself cause quoting. A plain number such as -12.5 keeps its
  // minus sign unguarded.
  const Case cases[] = {
      {"ann@example.com", u',', false, "ann@example.com"},
      {"ann@example.com", u',', true, "\"ann@example.com\""},
      {"Smith, Ann", u',', false, "\"Smith, Ann\""},
      {"Bob \"B\"", u',', false, "\"Bob \"\"B\"\"\""},
      {"Bob \"B\"", u',', true, "\"Bob \"\"B\"\"\""},
      {"two\nlines", u'\t', false, "\"two\nlines\""},
      {"a,b", u'\t', false, "a,b"},
      {"a\tb", u'\t', false, "\"a\tb\""},
      {"=1+1", u',', false, "'=1+1"},
      {"+44 20", u',', true, "\"'+44 20\""},
      {"-x", u';', false, "'-x"},
      {"@x", u',', false, "'@x"},
      {"-12.5", u',', false, "-12.5"},
      {"", u',', false, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DelimitedTextCell(QString::fromUtf8(c.value), c.separator, c.quoteAll), QString::fromUtf8(c.cell)) << c.value;
  // The row is joined without a line end.
  EXPECT_EQ(DelimitedTextRow({"a", "b c", "=x"}, u'\t', false), "a\tb c\t'=x");
}

TEST(HtmlExportCells, ValuesAreEscapedAndMailtoLinksEncoded) {
  EXPECT_EQ(HtmlDataCell("<b>&", false), "<TD>&lt;b&gt;&amp;</TD>");
  // An empty value becomes a non-breaking space, so the cell still has content.
  EXPECT_EQ(HtmlDataCell("", false), "<TD>&nbsp;</TD>");
  EXPECT_EQ(HtmlHeadingCell("A \"B\""), "<TD><B>A &quot;B&quot;</B></TD>");
  // The address is percent-encoded for the link, with @ left as it is; the visible text of a cell
  // is HTML-escaped instead.
  EXPECT_EQ(MailtoHref("a b\"<x>@ex.com"), "mailto:a%20b%22%3Cx%3E@ex.com");
  EXPECT_EQ(HtmlDataCell("ann+1@ex.com", true), "<TD><A HREF=\"mailto:ann+1@ex.com\">ann+1@ex.com</A></TD>");
  // The title is escaped in both places it appears, while the head lines and table rows go in as
  // ready markup.
  const QString page = HtmlTablePage("T&C", {"<STYLE></STYLE>"}, {"<TR>", "<TD>x</TD>", "</TR>"});
  EXPECT_TRUE(page.startsWith("<HTML>\n<HEAD>\n<TITLE>T&amp;C</TITLE>\n<STYLE></STYLE>\n</HEAD>\n<BODY>\n<H2>T&amp;C</H2>\n"));
  EXPECT_TRUE(page.endsWith("</TABLE>\n</BODY></HTML>\n"));
}

// A small table with the kinds every workbook must keep apart.
TExportTable SampleTable() {
  TExportTable t;
  t.Headings = {"E-mail", "Name", "Count", "Joined", "Birthday", "Flag"};
  const TDateTime joined = EncodeDateTime(QDate(2024, 3, 5), QTime(14, 30));
  const TDateTime born = EncodeDateTime(QDate(1980, 12, 24));
  // The first row has a value of every kind, among them a text that looks like a formula and a
  // date with and without a time.
  t.Rows << TExportRow{TExportCell::OfText("ann@example.com"), TExportCell::OfText("=1+1"), TExportCell::OfNumber(7, "7"),
                       TExportCell::OfDateTime(joined, "05/03/2024 14:30", false),
                       TExportCell::OfDateTime(born, "24/12/1980", true), TExportCell{TExportCellKind::Boolean, "True", 1}};
  // The second row holds the edge cases: a number 0 that must stay a value beside dates of 0 that
  // mean no date, and a text with non-ASCII letters, quotes, markup characters and a line break.
  t.Rows << TExportRow{TExportCell::OfText("bob@example.com"), TExportCell::OfText("Zoë \"B\" <&>\nline"),
                       TExportCell::OfNumber(0, "0"), TExportCell::OfDateTime(0, "", false),
                       TExportCell::OfDateTime(0, "", true), TExportCell{TExportCellKind::Boolean, "False", 0}};
  return t;
}

class ExportFileTest : public ::testing::Test {
protected:
  // Returns the path even when writing fails; the failure is recorded and the reader that follows
  // then fails as well.
  QString Write(const char* Name, const QByteArray& Data) {
    const QString file = QString::fromStdString(dir.file(Name));
    EXPECT_TRUE(WriteFileAtomically(file, Data, false));
    return file;
  }
  TempDir dir;
};

TEST_F(ExportFileTest, XlsxKeepsKindsAndWritesFormulasAsStrings) {
  const TExportTable t = SampleTable();
  TXlsxWriter w("Export", "Tester");
  w.AddHeadingRow(t.Headings);
  for (const TExportRow& r : t.Rows) w.AddRow(r);
  const QString file = Write("t.xlsx", w.Finish());
  bool ok = false;
  // Each cell comes back as its Python type name, its value as text and openpyxl's data type,
  // where s is a string and f would be a formula. That tells a text =1+1 from a live formula,
  // which the value alone would not.
  const QString out = RunSystemPython(
      "import openpyxl, json, sys, datetime\n"
      "wb = openpyxl.load_workbook(sys.argv[1])\n"
      "ws = wb['Export']\n"
      "rows = []\n"
      "for row in ws.iter_rows():\n"
      "    rows.append([[type(c.value).__name__, str(c.value) if c.value is not None else None, c.data_type] for c in row])\n"
      "print(json.dumps({'author': wb.properties.creator, 'rows': rows}))\n",
      {file}, &ok);
  // Stops here on failure, since the output would then be an error message and not JSON.
  ASSERT_TRUE(ok) << out.toStdString();
  const QJsonObject o = QJsonDocument::fromJson(out.toUtf8()).object();
  EXPECT_EQ(o["author"].toString(), "Tester");
  const QJsonArray rows = o["rows"].toArray();
  ASSERT_EQ(rows.size(), 3);
  const auto cell = [&](int r, int c) { return rows[r].toArray()[c].toArray(); };
  EXPECT_EQ(cell(0, 0)[1].toString(), "E-mail");
  EXPECT_EQ(cell(1, 1)[0].toString(), "str");
  EXPECT_EQ(cell(1, 1)[1].toString(), "=1+1");
  EXPECT_EQ(cell(1, 1)[2].toString(), "s");
  EXPECT_EQ(cell(1, 2)[0].toString(), "int");
  // The file stores a plain number; openpyxl turns it into a datetime because of the cell's style,
  // so this also checks the style index.
  EXPECT_EQ(cell(1, 3)[0].toString(), "datetime");
  EXPECT_EQ(cell(1, 3)[1].toString(), "2024-03-05 14:30:00");
  EXPECT_EQ(cell(1, 4)[1].toString(), "1980-12-24 00:00:00");
  EXPECT_EQ(cell(1, 5)[0].toString(), "bool");
  EXPECT_EQ(cell(2, 1)[1].toString(), "Zoë \"B\" <&>\nline");
  // No cell was written for the zero date, so openpyxl reports None, which arrives as a JSON null.
  EXPECT_TRUE(cell(2, 3)[1].isNull());
}

TEST(SpreadsheetColumns, NamesRunPastZ) {
  EXPECT_EQ(SpreadsheetColumnName(0), "A");
  EXPECT_EQ(SpreadsheetColumnName(25), "Z");
  EXPECT_EQ(SpreadsheetColumnName(26), "AA");
  // 26 one-letter and 26 * 26 = 676 two-letter names make 702, so index 701 is the last with two
  // letters.
  EXPECT_EQ(SpreadsheetColumnName(701), "ZZ");
  EXPECT_EQ(SpreadsheetColumnName(702), "AAA");
}

// The cells of the first sheet as freexl reads them: text, numbers as text.
QList<QStringList> ReadXls(const QString& File) {
  QList<QStringList> rows;
  const void* handle = nullptr;
  // The empty list makes the caller's check of the row count fail.
  if (freexl_open(QFile::encodeName(File).constData(), &handle) != FREEXL_OK) return rows;
  unsigned int rowCount = 0;
  unsigned short columnCount = 0;
  if (freexl_select_active_worksheet(handle, 0) == FREEXL_OK &&
      freexl_worksheet_dimensions(handle, &rowCount, &columnCount) == FREEXL_OK) {
    for (unsigned int r = 0; r < rowCount; ++r) {
      QStringList row;
      for (unsigned short c = 0; c < columnCount; ++c) {
        FreeXL_CellValue v;
        if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK) {
          // A mark that differs from an empty cell, so a read error cannot pass for a blank.
          row << "?";
          continue;
        }
        switch (v.type) {
          case FREEXL_CELL_INT: row << QString::number(v.value.int_value); break;
          case FREEXL_CELL_DOUBLE: row << QString::number(v.value.double_value, 'g', 12); break;
          case FREEXL_CELL_TEXT:
          case FREEXL_CELL_SST_TEXT:
          case FREEXL_CELL_DATE:
          case FREEXL_CELL_DATETIME:
          case FREEXL_CELL_TIME: row << QString::fromUtf8(v.value.text_value); break;
          default: row << QString(); break;
        }
      }
      rows << row;
    }
  }
  freexl_close(handle);
  return rows;
}

TEST_F(ExportFileTest, XlsReadsBackRowByRow) {
  const TExportTable t = SampleTable();
  TXlsWriter w("Export", "Tester");
  w.AddHeadingRow(t.Headings);
  for (const TExportRow& r : t.Rows) w.AddRow(r);
  // A long text crosses the shared string table's record limit.
  const QString longText = QString(6000, u'x') + QStringLiteral("ü-end");
  // This row makes four with the heading and the two sample rows.
  w.AddRow({TExportCell::OfText("long"), TExportCell::OfText(longText)});
  const QList<QStringList> rows = ReadXls(Write("t.xls", w.Finish()));
  ASSERT_EQ(rows.size(), 4);
  EXPECT_EQ(rows[0], t.Headings);
  EXPECT_EQ(rows[1].mid(0, 3), QStringList({"ann@example.com", "=1+1", "7"}));
  // freexl picks the text form from the cell's number format, so a time here and none in the next
  // column shows that the two date formats are kept apart.
  EXPECT_EQ(rows[1][3], "2024-03-05 14:30:00");
  EXPECT_EQ(rows[1][4], "1980-12-24");
  EXPECT_EQ(rows[2][1], "Zoë \"B\" <&>\nline");
  EXPECT_EQ(rows[2][3], "");
  EXPECT_EQ(rows[3][1], longText);
}

TEST_F(ExportFileTest, XlsRefusesRowsPastItsLimit) {
  TXlsWriter w("Export", QString());
  // Fills the sheet to its last row; each of these calls must succeed.
  for (int i = 0; i < TXlsWriter::kMaxRows; ++i) w.AddRow({TExportCell::OfNumber(i, QString())});
  try {
    w.AddRow({TExportCell::OfNumber(0, QString())});
    // FAIL records the failure and returns from the test, it does not throw, so the handler below
    // cannot hide it.
    FAIL() << "no error";
  } catch (const std::exception& e) {
    EXPECT_NE(QString::fromUtf8(e.what()).indexOf("65536"), -1) << e.what();
  }
}

TEST_F(ExportFileTest, XmlHasTheRecordTags) {
  const QByteArray xml = WriteExportXml(SampleTable());
  QXmlStreamReader x(xml);
  QStringList elements, fields, texts;
  while (!x.atEnd()) {
    if (x.readNext() != QXmlStreamReader::StartElement) continue;
    elements << x.name().toString();
    if (x.name() == QLatin1String("PARAMS")) {
      EXPECT_EQ(x.attributes().value("DateTimeFormat"), QLatin1String("yyyymmddThhnnsszzz"));
    }
    if (x.name() == QLatin1String("ROW")) {
      // The attribute has to be read first, because readElementText moves the reader on to the end
      // tag.
      fields << x.attributes().value("Field").toString();
      texts << x.readElementText();
    }
  }
  // The loop also ends on malformed XML, so the error state must be checked before the lists mean
  // anything.
  ASSERT_FALSE(x.hasError()) << x.errorString().toStdString();
  EXPECT_EQ(elements.mid(0, 4), QStringList({"RECORDS", "PARAMS", "RECORD", "ROW"}));
  EXPECT_EQ(elements.count("RECORD"), 2);
  // Two records of six fields. Index 3 is Joined in the first record, and index 7 is 6 + 1, Name
  // in the second.
  ASSERT_EQ(fields.size(), 12);
  EXPECT_EQ(fields[0], "E-mail");
  EXPECT_EQ(texts[0], "ann@example.com");
  EXPECT_EQ(texts[3], "20240305T143000000");
  EXPECT_EQ(texts[7], "Zoë \"B\" <&>\nline");
}

TEST_F(ExportFileTest, DocumentsShowTheTitleRowAndValues) {
  const TExportTable t = SampleTable();
  bool ok = false;
  const QString pdf = RunProgramOutput("pdftotext", {"-layout", Write("t.pdf", WriteExportPdf(t, "Members")), "-"}, &ok);
  ASSERT_TRUE(ok);
  for (const char* text : {"E-mail", "Birthday", "ann@example.com", "bob@example.com", "=1+1"})
    EXPECT_NE(pdf.indexOf(QString::fromUtf8(text)), -1) << text << "\n" << pdf.toStdString();

  const QString odt = RunSystemPython(
      "import sys\nfrom odf.opendocument import load\nfrom odf import teletype, table, text\n"
      "doc = load(sys.argv[1])\n"
      "print('\\n'.join(teletype.extractText(p) for p in doc.getElementsByType(text.P)))\n",
      {Write("t.odt", WriteExportOdt(t))}, &ok);
  ASSERT_TRUE(ok) << odt.toStdString();
  // The sample name is searched up to its line break, so the check does not depend on how a
  // converter renders the break.
  for (const char* text : {"E-mail", "Flag", "ann@example.com", "=1+1", "Zoë \"B\" <&>"})
    EXPECT_NE(odt.indexOf(QString::fromUtf8(text)), -1) << text << "\n" << odt.toStdString();

  // Without --wrap=none pandoc could break a line inside a value and the search would miss it.
  const QString rtf = RunProgramOutput("pandoc", {"-f", "rtf", "-t", "plain", "--wrap=none", Write("t.rtf", WriteExportRtf(t))}, &ok);
  ASSERT_TRUE(ok);
  for (const char* text : {"E-mail", "Flag", "ann@example.com", "=1+1", "Zoë \"B\" <&>"})
    EXPECT_NE(rtf.indexOf(QString::fromUtf8(text)), -1) << text << "\n" << rtf.toStdString();
}

TEST(RtfWriter, EscapesBracesBackslashesAndNonAscii) {
  QTextDocument doc;
  doc.setPlainText(QStringLiteral("a{b}\\c é €"));
  const QByteArray rtf = DocumentToRtf(doc);
  // A character outside ASCII becomes its decimal code followed by a question mark, written as hex
  // 3f, for readers without Unicode support: 233 is é and 8364 is €.
  EXPECT_NE(rtf.indexOf("a\\{b\\}\\\\c \\u233\\'3f \\u8364\\'3f"), -1) << rtf.constData();
  EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
  EXPECT_TRUE(rtf.trimmed().endsWith('}'));
}

}  // namespace
}  // namespace qvt::test
