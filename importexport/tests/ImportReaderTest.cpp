#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QStringList>

#include "foundation/DebugLogHook.h"
#include "foundation/UserMessages.h"
#include "importexport/DelimitedTextReader.h"
#include "importexport/ImportLines.h"
#include "importexport/dmImportWithSM.h"
#include "importexport/tests/ImportModuleTest.h"
#include "importexport/tests/ImportTestSupport.h"
#include "memberdb/MainWindowServices.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "testsupport/TempDir.h"

namespace qvt::test {
namespace {

class ImportReaderTest : public ImportModuleTest {
protected:
  QString File(const char* name, const QByteArray& bytes) {
    return WriteImportFile(QString::fromStdString(dir.file(name)), bytes);
  }
  static QStringList All(TImportReader& r) {
    QStringList rows, values;
    while (r.NextRecord(values)) rows << values.join(u'/') + QStringLiteral("@") + QString::number(r.RecordIndex());
    return rows;
  }

  TempDir dir;
};

TEST_F(ImportReaderTest, DelimitedRecordsKeepQuotedSeparatorsLineBreaksAndEmptyFields) {
  const QString f = File("a.csv",
                         "\xEF\xBB\xBF" "Email,Name,Notes\r\n"
                         "ann@example.com,\"Smith, Ann\",\"two\r\nlines\"\r\n"
                         "\r\n"
                         "bob@example.com,,\"say \"\"hi\"\"\"\n"
                         "cid@example.com\n");
  TDelimitedTextReader r(f, u',', true);
  EXPECT_EQ(r.HeaderValues(), (QStringList{"Email", "Name", "Notes"}));
  EXPECT_EQ(r.RecordCount(), 3);
  const QList<TImportColumn> columns = r.Columns();
  ASSERT_EQ(columns.size(), 3);
  EXPECT_EQ(columns[0].Name, "Email");
  EXPECT_EQ(columns[0].Size, 15);  // the widest value, in bytes
  EXPECT_EQ(columns[2].Size, 10);
  EXPECT_EQ(All(r), (QStringList{"ann@example.com/Smith, Ann/two\r\nlines@1", "bob@example.com//say \"hi\"@4",
                                 "cid@example.com//@5"}));
}

// A record split character by character: a field that begins with a quote
// is quoted until a single quote, a doubled one gives one quote.
QStringList ReferenceSplit(const QString& Record, QChar Separator) {
  QStringList fields;
  QString field;
  bool quoted = false, atStart = true;
  for (qsizetype i = 0; i < Record.size(); ++i) {
    const QChar c = Record[i];
    if (quoted) {
      if (c == u'"' && i + 1 < Record.size() && Record[i + 1] == u'"') {
        field += c;
        ++i;
      } else if (c == u'"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == Separator) {
      fields << field;
      field.clear();
      atStart = true;
      continue;
    } else if (c == u'"' && atStart) {
      quoted = true;
    } else {
      field += c;
    }
    atStart = false;
  }
  return fields << field;
}

TEST_F(ImportReaderTest, RecordsSplitIntoFields) {
  const struct {
    const char* Record;
    QStringList Fields;
  } cases[] = {
      {"a,b", {"a", "b"}},
      {"", {""}},
      {"a,", {"a", ""}},
      {",", {"", ""}},
      {"\"a,b\",c", {"a,b", "c"}},
      {"\"a\"\"b\"", {"a\"b"}},
      {"\"ab\"cd,e", {"abcd", "e"}},
      {"x\"y\",z", {"x\"y\"", "z"}},
      {"\"unclosed,rest", {"unclosed,rest"}},
      {"\"ab\"\"", {"ab\""}},
      {"\"\",\"\"", {"", ""}},
      {"a,\" b \" ,c", {"a", " b  ", "c"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TDelimitedTextReader::SplitRecord(c.Record, u','), c.Fields) << c.Record;
    EXPECT_EQ(ReferenceSplit(c.Record, u','), c.Fields) << c.Record;
  }
  // A quote as the separator never opens a quoted field.
  EXPECT_EQ(TDelimitedTextReader::SplitRecord("\"a\"b", u'"'), (QStringList{"", "a", "b"}));
  // Random records of the characters that matter split as the reference does.
  QRandomGenerator random(20261217);
  const QString alphabet = QString::fromUtf8("a,\";\t \xC3\xA9");
  for (int round = 0; round < 5000; ++round) {
    QString record;
    for (int i = int(random.bounded(16)); i > 0; --i) record += alphabet[int(random.bounded(int(alphabet.size())))];
    for (const QChar separator : {QChar(u','), QChar(u';'), QChar(u'\t')})
      ASSERT_EQ(TDelimitedTextReader::SplitRecord(record, separator), ReferenceSplit(record, separator))
          << record.toStdString();
  }
}

TEST_F(ImportReaderTest, TextIsUtf8OrWindows1252AndSeparatorsAreAsGiven) {
  const QString f = File("b.txt", "M\xC3\xBCller\tZ\xFCrich\n");
  TDelimitedTextReader r(f, u'\t', false);
  QStringList values;
  ASSERT_TRUE(r.NextRecord(values));
  EXPECT_EQ(values, (QStringList{QString::fromUtf8("M\xC3\xBCller"), QString::fromUtf8("Z\xC3\xBCrich")}));
  EXPECT_TRUE(r.Columns()[0].Name.isEmpty());
}

TEST_F(ImportReaderTest, AnUnclosedQuoteLongerThanTheLimitIsAnErrorNotAWholeFileRecord) {
  QByteArray bytes = "a,\"open\n";
  bytes += QByteArray(TDelimitedTextReader::kMaxRecordBytes + 10, 'x');
  TDelimitedTextReader r(File("c.csv", bytes), u',', false);
  EXPECT_THROW(r.RecordCount(), std::exception);
}

// Each line added to an open quoted field is looked at once: 786 KB with a
// quote open over 262,144 lines took minutes when the record was scanned
// again after every line.
TEST_F(ImportReaderTest, AQuoteOpenOverManyLinesIsReadInOnePass) {
  constexpr int kLines = 262144;
  QByteArray bytes = "\"";
  bytes.reserve(3 * kLines + 1);
  for (int i = 0; i < kLines; ++i) bytes += "ab\n";
  QElapsedTimer timer;
  timer.start();
  TDelimitedTextReader r(File("open.csv", bytes), u',', false);
  ASSERT_EQ(r.RecordCount(), 1);
  QStringList values;
  ASSERT_TRUE(r.NextRecord(values));
  ASSERT_EQ(values.size(), 1);
  EXPECT_EQ(values.first().size(), 3 * kLines - 1);  // the file's last line end is the record's
  EXPECT_TRUE(values.first().startsWith(u"ab\nab\n"));
  EXPECT_FALSE(r.NextRecord(values));
  EXPECT_LT(timer.elapsed(), 5000) << "one pass takes well under a second";
}

// Each record is widened to the widest: one record of 40,001 fields and a
// thousand short ones stand for 40 million cells.
TEST_F(ImportReaderTest, RecordsThatWidenPastTheCellCapAreRefused) {
  QByteArray bytes = QByteArray(40000, ',') + "\n";
  for (int i = 0; i < 1000; ++i) bytes += "x\n";
  TDelimitedTextReader wide(File("wide.csv", bytes), u',', false);
  try {
    wide.RecordCount();
    ADD_FAILURE() << "read";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("too large to import"), std::string::npos) << e.what();
  }
  TDelimitedTextReader fine(File("fine.csv", QByteArray(100, ',') + "\nx\n"), u',', false);
  EXPECT_EQ(fine.Columns().size(), 101);
}

TEST_F(ImportReaderTest, LineFilesAreReadLineByLineWithTheirCount) {
  TImportLineFile lines(File("d.txt", "one\r\ntwo\n\nthree"));
  EXPECT_EQ(lines.Count(), 4);
  QStringList read;
  QString line;
  while (lines.Next(line)) read << line;
  EXPECT_EQ(read, (QStringList{"one", "two", "", "three"}));
  TImportLineFile missing(QString::fromStdString(dir.file("none.txt")));
  EXPECT_THROW(missing.Count(), std::exception);
}

TEST_F(ImportReaderTest, FileKindsBySuffix) {
  const struct {
    const char* Name;
    int Kind;
  } cases[] = {{"a.CSV", iftText}, {"a.asc", iftText}, {"b.xlsx", iftExcel}, {"c.mdb", iftAccess},
               {"d.odt", iftOpenOffice}, {"d.ods", iftOpenOffice}, {"e.adt", iftAdvantage}, {"f.HTML", iftHtml},
               {"g.docx", iftWord}, {"h.xscript", iftScript}, {"i.formtxt", iftNone}, {"", iftNone}};
  for (const auto& c : cases) EXPECT_EQ(ImportFileTypeOfName(c.Name), c.Kind) << c.Name;
  TdmImportWithSM module;
  module.DataSourceMode = true;
  EXPECT_EQ(module.GetImportFileType("a.csv"), iftDataSource);
}

TEST_F(ImportReaderTest, SeparatorOfTextFiles) {
  EXPECT_EQ(ImportTextSeparator("a.csv", ";"), u',');
  EXPECT_EQ(ImportTextSeparator("a.CSV", "Tab"), u',');
  EXPECT_EQ(ImportTextSeparator("a.txt", ""), u',');
  EXPECT_EQ(ImportTextSeparator("a.txt", "Tab"), u'\t');
  EXPECT_EQ(ImportTextSeparator("a.txt", "t"), u'\t');
  EXPECT_EQ(ImportTextSeparator("a.txt", ";"), u';');
}

TEST_F(ImportReaderTest, ColumnNamingRules) {
  const struct {
    const char* Column;
    int Index;
    const char* Field;
  } cases[] = {
      {"Email", 0, "Email"},
      {"", 1, "Field1"},
      {"  ", 2, "Field2"},
      {"ann@example.com", 0, "Email_Field_1"},
      {"first.name", 3, "Email_Field_4"},
      {"[Name]", 0, "Name"},
      {"[]", 4, "Field5"},
      {"1999", 0, "Field 1999"},
      {"_under", 0, "_under"},
      {"  Padded Name ", 0, "Padded Name"},
      {"A very long column name that goes past thirty", 0, "A very long column name that g"},
  };
  for (const auto& c : cases) {
    TdmImportWithSM module;
    QList<TImportColumn> columns;
    for (int i = 0; i <= c.Index; ++i) columns << TImportColumn{QStringLiteral("Other%1").arg(i), {}, 10};
    columns[c.Index].Name = c.Column;
    module.SMImportCreateStructure(columns);
    EXPECT_EQ(module.tblImport().Field(c.Index)->FieldName(), c.Field) << c.Column;
  }
  // Two columns of one name: the second gets its index plus 1.
  TdmImportWithSM module;
  module.SMImportCreateStructure({{"Name", {}, 5}, {"name", {}, 5}, {"Name", {}, 5}});
  EXPECT_EQ(module.tblImport().Field(1)->FieldName(), "name_2");
  EXPECT_EQ(module.tblImport().Field(2)->FieldName(), "Name_3");
  EXPECT_THROW(module.SMImportCreateStructure({}), std::exception);
}

TEST_F(ImportReaderTest, FieldKindsOfColumns) {
  TdmImportWithSM module;
  module.SMImportCreateStructure({{"a", TImportColumnKind::Text, 40},
                                  {"b", TImportColumnKind::Text, 0},
                                  {"c", TImportColumnKind::Text, 500},
                                  {"d", TImportColumnKind::Text, 251},
                                  {"e", TImportColumnKind::Integer, 0},
                                  {"f", TImportColumnKind::Float, 0},
                                  {"g", TImportColumnKind::Date, 0},
                                  {"h", TImportColumnKind::Boolean, 0},
                                  {"i", TImportColumnKind::Memo, 0},
                                  {"j", TImportColumnKind::Other, 0}});
  const TFieldType expected[] = {ftString, ftMemo, ftMemo, ftMemo, ftInteger, ftFloat, ftDate, ftBoolean, ftMemo, ftString};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(module.tblImport().Field(i)->DataType(), expected[i]) << i;
}

TEST_F(ImportReaderTest, LoadsTextFilesIntoTheMemoryTableAndCachesTheLoad) {
  const QString f = File("members.csv", "Email,Name\nann@example.com;x,Ann\nbob@example.com,\"Bob, Jr\"\n");
  ImportModuleSettings().DefaultDelimiter = ";";  // a CSV file is read with "," all the same
  TdmImportWithSM module;
  int reads = 0;
  module.ReaderFactory = [&reads](int Kind, const QString& File, const QString& Table, QChar Sep, bool Header) {
    ++reads;
    return CreateImportReader(Kind, File, Table, Sep, Header);
  };
  module.SourceName = f;
  QString error;
  ASSERT_TRUE(module.LoadContentFromFile(f, QString(), false, error, true, false)) << error.toStdString();
  EXPECT_EQ(module.FieldCount(), 2);
  EXPECT_EQ(module.RowCount(), 3);
  EXPECT_TRUE(module.IsFileLoaded());
  EXPECT_EQ(module.GetFieldLabel(0), "Field0");  // no header row: the first line is data
  ASSERT_TRUE(module.LoadContentFromFile(f, QString(), false, error, true, false));
  EXPECT_EQ(reads, 1);
  ASSERT_TRUE(module.LoadContentFromFile(f, QString(), true, error, true, false));
  EXPECT_EQ(reads, 2);
  ASSERT_TRUE(module.LoadContentFromFile(f, QString(), false, error, true, true));
  EXPECT_EQ(reads, 3);
  EXPECT_EQ(module.RowCount(), 2);
  QStringList names;
  module.GetFieldNames(names);
  EXPECT_EQ(names, (QStringList{"Email", "Name"}));
  EXPECT_EQ(module.GetFieldIndex("name"), 1);
  module.tblImport().First();
  EXPECT_EQ(module.GetFieldValueText(0), "ann@example.com;x");
  EXPECT_EQ(module.GetFieldIndex("none"), -1);
  module.tblImport().First();
  module.tblImport().Next();
  EXPECT_EQ(module.GetFieldValueText(1), "Bob, Jr");
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ImportReaderTest, TabSeparatedTextWithTheRememberedTab) {
  const QString f = File("members.txt", "Email\tCity\nann@example.com\tBonn\n");
  ImportModuleSettings().DefaultDelimiter = "Tab";
  TdmImportWithSM module;
  QString error;
  ASSERT_TRUE(module.LoadContentFromFile(f, QString(), false, error, false, true));
  EXPECT_EQ(module.FieldCount(), 2);
  EXPECT_EQ(module.GetFieldLabel(1), "City");
}

TEST_F(ImportReaderTest, LoadFailuresAndTheirMessages) {
  TdmImportWithSM module;
  QString error;
  const struct {
    QString File;
    QString Table;
    const char* Text;
  } cases[] = {
      {"", "", "You have not specified an import file."},
      {File("a.xlsx", "x"), "", "Your file could not be imported. Either it does not contain entries, or the file is "
                                "already open in another application."},
      {File("a.xscript", "x"), "", "You have specified an unknown import file type."},
      {File("a.xlsx", "x"), "Sheet1", "An error was encountered analyzing your file: The file a.xlsx cannot be read: "
                                      "Not a zip archive"},
      {File("a.dat", "x"), "", "You have specified an unknown import file type."},
      {File("empty.csv", "\r\n\r\n"), "", "An error was encountered analyzing your file: No valid columns found in "
                                          "import file"},
      {File("header.csv", "Email,Name\n"), "", "The specified import file does not contain any data"},
  };
  for (const auto& c : cases) {
    messages.clear();
    EXPECT_FALSE(module.LoadContentFromFile(c.File, c.Table, false, error, true, true)) << c.Text;
    EXPECT_EQ(error, c.Text);
    EXPECT_EQ(messages, QStringList{c.Text});
  }
  EXPECT_EQ(ImportModuleSettings().LastUsedImportTable, "Sheet1");
}

TEST_F(ImportReaderTest, CancellingTheAnalysisFailsTheLoad) {
  QByteArray bytes;
  for (int i = 0; i < 50; ++i) bytes += "m" + QByteArray::number(i) + "@example.com\n";
  const QString f = File("many.csv", bytes);
  MainWindowServices().ShowProgress = [](const QString&, const QString&, int, int, bool, bool) { return false; };
  TdmImportWithSM module;
  module.SourceName = f;
  QString error;
  EXPECT_FALSE(module.LoadContentFromFile(f, QString(), false, error, false, false));
  EXPECT_TRUE(module.Cancelled());
}

TEST_F(ImportReaderTest, FiltersQuoteNamesAndValuesAndListUpperCasedAddresses) {
  const QString f = File("f.csv",
                         "Email,Country\nann@example.com,DE\nBob@Example.com,UK\ncid@example.com,O'Neil\n"
                         "dee@example.com,DE\n");
  TdmImportWithSM module;
  QString error;
  ASSERT_TRUE(module.LoadContentFromFile(f, QString(), false, error, false, true));
  TLORNEXTable& t = module.tblImport();
  auto visible = [&t] {
    QStringList emails;
    for (t.First(); !t.Eof(); t.Next()) emails << t.FieldByName("Email")->AsString();
    return emails;
  };
  ASSERT_TRUE(module.SetFilter(true, "Country", {}, "", false, "DE", "="));
  EXPECT_EQ(t.Filter(), "\"Country\" = 'DE'");
  EXPECT_EQ(visible(), (QStringList{"ann@example.com", "dee@example.com"}));
  ASSERT_TRUE(module.SetFilter(true, "Country", {}, "", false, "O'Neil", "="));
  EXPECT_EQ(t.Filter(), "\"Country\" = 'O''Neil'");
  EXPECT_EQ(visible(), QStringList{"cid@example.com"});
  ASSERT_TRUE(module.SetFilter(false, "", {"bob@example.com", "not an address", "Ann <ann@example.com>"}, "Email",
                               true, "", ""));
  EXPECT_EQ(t.Filter(), "UPPER(\"Email\") IN ('BOB@EXAMPLE.COM','ANN@EXAMPLE.COM')");
  EXPECT_EQ(visible(), (QStringList{"ann@example.com", "Bob@Example.com"}));
  ASSERT_TRUE(module.SetFilter(true, "Country", {"dee@example.com", "ann@example.com"}, "Email", true, "DE", "="));
  EXPECT_EQ(t.Filter(), "(\"Country\" = 'DE') AND (UPPER(\"Email\") IN ('DEE@EXAMPLE.COM','ANN@EXAMPLE.COM'))");
  EXPECT_EQ(visible(), (QStringList{"ann@example.com", "dee@example.com"}));
  ASSERT_TRUE(module.SetFilter(false, "", {}, "", false, "", ""));
  EXPECT_FALSE(t.Filtered());
  module.ResetContent();
  EXPECT_FALSE(module.SetFilter(true, "Country", {}, "", false, "DE", "="));
}

}  // namespace
}  // namespace qvt::test
