#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>

#include "testsupport/DialogTestSupport.h"
#include "foundation/tests/MessageRecorder.h"
#include "gui/dialogs/addresses/dlgProcessAddresses.h"
#include "gui/outlook/harvest/dlgProcessFolders.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "mainwindow/tests/ProgramRun.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/dmML.h"
#include "outlook/OutlookRoutines.h"
#include "platform/RegistryStore.h"
#include "tableengine/sql/LORNEXTable.h"
#include "testsupport/TempDir.h"

namespace qvt::test {
namespace {

// The harvesting commands in the running program over a fresh home and the
// program's own folder store.
using HarvestProgramTest = MainWindowTest;

void HarvestScreenshot(QWidget& W, const QString& Name) {
  QDir().mkpath(QVT_BUILD_DIR "/screenshots");
  EXPECT_TRUE(W.grab().save(QStringLiteral(QVT_BUILD_DIR "/screenshots/%1.png").arg(Name), "PNG"));
}

bool WriteHarvestFile(const QString& Path, const QByteArray& Text) {
  QDir().mkpath(QFileInfo(Path).path());
  QFile f(Path);
  return f.open(QIODevice::WriteOnly) && f.write(Text) == Text.size() && f.flush();
}

PMailItem NewHarvestMessage(const PMailFolder& Folder, const QString& Email, const QString& Name) {
  PMailItem m = Folder->CreateItem(olMailItem);
  m->SetProperty("Subject", "Signup");
  m->SetProperty("SenderName", Name);
  m->SetProperty("SenderEmailAddress", Email);
  m->SetProperty("Body", "Please add me");
  m->Save();
  return m;
}

TEST_F(HarvestProgramTest, AddFromOutlookOpensTheWizardOnTheStoresFolders) {
  ReturningUser();
  QString caption;
  bool inbox = false;
  const int result = RunProgramUntilShown([&](Tfrmmain& Window) {
    MessageRecorder boxes(TMessageAnswer::No);
    WhenShown<TdlgProcessFolders>([&](TdlgProcessFolders& w) {
      for (int i = 0; i < 3; ++i) QApplication::processEvents();
      caption = w.windowTitle();
      inbox = w.trvOLFolders->currentItem() && w.trvOLFolders->currentItem()->text(0) == "Inbox";
      HarvestScreenshot(w, "Program_TdlgProcessFolders_AddFromOutlook");
      w.reject();
    });
    Window.ActionList().Execute("actAddFromOutlook");
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(caption, "Retrieve Addresses from Outlook (Step 1 of 2)");
  EXPECT_TRUE(inbox);
}

TEST_F(HarvestProgramTest, AddFromAddressBookReadsTheNicknameBooksIntoTheAddRemoveWindow) {
  ReturningUser("[Settings]\nEmailSoftware=4\n");
  TempDir dir;
  const QString root = QString::fromStdString(dir.path().string());
  ASSERT_TRUE(WriteHarvestFile(root + "/program/deudora.ini", ("[Settings]\nDataFolder=" + root + "/data\n").toUtf8()));
  ASSERT_TRUE(WriteHarvestFile(root + "/data/NNdbase.txt",
                        "alias ann ann@example.org\r\nnote ann <name:Lee, Ann><city:Springfield>\r\n"
                        "alias team a@example.org, b@example.org\r\n"));
  ASSERT_TRUE(WriteHarvestFile(root + "/data/Nickname/Friends.txt", "alias cy cy@example.org\n"));
  QStringList lines;
  QString heading;
  const int result = RunProgramUntilShown([&](Tfrmmain& Window) {
    ASSERT_TRUE(TRegistryStore::Default().WriteValue(TRegRoot::CurrentUser, "Software\\Qualcomm\\Eudora\\CommandLine",
                                                     "current", root + "/program/Eudora.exe"));
    MessageRecorder boxes(TMessageAnswer::No);
    WhenShown<TdlgProcessAddresses>([&](TdlgProcessAddresses& d) {
      lines = d.Frame().Lines();
      HarvestScreenshot(d, "Program_TdlgProcessAddresses_AddressBook");
      d.reject();
    });
    Window.ActionList().Execute("actAddFromAddressBook");
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("|").toStdString();
  });
  EXPECT_EQ(result, 0);
  // Sorted; a nickname without a note is the name.
  EXPECT_EQ(lines, QStringList({"a@example.org", "Ann Lee <ann@example.org>", "b@example.org", "Cy <cy@example.org>"}));
}

TEST_F(HarvestProgramTest, TheSwitchOfSelectedMessagesHarvestsTheirSendersIntoAGroup) {
  ReturningUser();
  TempDir dir;
  const QString list = QString::fromStdString(dir.file("selection.txt"));
  QStringList pageLines;
  bool finished = false;
  const int result = RunProgramUntilShown([&](Tfrmmain& Window) {
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_NE(db, nullptr);
    const int news = CreateGroup(*db, false, "News", TGroupProperties{});
    ASSERT_GT(news, 0);
    PMailClient app;
    PMailSession ns;
    GetOutlookAppAndNameSpace(app, ns);
    const PMailFolder store = ns->Folders().at(0);
    const PMailFolder folder = store->Folder("Selection") ? store->Folder("Selection") : store->AddFolder("Selection");
    const PMailItem a = NewHarvestMessage(folder, "ann@example.com", "Ann Lee");
    const PMailItem b = NewHarvestMessage(folder, "bob@example.com", "Bob Stone");
    NewHarvestMessage(folder, "not-selected@example.com", "Not Selected");
    ASSERT_TRUE(WriteHarvestFile(list, (a->EntryID() + "\n" + b->EntryID() + "\n").toUtf8()));
    MessageRecorder boxes(TMessageAnswer::No);
    WhenShown<TdlgProcessFolders>([&](TdlgProcessFolders& w) {
      w.chkRecipients->setChecked(false);
      HarvestScreenshot(w, "Program_TdlgProcessFolders_Selection");
      w.btnNextClick();
      pageLines = w.EmailsAddFrame ? w.EmailsAddFrame->Lines() : QStringList();
      HarvestScreenshot(w, "Program_TdlgProcessFolders_SelectionAddresses");
      if (w.EmailsAddFrame) w.EmailsAddFrame->SetGroupText("News");
      w.btnFinishClick();
      finished = w.result() == QDialog::Accepted;
      if (w.isVisible()) w.reject();
    });
    Window.ProcessParams("/A", list, QString());
    QStringList members;
    TLORNEXTable& m = *db->tblMain;
    m.SetFiltered(false);
    for (m.First(); !m.Eof(); m.Next()) members << m.FieldByName("Email")->AsString();
    members.sort();
    EXPECT_EQ(members, QStringList({"ann@example.com", "bob@example.com"}));
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(pageLines, QStringList({"Ann Lee <ann@example.com>", "Bob Stone <bob@example.com>"}));
  EXPECT_TRUE(finished);
}

}  // namespace
}  // namespace qvt::test
