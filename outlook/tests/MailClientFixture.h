/*
 * Supplies tests with a mail client of known contents, on disk or in memory, behind one interface.
 * TMailEnv::Build fills whichever client the derived class holds and keeps the folders and items
 * as members for the tests. TMailClientWorld joins such an environment to the Outlook module: it
 * lends the module its settings, registers the client and records log entries and message boxes.
 * The module, hooks and registration are global, so each SetUpWorld needs its TearDownWorld before
 * another world starts. TOutlookTest ties the two calls to GoogleTest's own.
 */
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>

#include <memory>

#include "foundation/DebugLogHook.h"
#include "foundation/ProgramSettings.h"
#include "foundation/tests/MessageRecorder.h"
#include "outlook/FolderMailStore.h"
#include "outlook/OutlookRoutines.h"
#include "outlook/OutlookServices.h"
#include "platform/MailClientClasses.h"
#include "platform/MemoryMailClient.h"
#include "testsupport/TempDir.h"

namespace qvt::test {

// A delivery report as it arrives.
inline QByteArray ReportMessage() {
  // Written with plain \n for reading and turned into the \r\n of mail at the end. A \r\n typed
  // into the text would get a second \r.
  return QByteArray(
             "Return-Path: <>\n"
             "From: Mail Delivery System <MAILER-DAEMON@example.net>\n"
             "To: list@example.org\n"
             "Subject: Undelivered Mail Returned to Sender\n"
             "MIME-Version: 1.0\n"
             "Content-Type: multipart/report; report-type=delivery-status; boundary=\"rep\"\n"
             "\n"
             "--rep\n"
             "Content-Type: text/plain\n"
             "\n"
             "The mail could not be delivered.\n"
             "--rep\n"
             "Content-Type: message/delivery-status\n"
             "\n"
             "Final-Recipient: rfc822; gone@example.com\n"
             "Status: 5.1.1\n"
             "--rep--\n")
      .replace("\n", "\r\n");
}

// The store the tests share, built the same way on disk and in memory:
// "Personal Folders" (default folders; "Lists//Clients//2024" below it) and
// "Archive" (with "Old"); in the Inbox a message and a report, in Contacts
// a contact and a distribution list, in "2024" one message.
class TMailEnv {
public:
  virtual ~TMailEnv() = default;
  virtual PMailClient Client() = 0;
  virtual PMailFolder AddStore(const QString& Name, bool WithDefaultFolders) = 0;
  virtual void AddProfile(const QString& Name, const QString& Password) = 0;
  // A received message of the raw text in the folder.
  virtual PMailItem AddReceived(const PMailFolder& Folder, const QByteArray& Raw, int Class) = 0;
  // The client opened anew (for the disk, from the files).
  virtual PMailClient Reopen() = 0;
  virtual bool OnDisk() const = 0;

  // Asks Client() each time, so after Reopen it gives a session of the new client.
  PMailSession Session() { return Client()->GetNameSpace(QStringLiteral("MAPI")); }

  // Call it once, on a complete object: it works through virtual methods of the derived class, so
  // the constructor of TMailEnv could not do this.
  void Build() {
    // The store with the default folders has to exist before GetDefaultFolder is asked for the
    // Inbox and Contacts below.
    Personal = AddStore(QStringLiteral("Personal Folders"), true);
    Archive = AddStore(QStringLiteral("Archive"), false);
    Lists = Personal->AddFolder(QStringLiteral("Lists"));
    Clients = Lists->AddFolder(QStringLiteral("Clients"));
    Year = Clients->AddFolder(QStringLiteral("2024"));
    Old = Archive->AddFolder(QStringLiteral("Old"));
    const PMailSession ns = Session();
    Inbox = ns->GetDefaultFolder(olFolderInbox);
    Contacts = ns->GetDefaultFolder(olFolderContacts);
    Mail = NewMail(Inbox, QStringLiteral("Hello"));
    // The first delivery, so on disk its name contains M1, which the tests of the disk store rely
    // on.
    Report = AddReceived(Inbox, ReportMessage(), olReport);
    Contact = Contacts->CreateItem(olContactItem);
    Contact->SetProperty(QStringLiteral("FullName"), QStringLiteral("Jane Doe"));
    Contact->SetProperty(QStringLiteral("Email1Address"), QStringLiteral("jane@example.org"));
    Contact->Save();
    List = Contacts->CreateItem(olDistributionListItem);
    List->SetProperty(QStringLiteral("DLName"), QStringLiteral("Friends"));
    List->AddMember({QStringLiteral("Bob, the Builder"), QStringLiteral("bob@example.org")});
    List->Save();
    YearMail = NewMail(Year, QStringLiteral("Minutes"));
  }

