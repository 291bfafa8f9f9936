/*
 * Runs grid exports end to end: the fixture fills a member table, a test calls ExportGridToFile or
 * ExportGrid, and the bytes of the written file are compared. The number after the file name picks
 * the format: 1 delimited text, 2 workbook, 3 names with addresses, 4 addresses alone, 5 HTML.
 * Progress and messages reach the tests through callbacks set in GridServices() and the message
 * hook.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTimer>

#include "foundation/UserMessages.h"
#include "gui/controls/DialogRoutines.h"
#include "gui/controls/GridExport.h"
#include "gui/controls/GridServices.h"
#include "gui/controls/tests/GridFixture.h"
#include "testsupport/FileDialogChoice.h"
#include "testsupport/TempDir.h"

namespace {

// A file that can't be opened gives "<missing>", so it can't be mistaken for an export that wrote
// an empty file.
QByteArray ReadAll(const QString& Path) {
  QFile f(Path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

}  // namespace

class GridExport : public GridFixture {
protected:
  // The three records carry the awkward cases: quotes and a comma in names, an empty address, and
  // notes starting with '=', '-' and '@'.
  void SetUp() override {
    GridFixture::SetUp();
    AddMember(15001, "Ann \"Nan\" Lee", "ann@example.org", QVariant(), "=HYPERLINK(\"x\")");
    AddMember(15002, "Bob", "", QVariant(), "-5");
    AddMember(15003, "Cy, Jr.", "cy@example.org", QVariant(), "@sum");
  }
  void TearDown() override {
    // The callbacks capture locals of a test by reference, so they must be gone before the next
    // test runs.
    GridServices() = TGridServices();
    SetUserMessageHook({});
  }
  QString File(const char* Name) const { return QString::fromStdString(dir.file(Name)); }

  qvt::test::TempDir dir;
};

// A leading =, +, - or @ gets an apostrophe in front unless the whole text is a number: -A1
// becomes '-A1, while -5 and +3.25 stay. In a=b the sign isn't the first character, so nothing is
// added.
TEST(CsvFields, QuotesAreDoubledAndFormulasAreDefused) {
  const std::pair<const char*, const char*> cases[] = {
      {"plain", "\"plain\""},         {"say \"hi\"", "\"say \"\"hi\"\"\""}, {"", "\"\""},
      {"=1+2", "\"'=1+2\""},          {"+1-2", "\"'+1-2\""},               {"-A1", "\"'-A1\""},
      {"@SUM(A1)", "\"'@SUM(A1)\""}, {"-5", "\"-5\""},                    {"+3.25", "\"+3.25\""},
      {"a=b", "\"a=b\""},             {"two\r\nlines", "\"two\r\nlines\""}};
  for (const auto& [value, field] : cases) EXPECT_EQ(CsvField(value), field) << value;
  EXPECT_EQ(CsvLine({"a", "b\"c"}), "\"a\",\"b\"\"c\"");
}

TEST_F(GridExport, CsvHoldsEveryCaptionedColumnAndReadsBackExactly) {
  // The file takes the text from this event, not the stored value, so Bob's empty address is
  // written as (none). The Index column has no caption and is left out.
  colEmail->OnGetDisplayText = [](TGridColumn&, const QModelIndex&, QString& text) {
    if (text.isEmpty()) text = "(none)";
  };
  ASSERT_TRUE(ExportGridToFile(grid.get(), File("members.csv"), 1, nullptr, nullptr, false, nullptr, nullptr));
  EXPECT_EQ(ReadAll(File("members.csv")),
            QByteArray("\"Name\",\"E-mail\",\"Joined\",\"Notes\"\r\n"
                       "\"Ann \"\"Nan\"\" Lee\",\"ann@example.org\",\"\",\"'=HYPERLINK(\"\"x\"\")\"\r\n"
                       "\"Bob\",\"(none)\",\"\",\"-5\"\r\n"
                       "\"Cy, Jr.\",\"cy@example.org\",\"\",\"'@sum\"\r\n"));
}

TEST_F(GridExport, PagedGridExportsEveryRecordAndKeepsThePosition) {
  // With the three records from SetUp this makes 33, far more than the page of 5 that the grid
  // holds.
  AddMembers(30);
  grid->SetPageSize(5);
  grid->SetLoadAllRecords(false);
  table->SetRecNo(7);
  QStringList progress;
  // Returning true lets the export go on; the next test returns false to stop it.
  GridServices().ShowProgress = [&](const QString& caption, const QString& message, bool, int max, int pos) {
    progress << QString("%1|%2|%3/%4").arg(caption, message).arg(pos).arg(max);
    return true;
  };
  ASSERT_TRUE(ExportGridToFile(grid.get(), File("all.txt"), 1, nullptr, nullptr, false, nullptr, nullptr));
  const QList<QByteArray> lines = ReadAll(File("all.txt")).split('\n');
  EXPECT_EQ(lines.size(), 1 + 33 + 1);  // header, rows, the final line end
  EXPECT_EQ(lines[33], QByteArray("\"Member 0030\",\"m30@example.org\",\"\",\"\"\r"));
  EXPECT_EQ(model->rowCount(), 5);
  EXPECT_EQ(table->RecNo(), 7);
  EXPECT_EQ(progress.first(), "Exporting to File|Exporting record to file: Header|0/33");
  EXPECT_EQ(progress.last(), "Exporting to File|Exporting record to file: Record 33|33/33");
}

TEST_F(GridExport, AbortedExportWritesNothing) {
  int calls = 0;
  // The first call returns true and the second false, so the export stops after two calls and must
  // not leave a file behind.
  GridServices().ShowProgress = [&](const QString&, const QString&, bool, int, int) { return ++calls < 2; };
  EXPECT_FALSE(ExportGridToFile(grid.get(), File("x.csv"), 1, nullptr, nullptr, false, nullptr, nullptr));
  EXPECT_FALSE(QFile::exists(File("x.csv")));
  EXPECT_EQ(calls, 2);
}

TEST_F(GridExport, NameAndAddressOrAddressOnlyListsLeaveOutEmptyLines) {
  // Bob has no address, so both lists skip him. Their lines end in a bare line feed, unlike the
  // delimited text.
  ASSERT_TRUE(ExportGridToFile(grid.get(), File("list.txt"), 3, colEmail, colName, false, nullptr, nullptr));
  EXPECT_EQ(ReadAll(File("list.txt")),
            QByteArray("Ann \"Nan\" Lee <ann@example.org>\nCy, Jr. <cy@example.org>\n"));
  ASSERT_TRUE(ExportGridToFile(grid.get(), File("only.txt"), 4, colEmail, colName, false, nullptr, nullptr));
  EXPECT_EQ(ReadAll(File("only.txt")), QByteArray("ann@example.org\ncy@example.org\n"));
}

TEST_F(GridExport, GroupedGridExportsAllRowsAndStaysGrouped) {
  colName->GroupIndex = 0;
  colEmail->GroupIndex = 1;
  ASSERT_TRUE(ExportGridToFile(grid.get(), File("g.csv"), 1, nullptr, nullptr, false, nullptr, nullptr));
  // One header and three data rows; grouping rows would raise this count.
  EXPECT_EQ(ReadAll(File("g.csv")).count("\r\n"), 4);
  EXPECT_EQ(colName->GroupIndex, 0);
  EXPECT_TRUE(grid->IsGrouped());
}

TEST_F(GridExport, SummaryLayoutHasDateAddressHistoryAndValue) {
  table->SetRecNo(0);
  // The callback reads the table's current record, so "item of 15002" in Bob's row shows that the
  // export moves the table along with the rows.
  GridServices().CurrentHistoryItemText = [&] { return QString("item of %1").arg(table->FieldValue("Index").toInt()); };
  ASSERT_TRUE(ExportGridToFile(grid.get(), File("s.csv"), 1, colEmail, nullptr, true, colName, colJoined));
  const QList<QByteArray> lines = ReadAll(File("s.csv")).split('\n');
  EXPECT_EQ(lines[0], QByteArray("\"Joined\",\"E-mail\",\"Name\"\r"));
  EXPECT_TRUE(lines[2].endsWith("\"\",\"item of 15002\",\"Bob\"\r")) << lines[2].toStdString();
}

TEST_F(GridExport, HtmlExportEscapesCellsAndFailuresAreReported) {
  ASSERT_TRUE(ExportGridToFile(grid.get(), File("g.html"), 5, colEmail, nullptr, false, nullptr, nullptr));
  const QByteArray html = ReadAll(File("g.html"));
  EXPECT_TRUE(html.contains("<td>Ann &quot;Nan&quot; Lee</td>")) << html.toStdString();
  EXPECT_TRUE(html.contains("<th>E-mail</th>"));
  QStringList warnings;
  int errors = 0, hidden = 0;
  // Collects the message and answers OK in place of the user.
  SetUserMessageHook([&](TMessageKind, const QString& text, TMessageButtons, QWidget*) {
    warnings << text;
    return TMessageAnswer::OK;
  });
  GridServices().ShowProgressError = [&] { ++errors; };
  GridServices().HideProgress = [&] { ++hidden; };
  // The folder doesn't exist, so the write fails; one warning, one progress error and one hidden
  // progress display are expected.
  EXPECT_FALSE(ExportGridToFile(grid.get(), File("no/such/folder/g.csv"), 1, nullptr, nullptr, false, nullptr, nullptr));
  ASSERT_EQ(warnings.size(), 1);
  EXPECT_TRUE(warnings[0].startsWith("An error was encountered saving your file:\r\n\r\n")) << warnings[0].toStdString();
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(hidden, 1);

}

TEST_F(GridExport, ExportAsksForTheFileWithTheGridFilters) {
  QStringList filters;
  // ExportGrid blocks in its dialog, so this is queued beforehand and runs from the dialog's event
  // loop.
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    filters = dlg->nameFilters();
    // Position 3 counts from zero; FilterIndex counts from one and therefore reads 4 afterwards,
    // which is also the number of the address-only format.
    dlg->selectNameFilter(filters.at(3));
    ChooseInFileDialog(*dlg, File("chosen.txt"));
  });
  EXPECT_TRUE(ExportGrid(grid.get(), colEmail, colName, false, nullptr, nullptr));
  EXPECT_EQ(filters.size(), 5);
  EXPECT_EQ(filters.at(3), "Email List Only (*.txt)");
  EXPECT_EQ(ExportGridDialog().FilterIndex, 4);
  EXPECT_EQ(ReadAll(File("chosen.txt")), QByteArray("ann@example.org\ncy@example.org\n"));
}

TEST_F(GridExport, SpreadsheetsAreRealWorkbooksOfTheExportWriters) {
  // ".xls" is the binary workbook (a compound file), ".xlsx" the zipped XML
  // one; the cells themselves are read back by the import tests.
  ASSERT_TRUE(ExportGridToFile(grid.get(), File("g.xls"), 2, nullptr, nullptr, false, nullptr, nullptr));
  EXPECT_TRUE(ReadAll(File("g.xls")).startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1")));
  // The format number is 2 for both workbooks; the extension of the file name decides which kind
  // is written.
  ASSERT_TRUE(ExportGridToFile(grid.get(), File("g.xlsx"), 2, nullptr, nullptr, false, nullptr, nullptr));
  const QByteArray xlsx = ReadAll(File("g.xlsx"));
  EXPECT_TRUE(xlsx.startsWith("PK"));
}
