/*
 * Reads import content from an ODBC source and from a workbook, and checks it at several levels.
 * DataSourceTest registers a driver in a private ODBC configuration, fills a small SQLite file
 * through Qt's own SQL driver and leaves a connection string for the tests. That string then goes
 * through the reader, the import module and the data-source dialog, while a hook collects log
 * lines that are searched for the password. The environment variables have to be set before the
 * first ODBC connection. The workbook test needs none of this and follows a sheet through the
 * module into the member database.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>

#include "foundation/DateRoutines.h"
#include "foundation/DebugLogHook.h"
#include "foundation/UserMessages.h"
#include "gui/importexport/DataSourceDialog.h"
#include "gui/importexport/ImportSourceControls.h"
#include "importexport/MultiColumnImport.h"
#include "importexport/OdbcImportReader.h"
#include "importexport/dmImportWithSM.h"
#include "importexport/tests/ImportFixture.h"
#include "importexport/tests/ImportModuleTest.h"
#include "importexport/tests/SourceFixtures.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "tableengine/sql/LORNEXTable.h"
#include "testsupport/TempDir.h"

namespace qvt::test {
namespace {

// The SQLite3 ODBC driver of Debian's libsqliteodbc, in the folder of the
// machine's architecture.
QString SqliteOdbcDriver() {
  const QDir lib("/usr/lib");
  // Debian keeps libraries in one folder per architecture, such as x86_64-linux-gnu. The first
  // folder that holds the driver wins; an empty result makes SetUp fail with a message.
  for (const QString& arch : lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QString path = lib.filePath(arch + "/odbc/libsqlite3odbc.so");
    if (QFileInfo::exists(path)) return path;
  }
  return QString();
}

// A SQLite database reached through the SQLite ODBC driver, registered in
// an ODBC configuration of the test's own.
class DataSourceTest : public ImportModuleTest {
protected:
  void SetUp() override {
    ImportModuleTest::SetUp();
    // The hook captures the fixture, so TearDown has to remove it before the fixture is destroyed.
    SetDebugLogEntryHook([this](const QString& Tag, const QString& Text, bool) { log << Tag + ": " + Text; });
    const QString config = QString::fromStdString(dir.file("odbc"));
    QDir().mkpath(config);
    const QString driver = SqliteOdbcDriver();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on without the
    // driver.
    ASSERT_FALSE(driver.isEmpty()) << "the SQLite3 ODBC driver (libsqliteodbc) is not installed";
    WriteImportFile(config + "/odbcinst.ini",
                    ("[QvtSQLite3]\nDescription=SQLite3 for the tests\nDriver=" + driver + "\n").toUtf8());
    // The file stays empty because the tests connect by driver name and need no named data source.
    WriteImportFile(config + "/odbc.ini", "");
    // unixODBC looks for odbcinst.ini in the folder named by ODBCSYSINI and for the user's sources
    // in the file named by ODBCINI. Both point into the temporary folder, so the machine's own
    // configuration is not used.
    qputenv("ODBCSYSINI", config.toLocal8Bit());
    qputenv("ODBCINI", (config + "/odbc.ini").toLocal8Bit());
    database = QString::fromStdString(dir.file("members.db"));
    {
      // The inner block ends the life of the database handle and the query before removeDatabase
      // runs. Qt warns about a connection still in use if either is alive at that point.
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fixture");
      db.setDatabaseName(database);
      ASSERT_TRUE(db.open());
      QSqlQuery q(db);
      // The rows and names cover the awkward cases: NULL in a text, a date and a real column, a
      // table without rows, and a table and column whose names need quoting.
      for (const char* sql :
           {"CREATE TABLE Members (Email VARCHAR(80), Name VARCHAR(40), Born DATE, Shoe INTEGER, Weight REAL)",
            "INSERT INTO Members VALUES ('ann@example.com', 'Ann Smith', '1980-05-01', 38, 61.5)",
            "INSERT INTO Members VALUES ('bob@example.com', NULL, NULL, 42, NULL)",
            "CREATE TABLE Empty (a VARCHAR(10))", "CREATE TABLE \"Odd-Name\" (\"first-name\" VARCHAR(20))",
            "INSERT INTO \"Odd-Name\" VALUES ('Cid')"})
        ASSERT_TRUE(q.exec(sql)) << sql;
      db.close();
    }
    QSqlDatabase::removeDatabase("fixture");
    connection = "DRIVER={QvtSQLite3};Database=" + database;
  }
  void TearDown() override {
    // Removed before the base class cleans up, so log lines from that step no longer reach this
    // fixture.
    SetDebugLogEntryHook({});
    ImportModuleTest::TearDown();
  }
  // Answers the next data-source dialog: Fill changes it, then OK or Cancel.
  void AnswerDialog(std::function<void(TdlgDataSource&)> Fill, bool Ok) {
    // A zero timer fires once an event loop runs, which here is the dialog's modal loop. Call this
    // before the code that opens the dialog. The captures are copies because the lambda runs after
    // this function has returned.
    QTimer::singleShot(0, [this, Fill, Ok] {
      auto* dialog = qobject_cast<TdlgDataSource*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      // Noted before Fill changes anything, so the entry shows what the dialog opened with.
      seen << dialog->edtConnectionString->text() + " / " + dialog->edtPassword->text();
      Fill(*dialog);
      dialog->findChild<QPushButton*>(Ok ? "btnOK" : "btnCancel")->click();
    });
  }

  TempDir dir;
  QString database, connection;
  QStringList log, seen;
};

TEST_F(DataSourceTest, TablesColumnsAndRowsOfAnOdbcSource) {
  QStringList tables = TOdbcImportReader::TableNames(connection);
  // Sorted so that the comparison does not depend on the order in which the driver lists tables.
  tables.sort();
  EXPECT_EQ(tables, (QStringList{"Empty", "Members", "Odd-Name"}));
  // The table was created as Members, so this also checks that the letter case of the name does
  // not matter.
  TOdbcImportReader reader(connection, "members");
  const QList<TImportColumn> columns = reader.Columns();
  ASSERT_EQ(columns.size(), 5);
  EXPECT_EQ(columns[0].Name, "Email");
  EXPECT_EQ(columns[0].Kind, TImportColumnKind::Text);
  EXPECT_EQ(columns[1].Size, 40);
  EXPECT_EQ(columns[3].Kind, TImportColumnKind::Integer);
  EXPECT_EQ(columns[4].Kind, TImportColumnKind::Float);
  EXPECT_EQ(reader.RecordCount(), 2);
  QStringList values;
  ASSERT_TRUE(reader.NextRecord(values));
  // Values arrive as text: the date in ISO form, numbers without padding, and NULL as an empty
  // string in the next record.
  EXPECT_EQ(values, (QStringList{"ann@example.com", "Ann Smith", "1980-05-01", "38", "61.5"}));
  ASSERT_TRUE(reader.NextRecord(values));
  EXPECT_EQ(values, (QStringList{"bob@example.com", "", "", "42", ""}));
  EXPECT_FALSE(reader.NextRecord(values));
  // A name that is not a table of the source throws in the constructor, even when it begins with a
  // real table name. An unknown driver does the same.
  EXPECT_THROW(TOdbcImportReader(connection, "Members; DROP TABLE Members"), std::exception);
  EXPECT_THROW(TOdbcImportReader("DRIVER={NoSuchDriver}", "Members"), std::exception);
}

TEST_F(DataSourceTest, TheModuleLoadsADataSourceTableChosenInTheCombo) {
  const QString withPassword = connection + ";PWD=s3cret";
  TdmImportWithSM module;
  module.DataSourceMode = true;
  module.SourceName = withPassword;
  QLineEdit edit;
  QLabel fileLabel, tableLabel;
  QCheckBox header;
  QComboBox combo;
  // Set before the controls are updated, since the combo takes its preselected table from here.
  // Odd-Name is not the first table in sorted order, so a plain default would be noticed.
  ImportModuleSettings().LastUsedImportTable = "Odd-Name";
  UpdateImportSourceControls(module, &edit, &fileLabel, true, &header, &tableLabel, &combo);
  EXPECT_EQ(fileLabel.text(), "Data Source:");
  EXPECT_EQ(tableLabel.text(), "Table Name:");
  EXPECT_FALSE(header.isEnabled());
  EXPECT_EQ(combo.count(), 3);
  EXPECT_EQ(combo.currentText(), "Odd-Name");
  // The edit shows the masked form while the module keeps the real password for connecting.
  EXPECT_EQ(edit.text(), connection + ";PWD=***");
  QString error;
  ASSERT_TRUE(module.LoadContentFromFile(withPassword, "Members", false, error, true, true)) << error.toStdString();
  EXPECT_EQ(module.RowCount(), 2);
  QStringList names;
  module.GetFieldNames(names);
  EXPECT_EQ(names, (QStringList{"Email", "Name", "Born", "Shoe", "Weight"}));
  EXPECT_EQ(module.tblImport().FieldByName("Shoe")->DataType(), ftInteger);
  // GetFieldValueText reads the current row, so the table is placed on its first row beforehand.
  module.tblImport().First();
  EXPECT_EQ(module.GetFieldValueText(0), "ann@example.com");
  EXPECT_EQ(module.GetFieldValueText(3), "38");
  // A column whose name holds "-" is read from its bracketed source name.
  ASSERT_TRUE(module.LoadContentFromFile(withPassword, "Odd-Name", false, error, true, false)) << error.toStdString();
  module.GetFieldNames(names);
  // The hyphen is dropped from the module's field name, so first-name becomes firstname.
  EXPECT_EQ(names, QStringList{"firstname"});
  module.tblImport().First();
  EXPECT_EQ(module.GetFieldValueText(0), "Cid");
  // The fifth argument decides whether a failure is also shown to the user. The empty table is
  // loaded with true and its text reaches messages; the missing table is loaded with false and
  // only fills error.
  EXPECT_FALSE(module.LoadContentFromFile(withPassword, "Empty", false, error, true, true));
  EXPECT_EQ(error, "The specified table of your import file does not contain any data");
  EXPECT_FALSE(module.LoadContentFromFile(withPassword, "Nope", false, error, false, true));
  EXPECT_EQ(error, "An error was encountered analyzing your file: The data source has no table Nope");
  EXPECT_EQ(messages, QStringList{"The specified table of your import file does not contain any data"});
  // Without any log lines the loop below would pass without checking anything.
  ASSERT_FALSE(log.isEmpty());
  for (const QString& line : log) EXPECT_FALSE(line.contains("s3cret")) << line.toStdString();
  EXPECT_TRUE(log.join("\n").contains("PWD=***"));
}

TEST_F(DataSourceTest, TheDataSourceDialogAsksForTheStringAndMasksThePassword) {
  // An unbraced value ends at the first semicolon, so only x is masked and y stays as a separate
  // part.
  EXPECT_EQ(MaskConnectionPassword("DSN=a;UID=me;PWD=x;y"), "DSN=a;UID=me;PWD=***;y");
  // Braces hold the value together across the semicolon, so all of {a;b} is masked. The spaces
  // around the key and the equals sign are kept.
  EXPECT_EQ(MaskConnectionPassword("Password = {a;b}; DSN=a"), "Password = ***; DSN=a");
  QString password;
  // The key is found in lower case too. The outer braces go and a doubled closing brace becomes a
  // single one, so {p;w}}d} yields p;w}d, and the rest is joined again without stray spaces.
  EXPECT_EQ(SplitConnectionPassword("DSN=a; pwd={p;w}}d} ;UID=me", password), "DSN=a;UID=me");
  EXPECT_EQ(password, "p;w}d");
  // The reverse step: a password with a semicolon or brace is wrapped in braces and its closing
  // brace doubled. An empty password adds nothing.
  EXPECT_EQ(JoinConnectionPassword("DSN=a", "p;w}d"), "DSN=a;PWD={p;w}}d}");
  EXPECT_EQ(JoinConnectionPassword("DSN=a;", ""), "DSN=a;");
  TdmImportWithSM module;
  QLineEdit edit;
  edit.setText("members.csv");
  AnswerDialog(
      [this](TdlgDataSource& d) {
        d.edtConnectionString->setText(connection);
        d.edtPassword->setText("s3cret");
        EXPECT_EQ(d.edtPassword->echoMode(), QLineEdit::Password);
        d.grab().save("/work/notes/read90-datasource.png");
      },
      true);
  ASSERT_TRUE(PromptForDataSource(module, nullptr, &edit));
  EXPECT_TRUE(module.DataSourceMode);
  EXPECT_EQ(module.SourceName, connection + ";PWD=s3cret");
  EXPECT_EQ(edit.text(), connection + ";PWD=***");
  // In data-source mode the mode decides the type, not the file extension.
  EXPECT_EQ(module.GetImportFileType("members.csv"), iftDataSource);
  // Opened again on the source: the password is in its own field; an
  // unchanged answer and a cancel change nothing.
  AnswerDialog([](TdlgDataSource&) {}, true);
  // The return value tells whether the source changed, so OK on an unchanged string gives false
  // just as Cancel does.
  EXPECT_FALSE(PromptForDataSource(module, nullptr, &edit));
  AnswerDialog([](TdlgDataSource& d) { d.edtPassword->clear(); }, false);
  EXPECT_FALSE(PromptForDataSource(module, nullptr, &edit));
  EXPECT_EQ(seen, (QStringList{"members.csv / ", connection + " / s3cret", connection + " / s3cret"}));
  EXPECT_EQ(module.SourceName, connection + ";PWD=s3cret");
  for (const QString& line : log) EXPECT_FALSE(line.contains("s3cret")) << line.toStdString();
}

// Builds on ImportTest rather than DataSourceTest, so it runs without an ODBC driver.
class SpreadsheetMemberImportTest : public ImportTest {
protected:
  TempDir files;
};

TEST_F(SpreadsheetMemberImportTest, MembersAreImportedFromAWorkbook) {
  const QString file = WriteFixture(
      "xlsx", QString::fromStdString(files.file("members.xlsx")),
      {{"Read me", {{"nothing here"}}},
       {"Members",
        {{"Email", "Group", "Full Name", "Born"},
         {"ann@example.com", "Art", "Ann Smith", Day("1980-05-01")},
         {"bob@example.com", "Chess", "Bob Stone", QJsonValue()}}}});
  TdmImportWithSM module;
  module.SourceName = file;
  QString error;
  ASSERT_TRUE(module.LoadContentFromFile(file, "Members", false, error, false, true)) << error.toStdString();
  TMultiColumnImport i;
  i.FileName = file;
  i.HasHeaderRow = true;
  // One destination number per column, in file order: Email goes to 0, Group to 1, Full Name to 2
  // and Born to 15, which the checks below find in Birthday.
  i.Mapping = {"0", "1", "2", "15"};
  i.SummaryMode = 0;
  i.ComponentRead = true;
  // The import takes its rows from this module, so the sheet must be loaded before and the module
  // must stay alive during the import.
  i.ImportModule = &module;
  ASSERT_TRUE(ImportMultiColumnFile(*context, i));
  const QList<int> ann = MembersWith("ann@example.com");
  ASSERT_EQ(ann.size(), 1);
  EXPECT_EQ(LinksOf(ann[0]), QList<int>{art});
  EXPECT_EQ(MemberText(ann[0], "FullName"), "Ann Smith");
  // This reads the table's current record, so it relies on the lookup of the same member just
  // above.
  const QVariant born = dm->tblMain->FieldByName("Birthday")->AsVariant();
  // The variant may hold a date, a date with time or a plain number, and each form is brought to a
  // QDate before comparing.
  const QDate bornDate = born.typeId() == QMetaType::QDate       ? born.toDate()
                         : born.typeId() == QMetaType::QDateTime ? born.toDateTime().date()
                                                                 : DateOfDateTime(born.toDouble());
  EXPECT_EQ(bornDate, QDate(1980, 5, 1));
  const QList<int> bob = MembersWith("bob@example.com");
  ASSERT_EQ(bob.size(), 1);
  EXPECT_EQ(LinksOf(bob[0]), QList<int>{chess});
  EXPECT_EQ(MemberText(bob[0], "FullName"), "Bob Stone");
  // The import must not leave its transaction open.
  EXPECT_FALSE(dm->InTransaction());
}

}  // namespace
}  // namespace qvt::test
