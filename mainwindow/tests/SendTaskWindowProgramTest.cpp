/*
 * Drives one full program run from a callback that works on the main window: it adds a task, opens
 * it through the action list, and nests handlers for the dialogs that the task window opens in
 * turn. What the handlers see is copied into locals declared outside the run and compared after
 * the program has returned its exit code.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QTest>
#include <QToolButton>

#include "gui/dialogs/help/frmHelpViewer.h"
#include "gui/importexport/dlgPDFProperties.h"
#include "gui/tasks/dlgSendTaskProperties.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/SettingsRecords.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "mainwindow/tests/OutboxTask.h"
#include "mainwindow/tests/ProgramRun.h"
#include "memberdb/dmML.h"
#include "testsupport/DialogTestSupport.h"

namespace {

using SendTaskWindowProgramTest = MainWindowTest;

// The program on a fresh home: the task window opened from the Outbox
// previews its status chart, takes the report's author under Advanced...
// (the program's default report author from then on) and shows its help
// topic.
TEST_F(SendTaskWindowProgramTest, TheTaskWindowPreviewsItsChartTakesTheReportAuthorAndShowsItsHelp) {
  QString offeredTitle, previewTitle, helpPage, author;
  bool opened = false;
  const int result = qvt::test::RunProgramUntilShown([&](Tfrmmain& Window) {
    TdmML& db = *dmML()->MemberDatabase();
    // A failed ASSERT leaves just this lambda, so the expectations below still run, on locals that
    // hold their initial values.
    ASSERT_TRUE(db.DatabaseOpen);
    const int task = qvt::test::AddOutboxTask(db, "Autumn news", "Autumn subject", {"ann@example.com"});
    ASSERT_NE(qvt::test::ShowOutboxTask(Window, task), nullptr);
    // Registered before actTaskProperties runs, because the handler has to be waiting when the
    // window opens; the two inner ones come before their triggers for the same reason.
    qvt::test::WhenShown<TdlgSendTaskProperties>([&](TdlgSendTaskProperties& w) {
      opened = true;
      qvt::test::WhenShown<TdlgPDFProperties>([&](TdlgPDFProperties& d) {
        offeredTitle = d.edtTitle->text();
        d.edtAuthor->setText("Report Desk");
        d.accept();
      });
      w.Action("actPDFProperties")->trigger();
      qvt::test::WhenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog& p) {
        previewTitle = p.windowTitle();
        p.resize(700, 600);
        qvt::test::SaveScreenshot(p, "frmmain-task-chart-preview.png");
        p.reject();
      });
      w.Action("actPrintChart")->trigger();
      QTest::mouseClick(w.findChild<QToolButton*>("btnHelp"), Qt::LeftButton);
      helpPage = TfrmHelpViewer::Instance().isVisible() ? TfrmHelpViewer::Instance().CurrentPage() : QString();
      TfrmHelpViewer::Instance().close();
      w.reject();
    });
    Window.ActionList().Execute("actTaskProperties");
    // Read from the main window's settings after the task window's work is done, so it shows that
    // the author outlives the dialog it was typed in.
    author = Window.Settings().Records().Reports.ReportAuthor;
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(opened);
  EXPECT_EQ(offeredTitle, "Autumn news");
  EXPECT_EQ(author, "Report Desk");
  EXPECT_EQ(previewTitle, "Sending Status for Autumn news");
  EXPECT_EQ(helpPage, "index49.htm");
}

}  // namespace
