/*
 * Opens the contacts and distribution list export dialogs over a test member database and folder
 * store, presses OK or Esc, and reads the store back. The contacts dialog returns the chosen
 * folder through the caller's string, which OK sets and Esc leaves as it was. The distribution
 * list dialog also records the entry IDs of the lists it makes in an ini file, by group name.
 */
#include "outlook/export/tests/ExportFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include "foundation/IniFile.h"
#include "gui/controls/XjvCheckTreeView.h"
#include "gui/outlook/dlgOutlookContactsExport.h"
#include "gui/outlook/dlgOutlookDistExport.h"
#include "outlook/export/DistListEntries.h"

using namespace qvt::test;

namespace {

using ExportDialogs = ExportTest;

// Events are processed once between the show and the grab so that the window is laid out and
// painted. The window stays shown for the clicks that follow.
void Screenshot(QWidget& Dlg, const QString& Name) {
  const QString dir = QStringLiteral(QVT_BUILD_DIR "/screenshots");
  QDir().mkpath(dir);
  Dlg.show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(Dlg.grab().save(dir + "/" + Name + ".png", "PNG"));
}

TEST_F(ExportDialogs, OkWritesTheSelectedMembersAndKeepsTheFolder) {
  const int a = NamedMember("a@example.org", "A One");
  const int jane = NamedMember("jane@example.org", "Jane Newname");
  QString exportFolder;
  TdlgOutlookContactsExport dlg(*dm, exportFolder);
  dlg.MemberIDs = {a, jane};
  for (const char* name : {"lblHeading", "Label2", "cmbOutlookContactsFolder", "btnSelectFolder", "lblOptions",
                           "chkWatchForDupes", "chkAddGroupsAsCats", "btnok", "BitBtn1"})
    EXPECT_NE(dlg.findChild<QWidget*>(name), nullptr) << name;
  // The folder string is empty, so the combo falls back to the default contacts folder, and OK
  // then writes that folder into the string.
  EXPECT_EQ(dlg.cmbOutlookContactsFolder->currentText(), "Outlook Contacts");
  dlg.chkWatchForDupes->setChecked(true);
  Screenshot(dlg, "TdlgOutlookContactsExport");
  QTest::mouseClick(dlg.btnok, Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_TRUE(StrToOutlookFolder(exportFolder).IsOutlookContacts()) << exportFolder.toStdString();
  QStringList emails;
  for (const PMailItem& c : StoreItems(olContact)) emails << c->Property("Email1Address");
  emails.sort();
  EXPECT_EQ(emails, (QStringList{"a@example.org", "jane@example.org"}));  // jane's contact rewritten
  EXPECT_EQ(progress.size(), 2);
}

TEST_F(ExportDialogs, EscapeWritesNothing) {
  const int a = NamedMember("a@example.org", "A One");
  QString exportFolder = "unchanged";
  TdlgOutlookContactsExport dlg(*dm, exportFolder);
  dlg.MemberIDs = {a};
  dlg.show();
  QTest::keyClick(&dlg, Qt::Key_Escape);
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_EQ(exportFolder, "unchanged");
  // The store starts with one contact, so exporting the member would have made it two.
  EXPECT_EQ(StoreItems(olContact).size(), 1);
}

TEST_F(ExportDialogs, CheckedGroupsBecomeListsInTreeOrder) {
  NamedMember("s@example.org", "S", {sports});
  NamedMember("c@example.org", "C", {chess});
  NamedMember("a@example.org", "A", {art});
  QString exportFolder;
  const QString ini = Folder() + "/Settings.ini";
  TdlgOutlookDistExport dlg(*dm, exportFolder, ini);
  for (const char* name : {"Label1", "Label2", "cmbOutlookContactsFolder", "btnSelect", "Label3", "trvGroups",
                           "popEditGroup", "lnkSelectAll", "lnkDeselectAll", "btnok", "BitBtn1"})
    EXPECT_NE(dlg.findChild<QObject*>(name), nullptr) << name;
  QStringList checked;
  // The names are gathered in the order of the tree, to be compared further down with the order in
  // which the lists are created.
  for (TXjvTreeNode* node : dlg.trvGroups->AllNodes())
    if (node->Text() != "Art") {
      dlg.trvGroups->SetChecked(node, true);
      checked << node->Text();
    }
  ASSERT_EQ(checked.size(), 2);
  Screenshot(dlg, "TdlgOutlookDistExport");
  QTest::mouseClick(dlg.btnok, Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  QStringList names;
  for (const PMailItem& l : StoreItems(olDistributionList)) names << l->Property("DLName");
  names.sort();
  EXPECT_EQ(names, (QStringList{"Chess", "Sports"}));
  QStringList started;
  // The sorted names above can't show the order of creation, but the log can: a line ending in
  // "Start: Chess" gives "Chess".
  for (const QString& l : World.Log)
    if (l.contains("CreateDistributionList: Start: ")) started << l.section("Start: ", 1);
  EXPECT_EQ(started, checked);
  // Opened after OK so that it reads what the export saved.
  TMemIniFile settings(ini);
  EXPECT_FALSE(ReadDistListEntryID(settings, "Sports").isEmpty());
  EXPECT_TRUE(ReadDistListEntryID(settings, "Art").isEmpty());
}

}  // namespace
