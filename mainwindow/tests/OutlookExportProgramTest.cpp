/*
 * Runs the two Outlook export commands in the program on members picked in the member grid. The
 * test adds two members, selects their rows and executes the contacts export, accepting its
 * dialog; the list export's dialog is only shown and cancelled. The contacts folder is read before
 * and after the first export, and the remembered folder is read from the settings file after the
 * run.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "testsupport/DialogTestSupport.h"
#include "foundation/IniFile.h"
#include "foundation/tests/MessageRecorder.h"
#include "gui/controls/DataGrid.h"
#include "gui/outlook/dlgOutlookContactsExport.h"
#include "gui/outlook/dlgOutlookDistExport.h"
#include "incoming/OutlookFolder.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/MemberGrid.h"
#include "mainwindow/ModeTree.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "mainwindow/tests/ProgramRun.h"
#include "memberdb/dmML.h"
#include "outlook/OutlookRoutines.h"
#include "tableengine/sql/LORNEXTable.h"

namespace qvt::test {
namespace {

// The exports to the mail client in the running program over a fresh home,
// with the program's own folder store.
using OutlookExportProgramTest = MainWindowTest;

void AddMember(TdmML& DB, const QString& Email, const QString& Name) {
  TLORNEXTable& m = *DB.tblMain;
  // Append starts a new record, the fields are then filled, and Post writes it; the order matters.
  m.Append();
  m.FieldByName("Email")->SetAsString(Email);
  m.FieldByName("FullName")->SetAsString(Name);
  m.FieldByName("GroupMembership")->SetAsInteger(0);
  m.FieldByName("LastGroupJoined")->SetAsInteger(-1);
  m.Post();
}

// The e-mail addresses of the contacts in the default contacts folder.
QStringList ContactEmails() {
  PMailClient app;
  PMailSession ns;
  GetOutlookAppAndNameSpace(app, ns);
  QStringList r;
  // A contacts folder can also hold distribution lists, which are passed over here.
  for (const PMailItem& i : ns->GetDefaultFolder(olFolderContacts)->Items())
    if (i->Class() == olContact) r << i->Property("Email1Address");
  // Sorted, so that the comparison does not depend on the order in the folder.
  r.sort();
  return r;
}

TEST_F(OutlookExportProgramTest, TheCommandsOpenTheExportDialogsAndTheFolderIsKept) {
  QStringList contacts, before;
  bool distShown = false;
  const int result = RunProgramUntilShown([&](Tfrmmain& Window) {
    MessageRecorder boxes(TMessageAnswer::No);
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_NE(db, nullptr);
    AddMember(*db, "ann@example.com", "Ann Lee");
    AddMember(*db, "bob@example.com", "Bob Stone");
    QTreeWidgetItem* node = FindModeNode(*Window.ModeTree(), 3);
    ASSERT_TRUE(node);
    Window.ModeTree()->setCurrentItem(node);
    // The members went straight into the table, so the grid has to load them before their rows can
    // be found.
    Window.MemberGrid().Refresh();
    TXDataGrid* grid = Window.MemberGridView();
    ASSERT_NE(grid, nullptr);
    grid->clearSelection();
    // Our rows are known by an address in one of their cells, whatever the column or sort order,
    // and other rows stay unselected.
    for (int r = 0; r < grid->model()->rowCount(); ++r) {
      bool ours = false;
      for (int c = 0; c < grid->model()->columnCount(); ++c) {
        const QString text = grid->model()->index(r, c).data().toString();
        if (text == "ann@example.com" || text == "bob@example.com") ours = true;
      }
      if (ours)
        grid->selectionModel()->select(grid->model()->index(r, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    ASSERT_EQ(grid->selectionModel()->selectedRows().size(), 2);
    // NoUpdate moves the current row without touching the selection; a plain change of the current
    // row could reduce it to one.
    grid->selectionModel()->setCurrentIndex(grid->selectionModel()->selectedRows().first(),
                                            QItemSelectionModel::NoUpdate);
    // Brings the commands up to date with the selection just made, before they are executed.
    Window.ActionListUpdate();
    before = ContactEmails();
    // Armed before Execute, as the command waits in the dialog until OK is clicked.
    WhenShown<TdlgOutlookContactsExport>(
        [](TdlgOutlookContactsExport& dlg) { QTest::mouseClick(dlg.btnok, Qt::LeftButton); });
    Window.ActionList().Execute("actAddMemberToContacts");
    contacts = ContactEmails();
    // Only the opening counts here, so the dialog is cancelled and nothing is exported from it.
    WhenShown<TdlgOutlookDistExport>([&](TdlgOutlookDistExport& dlg) {
      distShown = true;
      dlg.reject();
    });
    Window.ActionList().Execute("actExportToOutlook");
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(before.isEmpty()) << before.join(",").toStdString();
  EXPECT_EQ(contacts, (QStringList{"ann@example.com", "bob@example.com"}));
  EXPECT_TRUE(distShown);
  // Read after the program has ended: the folder used must have reached the file, not just the
  // records in memory.
  TMemIniFile ini(IniPath());
  EXPECT_TRUE(StrToOutlookFolder(ini.ReadString("Settings", "OutlookExportFolder", QString())).IsOutlookContacts());
}

}  // namespace
}  // namespace qvt::test
