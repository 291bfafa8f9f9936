#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include "testsupport/DialogTestSupport.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/tests/MessageRecorder.h"
#include "gui/importexport/dlgPrint.h"
#include "gui/importexport/dlgSimplePrint.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/statistics/StatisticsRules.h"
#include "mainwindow/statistics/fraStatistics.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "mainwindow/tests/ProgramRun.h"
#include "messages/MessageFileReaders.h"
#include "messages/editor/HtmlEditor.h"
#include "gui/messages/fraEditor.h"
#include "gui/messages/testsupport/TextEditHtmlEditor.h"
#include "testsupport/FileDialogChoice.h"
#include "testsupport/PythonRun.h"

namespace qvt::test {
namespace {

// The office stand-ins in the running program over a fresh home.
class OfficeProgramTest : public MainWindowTest {
protected:
  static bool Installed(const QString& Name) {
    for (const TServiceHookState& h : ProgramServiceHooks())
      if (h.Name == Name) return h.Installed;
    return false;
  }
  QTemporaryDir folder;
};

TEST_F(OfficeProgramTest, TheStatisticsGridPrintsAndSavesThroughTheInstalledServices) {
  const QString file = folder.filePath("activity.csv");
  bool print = false, save = false, asked = false, grid = false;
  EXPECT_EQ(RunProgramUntilShown([&](Tfrmmain& Window) {
              MessageRecorder boxes(TMessageAnswer::Yes);
              print = Installed("SetPrintGridViaExcelHook");
              save = Installed("SetSaveGridToFileHook");
              Window.GoToMode(23);
              QApplication::processEvents();
              auto* panel = Window.findChild<TfraStatistics*>();
              ASSERT_NE(panel, nullptr);
              panel->ShowPage(spActivity);
              grid = panel->HasCurrentGrid();
              if (!grid) return;
              WhenShown<TdlgSimplePrint>([&](TdlgSimplePrint& d) {
                asked = true;
                EXPECT_EQ(d.edtHeading->text(), "Group Activity");
                d.reject();
              });
              panel->PrintCurrentGrid();
              WhenShown<QFileDialog>([&](QFileDialog& d) {
                EXPECT_TRUE(d.nameFilters().contains("Microsoft Excel Spreadsheet (*.xlsx)"));
                ChooseInFileDialog(d, file);
              });
              panel->ExportCurrentGrid();
            }),
            0);
  EXPECT_TRUE(print);
  EXPECT_TRUE(save);
  ASSERT_TRUE(grid);
  EXPECT_TRUE(asked);
  QFile saved(file);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_FALSE(saved.readAll().isEmpty());
}

TEST_F(OfficeProgramTest, PrintMembersOpensTheMailingListPrintDialog) {
  bool shown = false;
  QString title;
  EXPECT_EQ(RunProgramUntilShown([&](Tfrmmain& Window) {
              MessageRecorder boxes(TMessageAnswer::Yes);
              WhenShown<TdlgPrint>([&](TdlgPrint& d) {
                shown = true;
                title = d.windowTitle();
                d.reject();
              });
              Window.ActionList().Execute("actPrintDB");
            }),
            0);
  EXPECT_TRUE(shown);
  EXPECT_EQ(title, "Print Mailing List");
}

TEST_F(OfficeProgramTest, TheEditorsDocumentConversionReadsWordDocuments) {
  const QString docx = folder.filePath("letter.docx"), html = folder.filePath("letter.html");
  bool ok = false;
  RunSystemPython("import docx, sys\nd = docx.Document()\nd.add_heading('Spring Newsletter', 1)\n"
                  "d.add_paragraph('Dear member')\nd.save(sys.argv[1])\n",
                  {docx}, &ok);
  ASSERT_TRUE(ok);
  bool installed = false, converted = false, opened = false;
  QString source;
  EXPECT_EQ(RunProgramUntilShown([&](Tfrmmain&) {
              MessageRecorder boxes(TMessageAnswer::OK);
              installed = DocumentConversionInstalled();
              converted = ConvertWordDocument(docx, html);
              // The message editor opens the document through the same service
              // (on the plain-text HTML control: the browser engine does not
              // run in this test's process).
              SetHtmlEditorFactoryHook([](QWidget* Parent) { return new TTextEditHtmlEditor(Parent); });
              QWidget host;
              auto* editor = new TfraEditor(&host);
              QLineEdit subject;
              opened = editor->OpenMessageFromFile(docx, &subject, false);
              source = editor->GetHTMLSource();
              EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("|").toStdString();
            }),
            0);
  EXPECT_TRUE(installed);
  EXPECT_TRUE(converted);
  EXPECT_TRUE(opened);
  EXPECT_TRUE(source.contains("Spring Newsletter")) << source.toStdString();
  QFile f(html);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(text.contains("Spring Newsletter"));
  EXPECT_TRUE(text.contains("Dear member"));
}

}  // namespace
}  // namespace qvt::test
