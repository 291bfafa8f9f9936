#include "outlook/tests/MailClientFixture.h"

#include "foundation/Exceptions.h"

using namespace qvt::test;

namespace {

template <typename TEnv>
class OutlookFolders : public TOutlookTest<TEnv> {};

using Envs = ::testing::Types<TDiskMailEnv, TMemoryMailEnv>;
TYPED_TEST_SUITE(OutlookFolders, Envs);

TOutlookFolder FolderOf(const QString& Path, const QString& EntryID = QString()) {
  TOutlookFolder f;
  f.Init(Path);
  f.EntryID = EntryID;
  return f;
}

TYPED_TEST(OutlookFolders, OpensDefaultFoldersByKindAndName) {
  const PMailSession ns = this->NameSpace();
  PMailFolder f;
  ASSERT_TRUE(NavigateToOLFolder(*ns, TOutlookFolder(), f, QString(), true, olFolderInbox));
  EXPECT_EQ(f->EntryID(), this->Env.Inbox->EntryID());
  ASSERT_TRUE(NavigateToOLFolder(*ns, TOutlookFolder(), f, QString(), true, olFolderContacts));
  EXPECT_EQ(f->EntryID(), this->Env.Contacts->EntryID());
  ASSERT_TRUE(NavigateToOLFolder(*ns, FolderOf("Inbox"), f, QString(), true, olFolderContacts));
  EXPECT_EQ(f->EntryID(), this->Env.Inbox->EntryID());
  // Another case still names the default contacts here, though not in parsing.
  ASSERT_TRUE(NavigateToOLFolder(*ns, StrToOutlookFolder("outlook contacts"), f, QString(), true, olFolderInbox));
  EXPECT_EQ(f->EntryID(), this->Env.Contacts->EntryID());
  // "inbox" in lower case is a path: no store of that name.
  EXPECT_FALSE(NavigateToOLFolder(*ns, StrToOutlookFolder("inbox"), f, QString(), false, olFolderInbox));
  EXPECT_TRUE(this->Boxes->texts.isEmpty());
}

TYPED_TEST(OutlookFolders, OpensByPathAndByEntryID) {
  const PMailSession ns = this->NameSpace();
  PMailFolder f;
  ASSERT_TRUE(NavigateToOLFolder(*ns, StrToOutlookFolder("Personal Folders\\Lists\\Clients\\2024"), f, QString(), true, 6));
  EXPECT_EQ(f->EntryID(), this->Env.Year->EntryID());
  ASSERT_TRUE(NavigateToOLFolder(*ns, FolderOf(" archive // OLD "), f, QString(), true, 6));
  EXPECT_EQ(f->EntryID(), this->Env.Old->EntryID());
  ASSERT_TRUE(NavigateToOLFolder(*ns, FolderOf("nowhere", this->Env.Clients->EntryID()), f, QString(), true, 6));
  EXPECT_EQ(f->Name(), "Clients");
  // The text form round trip opens the same folder.
  TOutlookFolder year = FolderOf("Personal Folders//Lists//Clients//2024", this->Env.Year->EntryID());
  ASSERT_TRUE(NavigateToOLFolder(*ns, StrToOutlookFolder(year.ToString()), f, QString(), true, 6));
  EXPECT_EQ(f->EntryID(), this->Env.Year->EntryID());
}

TYPED_TEST(OutlookFolders, EmptyPathSegmentsAreDropped) {
  const PMailSession ns = this->NameSpace();
  const PMailFolder sales = this->Env.Inbox->AddFolder(QStringLiteral("Sales"));
  const struct {
    const char* Path;
    QString EntryID;
  } cases[] = {{"Personal Folders//Inbox////Sales//", sales->EntryID()},
               {"//Archive////Old", this->Env.Old->EntryID()},
               {"Personal Folders\\\\Lists\\Clients\\", this->Env.Clients->EntryID()},
               {"Personal Folders////Lists//", this->Env.Lists->EntryID()}};
  for (const auto& c : cases) {
    PMailFolder f;
    ASSERT_TRUE(NavigateToOLFolder(*ns, StrToOutlookFolder(QString::fromLatin1(c.Path)), f, QString(), true, 6)) << c.Path;
    EXPECT_EQ(f->EntryID(), c.EntryID) << c.Path;
  }
  EXPECT_TRUE(this->Boxes->texts.isEmpty());
}

TYPED_TEST(OutlookFolders, StaleEntryIDFallsBackToPathThenPersonalFolders) {
  const PMailSession ns = this->NameSpace();
  const QString stale = NewMailEntryID();
  PMailFolder f;
  ASSERT_TRUE(NavigateToOLFolder(*ns, FolderOf("Archive//Old", stale), f, QString(), true, 6));
  EXPECT_EQ(f->EntryID(), this->Env.Old->EntryID());
  ASSERT_TRUE(NavigateToOLFolder(*ns, FolderOf("Lists//Clients", stale), f, QString(), true, 6));
  EXPECT_EQ(f->EntryID(), this->Env.Clients->EntryID());
  // Without an entry ID there is no second try under "Personal Folders".
  EXPECT_FALSE(NavigateToOLFolder(*ns, FolderOf("Lists//Clients"), f, QString(), false, 6));
  EXPECT_TRUE(this->Boxes->texts.isEmpty());
}

TYPED_TEST(OutlookFolders, FailureIsLoggedAndShownOnlyWhenAsked) {
  const PMailSession ns = this->NameSpace();
  PMailFolder f;
  const TOutlookFolder missing = FolderOf("Archive//Missing");
  EXPECT_FALSE(NavigateToOLFolder(*ns, missing, f, "Prefix: ", false, 6));
  EXPECT_FALSE(f);
  EXPECT_TRUE(this->Logged("The folder, " + missing.ToString() + ", could not be opened: "));
  EXPECT_TRUE(this->Boxes->texts.isEmpty());
  EXPECT_FALSE(NavigateToOLFolder(*ns, missing, f, "Prefix: ", true, 6));
  ASSERT_EQ(this->Boxes->texts.size(), 1);
  EXPECT_EQ(this->Boxes->texts[0], "Prefix: Unable to navigate to the folder, Archive\\Missing.");
  EXPECT_EQ(this->Boxes->kinds[0], TMessageKind::Error);
}

TYPED_TEST(OutlookFolders, PathsWithDotSegmentsOrAbsoluteArePlainFailures) {
  const PMailSession ns = this->NameSpace();
  PMailFolder f;
  for (const char* path : {"Personal Folders//..//Archive", "Personal Folders//.//Lists", "/etc", "/tmp//x",
                           "Personal Folders////..//Lists", "//..//", "..", "Personal Folders//../x"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(NavigateToOLFolder(*ns, FolderOf(path), f, QString(), false, 6));
    EXPECT_FALSE(NavigateToOLFolder(*ns, FolderOf(path, NewMailEntryID()), f, QString(), false, 6));
  }
  TOutlookFolder made;
  EXPECT_FALSE(CreateOutlookFolder(FolderOf("Personal Folders"), "../escape", false, made, false));
  EXPECT_FALSE(CreateOutlookFolder(FolderOf("Personal Folders"), "/tmp/escape", false, made, false));
  EXPECT_FALSE(CreateOutlookFolder(FolderOf("Personal Folders"), "..", false, made, false));
  EXPECT_TRUE(made.IsEmpty());
}

TYPED_TEST(OutlookFolders, ItemsByEntryIDInAnyStoreWithTheirKind) {
  const PMailSession ns = this->NameSpace();
  PMailItem item;
  EXPECT_EQ(GetItemFromEntryID(*ns, this->Env.Mail->EntryID(), item, true), 0);
  EXPECT_EQ(item->Property("Subject"), "Hello");
  EXPECT_EQ(GetItemFromEntryID(*ns, this->Env.YearMail->EntryID(), item, true), 0);
  EXPECT_EQ(GetItemFromEntryID(*ns, this->Env.Contact->EntryID(), item, true), 2);
  EXPECT_EQ(item->Property("Email1Address"), "jane@example.org");
  EXPECT_EQ(GetItemFromEntryID(*ns, this->Env.List->EntryID(), item, true), 7);
  ASSERT_EQ(item->Members().size(), 1);
  EXPECT_EQ(item->Members()[0].Name, "Bob, the Builder");
  EXPECT_EQ(item->Members()[0].Address, "bob@example.org");
  EXPECT_EQ(GetItemFromEntryID(*ns, this->Env.Report->EntryID(), item, true), -1);  // a report
  ASSERT_TRUE(item);
  EXPECT_EQ(item->Class(), olReport);
  EXPECT_TRUE(item->ReportText().contains("gone@example.com"));
  EXPECT_TRUE(this->Boxes->texts.isEmpty());

  EXPECT_EQ(GetItemFromEntryID(*ns, NewMailEntryID(), item, false), -1);
  EXPECT_TRUE(this->Logged("Item not found"));
  EXPECT_TRUE(this->Boxes->texts.isEmpty());
  EXPECT_EQ(GetItemFromEntryID(*ns, NewMailEntryID(), item, true), -1);
  EXPECT_EQ(this->Boxes->texts, QStringList{"The specified Outlook item could not be found.\r\n\r\nIt may already have been deleted."});
}

TYPED_TEST(OutlookFolders, PathOfAnEntryID) {
  const PMailSession ns = this->NameSpace();
  QStringList names{"stale"};
  ASSERT_TRUE(GetItemPathFromEntryID(*ns, this->Env.Year->EntryID(), names, true));
  EXPECT_EQ(names, (QStringList{"Personal Folders", "Lists", "Clients", "2024"}));
  ASSERT_TRUE(GetItemPathFromEntryID(*ns, this->Env.Archive->EntryID(), names, true));
  EXPECT_EQ(names, QStringList{"Archive"});
  EXPECT_FALSE(GetItemPathFromEntryID(*ns, QString(), names, true));
  EXPECT_TRUE(this->Boxes->texts.isEmpty());
  EXPECT_FALSE(GetItemPathFromEntryID(*ns, NewMailEntryID(), names, true));
  EXPECT_TRUE(names.isEmpty());
  EXPECT_EQ(this->Boxes->texts, QStringList{"The specified Outlook folder could not be found."});
}

TYPED_TEST(OutlookFolders, CreatesFoldersWithAndWithoutAsking) {
  TOutlookFolder made;
  ASSERT_TRUE(CreateOutlookFolder(FolderOf("Personal Folders//Lists"), "Members", false, made, true));
  EXPECT_EQ(made.Path, "Personal Folders//Lists//Members");
  EXPECT_EQ(made.FolderType, -1);
  ASSERT_TRUE(this->Env.Lists->Folder("Members"));
  EXPECT_EQ(made.EntryID, this->Env.Lists->Folder("Members")->EntryID());
  // Made once only: a second add of the same name is an error, shown as a warning.
  EXPECT_FALSE(CreateOutlookFolder(FolderOf("Personal Folders//Lists"), "Members", false, made, true));
  ASSERT_EQ(this->Boxes->kinds, QList<TMessageKind>{TMessageKind::Warning});
  EXPECT_TRUE(this->Boxes->texts[0].startsWith("An error was encountered creating the Outlook folder, Members: "));

  // Asking: an existing folder is taken, nothing asked.
  this->Answer(TMessageAnswer::No);
  ASSERT_TRUE(CreateOutlookFolder(FolderOf("Personal Folders//Lists"), "clients", true, made, true));
  EXPECT_EQ(made.EntryID, this->Env.Clients->EntryID());
  EXPECT_TRUE(this->Boxes->texts.isEmpty());
  // A missing one is asked for; No makes nothing.
  EXPECT_FALSE(CreateOutlookFolder(FolderOf("Archive"), "New", true, made, true));
  EXPECT_EQ(this->Boxes->texts, QStringList{"The Outlook folder, New, does not exist. Do you want to create it?"});
  EXPECT_TRUE(made.IsEmpty());
  EXPECT_FALSE(this->Env.Archive->Folder("New"));
  this->Answer(TMessageAnswer::Yes);
  ASSERT_TRUE(CreateOutlookFolder(FolderOf("Archive"), "New", true, made, true));
  EXPECT_EQ(made.Path, "Archive//New");
  EXPECT_TRUE(this->Env.Archive->Folder("New"));
  // An empty parent is the default store.
  ASSERT_TRUE(CreateOutlookFolder(TOutlookFolder(), "Top", false, made, true));
  EXPECT_EQ(made.Path, "Top");
  EXPECT_TRUE(this->Env.Personal->Folder("Top"));
  // A parent that cannot be found.
  this->Answer(TMessageAnswer::OK);
  EXPECT_FALSE(CreateOutlookFolder(FolderOf("Archive//Nope"), "X", false, made, true));
  EXPECT_EQ(this->Boxes->texts.size(), 2);  // the navigation error, then the warning
  EXPECT_TRUE(this->Boxes->texts[1].endsWith("Cannot locate folder"));
}

TYPED_TEST(OutlookFolders, CountsAndConnectionTest) {
  EXPECT_EQ(DefaultFolderItemCount(olFolderInbox, true), 2);
  EXPECT_EQ(DefaultFolderItemCount(olFolderContacts, true), 2);
  EXPECT_EQ(DefaultFolderItemCount(olFolderOutbox, true), 0);
  EXPECT_EQ(CountOutlookFolderItems(FolderOf("Personal Folders//Lists//Clients//2024"), true), 1);
  EXPECT_EQ(CountOutlookFolderItems(TOutlookFolder(), true), 2);  // empty: the Inbox
  EXPECT_TRUE(this->Boxes->texts.isEmpty());

  EXPECT_TRUE(TestOutlookFolder(FolderOf("Personal Folders//Lists//Clients//2024"), true));
  ASSERT_EQ(this->Boxes->texts.size(), 1);
  EXPECT_EQ(this->Boxes->texts[0],
            "Quorvant successfully connected to the specified Outlook folder.\r\n\r\nIt contains 1 messages.");
  EXPECT_EQ(this->Boxes->kinds[0], TMessageKind::Information);
  EXPECT_TRUE(TestOutlookFolder(FolderOf("Archive//Old"), false));
  EXPECT_EQ(this->Boxes->texts.size(), 1);

  EXPECT_FALSE(TestOutlookFolder(FolderOf("Archive//Gone"), true));
  EXPECT_EQ(this->Boxes->texts.size(), 2);  // the navigation error only
  EXPECT_EQ(OutlookFolderItemCount(TOutlookFolder(), 99, false), -1);
  EXPECT_EQ(OutlookFolderItemCount(TOutlookFolder(), 99, true), -1);
  EXPECT_TRUE(this->Boxes->texts.last().startsWith("An error was encountered connecting to Outlook: "));
}

TYPED_TEST(OutlookFolders, LogsOnWithAndWithoutAProfile) {
  PMailClient app;
  PMailSession ns;
  GetOutlookAppAndNameSpace(app, ns);
  EXPECT_TRUE(ns->LoggedOn());
  EXPECT_FALSE(HasMAPIProfile());

  this->Env.AddProfile("Work", "s3cret pass");
  this->Legacy.ProfileName = "Work";
  this->Password = "s3cret pass";
  EXPECT_TRUE(HasMAPIProfile());
  GetOutlookAppAndNameSpace(app, ns);
  EXPECT_EQ(ns->CurrentProfileName(), "Work");

  this->Password = "wrong";
  EXPECT_THROW(GetOutlookAppAndNameSpace(app, ns), EError);
  this->Legacy.ProfileName = "Missing";
  try {
    GetOutlookAppAndNameSpace(app, ns);
    FAIL() << "no error";
  } catch (const EError& E) {
    EXPECT_TRUE(E.MessageText().startsWith("An error was encountered logging into your profile: "));
    EXPECT_TRUE(E.MessageText().contains("Missing"));
  }
  EXPECT_TRUE(this->Logged("MAPIProfileLogin: "));
  for (const QString& line : this->Log) EXPECT_FALSE(line.contains("s3cret")) << line.toStdString();
}

TYPED_TEST(OutlookFolders, EntryIDsStayTheSameWhenReopened) {
  const QString mail = this->Env.Mail->EntryID(), year = this->Env.Year->EntryID(),
                contact = this->Env.Contact->EntryID(), report = this->Env.Report->EntryID(),
                store = this->Env.Archive->EntryID();
  const PMailSession ns = this->Env.Reopen()->GetNameSpace("MAPI");
  EXPECT_EQ(ns->GetFolderFromID(year)->Name(), "2024");
  EXPECT_EQ(ns->GetFolderFromID(store)->Name(), "Archive");
  EXPECT_EQ(ns->GetItemFromID(mail)->Property("Subject"), "Hello");
  EXPECT_EQ(ns->GetItemFromID(contact)->Property("FullName"), "Jane Doe");
  EXPECT_EQ(ns->GetItemFromID(report)->Class(), olReport);
  EXPECT_EQ(ns->GetItemFromID(mail, this->Env.Personal->EntryID())->EntryID(), mail);
  EXPECT_THROW(ns->GetItemFromID(mail, store), EMailClientError);
  QStringList all;
  for (const PMailFolder& s : ns->Folders()) all << s->Name();
  EXPECT_EQ(all, (QStringList{"Personal Folders", "Archive"}));
}

}  // namespace
