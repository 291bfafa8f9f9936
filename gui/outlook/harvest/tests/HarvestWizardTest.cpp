#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>

#include "dialogs/ProcessAddressesRules.h"
#include "foundation/QVTAddress.h"
#include "gui/dialogs/addresses/fraEmailsAdd.h"
#include "gui/outlook/harvest/dlgProcessFolders.h"
#include "importexport/tests/ImportFixture.h"
#include "outlook/harvest/tests/DbxBuilder.h"
#include "outlook/tests/MailClientFixture.h"
#include "tableengine/sql/LORNEXTable.h"

namespace qvt::test {
namespace {

// The wizard over the folder store of a temporary folder and a real member
// database.
class HarvestWizard : public ImportTest {
protected:
  void SetUp() override {
    ImportTest::SetUp();
    World.SetUpWorld();
    RememberedProcessAction() = paAdd;
    addresses = std::make_unique<TProcessAddressesHost>(TProcessAddressesHost{*dm, {}, 0, false, nullptr, nullptr, {}, {}, {}, {}});
    addresses->CurrentGroups = [](bool) { return QStringLiteral("Sports"); };
    host.DefaultAddressRetrievalFields = &fields;
    host.ProcessOnlyPrimaryAddress = &primaryOnly;
    host.Addresses = addresses.get();
    host.SaveDatabase = [this] { ++saves; };
  }
  void TearDown() override {
    World.TearDownWorld();
    ImportTest::TearDown();
  }
  // Shows the wizard and lets its posted start run.
  static void Show(TdlgProcessFolders& W) {
    W.show();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
  static QTreeWidgetItem* Item(TdlgProcessFolders& W, const QString& Text) {
    const QList<QTreeWidgetItem*> found = W.trvOLFolders->findItems(Text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
  }
  static void Screenshot(QWidget& W, const char* Name) {
    QDir().mkpath(QVT_BUILD_DIR "/screenshots");
    EXPECT_TRUE(W.grab().save(QStringLiteral(QVT_BUILD_DIR "/screenshots/%1.png").arg(Name), "PNG"));
  }
  int MemberOf(const QString& Email) {
    TLORNEXTable& m = *dm->tblMain;
    m.SetFiltered(false);
    return m.Locate("Email", Email, loCaseInsensitive) ? m.FieldByName("Index")->AsInteger() : -1;
  }

  TMailClientWorld<TDiskMailEnv> World;
  std::unique_ptr<TProcessAddressesHost> addresses;
  THarvestWizardHost host;
  QString fields = "10";
  bool primaryOnly = true;
  int saves = 0;
};

TEST_F(HarvestWizard, BoxesFromTheSettingAndNextWithoutABoxStays) {
  TdlgProcessFolders w(host);
  Show(w);
  EXPECT_TRUE(w.chkSender->isChecked());
  EXPECT_TRUE(w.chkRecipients->isChecked());
  EXPECT_FALSE(w.chkBody->isChecked());
  EXPECT_FALSE(w.chkAttachments->isChecked());
  EXPECT_EQ(w.windowTitle(), "Retrieve Addresses from Outlook (Step 1 of 2)");
  ASSERT_NE(w.trvOLFolders->currentItem(), nullptr);
  EXPECT_EQ(w.trvOLFolders->currentItem()->text(0), "Inbox");
  Screenshot(w, "TdlgProcessFolders_Folders");
  w.chkSender->setChecked(false);
  w.chkRecipients->setChecked(false);
  w.btnNextClick();
  EXPECT_EQ(World.Boxes->texts, QStringList({"Specify which fields Quorvant will retrieve addresses from."}));
  EXPECT_EQ(w.pgcWiz->currentIndex(), 0);
  EXPECT_TRUE(w.isVisible());
  w.reject();
  EXPECT_EQ(fields, "0000");
}

TEST_F(HarvestWizard, WithoutTheSecondPageNextClosesWithOK) {
  TdlgProcessFolders w(host);
  w.SetSecondPage(false);
  Show(w);
  EXPECT_EQ(w.windowTitle(), "Retrieve Addresses from Outlook");
  w.btnNextClick();
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_FALSE(w.isVisible());
  // The Inbox's message and its delivery report.
  EXPECT_EQ(w.Addresses(), QStringList({"Anna Admin <anna@example.org>", "bob@example.org",
                                        "Jane Doe <jane@example.org>", "list@example.org",
                                        "MAILER-DAEMON@example.net"}));
  EXPECT_EQ(fields, "1100");
  EXPECT_EQ(saves, 1);
}

TEST_F(HarvestWizard, AContactsFolderHidesTheBoxesAndKeepsTheSetting) {
  TdlgProcessFolders w(host);
  w.SetSecondPage(false);
  Show(w);
  QTreeWidgetItem* contacts = Item(w, "Contacts");
  ASSERT_NE(contacts, nullptr);
  w.trvOLFolders->setCurrentItem(contacts);
  EXPECT_TRUE(w.ContactsChosen());
  EXPECT_FALSE(w.pnlRetrieveFrom->isVisibleTo(&w));
  EXPECT_TRUE(w.chkPrimaryOnly->isVisibleTo(&w));
  w.chkSender->setChecked(false);
  w.btnNextClick();
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_TRUE(w.Addresses().contains("Jane Doe <jane@example.org>")) << w.Addresses().join("|").toStdString();
  EXPECT_EQ(fields, "10");
}

TEST_F(HarvestWizard, ThePageOfAddressesShowsTheCountAndFinishAddsTheMembers) {
  TdlgProcessFolders w(host);
  Show(w);
  w.btnNextClick();
  ASSERT_EQ(w.pgcWiz->currentIndex(), 1);
  EXPECT_EQ(w.windowTitle(), "Retrieve Addresses from Outlook (Step 2 of 2)");
  EXPECT_TRUE(w.btnFinish->isVisible());
  EXPECT_FALSE(w.btnNext->isVisible());
  EXPECT_TRUE(w.btnPrevious->isEnabled());
  ASSERT_NE(w.EmailsAddFrame, nullptr);
  EXPECT_EQ(w.EmailsAddFrame->Lines().size(), 5);
  const QList<QLabel*> labels = w.EmailsAddFrame->findChildren<QLabel*>();
  bool heading = false;
  for (QLabel* l : labels) heading |= l->text() == "5 addresses were retrieved from the specified folder:";
  EXPECT_TRUE(heading);
  Screenshot(w, "TdlgProcessFolders_Addresses");
  w.EmailsAddFrame->SetGroupText("Sports");
  w.btnFinishClick();
  EXPECT_EQ(w.result(), QDialog::Accepted) << World.Boxes->texts.join("|").toStdString();
  for (const char* e : {"anna@example.org", "bob@example.org", "jane@example.org"}) {
    const int id = MemberOf(e);
    ASSERT_GT(id, 0) << e;
    EXPECT_TRUE(MembersOf(sports).contains(id)) << e;
  }
}

TEST_F(HarvestWizard, TheOldStoresInboxNodeReadsTheStoresInbox) {
  const QString store = QString::fromStdString(World.Env.Root().toStdString()) + "/oe";
  QDir().mkpath(store);
  TDbxBuilder folders;
  folders.Header(0x400, 2);
  folders.Node(0x400, 0, 0, {{0x800, 0}, {0x880, 0}, {0x900, 0}});
  folders.Record(0x800, {{oe5FolderID, {}, 0}, {oe5FolderName, "Outlook Express"}, {oe5FolderFile, ""}});
  folders.Record(0x880, {{oe5FolderID, {}, 1}, {oe5ParentID, {}, 0}, {oe5FolderName, "Inbox"}, {oe5FolderFile, "Inbox.dbx"}});
  folders.Record(0x900, {{oe5FolderID, {}, 2}, {oe5ParentID, {}, 0}, {oe5FolderName, "Archive"}, {oe5FolderFile, "Archive.dbx"}});
  ASSERT_TRUE(folders.Save(store + "/folders.dbx"));
  TDbxBuilder messages;
  messages.Header(0x400, 1);
  messages.Node(0x400, 0, 0, {{0x800, 0}});
  messages.Record(0x800, {{oe5SenderName, "Old Sender"}, {oe5SenderAddress, "old@example.net"}});
  ASSERT_TRUE(messages.Save(store + "/Inbox.dbx"));
  ASSERT_TRUE(messages.Save(store + "/Archive.dbx"));
  host.OE5StoreFolder = store;
  host.EmailSoftware = 3;
  fields = "1000";
  for (const char* node : {"Inbox", "Archive"}) {
    TdlgProcessFolders w(host);
    w.SetMode(THarvestMode::OE5Folder);
    w.SetSecondPage(false);
    Show(w);
    EXPECT_EQ(w.windowTitle(), "Retrieve Addresses from Outlook Express");
    EXPECT_FALSE(w.chkAttachments->isEnabled());
    QTreeWidgetItem* item = Item(w, node);
    ASSERT_NE(item, nullptr) << node;
    w.trvOLFolders->setCurrentItem(item);
    w.btnNextClick();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // The Inbox node is read through the Simple MAPI walk, the other from its file.
    const QStringList expected = QString(node) == "Inbox"
                                     ? QStringList({"Anna Admin <anna@example.org>",
                                                    "Mail Delivery System <MAILER-DAEMON@example.net>"})
                                     : QStringList({"Old Sender <old@example.net>"});
    EXPECT_EQ(w.Addresses(), expected) << node;
  }
}

TEST_F(HarvestWizard, SelectedItemsAreReadByEntryID) {
  TdlgProcessFolders w(host);
  w.SetMode(THarvestMode::ItemList);
  w.SetEntryIDs({World.Env.Mail->EntryID(), World.Env.YearMail->EntryID()});
  w.SetSecondPage(false);
  fields = "1000";
  Show(w);
  EXPECT_FALSE(w.trvOLFolders->isEnabled());
  EXPECT_NE(Item(w, "Selected Items"), nullptr);
  w.btnNextClick();
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_EQ(w.Addresses(), QStringList({"Anna Admin <anna@example.org>"}));
}

TEST_F(HarvestWizard, TheAddressBookModesReadWithoutShowing) {
  TdlgProcessFolders contacts(host);
  contacts.SetMode(THarvestMode::OutlookContacts);
  EXPECT_TRUE(contacts.StartRetrieval());
  EXPECT_FALSE(contacts.isVisible());
  EXPECT_TRUE(contacts.ContactsChosen());
  EXPECT_TRUE(contacts.Addresses().contains("Jane Doe <jane@example.org>")) << contacts.Addresses().join("|").toStdString();

  const QString folder = World.Env.Root() + "/contact-files";
  QDir().mkpath(folder);
  QFile f(folder + "/Cy.contact");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("<?xml version=\"1.0\"?><c:contact xmlns:c=\"http://schemas.microsoft.com/Contact\">"
          "<c:EmailAddressCollection><c:EmailAddress><c:Address>cy@example.org</c:Address></c:EmailAddress>"
          "</c:EmailAddressCollection><c:PhysicalAddressCollection><c:PhysicalAddress><c:Locality>Rome"
          "</c:Locality></c:PhysicalAddress></c:PhysicalAddressCollection></c:contact>");
  f.close();
  host.ContactsFolder = folder;
  TdlgProcessFolders files(host);
  files.SetMode(THarvestMode::WindowsContacts);
  EXPECT_TRUE(files.StartRetrieval());
  EXPECT_EQ(files.Addresses(), QStringList({"cy@example.org"}));
  ASSERT_EQ(files.Details().Keys, QStringList({"CY@EXAMPLE.ORG"}));
  EXPECT_EQ(StrToQVTAddress(files.Details().Details[0]).City, "Rome");
}

TEST_F(HarvestWizard, SubFoldersAreReadWhenIncluded) {
  fields = "1000";
  for (const bool subfolders : {false, true}) {
    TdlgProcessFolders w(host);
    w.SetSecondPage(false);
    Show(w);
    QTreeWidgetItem* lists = Item(w, "Lists");
    ASSERT_NE(lists, nullptr);
    w.trvOLFolders->setCurrentItem(lists);
    w.chkIncludeSubfolders->setChecked(subfolders);
    w.btnNextClick();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // Only "Lists//Clients//2024" holds a message.
    EXPECT_EQ(w.Addresses(), subfolders ? QStringList({"Anna Admin <anna@example.org>"}) : QStringList()) << subfolders;
  }
}

}  // namespace
}  // namespace qvt::test
