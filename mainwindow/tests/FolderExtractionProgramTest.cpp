/*
 * Runs the main program and adds members from the text files of a folder, through the same two
 * dialogs a user sees. The menu action opens step 1, whose Next button opens step 2, whose OK adds
 * the addresses; handlers registered beforehand fill in and confirm each dialog. What they see is
 * kept in variables outside the run and checked after the program has ended.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "testsupport/DialogTestSupport.h"
#include "gui/dialogs/addresses/dlgProcessAddresses.h"
#include "gui/dialogs/dlgAddFromFolder.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "mainwindow/tests/ProgramRun.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace qvt::test {
namespace {

class FolderExtractionProgramTest : public MainWindowTest {};

QStringList Emails() {
  QStringList emails;
  // Without an open member database the list is simply empty.
  TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
  if (!db) return emails;
  TLORNEXTable& m = *db->tblMain;
  // A filter would hide members from the loop, so it is switched off first; it is not restored.
  m.SetFiltered(false);
  for (m.First(); !m.Eof(); m.Next()) emails << m.FieldByName("Email")->AsString();
  emails.sort();
  return emails;
}

TEST_F(FolderExtractionProgramTest, AddFromFolderOpensBothStepsAndItsOKAddsTheAddressesFound) {
  const QString folder = Path("letters");
  ASSERT_TRUE(QDir().mkpath(folder + "/old"));
  // One file lies in a subfolder and is found only with the subfolder box ticked. Bob's address
  // occurs in both files with different capitals, so four addresses give three entries.
  for (const auto& [name, text] : {std::pair{"note.txt", "Write to ann@example.com or Bob@Example.com."},
                                   std::pair{"old/reply.txt", "From: bob@example.com\nCc: cid@example.net"}}) {
    QFile f(folder + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_GT(f.write(text), 0);
  }
  QString firstTitle, secondTitle;
  QStringList lines, added;
  const int result = RunProgramUntilShown([&](Tfrmmain& Window) {
    MessageAnswers answers;
    const QStringList before = Emails();
    WhenShown<TdlgAddFromFolder>([&](TdlgAddFromFolder& step1) {
      firstTitle = step1.windowTitle();
      step1.findChild<QLineEdit*>("edtFolder")->setText(folder);
      step1.findChild<QComboBox*>("cmbFileTypes")->setCurrentIndex(0);
      step1.findChild<QCheckBox*>("chkSubFolders")->setChecked(true);
      // Registered inside the first handler and before Next is clicked, since that click opens
      // step 2 and returns only after it has closed.
      WhenShown<TdlgProcessAddresses>([&](TdlgProcessAddresses& step2) {
        secondTitle = step2.windowTitle();
        lines = step2.Frame().Lines();
        SaveScreenshot(step2, "dlgProcessAddressesFromFolder.png");
        step2.Frame().SetAction(0);
        QTest::mouseClick(step2.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
      });
      QTest::mouseClick(step1.findChild<QPushButton*>("btnNext"), Qt::LeftButton);
    });
    QAction* action = Window.findChild<QAction*>("actAddFromFolder");
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->isEnabled());
    action->trigger();
    added = Emails();
    // Removes the members that were there before, so the check does not depend on what the
    // starting database contains.
    for (const QString& e : before) added.removeOne(e);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(firstTitle, "Retrieve Addresses from Folder (Step 1 of 2)");
  EXPECT_EQ(secondTitle, "Process Addresses (Step 2 of 2)");
  EXPECT_EQ(lines, (QStringList{"ann@example.com", "Bob@Example.com", "cid@example.net"}));
  added.sort(Qt::CaseInsensitive);
  EXPECT_EQ(added.size(), 3);
  // Compared in lower case, so the test does not fix which capitals the database stores.
  EXPECT_EQ(QStringList(added).join(',').toLower(), "ann@example.com,bob@example.com,cid@example.net");
}

}  // namespace
}  // namespace qvt::test