  // Static and free of the members, so a test can add another such message to a folder of its
  // choice. It has the same sender each time.
  static PMailItem NewMail(const PMailFolder& Folder, const QString& Subject) {
    PMailItem m = Folder->CreateItem(olMailItem);
    m->SetProperty(QStringLiteral("Subject"), Subject);
    m->SetProperty(QStringLiteral("SenderName"), QStringLiteral("Anna Admin"));
    m->SetProperty(QStringLiteral("SenderEmailAddress"), QStringLiteral("anna@example.org"));
    m->SetProperty(QStringLiteral("To"), QStringLiteral("Jane Doe <jane@example.org>; bob@example.org"));
    m->SetProperty(QStringLiteral("Body"), QStringLiteral("First line\nsecond line"));
    m->Save();
    return m;
  }

  // Set by Build and not renewed by Reopen. To see what a reopened client reads, fetch the item
  // from it by entry ID.
  PMailFolder Personal, Archive, Lists, Clients, Year, Old, Inbox, Contacts;
  PMailItem Mail, Report, Contact, List, YearMail;
};

class TDiskMailEnv : public TMailEnv {
public:
  // The root is a directory inside the temporary one, so a test can watch the level above it for
  // strays.
  TDiskMailEnv() : fRoot(QString::fromStdString(fDir.file("store"))) {
    fClient = std::make_shared<TFolderMailClient>(fRoot);
  }
  PMailClient Client() override { return fClient; }
  PMailFolder AddStore(const QString& Name, bool Defaults) override { return fClient->CreateStore(Name, Defaults); }
  void AddProfile(const QString& Name, const QString& Password) override {
    fClient->AddProfile(Name, Password, false);
  }
  // The class is ignored here: the store has to recognize a report from the raw text itself.
  PMailItem AddReceived(const PMailFolder& Folder, const QByteArray& Raw, int) override {
    // Delivered the way a mail program delivers: written into new/ by hand.
    const QStringList before = IDs(Folder);
    QFile f(FolderDir(Folder) + QStringLiteral("/new/1700000000.M%1P1.test.eml").arg(++fDelivered));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Raw);
    // Closed before the listing, so that the store finds the whole message.
    f.close();
    // The delivered item is the first whose ID was not there before. The result is null if the
    // store does not list the file.
    for (const PMailItem& i : Folder->Items())
      if (!before.contains(i->EntryID())) return i;
    return nullptr;
  }
  // Session() and Disk() use the new client from here on; the old one lives on as long as someone
  // still holds it.
  PMailClient Reopen() override {
    fClient = std::make_shared<TFolderMailClient>(fRoot);
    return fClient;
  }
  bool OnDisk() const override { return true; }

  const QString& Root() const { return fRoot; }
  // The folder's place on disk, from its names.
  QString FolderDir(const PMailFolder& Folder) const {
    QStringList names;
    // Climbs to the store, whose parent is null, putting each name in front: "2024" gives
    // "Personal Folders/Lists/Clients/2024" below the root.
    for (PMailFolder f = Folder; f; f = f->Parent()) names.prepend(f->Name());
    return fRoot + u'/' + names.join(u'/');
  }
  std::shared_ptr<TFolderMailClient> Disk() { return fClient; }

private:
  static QStringList IDs(const PMailFolder& Folder) {
    QStringList r;
    for (const PMailItem& i : Folder->Items()) r.append(i->EntryID());
    return r;
  }
  // The order matters: fRoot is made from fDir and so must follow it. In destruction fClient goes
  // first and the directory last.
  TempDir fDir;
  QString fRoot;
  int fDelivered = 0;  // messages written into new/, for unique names
  std::shared_ptr<TFolderMailClient> fClient;
};

