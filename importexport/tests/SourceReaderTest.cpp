/*
 * Checks that member lists in CSV, Excel, OpenDocument, Word and HTML files load as the same
 * columns and records, and that damaged, oversized or unsupported files fail with a usable text.
 * Most tests write a source into the temporary directory, load it through a fresh TdmImportWithSM
 * and compare the result flattened to strings joined by "|". Others call the cell text functions,
 * the table sources or the grid reader directly, where a single value, a row count or the moment
 * of failure matters. A failed load comes back as a string too, so a comparison shows its reason.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>

#include "foundation/Exceptions.h"
#include "foundation/UserMessages.h"
#include "importexport/CellText.h"
#include "importexport/DocumentTableSource.h"
#include "importexport/GridImportReader.h"
#include "importexport/HtmlTableSource.h"
#include "importexport/ImportSourceReaders.h"
#include "importexport/dmImportWithSM.h"
#include "importexport/tests/ImportModuleTest.h"
#include "importexport/tests/SourceFixtures.h"
#include "memberdb/MainWindowServices.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "tableengine/sql/LORNEXTable.h"
#include "testsupport/TempDir.h"

namespace qvt::test {
namespace {

// The prefix of the texts for files that could not be analyzed. An empty worksheet gives a text
// without it, so a test can tell the two outcomes apart.
const QString kAnalyzing = QStringLiteral("An error was encountered analyzing your file: ");

// The content every format holds: dates, numbers, empty cells, a text with
// a comma and one with a line break.
QList<QJsonArray> MemberRows() {
  // The first row is the header, the other four are records. Between them they hold what a format
  // could easily lose: an absent name, a negative and a fractional number, a non-ASCII letter, and
  // a seven-digit number that must not gain separators or an exponent.
  return {
      {"Email", "Name", "Born", "Shoe", "Notes"},
      {"ann@example.com", "Ann Smith", Day("1980-05-01"), Num(38), "likes chess, and go"},
      {"bob@example.com", QJsonValue(), Day("2001-12-31"), Num(42.5), QJsonValue()},
      {"cid@example.com", QString::fromUtf8("Cid \xC3\x96z"), QJsonValue(), Num(-7), "two\nlines"},
      {"dee@example.com", "Dee", Day("1999-01-09"), Num(1234567), "x"},
  };
}

// The member rows stand on the middle sheet, so a reader that ignored the chosen name and took the
// first sheet would be noticed. The sheet without rows serves the test of the empty worksheet
// text.
QList<TFixtureSheet> Workbook() {
  return {{"Notes", {{"Read me"}, {"The members are on the next sheet"}}},
          {"Members", MemberRows()},
          {"Empty", {}}};
}

class SourceReaderTest : public ImportModuleTest {
protected:
  QString Path(const char* name) { return QString::fromStdString(dir.file(name)); }
  // The loaded table: the field names, then each record's values joined by "|".
  static QStringList Loaded(TdmImportWithSM& m) {
    // The first element is the line of names, so a table of four records gives five strings. An
    // empty value leaves nothing between two bars, which keeps the column positions visible in a
    // comparison.
    QStringList names, rows;
    m.GetFieldNames(names);
    rows << names.join(u'|');
    TLORNEXTable& t = m.tblImport();
    // The field values are those of the current record, so the cursor has to start at the first
    // record and move on after each line.
    for (t.First(); !t.Eof(); t.Next()) {
      QStringList values;
      for (int i = 0; i < m.FieldCount(); ++i) values << m.GetFieldValueText(i);
      rows << values.join(u'|');
    }
    return rows;
  }
  QStringList Load(const QString& file, const QString& table, bool header, QString* error = nullptr) {
    TdmImportWithSM module;
    module.SourceName = file;
    QString text;
    // The fifth argument decides whether a failure is also shown to the user; with false it is
    // reported through text alone. The last one tells whether the first row holds the column
    // names.
    const bool ok = module.LoadContentFromFile(file, table, true, text, false, header);
    if (error) *error = text;
    // A failure takes the place of the table, so a test expecting rows prints the reason instead
    // of an empty list.
    if (!ok) return {QStringLiteral("failed: ") + text};
    return Loaded(module);
  }
  // A workbook of one worksheet "S" holding Sheet, with SharedStrings as
  // its shared strings part when given.
  QString WorkbookWith(const char* name, const QString& Sheet, const QString& SharedStrings = QString()) {
    // Just the parts needed to reach one worksheet: the workbook names sheet S, its relationship
    // rId1 leads to s.xml, and that target is relative to the xl folder. The relationship types
    // are shortened to forms such as x/worksheet, so tests built on this also rely on the reader
    // not insisting on the full schema address.
    QJsonObject entries{{"xl/workbook.xml",
                         "<workbook xmlns:r='http://schemas.openxmlformats.org/officeDocument/2006/relationships'>"
                         "<sheets><sheet name='S' r:id='rId1'/></sheets></workbook>"},
                        {"xl/_rels/workbook.xml.rels",
                         "<Relationships><Relationship Id='rId1' Type='x/worksheet' Target='s.xml'/>" +
                             QString(SharedStrings.isEmpty() ? "" : "<Relationship Id='rId2' Type='x/sharedStrings' "
                                                                    "Target='strings.xml'/>") +
                             "</Relationships>"},
                        {"xl/s.xml", Sheet}};
    // The relationship above and this part depend on the same condition; one without the other
    // would leave a dangling target or a part nobody refers to.
    if (!SharedStrings.isEmpty()) entries.insert("xl/strings.xml", SharedStrings);
    return WriteFixtureBySpec("zip", Path(name), QJsonObject{{"entries", entries}});
  }
  // Reads a page through the grid reader.
  static QStringList HtmlRows(const QByteArray& page, bool header = false) {
    // The reader takes ownership of the source and picks the table itself, so a page with several
    // tables also tests that choice.
    TGridImportReader r(std::make_unique<THtmlTableSource>(page, "page.html"), -1, header);
    QStringList rows, values;
    QStringList names;
    for (const TImportColumn& c : r.Columns()) names << c.Name;
    // The names are added only on request; without a header the result is purely the records, the
    // first row among them.
    if (header) rows << names.join(u'|');
    while (r.NextRecord(values)) rows << values.join(u'|');
    return rows;
  }

  TempDir dir;
};

TEST_F(SourceReaderTest, CellValuesBecomeTheTextsAnImportReads) {
  // 0.1 + 0.2 is slightly more than 0.3 as a double, so the text must be rounded below full
  // precision. The thirteen-digit value, as long as a phone number, must still come out whole and
  // without an exponent.
  EXPECT_EQ(NumberCellText(42), "42");
  EXPECT_EQ(NumberCellText(42.5), "42.5");
  EXPECT_EQ(NumberCellText(0.1 + 0.2), "0.3");
  EXPECT_EQ(NumberCellText(4915112345678.0), "4915112345678");
  EXPECT_EQ(NumberCellText(-7), "-7");
  // Times are rounded to the second before they are cut to the wanted kind. 29342.4375 is day
  // 29342 plus 0.4375 * 24 = 10.5 hours. 0.99999999 lies under a millisecond before midnight and
  // wraps to 00:00:00, while 45000.999999999 as a date moves on to the next day; 45000.4 stays on
  // its own. 3e9 is beyond any date and keeps its number text.
  const struct {
    double Days;
    TCellDateKind Kind;
    const char* Text;
  } dates[] = {{29342, TCellDateKind::Date, "1980-05-01"},
               {29342.4375, TCellDateKind::DateTime, "1980-05-01 10:30:00"},
               {0.99999999, TCellDateKind::Time, "00:00:00"},
               {45000.4, TCellDateKind::Date, "2023-03-15"},
               {45000.999999999, TCellDateKind::Date, "2023-03-16"},
               {3e9, TCellDateKind::Date, "3000000000"}};
  for (const auto& d : dates) EXPECT_EQ(SerialDateCellText(d.Days, d.Kind), d.Text) << d.Days;
  // Letters count only where they act as date codes. Quoted text such as "day", colour names such
  // as [Red], a currency in brackets and the E of an exponent do not, yet [h] in brackets is still
  // an hour. A lone mmm is a month and so a date, whereas mm after h means minutes.
  const struct {
    const char* Code;
    TCellDateKind Kind;
  } formats[] = {{"General", TCellDateKind::None},      {"0.00", TCellDateKind::None},
                 {"#,##0.00 [$EUR]", TCellDateKind::None}, {"yyyy-mm-dd", TCellDateKind::Date},
                 {"d/m/yy h:mm", TCellDateKind::DateTime}, {"[h]:mm:ss", TCellDateKind::Time},
                 {"mmm", TCellDateKind::Date},            {"\"day\" 0", TCellDateKind::None},
                 {"[Red]0.0;[Blue]-0.0", TCellDateKind::None}, {"hh:mm AM/PM", TCellDateKind::Time},
                 {"0.00E+00", TCellDateKind::None}};
  for (const auto& f : formats) EXPECT_EQ(DateKindOfFormatCode(f.Code), f.Kind) << f.Code;
  EXPECT_EQ(IsoDateCellText("2024-03-01"), "2024-03-01");
  // The fraction of a second is dropped and the T becomes a space, which gives the same form as a
  // serial date. Text that cannot be parsed is returned unchanged rather than lost.
  EXPECT_EQ(IsoDateCellText("2024-03-01T10:30:05.5"), "2024-03-01 10:30:05");
  EXPECT_EQ(IsoDateCellText("soon"), "soon");
  EXPECT_EQ(IsoDurationCellText("PT10H30M05S"), "10:30:05");
  // Parts missing from a duration count as zero, so one hour becomes 01:00:00.
  EXPECT_EQ(IsoDurationCellText("PT1H"), "01:00:00");
  EXPECT_EQ(IsoDurationCellText("later"), "later");
}

TEST_F(SourceReaderTest, EveryFormatYieldsTheColumnsAndRowsOfItsCsv) {
  // The CSV file is the yardstick: the other formats are compared with what it loads as, not with
  // a second hand-written list. The checks that follow pin a few of its lines, so that all formats
  // being wrong in the same way would not pass.
  const QStringList expected = Load(WriteCsvFixture(Path("members.csv"), MemberRows()), QString(), true);
  // One line of names and four records. The line break inside a quoted field must not start a
  // sixth line, and the index accesses below need the list to be this long.
  ASSERT_EQ(expected.size(), 5) << expected.join("\n").toStdString();
  EXPECT_EQ(expected[0], "Email|Name|Born|Shoe|Notes");
  EXPECT_EQ(expected[2], "bob@example.com||2001-12-31|42.5|");
  const struct {
    const char* Kind;
    const char* File;
    const char* Sheet;
  } kinds[] = {{"xlsx", "members.xlsx", "Members"}, {"xlsx", "members.xlsm", "Members"},
               {"xls", "members.xls", "Members"},   {"ods", "members.ods", ""},
               {"odt", "members.odt", ""},          {"docx", "members.docx", ""},
               {"html", "members.html", ""}};
  for (const auto& k : kinds) {
    const QString file = Path(k.File);
    // Three ways to offer the same rows. The web page carries decoy tables in a script and in a
    // comment. OpenDocument and Word files get no table name, so the reader must pass over a table
    // of one empty cell and stop before the third. Workbooks are read by sheet name.
    if (QString(k.Kind) == "html") WriteHtmlFixture(file, MemberRows());
    else if (QString(k.Sheet).isEmpty())  // the first table with a data row is read
      WriteFixture(k.Kind, file, {{"Layout", {{QJsonValue()}}}, {"Members", MemberRows()}, {"Other", {{"zz"}}}});
    else WriteFixture(k.Kind, file, Workbook());
    EXPECT_EQ(Load(file, k.Sheet, true), expected) << k.File;
  }
}

TEST_F(SourceReaderTest, WorksheetsAreOfferedAndTheChosenOneIsRead) {
  for (const char* name : {"book.xlsx", "book.xls"}) {
    const QString file = WriteFixture(QString(name).section('.', 1), Path(name), Workbook());
    // The sheet used last is offered again: the view must point at Members, which is second in the
    // file, and not at the first name.
    ImportModuleSettings().LastUsedImportTable = "Members";
    TdmImportWithSM module;
    module.SourceName = file;
    const TImportSourceView view = module.ViewSource(QString(), true);
    ASSERT_TRUE(view.TablesRead) << name;
    EXPECT_EQ(view.TableNames, (QStringList{"Notes", "Members", "Empty"})) << name;
    EXPECT_EQ(view.TableNames.value(view.TableIndex), "Members");
    EXPECT_TRUE(view.HasTables);
    EXPECT_EQ(view.TableCaption, "Worksheet:");
    QString error;
    ASSERT_TRUE(module.LoadContentFromFile(file, view.TableNames.value(view.TableIndex), false, error, false, true))
        << error.toStdString();
    // The header row is not counted as a record.
    EXPECT_EQ(module.RowCount(), 4);
    // Field indexes start at zero, so 3 is the fourth column.
    EXPECT_EQ(module.GetFieldLabel(3), "Shoe");
    // Without a header row the first row still names the columns, and is data.
    ASSERT_TRUE(module.LoadContentFromFile(file, "notes", false, error, false, false)) << error.toStdString();
    // The sheet was asked for as "notes" but is called "Notes", so names are matched without
    // regard to case.
    EXPECT_EQ(Loaded(module), (QStringList{"Read me", "Read me", "The members are on the next sheet"}));
    // An empty worksheet and one the workbook does not have.
    EXPECT_FALSE(module.LoadContentFromFile(file, "Empty", false, error, true, true));
    // The failed load fills the same error variable that the successful ones used, here with a
    // text that has no analyzing prefix.
    EXPECT_EQ(error, "The specified worksheet of your Excel file does not contain any data");
    EXPECT_FALSE(module.LoadContentFromFile(file, "Missing", false, error, false, true));
    EXPECT_TRUE(error.startsWith(kAnalyzing + "The workbook ")) << error.toStdString();
  }
  // One message for each of the two formats, both from the empty sheet. The missing sheet was
  // loaded with the fifth argument false, so its text appears only in error.
  EXPECT_EQ(messages, (QStringList{"The specified worksheet of your Excel file does not contain any data",
                                   "The specified worksheet of your Excel file does not contain any data"}));
}

TEST_F(SourceReaderTest, ColumnNamingRulesHoldForSpreadsheets) {
  // Sheet1 has no header and begins with an address; Sheet2 has a header with a gap, a duplicate
  // and a number. Each is a case where a cell cannot serve as a column name as it stands.
  const QString file = WriteFixture("xlsx", Path("names.xlsx"),
                                    {{"Sheet1",
                                      {{"ann@example.com", QJsonValue(), "Ann"}, {"bob@example.com", QJsonValue(), "Bob"}}},
                                     {"Sheet2",
                                      {{"Email", QJsonValue(), "Name", "Name", Num(1999)},
                                       {"ann@example.com", "a", "b", "c", "d"}}}});
  // A first cell holding an address becomes Email_Field_1 instead of lending the address as a
  // name, and the empty second cell becomes Field1. The first row is still loaded as a record.
  EXPECT_EQ(Load(file, "Sheet1", false), (QStringList{"Email_Field_1|Field1|Ann", "ann@example.com||Ann", "bob@example.com||Bob"}));
  // Two ways of counting meet here. An unnamed column takes its index from zero, so the second is
  // Field1; a repeated name takes its position from one, so the second Name, in the fourth column,
  // is Name_4. A number gets the word Field in front.
  EXPECT_EQ(Load(file, "Sheet2", true).value(0), "Email|Field1|Name|Name_4|Field 1999");
  const QString ods = WriteFixture("ods", Path("names.ods"),
                                   {{"Sheet1", {{"Email", "", "Email", Num(2020)}, {"a@b.c", "x", "y", "z"}}}});
  // The empty string in this sheet is treated like a missing cell, and the repeated Email in the
  // third column becomes Email_3.
  EXPECT_EQ(Load(ods, "", true).value(0), "Email|Field1|Email_3|Field 2020");
}

TEST_F(SourceReaderTest, WorkbookCellsOfEveryKind) {
  // A1:B1 is merged over the first two columns. The merged text belongs to the first alone, so the
  // second gets a generated name, but it remains a column because the row below has a value in it.
  QJsonObject spec{{"sheets", QJsonArray{QJsonObject{
                                  {"name", "S"},
                                  {"rows", QJsonArray{QJsonArray{"Merged", QJsonValue(), "Flag", "When"},
                                                      QJsonArray{"a", "b", Flag(true),
                                                                 QJsonObject{{"dt", "2020-03-04T10:30:00"}}},
                                                      QJsonArray{"c", QJsonValue(), Flag(false), QJsonValue()}}},
                                  {"merge", QJsonArray{"A1:B1"}}}}}};
  const QString file = WriteFixtureBySpec("xlsx", Path("cells.xlsx"), spec);
  // Booleans are loaded as True and False, and a date with a time keeps both. The false flag must
  // not turn into an empty field.
  EXPECT_EQ(Load(file, "S", true),
            (QStringList{"Merged|Field1|Flag|When", "a|b|True|2020-03-04 10:30:00", "c||False|"}));
  // Inline strings, rich-text shared strings, formulas' cached values and
  // cells without references, in a workbook written by hand.
  const QJsonObject raw{
      {"entries",
       QJsonObject{
           {"xl/workbook.xml",
            "<workbook xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main' "
            "xmlns:r='http://schemas.openxmlformats.org/officeDocument/2006/relationships'>"
            "<workbookPr date1904='1'/><sheets><sheet name='Data' sheetId='1' r:id='rId1'/></sheets></workbook>"},
           {"xl/_rels/workbook.xml.rels",
            "<Relationships xmlns='http://schemas.openxmlformats.org/package/2006/relationships'>"
            "<Relationship Id='rId1' Type='http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet' "
            "Target='/xl/sheets/../worksheets/data.xml'/>"
            "<Relationship Id='rId2' Type='http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings' "
            "Target='strings.xml'/>"
            "<Relationship Id='rId3' Type='http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles' "
            "Target='styles.xml'/></Relationships>"},
           {"xl/strings.xml",
            "<sst xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'><si><r><t>Bold</t></r>"
            "<r><t xml:space='preserve'> Face</t></r><rPh><t>x</t></rPh></si></sst>"},
           {"xl/styles.xml",
            "<styleSheet xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'><numFmts>"
            "<numFmt numFmtId='170' formatCode='dd/mm/yyyy'/></numFmts><cellStyleXfs><xf numFmtId='14'/>"
            "</cellStyleXfs><cellXfs><xf numFmtId='0'/><xf numFmtId='170'/></cellXfs></styleSheet>"},
           {"xl/worksheets/data.xml",
            "<worksheet xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'><sheetData>"
            "<row r='2'><c t='s'><v>0</v></c><c t='inlineStr'><is><t>inline</t></is></c>"
            "<c r='E2'><f>1+1</f><v>2</v></c><c r='F2' s='1'><v>0</v></c></row>"
            "</sheetData><mergeCells count='0'/></worksheet>"}}}};
  // The same entries are packed a second time, so that a reader trusting the sizes in front of the
  // data would fail on this file and not on the first.
  QJsonObject streamed = raw;
  streamed["streamed"] = true;  // sizes after the data, as streaming writers put them
  // Cells without a reference follow each other into A and B; the next is E2, so C and D are empty
  // and named Field2 and Field3. The shared string joins its two runs and leaves out the phonetic
  // text. The formula gives its stored 2. Style 1 is the second entry of cellXfs, a date format;
  // counting cellStyleXfs as well would hit the plain number format. With the 1904 date system,
  // day 0 is 1904-01-01.
  for (const QString& handmade : {WriteFixtureBySpec("zip", Path("handmade.xlsx"), raw),
                                  WriteFixtureBySpec("zip", Path("streamed.xlsx"), streamed)})
    EXPECT_EQ(Load(handmade, "Data", false),
              (QStringList{"Bold Face|inline|Field2|Field3|Field 2|Field 1904-01-01", "Bold Face|inline|||2|1904-01-01"}))
        << handmade.toStdString();
}

TEST_F(SourceReaderTest, OpenDocumentRepeatsAndCoveredCellsAreBounded) {
  // Table A is as large as a sheet but empty, so it must be passed over without being expanded. In
  // B the header has a spanned cell, a run of two spaces and an annotation that is not part of the
  // text. The numbers show 1,5 but carry 1.5 as their value, and the value is what counts. The %1
  // leaves room for one more row before the two billion empty ones.
  const QString content =
      "<office:document-content xmlns:office='urn:oasis:names:tc:opendocument:xmlns:office:1.0' "
      "xmlns:table='urn:oasis:names:tc:opendocument:xmlns:table:1.0' "
      "xmlns:text='urn:oasis:names:tc:opendocument:xmlns:text:1.0'><office:body><office:spreadsheet>"
      "<table:table table:name='A'><table:table-row table:number-rows-repeated='1048576'>"
      "<table:table-cell table:number-columns-repeated='16384'/></table:table-row></table:table>"
      "<table:table table:name='B'><table:table-header-rows><table:table-row>"
      "<table:table-cell table:number-columns-spanned='2'><text:p>Wide</text:p></table:table-cell>"
      "<table:covered-table-cell/><table:table-cell><text:p>C<text:s text:c='2'/>D</text:p>"
      "<office:annotation><text:p>note</text:p></office:annotation></table:table-cell>"
      "</table:table-row></table:table-header-rows>"
      "<table:table-row table:number-rows-repeated='3'><table:table-cell table:number-columns-repeated='2' "
      "office:value-type='float' office:value='1.5'><text:p>1,5</text:p></table:table-cell>"
      "<table:table-cell table:number-columns-repeated='2'/><table:table-cell office:value-type='boolean' "
      "office:boolean-value='true'/><table:table-cell office:value-type='date' office:date-value='2024-02-29'/>"
      "<table:table-cell office:value-type='time' office:time-value='PT07H05M00S'/></table:table-row>%1"
      "<table:table-row table:number-rows-repeated='2000000000'><table:table-cell "
      "table:number-columns-repeated='16384'/></table:table-row>"
      "<table:table-row><table:table-cell><text:p>late</text:p></table:table-cell></table:table-row>"
      "</table:table></office:spreadsheet></office:body></office:document-content>";
  // Here the extra row is left out, so three repeated rows are the only data.
  const QString file = WriteFixtureBySpec(
      "zip", Path("repeats.ods"), QJsonObject{{"entries", QJsonObject{{"content.xml", content.arg("")}}}});
  QString error;
  // The covered cell becomes Field1, and the last four columns get names although the header row
  // ends at the third, because the records are wider than the header.
  EXPECT_EQ(Load(file, "", true, &error),
            (QStringList{"Wide|Field1|C  D|Field3|Field4|Field5|Field6", "1.5|1.5|||True|2024-02-29|07:05:00",
                         "1.5|1.5|||True|2024-02-29|07:05:00", "1.5|1.5|||True|2024-02-29|07:05:00"}))
      << error.toStdString();  // the row after the last row a sheet can have is not read
  // A value repeated past the last column is cut there.
  const QString wide = WriteFixtureBySpec(
      "zip", Path("wide.ods"),
      QJsonObject{{"entries", QJsonObject{{"content.xml", content.arg("<table:table-row><table:table-cell "
                                                                      "table:number-columns-repeated='99999'>"
                                                                      "<text:p>x</text:p></table:table-cell>"
                                                                      "</table:table-row>")}}}});
  // The grid reader is used directly because the column count is of interest here, not the loaded
  // values.
  TGridImportReader reader(std::make_unique<TOdfTableSource>(wide), -1, true);
  EXPECT_EQ(reader.Columns().size(), TImportRowSource::kMaxColumns);
  // Three repeated rows and the wide one; the row behind the two billion empty ones is again not
  // among them.
  EXPECT_EQ(reader.RecordCount(), 4);
}

// Repeats, far cell references, spans and shared strings stand for cells
// and text the reader produces one by one: beyond the caps the table is
// refused, and a repeat that would take it there is refused before any of
// its rows is read.
TEST_F(SourceReaderTest, TablesThatExpandPastTheCapsAreRefused) {
  const QString odfStart =
      "<office:document-content xmlns:office='urn:oasis:names:tc:opendocument:xmlns:office:1.0' "
      "xmlns:table='urn:oasis:names:tc:opendocument:xmlns:table:1.0' "
      "xmlns:text='urn:oasis:names:tc:opendocument:xmlns:text:1.0'><office:body><office:spreadsheet>"
      "<table:table table:name='A'>";
  const QString odfEnd = "</table:table></office:spreadsheet></office:body></office:document-content>";
  // 1,048,576 rows of 16,384 cells: 17 billion cells from a file of about 500 bytes.
  const QString bomb = odfStart +
                       "<table:table-row table:number-rows-repeated='1048576'>"
                       "<table:table-cell table:number-columns-repeated='16384'><text:p>x</text:p></table:table-cell>"
                       "</table:table-row>" + odfEnd;
  // One row as wide as a sheet, then a million rows of one value that each
  // record is widened to.
  const QString wideThenLong =
      odfStart +
      "<table:table-row><table:table-cell table:number-columns-repeated='16384'><text:p>w</text:p>"
      "</table:table-cell></table:table-row><table:table-row table:number-rows-repeated='1048575'>"
      "<table:table-cell><text:p>x</text:p></table:table-cell></table:table-row>" + odfEnd;
  // Long texts repeated: a value over many cells, blanks over many rows, a
  // shared string named by many cells.
  const QString longValue = odfStart +
                            "<table:table-row><table:table-cell table:number-columns-repeated='16384'><text:p>" +
                            QString(20000, u'v') + "</text:p></table:table-cell></table:table-row>" + odfEnd;
  // Each row holds 300 runs of 1000 blanks, so 300,000 characters, and a thousand rows make 300
  // million. A cap on cells alone would let this through, since there are just 1000 of them.
  const QString blanks = odfStart + "<table:table-row table:number-rows-repeated='1000'><table:table-cell><text:p>" +
                         QString("<text:s text:c='1000'/>").repeated(300) + "x</text:p></table:table-cell>"
                         "</table:table-row>" + odfEnd;
  const QString sheetStart = "<worksheet xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'><sheetData>";
  // 3000 cells name one string of 100,000 characters. The file stores it once, but the cells stand
  // for 300 million characters.
  const QString sharedSheet = sheetStart + QString("<row><c t='s'><v>0</v></c></row>").repeated(3000) +
                              "</sheetData></worksheet>";
  const QString strings = "<sst><si><t>" + QString(100000, u's') + "</t></si></sst>";
  QString wideRows;  // rows that each name only their last cell
  // XFD is column 16,384, so each row is filled with empty cells up to there: 2000 rows make about
  // 33 million cells from 2000 written ones.
  for (int i = 0; i < 2000; ++i) wideRows += QStringLiteral("<row><c r='XFD%1'><v>1</v></c></row>").arg(i + 1);
  const QString wideSheet = sheetStart + wideRows + "</sheetData></worksheet>";
  const struct {
    QString File;
    const char* Table;
  } cases[] = {
      {WriteFixtureBySpec("zip", Path("bomb.ods"), QJsonObject{{"entries", QJsonObject{{"content.xml", bomb}}}}), ""},
      {WorkbookWith("wide.xlsx", wideSheet), "S"},
      {WriteFixtureBySpec("zip", Path("long.ods"), QJsonObject{{"entries", QJsonObject{{"content.xml", wideThenLong}}}}),
       ""},
      {WriteFixtureBySpec("zip", Path("value.ods"), QJsonObject{{"entries", QJsonObject{{"content.xml", longValue}}}}),
       ""},
      {WriteFixtureBySpec("zip", Path("blanks.ods"), QJsonObject{{"entries", QJsonObject{{"content.xml", blanks}}}}),
       ""},
      {WorkbookWith("shared.xlsx", sharedSheet, strings), "S"},
  };
  for (const auto& c : cases) {
    QString error;
    QElapsedTimer timer;
    timer.start();
    // The rows are not needed; what counts is the text of the failure and how soon it comes.
    const QStringList rows = Load(c.File, c.Table, true, &error);
    EXPECT_TRUE(error.contains("too large to import")) << c.File.toStdString() << ": " << error.toStdString();
    // The bound is generous for slow machines, yet far too short for expanding such a table to its
    // end.
    EXPECT_LT(timer.elapsed(), 20000) << c.File.toStdString();
  }
  // Confirms that the first case really is a small file, so a limit on file size could not have
  // refused it.
  QFile bombFile(cases[0].File);
  EXPECT_LT(bombFile.size(), 1024);
  // The repeat is refused as it is read: the first row already lies past the cap.
  TOdfTableSource source(cases[0].File);
  // A source has to be told which table to read before rows are asked for; index 0 is the only
  // table here.
  source.StartTable(0);
  QStringList cells;
  int row = 0;
  QElapsedTimer timer;
  timer.start();
  // The very first call must fail. Handing out rows until the cap is reached would also end in an
  // error, but only after much work.
  EXPECT_THROW(source.NextRow(cells, row), EError);
  EXPECT_LT(timer.elapsed(), 1000);
  // Empty repeats stay free, and a repeated row under the cap is read whole.
  const QString fine =
      odfStart +
      "<table:table-row table:number-rows-repeated='1000'><table:table-cell table:number-columns-repeated='3'>"
      "<text:p>v</text:p></table:table-cell><table:table-cell table:number-columns-repeated='16000'/></table:table-row>"
      "<table:table-row table:number-rows-repeated='1000000'><table:table-cell table:number-columns-repeated='16384'/>"
      "</table:table-row>" + odfEnd;
  TGridImportReader reader(
      std::make_unique<TOdfTableSource>(
          WriteFixtureBySpec("zip", Path("fine.ods"), QJsonObject{{"entries", QJsonObject{{"content.xml", fine}}}})),
      -1, false);
  // The 16,000 empty cells at the end of each row do not count as columns, and the million empty
  // rows add no records. With no header row, all 1000 repeated rows are data.
  EXPECT_EQ(reader.Columns().size(), 3);
  EXPECT_EQ(reader.RecordCount(), 1000);
}

TEST_F(SourceReaderTest, HtmlTablesAreReadTolerantly) {
  // Cells and rows left open, entities, spans, a table inside a cell, "th"
  // headers, upper-case tags and attributes holding ">".
  const QByteArray page =
      "<p>Intro &amp; more</p><table><tr><th>Name<th title='a>b'>E-Mail</tr>"
      "<tr><td>M&uuml;ller&nbsp;&#38;&#x53;ohn &unknown; &lt;x&gt;<td>mueller@example.com"
      "<tr><TD colspan=\"2\">Wide<TR><td>Inner <table><tr><td>one</td><td>two</td></tr></table> end<td>x</td>"
      "<tr><td>line<br>break</td><td></td></tr></table><table><tr><td>second</td></tr></table>";
  // A new cell or row tag closes the one left open, and the ">" inside the title attribute does
  // not end its tag. Known entities are decoded, a non-breaking space becomes a plain one, and an
  // unknown entity stays as written. A colspan of 2 adds an empty field, the inner table's texts
  // flow into the cell around it, and a br becomes a line break. The second table is not read.
  EXPECT_EQ(HtmlRows(page, true), (QStringList{"Name|E-Mail", QString::fromUtf8("M\xC3\xBCller &Sohn &unknown; <x>|mueller@example.com"),
                                               "Wide|", "Inner one two end|x", "line\nbreak|"}));
  // The first table with a data row is the source.
  EXPECT_EQ(HtmlRows("<table><tr><th>Only a header</th></tr></table><table><tr><td>H</td></tr><tr><td>d</td></tr></table>",
                     true),
            (QStringList{"H", "d"}));
  // A malformed number is left as it stands, code 0 becomes the replacement character, and an
  // entity at the end of the text is decoded even without its semicolon.
  EXPECT_EQ(DecodeHtmlEntities("&euro;&#8364;&#xZZ;&#0;&amp"), QString::fromUtf8("\xE2\x82\xAC\xE2\x82\xAC&#xZZ;\xEF\xBF\xBD&"));
  // Windows-1252 text declared as such, and text that is not valid UTF-8.
  EXPECT_EQ(HtmlRows("<meta charset=windows-1252><table><tr><td>\x80 M\xFCller</td></tr></table>"),
            QStringList{QString::fromUtf8("\xE2\x82\xAC M\xC3\xBCller")});
}

TEST_F(SourceReaderTest, DamagedFilesGiveTheLoadErrorText) {
  // Real files are made first and cut afterwards, so the damaged copies begin exactly like valid
  // ones.
  const QString good = WriteFixture("xlsx", Path("good.xlsx"), {{"Members", MemberRows()}});
  QFile in(good);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  const QByteArray bytes = in.readAll();
  const QString docx = WriteFixture("docx", Path("good.docx"), {{"Members", MemberRows()}});
  QFile inDocx(docx);
  ASSERT_TRUE(inDocx.open(QIODevice::ReadOnly));
  const QByteArray docxBytes = inDocx.readAll();
  const QString sheetStart = "<worksheet xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'>";
  // The entities here would expand to just five short words, so it is the declaration itself that
  // is refused, not the size of the result.
  const QString laughs =
      "<?xml version='1.0'?><!DOCTYPE lolz [<!ENTITY lol 'lol'><!ENTITY lol2 '&lol;&lol;&lol;&lol;&lol;'>]>" +
      sheetStart + "<sheetData><row><c t='inlineStr'><is><t>&lol2;</t></is></c></row></sheetData></worksheet>";
  // An entity that points to a file outside the workbook has to end in the same refusal as one
  // defined inside it.
  const QString external = "<?xml version='1.0'?><!DOCTYPE x [<!ENTITY e SYSTEM 'file:///etc/passwd'>]>" + sheetStart +
                           "<sheetData><row><c t='inlineStr'><is><t>&e;</t></is></c></row></sheetData></worksheet>";
  const struct {
    QString File;
    const char* Expected;  // a part of the error text
  } cases[] = {
      {WriteImportFile(Path("cut.xlsx"), bytes.left(bytes.size() / 2)), "cut.xlsx cannot be read"},
      {WriteImportFile(Path("cut.docx"), docxBytes.left(docxBytes.size() - 30)), "cut.docx cannot be read"},
      {WriteImportFile(Path("text.xlsx"), "Email,Name\n"), "text.xlsx cannot be read"},
      {WorkbookWith("badxml.xlsx", sheetStart + "<sheetData><row><c><v>1</v></row></sheetData>"), "is not valid XML"},
      {WorkbookWith("laughs.xlsx", laughs), "declares a document type"},
      {WorkbookWith("external.xlsx", external), "declares a document type"},
      {WriteFixtureBySpec("zip", Path("bomb.ods"), QJsonObject{{"big", QJsonObject{{"content.xml", 200 << 20}}}}),
       "unpacks to more than 128 MB"},
      // Headers that claim less than the entry holds: reading stops at the bound.
      {WriteFixtureBySpec("zip", Path("lying.ods"), QJsonObject{{"lie", 200 << 20}}), "unpacks to more than 128 MB"},
      {WriteImportFile(Path("broken.xls"), QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(600, '\x07')),
       "broken.xls cannot be read"},
      {WriteImportFile(Path("open.html"), "<table><tr><td>ann@example.com</td></tr>\n<tr><td>cut"),
       "the table that begins on line 1 is not closed"},
  };
  for (const auto& c : cases) {
    // The longer suffix is tested by its own check, as ".xlsx" does not end with ".xls". S is the
    // sheet that WorkbookWith creates; the cut and text files fail before any sheet name matters.
    const QString table = c.File.endsWith(".xlsx") ? "S" : c.File.endsWith(".xls") ? "Sheet1" : "";
    QString error;
    const QStringList rows = Load(c.File, table, true, &error);
    // Both parts are needed: the prefix shows that the failure went through the normal load path,
    // the rest that it failed for the expected reason.
    EXPECT_TRUE(error.startsWith(kAnalyzing) && error.contains(c.Expected))
        << c.File.toStdString() << ": " << error.toStdString();
  }
  // The worksheet list of a workbook that is no zip cannot be read.
  EXPECT_THROW(ImportTableNames(iftExcel, Path("cut.xlsx")), std::exception);
  // Asking for the sheet names has no error text to fill, so the failure arrives as an exception
  // and not as an empty list, which would look like a workbook without sheets.
  EXPECT_THROW(ImportTableNames(iftExcel, Path("text.xlsx")), std::exception);
  EXPECT_THROW(ImportTableNames(iftExcel, Path("broken.xls")), std::exception);
}

TEST_F(SourceReaderTest, KindsNoLibraryReadsAreRefusedWithTheWayOut) {
  // The upper-case MDB checks that the suffix is compared without regard to case; the text must
  // then name it as .mdb.
  const struct {
    const char* File;
    const char* WayOut;
  } cases[] = {{"a.xlsb", "save it as .xlsx or .csv"},
               {"a.doc", "save it as .docx or .html"},
               {"a.MDB", "through ODBC"},
               {"a.adt", "through ODBC"}};
  for (const auto& c : cases) {
    const QString file = WriteImportFile(Path(c.File), "whatever");
    TdmImportWithSM module;
    QString error;
    // Each case expects exactly one message, so those of the case before must be gone.
    messages.clear();
    EXPECT_FALSE(module.LoadContentFromFile(file, QString(), false, error, true, true));
    EXPECT_TRUE(error.contains(c.WayOut)) << error.toStdString();
    EXPECT_TRUE(error.contains(QFileInfo(c.File).suffix().toLower().prepend(u'.'))) << error.toStdString();
    // The fifth argument is true in this load, so the user sees the same text that the caller
    // receives.
    EXPECT_EQ(messages, QStringList{error});
    // The refusal can also be had without loading, and both ways must give the same words.
    EXPECT_EQ(RefusedImportSourceText(file), error);
  }
  // An empty text means that the kind is not refused. The test writes no file of this name, so the
  // suffix alone has to settle it.
  EXPECT_TRUE(RefusedImportSourceText("a.xlsx").isEmpty());
}

}  // namespace
}  // namespace qvt::test
