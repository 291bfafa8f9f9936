#include <gtest/gtest.h>

#include "platform/MailClient.h"
#include "platform/MailClientClasses.h"
#include "platform/MemoryMailClient.h"

namespace {

TEST(StoreNames, PlainNamesOnly) {
  for (const char* name : {"Inbox", "Sent Items", "2024", "a.b", "Ünïcode"})
    EXPECT_TRUE(IsPlainStoreName(QString::fromUtf8(name))) << name;
  for (const char* name : {"", ".", "..", ".folder", "a/b", "a\\b", "/", "tab\there", "nul\x7f"})
    EXPECT_FALSE(IsPlainStoreName(QString::fromUtf8(name))) << name;
  EXPECT_FALSE(IsPlainStoreName(QString(256, u'a')));
}

TEST(StoreNames, FolderPathsSplitIntoPlainSegments) {
  QStringList s;
  EXPECT_TRUE(SplitStoreFolderPath(" Personal Folders // Lists//2024 ", s));
  EXPECT_EQ(s, (QStringList{"Personal Folders", "Lists", "2024"}));
  const struct {
    const char* Path;
    QStringList Segments;
  } dropped[] = {{"Store//Inbox////Sales//", {"Store", "Inbox", "Sales"}},
                 {"//A", {"A"}},
                 {"A//", {"A"}},
                 {" // A //  // B", {"A", "B"}}};
  for (const auto& c : dropped) {
    EXPECT_TRUE(SplitStoreFolderPath(QString::fromLatin1(c.Path), s)) << c.Path;
    EXPECT_EQ(s, c.Segments) << c.Path;
  }
  for (const char* path : {"", "//", " // // ", "A//..//B", "A//.", "/etc/passwd", "A//b/c", "A////..//B"}) {
    EXPECT_FALSE(SplitStoreFolderPath(QString::fromLatin1(path), s)) << path;
    EXPECT_TRUE(s.isEmpty());
  }
}

TEST(MailClientClasses, RunningInstanceAndVersionedNames) {
  int made = 0;
  auto client = std::make_shared<TMemoryMailClient>();
  RegisterMailClientClass("Test.Client", [&] {
    ++made;
    return client;
  });
  EXPECT_EQ(GetActiveMailClient("test.client"), nullptr);
  EXPECT_EQ(CreateMailClient("Test.Client.16"), client);
  EXPECT_EQ(GetActiveMailClient("Test.Client"), client);
  EXPECT_EQ(made, 1);
  ReleaseActiveMailClient("Test.Client");
  EXPECT_EQ(GetActiveMailClient("Test.Client"), nullptr);
  RegisterMailClientClass("Test.Client", {});
  EXPECT_THROW(GetActiveMailClient("Test.Client"), EMailClientError);
  EXPECT_THROW(CreateMailClient("Test.Client"), EMailClientError);
  EXPECT_FALSE(MailClientClassRegistered("Test.Client"));
}

TEST(MemoryMailClient, DefaultFoldersAndLookups) {
  auto client = std::make_shared<TMemoryMailClient>();
  auto store = client->AddStore("Personal Folders", true);
  auto other = client->AddStore("Archive", false);
  PMailSession ns = client->GetNameSpace("MAPI");
  EXPECT_THROW(client->GetNameSpace("OTHER"), EMailClientError);
  EXPECT_EQ(ns->GetDefaultFolder(olFolderJunk)->Name(), "Junk");
  EXPECT_EQ(ns->GetDefaultFolder(olFolderContacts)->DefaultItemType(), olContactItem);
  PMailFolder sub = other->AddFolder("Sub");
  EXPECT_EQ(ns->GetFolderFromID(sub->EntryID())->StoreID(), other->EntryID());
  EXPECT_THROW(ns->GetFolderFromID(sub->EntryID(), store->EntryID()), EMailClientError);
  PMailItem item = sub->CreateItem(olMailItem);
  EXPECT_TRUE(item->EntryID().isEmpty());
  EXPECT_EQ(sub->ItemCount(), 0);
  item->Save();
  EXPECT_EQ(ns->GetItemFromID(item->EntryID())->Parent()->Name(), "Sub");
  item->Delete();
  EXPECT_THROW(ns->GetItemFromID(item->EntryID()), EMailClientError);
  EXPECT_THROW(sub->AddFolder(".."), EMailClientError);
}

}  // namespace