class TMemoryMailEnv : public TMailEnv {
public:
  TMemoryMailEnv() : fClient(std::make_shared<TMemoryMailClient>()) {}
  PMailClient Client() override { return fClient; }
  PMailFolder AddStore(const QString& Name, bool Defaults) override { return fClient->AddStore(Name, Defaults); }
  void AddProfile(const QString& Name, const QString& Password) override { fClient->AddProfile(Name, Password); }
  PMailItem AddReceived(const PMailFolder& Folder, const QByteArray&, int Class) override {
    auto item = std::static_pointer_cast<TMemoryMailFolder>(Folder)->AddMessage(
        {{QStringLiteral("Subject"), QStringLiteral("Undelivered Mail Returned to Sender")}}, Class);
    item->Report = QStringLiteral("Final-Recipient: rfc822; gone@example.com");
    return item;
  }
  // There are no files to read again, so this is the same client and proves nothing about what was
  // saved.
  PMailClient Reopen() override { return fClient; }
  bool OnDisk() const override { return false; }

private:
  std::shared_ptr<TMemoryMailClient> fClient;
};

// The routines' world: the environment's client is the running mail
// client, the module starts fresh, debug entries and message boxes are
// recorded (boxes answered with Answer). A fixture of another layer holds
// one and calls SetUpWorld and TearDownWorld; TOutlookTest is one of them.
template <typename TEnv>
class TMailClientWorld {
public:
  void SetUpWorld() {
    ResetOutlookModule();
    Settings = TOutlookSettings();
    Debug = TDebugSettings();
    Legacy = TLegacyOptions();
    Password.clear();
    TOutlookProgramSettings s;
    // The module receives pointers into this object, which must therefore stay in place until
    // TearDownWorld has reset the module.
    s.Outlook = &Settings;
    s.Debug = &Debug;
    s.Legacy = &Legacy;
    s.ProfilePassword = &Password;
    InstallOutlookServices(s);
    Env.Build();
    // The client is looked up at each call, so one that Reopen has put in place is found too.
    RegisterMailClientClass(QStringLiteral("Outlook.Application"), [this] { return Env.Client(); });
    ReleaseActiveMailClient(QStringLiteral("Outlook.Application"));
    // Installed after Build, so Log starts without entries from building the store.
    SetDebugLogEntryHook([this](const QString& Tag, const QString& Text, bool) { Log << Tag + ": " + Text; });
    Boxes = std::make_unique<MessageRecorder>(TMessageAnswer::No);
  }
  // Takes things down in reverse. The log hook captures this object and must be gone before the
  // object is.
  void TearDownWorld() {
    Boxes.reset();
    SetDebugLogEntryHook({});
    ReleaseActiveMailClient(QStringLiteral("Outlook.Application"));
    ResetOutlookModule();
  }
  // Boxes recorded so far go with the old recorder. Plain assignment would not do, since it builds
  // the new recorder before it destroys the old one.
  void Answer(TMessageAnswer A) {
    Boxes.reset();  // its hook goes before the next one comes
    Boxes = std::make_unique<MessageRecorder>(A);
  }
  // Entries have the form "Tag: Text", so the search can cover the tag, the text or both.
  bool Logged(const QString& Text) const {
    for (const QString& l : Log)
      if (l.contains(Text)) return true;
    return false;
  }
  // Goes through the module's own routine, unlike Env.Session(), and so uses the client class
  // registered above.
  PMailSession NameSpace() {
    PMailClient app;
    PMailSession ns;
    GetOutlookAppAndNameSpace(app, ns);
    return ns;
  }

  TEnv Env;
  TOutlookSettings Settings;
  TDebugSettings Debug;
  TLegacyOptions Legacy;
  QString Password;
  QStringList Log;
  std::unique_ptr<MessageRecorder> Boxes;
};

template <typename TEnv>
class TOutlookTest : public ::testing::Test, public TMailClientWorld<TEnv> {
protected:
  // The base class depends on TEnv, so its methods are found only through this->.
  void SetUp() override { this->SetUpWorld(); }
  void TearDown() override { this->TearDownWorld(); }
};

}  // namespace qvt::test
