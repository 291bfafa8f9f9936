/*
 * Runs the printing, saving and copying of member data end to end and then reads back the PDF,
 * saved file, clipboard or log. Printers are replaced by one that writes a PDF, while user
 * messages and log lines are caught by hooks. Modal dialogs block their caller, so a test queues
 * the code that drives the dialog first and then makes the call that opens it. The grid tests add
 * members, build the grid over the member table and then adjust the options, because building the
 * grid fills those in. The print dialog tests use the same fixture but hand the dialog a context
 * with a recording export function.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FolderRoutines.h"
#include "foundation/IniFile.h"
#include "foundation/MailRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/controls/ClipboardRoutines.h"
#include "gui/controls/DataGrid.h"
#include "gui/controls/GridServices.h"
#include "gui/controls/RecordSourceModel.h"
#include "gui/importexport/GridOfficeRoutines.h"
#include "gui/importexport/PrintExcelFile.h"
#include "gui/importexport/PrinterList.h"
#include "gui/importexport/dlgPrint.h"
#include "gui/importexport/dlgSimplePrint.h"
#include "importexport/XlsRowSource.h"
#include "importexport/XlsxRowSource.h"
#include "importexport/export/dmExportData.h"
#include "importexport/export/writers/WorkbookWriter.h"
#include "importexport/print/PrintHeading.h"
#include "importexport/reports/tests/PdfProbe.h"
#include "memberdb/tests/ListCommandsFixture.h"
#include "platform/AtomicFile.h"
#include "tableengine/sql/LORNEXGridDataSet.h"
#include "tableengine/sql/LORNEXTable.h"
#include "testsupport/FileDialogChoice.h"
#include "testsupport/FixedClock.h"
#include "testsupport/TempDir.h"

namespace qvt::test {
namespace {

const QString kPdfPrinter = QStringLiteral("PDF Test");

// Two printers, a fax and a PDF printer writing PdfFile; any other name
// is a printer that does not exist.
TPrinterAccess PdfPrinters(const QString& PdfFile) {
  // The three functions list the names, give the default name and open a printer. PdfFile is
  // captured by value because the opener is called long after this function has returned. Each
  // printer opened writes to that same path, so a test that prints twice removes the file in
  // between to be sure which print it reads.
  return {[] { return QStringList{"Office FAX", kPdfPrinter}; }, [] { return kPdfPrinter; },
          [PdfFile](const QString& Name) -> std::unique_ptr<QPrinter> {
            // Null is how a missing printer shows itself: PrintExcelFile then returns false and
            // logs an error with the name.
            if (Name != kPdfPrinter) return nullptr;
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(PdfFile);
            return p;
          }};
}

// Tests take this list before and after a print and compare the two, so files that were already in
// the folder do no harm. QDir leaves hidden files out unless asked, hence the Hidden flag.
QStringList PrintFilesIn(const QString& Folder) {
  return QDir(Folder).entryList({"~qvtprint*"}, QDir::Files | QDir::Hidden);
}

// Runs Drive on the next modal dialog of type T once it is shown.
template <class T>
void OnModal(std::function<void(T&)> Drive) {
  // A zero timer fires only when an event loop runs, which here is the loop of the dialog opened
  // next, so OnModal has to come before the blocking call. Drive must close the dialog, or that
  // call does not return. A failed ASSERT leaves only this lambda, not the test.
  QTimer::singleShot(0, [Drive] {
    auto* d = qobject_cast<T*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    Drive(*d);
  });
}

// The folder is fixed at compile time through QVT_BUILD_DIR. mkpath creates missing parents and
// also succeeds when the folder is there already.
void SaveScreenshot(QWidget& W, const QString& Name) {
  const QString folder = QStringLiteral(QVT_BUILD_DIR "/screenshots/print");
  QDir().mkpath(folder);
  EXPECT_TRUE(W.grab().toImage().save(folder + "/" + Name, "PNG"));
}

// Fixture on top of the member database: adds a temporary folder, captured messages and log lines,
// and a grid that a test builds when it needs one.
class OfficeOutputTest : public ListCommandsTest {
protected:
  void SetUp() override {
    ListCommandsTest::SetUp();
    ini = QString::fromStdString(dir.file("Settings.ini"));
    pdf = QString::fromStdString(dir.file("out.pdf"));
    // Stands in for the message box, so no message can block a run. Each one is recorded and
    // answered with Yes.
    SetUserMessageHook([this](TMessageKind, const QString& Text, TMessageButtons, QWidget*) {
      messages << Text;
      return TMessageAnswer::Yes;
    });
    SetDebugLogListenerForTests([this](const QString& Tag, const QString& Text) { log << Tag + ": " + Text; });
  }
  void TearDown() override {
    // Both hooks are global and capture this, so they have to go before the fixture does.
    SetUserMessageHook({});
    SetDebugLogListenerForTests({});
    // Also global: a test's progress callback refers to its local variables, and a test that ended
    // early would otherwise leave it set.
    GridServices() = TGridServices();
    // Users go before what they use: the grid shows the model, the model reads the data set, and
    // the data set was built on dm->tblMain, which belongs to the base fixture torn down last.
    grid.reset();
    model.reset();
    data.reset();
    ListCommandsTest::TearDown();
  }
  // Id is passed on to nothing but MemberExists, so the edit relies on that call leaving the table
  // at the member. The ASSERT ends only this helper.
  void Name(int Id, const QString& FullName) {
    ASSERT_TRUE(MemberExists(Id));
    dm->tblMain->Edit();
    dm->tblMain->FieldByName("FullName")->SetAsString(FullName);
    dm->tblMain->Post();
  }
  // The order matters: the tests expect ann, bob and cy as the first, second and third row.
  void AddMembers() {
    Name(AddMember("ann@example.org"), "Ann Lee");
    Name(AddMember("bob@example.org"), "Bob Roe");
    Name(AddMember("cy@example.org"), "Cy Poe");
  }
  // A grid over the member table: Email and FullName.
  void MakeGrid() {
    // Built from the bottom up, as each object takes a pointer or reference to the one before. The
    // column captions differ from the field names on purpose: a saved workbook is expected to show
    // "E-mail", not "Email". Change options only after this call, since it overwrites the printers
    // and the columns.
    data = std::make_unique<TLORNEXGridDataSet>(*dm->tblMain);
    model = std::make_unique<TRecordSourceModel>(data.get());
    grid = std::make_unique<TXDataGrid>();
    grid->setModel(model.get());
    colEmail = grid->AddColumn("colEmail", "E-mail", data->FieldIndex("Email"), "Email");
    colName = grid->AddColumn("colName", "Name", data->FieldIndex("FullName"), "FullName");
    options.EmailColumn = colEmail;
    options.NameColumn = colName;
    options.SettingsIniFile = ini;
    options.Printers = PdfPrinters(pdf);
  }
  // Opened without the Text flag, so line ends come back exactly as stored. A file that cannot be
  // opened gives an empty array, just as an empty file does.
  QByteArray Bytes(const QString& File) {
    QFile f(File);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Saves the grid through the save dialog with filter entry Filter (from 1).
  bool SaveWithFilter(int Filter, const QString& File) {
    // Filter counts from 1 but the list from 0, so 5 picks index 4. The tests use 1 for .csv, 3
    // for .xls, 4 for addresses with names and 5 for addresses alone.
    OnModal<QFileDialog>([File, Filter](QFileDialog& d) {
      d.selectNameFilter(d.nameFilters().at(Filter - 1));
      ChooseInFileDialog(d, File);
    });
    return SaveGridToFile(grid.get(), "Members", options);
  }

  // Declared first among these members and so destroyed last of them.
  TempDir dir;
  QString ini, pdf;
  // messages holds the text of each user message, log each debug line as "Tag: Text".
  QStringList messages, log;
  std::unique_ptr<TLORNEXGridDataSet> data;
  std::unique_ptr<TRecordSourceModel> model;
  std::unique_ptr<TXDataGrid> grid;
  TGridColumn* colEmail = nullptr;
  TGridColumn* colName = nullptr;
  TGridOutputOptions options;
};

TEST_F(OfficeOutputTest, PrintExcelFilePrintsTheWorkbookAndLogsAMissingPrinter) {
  // The page carries the current date, so the clock is fixed to make the expected text known.
  const ScopedFixedClock clock(QDateTime(QDate(2026, 12, 29), QTime(9, 15)));
  auto writer = CreateWorkbookWriter(TWorkbookFormat::Xlsx, "Sheet", QString());
  writer->AddHeadingRow({"Email", "Name"});
  writer->AddRow({TExportCell::OfText("ann@example.org"), TExportCell::OfText("Ann Lee")});
  const QString book = QString::fromStdString(dir.file("book.xlsx"));
  ASSERT_TRUE(WriteFileAtomically(book, writer->Finish(), false));
  // The sheet fits on one page and is printed in two copies: the PDF has 2 pages, yet the
  // numbering still says "Page 1 of 1".
  EXPECT_TRUE(PrintExcelFile(book, "Heading text", kPdfPrinter, 70, true, true, true, 2, true, PdfPrinters(pdf)));
  EXPECT_EQ(PdfPages(pdf), 2);
  const QString text = PdfPageText(pdf, 1);
  EXPECT_TRUE(text.contains("Heading text"));
  EXPECT_TRUE(text.contains("ann@example.org"));
  EXPECT_TRUE(text.contains(QLocale().toString(QDate(2026, 12, 29), QLocale::ShortFormat)));
  EXPECT_TRUE(text.contains("Page 1 of 1"));
  EXPECT_TRUE(log.isEmpty()) << log.join("|").toStdString();

  // The log was empty up to here, so the single line expected next comes from this call. The
  // failure reaches the caller as false and the log as text, but the user sees no message.
  EXPECT_FALSE(PrintExcelFile(book, "H", "No Such Printer", 70, true, true, true, 1, true, PdfPrinters(pdf)));
  ASSERT_EQ(log.size(), 1);
  EXPECT_TRUE(log[0].startsWith("PrintExcelFile: Error: ")) << log[0].toStdString();
  EXPECT_TRUE(log[0].contains("No Such Printer"));
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(OfficeOutputTest, SimplePrintDialogOffersPrintersAndKeepsTheOrientation) {
  // The variables are passed by reference and start with values other than the expected results,
  // so each check shows that the dialog wrote them. Only the heading is also checked on its way
  // in.
  QString heading = "Blocked addresses", printer;
  bool gridlines = false, portrait = false;
  int copies = 0;
  OnModal<TdlgSimplePrint>([](TdlgSimplePrint& d) {
    EXPECT_EQ(d.windowTitle(), "Print");
    ASSERT_EQ(d.lstPrinters->count(), 2);
    EXPECT_TRUE(d.lstPrinters->item(0)->data(TPrinterList::kFaxRole).toBool());
    EXPECT_FALSE(d.lstPrinters->item(1)->data(TPrinterList::kFaxRole).toBool());
    // The default printer is selected although it is second in the list.
    EXPECT_EQ(d.lstPrinters->SelectedPrinter(), kPdfPrinter);
    EXPECT_TRUE(d.rbLandscape->isChecked());
    EXPECT_EQ(d.edtHeading->text(), "Blocked addresses");
    EXPECT_EQ(d.edtCopies->minimum(), 1);
    EXPECT_EQ(d.edtCopies->maximum(), 1000000);
    SaveScreenshot(d, "SimplePrint.png");
    d.rbPortrait->setChecked(true);
    d.edtCopies->setValue(3);
    d.edtHeading->setText("Changed");
    QTest::mouseClick(d.btnOK, Qt::LeftButton);
  });
  ASSERT_TRUE(ExecuteSimplePrint(heading, printer, gridlines, copies, portrait, nullptr, PdfPrinters(pdf), ini));
  EXPECT_EQ(heading, "Changed");
  EXPECT_EQ(printer, kPdfPrinter);
  EXPECT_TRUE(gridlines);  // the stored default
  EXPECT_EQ(copies, 3);
  EXPECT_TRUE(portrait);
  // Opened after the dialog has closed, to read what OK stored. Booleans are kept as words, "True"
  // here.
  TMemIniFile settings(ini);
  EXPECT_EQ(settings.ReadString("Print_Defaults", "PrintLayoutPortrait", ""), "True");
  EXPECT_EQ(settings.ReadString("Print_Defaults", "PrintGridlines", ""), "True");
  OnModal<TdlgSimplePrint>([](TdlgSimplePrint& d) {
    EXPECT_TRUE(d.rbPortrait->isChecked());
    d.reject();
  });
  EXPECT_FALSE(ExecuteSimplePrint(heading, printer, gridlines, copies, portrait, nullptr, PdfPrinters(pdf), ini));
}

TEST_F(OfficeOutputTest, SavedListsAndWorkbooksHoldTheGridsRows) {
  AddMembers();
  MakeGrid();
  const QString only = QString::fromStdString(dir.file("only.txt"));
  // Addresses alone, one to a line, and the last line is ended too.
  ASSERT_TRUE(SaveWithFilter(5, only));
  EXPECT_EQ(Bytes(only), "ann@example.org\nbob@example.org\ncy@example.org\n");
  const QString named = QString::fromStdString(dir.file("named.txt"));
  ASSERT_TRUE(SaveWithFilter(4, named));
  const QByteArray list = Bytes(named);
  EXPECT_TRUE(list.contains("ann@example.org")) << list.toStdString();
  EXPECT_TRUE(list.contains("Ann Lee"));
  // Three members give three line ends, so the list has no heading line.
  EXPECT_EQ(list.count('\n'), 3);

  const QString xls = QString::fromStdString(dir.file("grid.xls"));
  ASSERT_TRUE(SaveWithFilter(3, xls));
  TXlsRowSource book(xls);
  book.StartTable(0);
  QStringList cells;
  int row = 0;
  QList<QStringList> rows;
  while (book.NextRow(cells, row)) rows << cells;
  // One row of captions plus three members.
  ASSERT_EQ(rows.size(), 4);
  EXPECT_EQ(rows[0], (QStringList{"E-mail", "Name"}));
  EXPECT_EQ(rows[3], (QStringList{"cy@example.org", "Cy Poe"}));
  EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();

  // A heading becomes the sheet's name without the characters sheet names refuse.
  TGridFileOptions titled;
  // Here "/", ":", "[", "]" and "?" are dropped without a substitute while the blanks stay, which
  // leaves "Members 2912 all".
  titled.Title = "Members 29/12: [all]?";
  const QString named2 = QString::fromStdString(dir.file("titled.xlsx"));
  ASSERT_TRUE(WriteGridFile(grid.get(), named2, titled));
  EXPECT_EQ(TXlsxRowSource(named2).SheetNames(), QStringList{"Members 2912 all"});

  // A failure while writing: the message, no file.
  options.Columns.CellText = [](const TGridColumn&, const QModelIndex&, const QString&) -> QString { throw EError("The cell failed"); };
  // The exception from the cell callback must not leave the save: it becomes one message with the
  // error text at its end, a false result and no file under the chosen name.
  const QString bad = QString::fromStdString(dir.file("bad.csv"));
  EXPECT_FALSE(SaveWithFilter(1, bad));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0], "An error was encountered saving your file:\r\n\r\nThe cell failed");
  EXPECT_FALSE(QFile::exists(bad));
}

TEST_F(OfficeOutputTest, CancellingTheClipboardCopyKeepsTheLinesCopiedSoFar) {
  AddMembers();
  MakeGrid();
  grid->selectAll();
  QStringList texts;
  // Returning false cancels. Positions 1 and 2 pass, position 3 does not, so three texts are
  // reported but only two addresses reach the clipboard, with no line end after the last.
  GridServices().ShowProgress = [&texts](const QString& Caption, const QString& Text, bool, int, int Position) {
    EXPECT_EQ(Caption, "Copying Addresses");
    texts << Text;
    return Position < 3;  // cancelled at the third address
  };
  CopyGridAddressesToClipboard(grid.get(), colEmail, nullptr, false);
  EXPECT_EQ(GetClipboardText(), "ann@example.org\nbob@example.org");
  EXPECT_EQ(texts.first(), "Copying address to clipboard: ann@example.org");
  // Without a callback the copy runs to its end.
  GridServices().ShowProgress = {};
  // With a name column, true gives "address: name" and false gives the form built by
  // CombineNameAndEmail.
  CopyGridAddressesToClipboard(grid.get(), colEmail, colName, true);
  EXPECT_EQ(GetClipboardText(), "ann@example.org: Ann Lee\nbob@example.org: Bob Roe\ncy@example.org: Cy Poe");
  CopyGridAddressesToClipboard(grid.get(), colEmail, colName, false);
  EXPECT_TRUE(GetClipboardText().startsWith(CombineNameAndEmail("ann@example.org", "Ann Lee") + "\n"));
}

TEST_F(OfficeOutputTest, GridPrintGoesThroughATemporaryWorkbookThatIsAlwaysDeleted) {
  AddMembers();
  MakeGrid();
  const QString temp = GetTempFolder();
  // An empty path would make QDir list the current folder, and the comparisons below would prove
  // nothing.
  ASSERT_FALSE(temp.isEmpty());
  const QStringList before = PrintFilesIn(temp);
  OnModal<TdlgSimplePrint>([](TdlgSimplePrint& d) { QTest::mouseClick(d.btnOK, Qt::LeftButton); });
  ASSERT_TRUE(PrintGridViaExcel(grid.get(), "Member grid", options));
  EXPECT_TRUE(PdfText(pdf).contains("Member grid"));
  EXPECT_TRUE(PdfText(pdf).contains("bob@example.org"));
  EXPECT_EQ(PrintFilesIn(temp), before);
  // The print fails on a printer that went away: logged, and the workbook gone.
  options.Printers.Open = [](const QString&) { return std::unique_ptr<QPrinter>(); };
  OnModal<TdlgSimplePrint>([](TdlgSimplePrint& d) { QTest::mouseClick(d.btnOK, Qt::LeftButton); });
  PrintGridViaExcel(grid.get(), "Member grid", options);
  EXPECT_TRUE(log.join("|").contains("PrintExcelFile: Error: "));
  EXPECT_EQ(PrintFilesIn(temp), before);
  // Cancelled: nothing happens.
  OnModal<TdlgSimplePrint>([](TdlgSimplePrint& d) { d.reject(); });
  EXPECT_FALSE(PrintGridViaExcel(grid.get(), "Member grid", options));
}

// Fixture for the full print dialog. It needs members but no grid, as the data comes through the
// context's Export function.
class PrintDialogTest : public OfficeOutputTest {
protected:
  void SetUp() override {
    OfficeOutputTest::SetUp();
    AddMembers();
    context.SettingsIniFile = ini;
    context.Printers = PdfPrinters(pdf);
    context.Mode = 4;
    // Records the parameters before running the real export, so a failed export is listed too. Its
    // error text lands in error, which some checks print when they fail.
    context.Export = [this](const TExportDataParams& P) {
      exported << P;
      return ExportDataToFile(*dm, TExportDataServices{}, P, &error);
    };
    // Reports that no selected members were collected.
    context.CollectSelectedIDs = [](QList<int>&) { return false; };
  }
  // Sets each item on or off, so nothing ticked by default or by stored settings remains. The
  // numbers are list positions, which are also the field numbers in the exported parameters: 0 is
  // Email, 2 is Full Name.
  void Fields(TdlgPrint& d, const QList<int>& On) {
    for (int i = 0; i < d.cbxFields->count(); ++i)
      d.cbxFields->item(i)->setCheckState(On.contains(i) ? Qt::Checked : Qt::Unchecked);
  }

  TPrintDialogContext context;
  QList<TExportDataParams> exported;
  QString error;
};

TEST_F(PrintDialogTest, HeadingDateIsShownAndStoredAsThePlaceholder) {
  const ScopedFixedClock clock(QDateTime(QDate(2026, 12, 29), QTime(10, 20, 30)));
  {
    // The scope ends and the file is written before the dialog is built, which reads its heading
    // from there.
    TMemIniFile settings(ini);
    settings.WriteString("Print_Defaults", "DefaultHeader", "List of %date%");
    settings.UpdateFile();
  }
  TdlgPrint d(context, nullptr);
  d.show();
  const QString date = PrintDateText(QDateTime(QDate(2026, 12, 29), QTime(10, 20, 30)));
  EXPECT_EQ(d.edtHeading->text(), "List of " + date);
  EXPECT_EQ(d.windowTitle(), "Print Mailing List");
  ASSERT_EQ(d.cbxFields->count(), 24);
  SaveScreenshot(d, "PrintMailingList.png");
  // false unticks all fields. OK must then show the message, keep the dialog open and export
  // nothing.
  d.lnkSelectAllClick(false);
  d.btnOKClick();
  EXPECT_EQ(messages, QStringList{"You have not specified any fields to print."});
  EXPECT_TRUE(d.isVisible());
  EXPECT_TRUE(exported.isEmpty());
  Fields(d, {0});
  d.rdbContactSheets->setChecked(true);
  d.btnOKClick();
  TMemIniFile settings(ini);
  // The date shown in the heading is turned back into the placeholder, so a later print gets its
  // own date. The stored "%date%" comes back as "%Date%", so reading ignores the case.
  EXPECT_EQ(settings.ReadString("Print_Defaults", "DefaultHeader", ""), "List of %Date%");
  // One character per field in list order: field 0 is ticked and the next two are not, which gives
  // "100".
  EXPECT_EQ(settings.ReadString("Print_Defaults", "DefaultExportFields", "").left(3), "100");
  EXPECT_EQ(settings.ReadSection("Print_Defaults").size(), 7);
}

TEST_F(PrintDialogTest, OneSelectedRowLeavesTheSelectionChoiceOff) {
  // One selected row is not enough to offer printing the selection, so the displayed rows are
  // preset. With two rows the choice is enabled and preset.
  context.SelectedRows = 1;
  TdlgPrint d(context, nullptr);
  EXPECT_FALSE(d.rdbPrintSelected->isEnabled());
  EXPECT_TRUE(d.rdbPrintDisplayed->isChecked());
  context.SelectedRows = 2;
  TdlgPrint two(context, nullptr);
  EXPECT_TRUE(two.rdbPrintSelected->isEnabled());
  EXPECT_TRUE(two.rdbPrintSelected->isChecked());
  context.SelectedRows = 1;
  // In mode 0 the displayed rows cannot be chosen either, and the preset falls back to all.
  context.Mode = 0;
  TdlgPrint all(context, nullptr);
  EXPECT_FALSE(all.rdbPrintDisplayed->isEnabled());
  EXPECT_TRUE(all.rdbPrintAll->isChecked());
}

TEST_F(PrintDialogTest, PropertiesOpensThePageSetUpAndWithShiftThePrintDialog) {
  TdlgPrint d(context, nullptr);
  // The flags catch the case where no dialog opens: the queued code would then not have run, and
  // its own check could not fail.
  bool setup = false, print = false;
  OnModal<QPageSetupDialog>([&setup](QPageSetupDialog& p) {
    setup = true;
    p.reject();
  });
  d.btnPropertiesClick(false);
  EXPECT_TRUE(setup);
  OnModal<QPrintDialog>([&print](QPrintDialog& p) {
    print = true;
    p.reject();
  });
  d.btnPropertiesClick(true);
  EXPECT_TRUE(print);
  EXPECT_EQ(d.lstPrinters->SelectedPrinter(), kPdfPrinter);
}

TEST_F(PrintDialogTest, ColumnsAndContactSheetsPrintTheChosenFields) {
  const QString temp = GetTempFolder();
  const QStringList before = PrintFilesIn(temp);
  {
    TdlgPrint d(context, nullptr);
    d.rdbPrintAll->setChecked(true);
    d.rdbColumns->setChecked(true);
    d.edtHeading->setText("Column list");
    Fields(d, {0, 2});  // Email, Full Name
    d.btnOKClick();
  }
  ASSERT_EQ(exported.size(), 1);
  EXPECT_EQ(exported[0].Fields, (QSet<int>{0, 2}));
  // Columns are printed through a temporary workbook, whose name the export receives. Contact
  // sheets below get an empty file name instead.
  EXPECT_TRUE(exported[0].FileName.contains("~qvtprint"));
  QString text = PdfText(pdf);
  EXPECT_TRUE(text.contains("Column list")) << error.toStdString();
  EXPECT_TRUE(text.contains("cy@example.org"));
  EXPECT_TRUE(text.contains("Cy Poe"));
  // The heading of a field that was not ticked must not show up.
  EXPECT_FALSE(text.contains("Company"));
  EXPECT_EQ(PrintFilesIn(temp), before);

  // Makes sure the text read further down comes from the second print.
  QFile::remove(pdf);
  {
    TdlgPrint d(context, nullptr);
    d.rdbPrintAll->setChecked(true);
    d.rdbContactSheets->setChecked(true);
    d.edtHeading->setText("Contact sheets");
    Fields(d, {0});
    d.btnOKClick();
  }
  ASSERT_EQ(exported.size(), 2);
  EXPECT_TRUE(exported[1].ContactSheet);
  EXPECT_TRUE(exported[1].FileName.isEmpty());
  EXPECT_EQ(exported[1].Delimiter, "\t");
  text = PdfText(pdf);
  EXPECT_TRUE(text.contains("ann@example.org")) << error.toStdString();
  EXPECT_FALSE(text.contains("Ann Lee"));
}

}  // namespace
}  // namespace qvt::test
