/*
 * Starts the program once per test, acts on its main window from a callback and checks the PDF
 * files that result by their text, document info and rendered pages. The dialogs involved are
 * modal and block the call that opens them, so whatever answers one has to be queued first: a
 * zero-delay timer for a known dialog, a repeating poll for file dialogs. Values seen during the
 * run are copied into locals and compared after it, when window and database are no longer at
 * hand.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidgetItem>

#include "foundation/ServiceRegistry.h"
#include "foundation/UserMessages.h"
#include "importexport/reports/tests/PdfProbe.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/MemberPropertyTable.h"
#include "mainwindow/ModeTree.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/fraMemberProperties.h"
#include "mainwindow/membereditor/dlgMemberEdit.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "mainwindow/tests/ProgramRun.h"
#include "gui/importexport/dlgGroupReportProperties.h"
#include "gui/importexport/dlgMemberReportProperties.h"
#include "gui/importexport/dlgPDFProperties.h"
#include "gui/importexport/dlgSendingReportProperties.h"
#include "importexport/reports/ReportDocument.h"
#include "mainwindow/statistics/StatisticsHooks.h"
#include "mainwindow/statistics/fraStatistics.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/HistoryDataModule.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/dmML.h"
#include "sending/SendingProfile.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/SendListFills.h"
#include "tasks/SendListTable.h"
#include "tasks/SendTaskRecord.h"
#include "gui/tasks/dlgSendTaskProperties.h"
#include "gui/tasks/rfmSendTasksGrid.h"
#include "tasks/tests/SendTaskRows.h"
#include "testsupport/FileDialogChoice.h"

namespace {

// A file of the reports' screenshot folder, which is made when missing.
QString ReportScreenshot(const char* Name) {
  // Lies in the build folder, not in the fixture's temporary one that is deleted with the test, so
  // the pictures stay for viewing.
  const QString folder = QStringLiteral(QVT_BUILD_DIR "/screenshots/reports");
  QDir().mkpath(folder);
  return folder + QLatin1Char('/') + QLatin1String(Name);
}

using namespace qvt::test;

// The program as a user starts it on a fresh home, its reports written
// through the services it installs.
class ReportsProgramTest : public MainWindowTest {
protected:
  // Answers every file dialog that opens with Path.
  static void ChooseFileWhenAsked(QTimer& Poll, const QString& Path) {
    // Ticks arrive through the dialog's own event loop. A tick that finds no file dialog does
    // nothing, so the poll may start long before one opens. Path is copied because the connection
    // lives as long as the timer.
    QObject::connect(&Poll, &QTimer::timeout, [Path] {
      if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
        ChooseInFileDialog(*dialog, Path);
    });
    Poll.start(20);
  }
  static bool Installed(const QString& Name) {
    for (const TServiceHookState& h : ProgramServiceHooks())
      if (h.Name == Name) return h.Installed;
    return false;
  }
  // Null unless the data module exists and has its database open, so callers check the result
  // before using it.
  static TdmML* Database() { return dmML() && dmML()->DatabaseOpen() ? dmML()->MemberDatabase() : nullptr; }
  QString Target(const QString& Name) { return folder.filePath(Name); }

  QTemporaryDir folder;
  QStringList messages;
};

TEST_F(ReportsProgramTest, TheStatisticsViewSavesTheListReport) {
  const QString file = Target("List Report.pdf");
  // Each flag starts as the opposite of what is expected, so a callback that stops early fails the
  // test.
  bool hook = false, groupList = true;
  QString caption, author, reportAuthor;
  EXPECT_EQ(RunProgramUntilShown([&](Tfrmmain& Window) {
              hook = Installed("SetGroupReportWriterHook");
              // Answers in place of a message box, which would block the run, and keeps the text;
              // the list has to be empty at the end.
              SetUserMessageHook([&](TMessageKind, const QString& Text, TMessageButtons, QWidget*) {
                messages << Text;
                return TMessageAnswer::Yes;
              });
              QTimer poll;
              ChooseFileWhenAsked(poll, file);
              Window.ActionList().Execute("actAllGroupsReportSave");
              poll.stop();
              // The list report's settings: the list's captions, Group List switched off.
              QTimer::singleShot(0, [&] {
                auto* dialog = qobject_cast<TdlgGroupReportProperties*>(QApplication::activeModalWidget());
                // Inside a lambda a failed ASSERT leaves the lambda alone; the test goes on to the
                // expectations after the run.
                ASSERT_NE(dialog, nullptr);
                caption = dialog->windowTitle();
                dialog->lstInclude->item(0)->setCheckState(Qt::Unchecked);
                // Called through QDialog, where accept is public; it is virtual, so an override in
                // the dialog still runs.
                static_cast<QDialog*>(dialog)->accept();
              });
              Window.ActionList().Execute("actAllGroupsReportProps");
              // Execute returns only when the dialog has closed, so the setting is final here.
              groupList = Window.Settings().Records().Reports.Groups_GroupList;
              // "PDF Settings...": the author is kept for the reports.
              QTimer::singleShot(0, [] {
                auto* dialog = qobject_cast<TdlgPDFProperties*>(QApplication::activeModalWidget());
                ASSERT_NE(dialog, nullptr);
                dialog->edtAuthor->setText("Pat Author");
                static_cast<QDialog*>(dialog)->accept();
              });
              Window.ActionList().Execute("actPDFProperties");
              author = TfraStatistics::ReportAuthor();
              reportAuthor = Window.Settings().Records().Reports.ReportAuthor;
            }),
            0);
  EXPECT_TRUE(hook);
  EXPECT_EQ(caption, "Mailing List Report Properties");
  EXPECT_FALSE(groupList);
  EXPECT_EQ(author, "Pat Author");
  EXPECT_EQ(reportAuthor, "Pat Author");
  EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
  ASSERT_TRUE(QFileInfo::exists(file));
  // The file was saved before the settings dialog was used, so it follows the settings the program
  // started with.
  const QString text = PdfText(file);
  EXPECT_TRUE(text.contains("Membership History")) << text.toStdString();
  EXPECT_TRUE(text.contains("Group Membership"));
  EXPECT_TRUE(text.contains("Grouped by "));
  EXPECT_FALSE(PdfInfo(file).value("Title").isEmpty());
  // save gives false for a null image too, so a page that fails to render is caught here.
  EXPECT_TRUE(RenderPdfPage(file, 1, 60).save(ReportScreenshot("GroupReport-page1.png")));
}

TEST_F(ReportsProgramTest, AGroupReportHoldsItsHistoryCountAndAMissingGroupWritesNothing) {
  const QString file = Target("News.pdf"), missing = Target("Nobody.pdf");
  bool written = true, missingWritten = true;
  EXPECT_EQ(RunProgramUntilShown([&](Tfrmmain& Window) {
              TdmML* db = Database();
              ASSERT_NE(db, nullptr);
              SetUserMessageHook([&](TMessageKind, const QString& Text, TMessageButtons, QWidget*) {
                messages << Text;
                return TMessageAnswer::OK;
              });
              const int news = CreateGroup(*db, false, "News", TGroupProperties{});
              ASSERT_GT(news, 0);
              for (int i = 0; i < 12; ++i)
                AddToMemberHistory(*db, TSmtpAddress{QString(), QStringLiteral("m%1@example.com").arg(i)}, 1004,
                                   QStringLiteral("group note %1").arg(i), CurrentDateTime(), news, 0);
              // Fewer than the 12 entries above, so the limit has to cut: 7 note lines are
              // expected.
              Window.Settings().Records().Reports.Groups_HistoryCount = 7;
              // The report is written through the statistics panel, so its view is opened and
              // pending events run before the panel is looked up.
              Window.GoToMode(23);
              QApplication::processEvents();
              auto* panel = Window.findChild<TfraStatistics*>();
              ASSERT_NE(panel, nullptr);
              // The fields are target file, group name, author and title, as the document info
              // read back below shows.
              written = WriteGroupReport(*panel, {file, "News", "Ann Author", "News Report"});
              missingWritten = WriteGroupReport(*panel, {missing, "Nobody", "Ann Author", "Nobody Report"});
            }),
            0);
  EXPECT_TRUE(written);
  EXPECT_FALSE(missingWritten);
  // Exactly one entry: the missing group reports its failure and the written report says nothing.
  EXPECT_EQ(messages, QStringList{kGroupReportFailure});
  EXPECT_FALSE(QFileInfo::exists(missing));
  const QString text = PdfText(file);
  EXPECT_TRUE(text.contains("News Report")) << text.toStdString();
  EXPECT_EQ(text.split(u'\n').filter("group note ").size(), 7);
  EXPECT_FALSE(text.contains("Group Membership"));
  const QMap<QString, QString> info = PdfInfo(file);
  EXPECT_EQ(info.value("Title"), "News Report");
  EXPECT_EQ(info.value("Author"), "Ann Author");
  EXPECT_EQ(info.value("Producer"), "Ann Author");
}

TEST_F(ReportsProgramTest, TheMemberWindowsReportButtonWritesTheMemberReport) {
  const QString file = Target("Member Report.pdf");
  bool enabled = false, written = false, settingsEnabled = false, photo = true;
  EXPECT_EQ(RunProgramUntilShown([&](Tfrmmain& Window) {
              TdmML* db = Database();
              ASSERT_NE(db, nullptr);
              TLORNEXTable& m = *db->tblMain;
              m.Append();
              m.FieldByName("Email")->SetAsString("ann@example.com");
              // Markup in a name has to reach the page and the title as plain characters, not as
              // bold text.
              m.FieldByName("FullName")->SetAsString("Ann <b>Lee</b>");
              m.FieldByName("City")->SetAsString("Oakdale");
              m.FieldByName("GroupMembership")->SetAsInteger(0);
              m.FieldByName("LastGroupJoined")->SetAsInteger(-1);
              m.Post();
              // The test sets no Index of its own, so the id is read back from the posted record.
              const int id = m.FieldByName("Index")->AsInteger();
              for (int i = 0; i < 8; ++i)
                AddToMemberHistory(*db, TSmtpAddress{QString(), "ann@example.com"}, 1004, QStringLiteral("note %1").arg(i),
                                   CurrentDateTime(), 0, 0);
              Window.Settings().Records().Reports.Member_HistoryCount = 5;
              // The editor gets only services and a mode, no id, so the member it edits is set by
              // locating the record first.
              ASSERT_TRUE(LocateMemberID(*db, id, true));
              TMemberEditServices s;
              s.Database = [db] { return db; };
              // The explicit reference return type matters: without it the lambda would return a
              // copy, and the photo setting changed later would not reach the window's records.
              s.Settings = [&Window]() -> TSettingsRecords& { return Window.Settings().Records(); };
              s.Grid = &Window.MemberGrid();
              TdlgMemberEdit editor(&Window, s);
              editor.SetMode(memEdit);
              editor.show();
              QApplication::processEvents();
              // An edit not yet saved: the report shows the member as the window does.
              editor.Frame().SetTextProperty(mpCity, "Newtown");
              enabled = editor.Action("actSaveReport")->isEnabled();
              QTimer poll;
              ChooseFileWhenAsked(poll, file);
              editor.Action("actSaveReport")->trigger();
              written = QFileInfo::exists(file);
              settingsEnabled = editor.Action("actReportSettings")->isEnabled();
              QTimer::singleShot(0, [] {
                auto* settings = qobject_cast<TdlgMemberReportProperties*>(QApplication::activeModalWidget());
                ASSERT_NE(settings, nullptr);
                settings->lstInclude->item(2)->setCheckState(Qt::Unchecked);  // Photo
                static_cast<QDialog*>(settings)->accept();
              });
              editor.Action("actReportSettings")->trigger();
              photo = Window.Settings().Records().Reports.Member_Photo;
              editor.done(QDialog::Rejected);
            }),
            0);
  EXPECT_TRUE(enabled);
  EXPECT_TRUE(settingsEnabled);
  EXPECT_FALSE(photo);
  ASSERT_TRUE(written);
  const QString text = PdfText(file);
  EXPECT_TRUE(text.contains("Ann <b>Lee</b>")) << text.toStdString();
  EXPECT_TRUE(text.contains("Newtown"));
  // The stored record says Oakdale, so its absence shows that the report took the unsaved edit.
  EXPECT_FALSE(text.contains("Oakdale"));
  EXPECT_TRUE(text.contains("User ID"));
  // The history page: its heading and five of the eight rows.
  const QStringList pages = text.split(u'\f');
  // Guards the index below, which would be negative with a single piece.
  ASSERT_GE(pages.size(), 2);
  // Text ending in a form feed splits into one piece more than it has pages: "a\fb\f" gives "a",
  // "b" and an empty one, and 3 - 2 = 1 picks the last page.
  const QString history = pages.at(pages.size() - 2);
  EXPECT_TRUE(history.contains("History"));
  // Rows are counted by today's date and again by note text, so a row that lacks either one is
  // noticed.
  EXPECT_EQ(history.split(u'\n').filter(DateToShortText(CurrentDate())).size(), 5) << history.toStdString();
  EXPECT_EQ(history.split(u'\n').filter("note ").size(), 5);
  EXPECT_EQ(PdfInfo(file).value("Title"), "Ann <b>Lee</b>");
  EXPECT_TRUE(RenderPdfPage(file, 1, 60).save(ReportScreenshot("MemberReport-page1.png")));
}

TEST_F(ReportsProgramTest, TheTaskWindowWritesItsSendingReportAndDrawsItsPreview) {
  const QString file = Target("Sending Report.pdf");
  bool written = false;
  int recipientsSetting = 0;
  QImage preview;
  EXPECT_EQ(RunProgramUntilShown([&](Tfrmmain& Window) {
              TdmML* db = Database();
              ASSERT_NE(db, nullptr);
              TReportSettings& reports = Window.Settings().Records().Reports;
              // 200 of the 250 recipients are listed, which leaves one line for the other 50; 0
              // respondents leaves that section out.
              reports.Sending_RecipientsCount = 200;
              reports.Sending_RespondentsCount = 0;
              reports.ReportAuthor = "List Owner";
              const QString list = db->DatabaseFolder() + "/autumn_list.dat";
              ASSERT_EQ(CreateOrLoadSendMailTable(*db, 0, list, false), list);
              QStringList recipients;
              for (int i = 0; i < 250; ++i) recipients << QStringLiteral("Member %1 <m%1@example.com>").arg(i);
              ASSERT_TRUE(AddToSendListFromStrings(*db, 0, recipients, true, TSendListFillOptions{}));
              CloseSendListTable(*db, 0, false);
              const int task = AppendSendTask(*db, "Autumn news", kAdminRoleProfileID,
                                              MakeTextXMessage("Autumn", "Hello", "", false), list, 250);
              QTreeWidgetItem* node = FindModeNode(*Window.ModeTree(), 8);
              ASSERT_TRUE(node);
              Window.ModeTree()->setCurrentItem(node);
              QApplication::processEvents();
              auto* grid = Window.findChild<TrfmSendTasksGrid*>();
              ASSERT_NE(grid, nullptr);
              // actTaskProperties opens the window for the selected task, so the selection comes
              // first.
              ASSERT_TRUE(grid->SelectTask(task));
              QTimer poll;
              ChooseFileWhenAsked(poll, file);
              QTimer::singleShot(0, [&] {
                auto* window = qobject_cast<TdlgSendTaskProperties*>(QApplication::activeModalWidget());
                ASSERT_NE(window, nullptr);
                // Opens a file dialog inside the task window; the poll started above answers it.
                written = window->SendingReport(2);
                ASSERT_TRUE(window->ShowPage(stpReport));
                window->resize(900, 700);
                QApplication::processEvents();
                window->findChild<QComboBox*>("cmbReportPage")->setCurrentText("Recipients");
                // Called directly so that the panel's background is drawn before it is read on the
                // next line.
                window->PaintReportPage();
                // The preview is the texture of the panel's background brush; without a texture
                // the image is null, which is asserted below.
                preview = window->findChild<QWidget*>("pnlReport")->palette().brush(QPalette::Window).textureImage();
                window->grab().save(ReportScreenshot("SendingReportPreview.png"));
                // The report's settings from the window's Report menu.
                QTimer::singleShot(0, [&] {
                  auto* settings = qobject_cast<TdlgSendingReportProperties*>(QApplication::activeModalWidget());
                  ASSERT_NE(settings, nullptr);
                  // Changed after the file was written, so the report still lists 200 while the
                  // setting reads 150.
                  settings->edtSection[0]->setValue(150);
                  static_cast<QDialog*>(settings)->accept();
                });
                window->Action("actSendReportSettings")->trigger();
                recipientsSetting = reports.Sending_RecipientsCount;
                // Ends the modal loop; Execute could not return otherwise.
                window->reject();
              });
              Window.ActionList().Execute("actTaskProperties");
            }),
            0);
  ASSERT_TRUE(written);
  EXPECT_EQ(recipientsSetting, 150);
  const QString text = PdfText(file);
  EXPECT_TRUE(text.contains("Campaign Sending Report")) << text.toStdString();
  EXPECT_TRUE(text.contains("Autumn news"));
  EXPECT_EQ(text.split(u'\n').filter("@example.com>").size(), 200);
  EXPECT_EQ(text.split(u'\n').filter("And 50 further recipients...").size(), 1);
  EXPECT_FALSE(text.contains("Recipients that responded to campaign"));
  const QMap<QString, QString> info = PdfInfo(file);
  // The task's name, not the "Autumn" passed to the message.
  EXPECT_EQ(info.value("Title"), "Autumn news");
  EXPECT_EQ(info.value("Author"), "List Owner");
  EXPECT_EQ(info.value("Producer"), "List Owner");
  EXPECT_TRUE(RenderPdfPage(file, 1, 60).save(ReportScreenshot("SendingReport-page1.png")));
  EXPECT_TRUE(RenderPdfPage(file, 2, 60).save(ReportScreenshot("SendingReport-page2.png")));
  // The preview shows the recipients page: some of it is not white.
  ASSERT_FALSE(preview.isNull());
  bool drawn = false;
  // Looks at every second pixel in both directions and ends at the first one that is not white.
  for (int y = 0; y < preview.height() && !drawn; y += 2)
    for (int x = 0; x < preview.width() && !drawn; x += 2) drawn = preview.pixelColor(x, y) != QColor(Qt::white);
  EXPECT_TRUE(drawn);
}

}  // namespace
