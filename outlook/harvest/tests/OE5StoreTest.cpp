#include <gtest/gtest.h>

#include <QDir>

#include "memberdb/MainWindowServices.h"
#include "outlook/harvest/HarvestSink.h"
#include "outlook/harvest/OE5Store.h"
#include "outlook/harvest/tests/DbxBuilder.h"
#include "platform/RegistryStore.h"
#include "testsupport/TempDir.h"

namespace qvt::test {
namespace {

class OE5Store : public ::testing::Test {
protected:
  QString Folder() const { return QString::fromStdString(Dir.path().string()); }
  // Three messages under a root node whose entries' children point back
  // at the root and at each other.
  TDbxBuilder Messages() {
    TDbxBuilder b;
    b.Header(0x400, 3);
    b.Node(0x400, 0x500, 0x400, {{0x800, 0x500}, {0x900, 0x400}});
    b.Node(0x500, 0x400, 0, {{0xA00, 0x400}, {0x800, 0x500}});
    b.Record(0x800, {{oe5SenderName, "Ann One"}, {oe5SenderAddress, "ann@example.org"},
                     {oe5Recipients, "list@example.org;carl@example.org"}, {oe5BodyOffset, TDbxBuilder::Value32(0x1000)}});
    b.Record(0x900, {{oe5SenderName, "Bob Two"}, {oe5SenderAddress, "bob@example.org"},
                     {oe5Recipients, "list@example.org"}, {oe5BodyOffsetValue, {}, 0x1400}});
    b.Record(0xA00, {{oe5SenderAddress, "cid@example.org"}});
    b.Block(0x1000, "Write to first@example.org and ", 0x1300);
    b.Block(0x1300, "second@example.org please.", 0);
    b.Block(0x1400, "Reply to body@example.org", 0);
    return b;
  }
  void TearDown() override { MainWindowServices() = {}; }
  TempDir Dir;
};

TEST_F(OE5Store, ATreePointingBackIsWalkedOncePerNode) {
  ASSERT_TRUE(Messages().Save(Folder() + "/Inbox.dbx"));
  TOE5Records r;
  ASSERT_TRUE(ReadOE5Records(Folder(), "Inbox.dbx", r));
  QStringList senders;
  for (const TOE5MessageInfo& m : r.Messages) senders << m.SenderAddress;
  // The root's further node (offset 8) before its own entries; each record once.
  EXPECT_EQ(senders, QStringList({"cid@example.org", "ann@example.org", "bob@example.org"}));
  EXPECT_FALSE(r.Damaged);
  ASSERT_EQ(r.Messages.size(), 3);
  EXPECT_EQ(r.Messages[1].BodyOffset, 0x1000);
  EXPECT_EQ(r.Messages[2].BodyOffset, 0x1400);
}

TEST_F(OE5Store, ABodyChainEndsAtABlockWhoseOwnOffsetIsWrong) {
  TDbxBuilder b = Messages();
  QByteArray body;
  ASSERT_TRUE(b.Save(Folder() + "/Inbox.dbx"));
  ASSERT_TRUE(ReadOE5MessageBody(Folder(), "Inbox.dbx", 0x1000, body));
  EXPECT_EQ(body, "Write to first@example.org and second@example.org please.");
  b.Block(0x1300, "second@example.org please.", 0, 0x1304);
  ASSERT_TRUE(b.Save(Folder() + "/Inbox.dbx"));
  body.clear();
  ASSERT_TRUE(ReadOE5MessageBody(Folder(), "Inbox.dbx", 0x1000, body));
  EXPECT_EQ(body, "Write to first@example.org and ");
  // A chain that points back at itself ends too.
  b.Block(0x1300, "again ", 0x1000);
  ASSERT_TRUE(b.Save(Folder() + "/Inbox.dbx"));
  body.clear();
  ASSERT_TRUE(ReadOE5MessageBody(Folder(), "Inbox.dbx", 0x1000, body));
  EXPECT_EQ(body, "Write to first@example.org and again ");
}

TEST_F(OE5Store, SenderRecipientsAndBodyAreHarvestedWithProgress) {
  ASSERT_TRUE(Messages().Save(Folder() + "/Inbox.dbx"));
  QStringList progress;
  MainWindowServices().ShowProgress = [&](const QString&, const QString& Text, int Position, int Max, bool, bool) {
    progress << QStringLiteral("%1/%2 %3").arg(Position).arg(Max).arg(Text);
    return true;
  };
  TOE5FolderInfo folder;
  folder.Name = "Inbox";
  folder.FileName = "Inbox.dbx";
  QStringList list;
  ASSERT_TRUE(ProcessOutlookExpressDBXFolder(Folder(), folder, {true, true, true, false}, AddressListSink(list)));
  list.sort();
  EXPECT_EQ(list, QStringList({"Ann One <ann@example.org>", "Bob Two <bob@example.org>", "body@example.org",
                               "carl@example.org", "cid@example.org", "first@example.org", "list@example.org",
                               "second@example.org"}));
  EXPECT_EQ(progress.size(), 3);
  EXPECT_EQ(progress.value(0), "1/3 Retrieving addresses from Inbox");
  // A cancel ends the walk with False.
  MainWindowServices().ShowProgress = [](const QString&, const QString&, int, int, bool, bool) { return false; };
  QStringList none;
  EXPECT_FALSE(ProcessOutlookExpressDBXFolder(Folder(), folder, {true, true, true, false}, AddressListSink(none)));
  EXPECT_TRUE(none.isEmpty());
}

TEST_F(OE5Store, DamagedFilesEndCleanlyWithWhatWasRead) {
  const struct {
    const char* name;
    std::function<void(TDbxBuilder&)> damage;
  } cases[] = {
      {"cut inside a record", [](TDbxBuilder& b) { b.Bytes().truncate(0x810); }},
      {"cut before the header", [](TDbxBuilder& b) { b.Bytes().truncate(100); }},
      {"root past the end", [](TDbxBuilder& b) { b.Header(0x7FFFFFF0, 3); }},
      {"child past the end", [](TDbxBuilder& b) { b.U32(0x400 + 28, 0xFFFFFFF0); }},
      {"record past the end", [](TDbxBuilder& b) { b.U32(0x400 + 24, 0x7FFFFFFF); }},
      {"huge entry count", [](TDbxBuilder& b) { b.U32(0x400 + 16, 0xFFFFFF00); }},
      {"huge record size", [](TDbxBuilder& b) { b.U32(0x804, 0xFFFFFFF0); }},
      {"text field past the record", [](TDbxBuilder& b) { b.U32(0x800 + 12, oe5SenderName | (0xFFFFFF << 8)); }},
      {"body offset field past the record", [](TDbxBuilder& b) { b.U32(0x800 + 24, oe5BodyOffset | (0xFFFFF0 << 8)); }},
      {"block size past the end", [](TDbxBuilder& b) { b.U32(0x1008, 0xFFFFFFFF); }},
      {"negative item count", [](TDbxBuilder& b) { b.Header(0x400, -5); }},
  };
  for (const auto& c : cases) {
    TDbxBuilder b = Messages();
    c.damage(b);
    ASSERT_TRUE(b.Save(Folder() + "/Damaged.dbx")) << c.name;
    TOE5Records r;
    ReadOE5Records(Folder(), "Damaged.dbx", r);
    EXPECT_LE(r.Messages.size(), 3) << c.name;
    for (const TOE5MessageInfo& m : r.Messages) {
      QByteArray body;
      ReadOE5MessageBody(Folder(), "Damaged.dbx", m.BodyOffset, body);
      EXPECT_LE(body.size(), 1024) << c.name;
    }
  }
  // A file name from outside the store folder is never opened.
  TOE5Records r;
  EXPECT_FALSE(ReadOE5Records(Folder(), "../Inbox.dbx", r));
}

TEST_F(OE5Store, FoldersArePlacedUnderTheirParentsTheRootOrTheTop) {
  TDbxBuilder b;
  b.Header(0x400, 5);
  b.Node(0x400, 0, 0, {{0x800, 0}, {0x880, 0}, {0x900, 0}, {0x980, 0}, {0xA00, 0}, {0xA80, 0}, {0xB00, 0}});
  b.Record(0x800, {{oe5FolderID, {}, 0}, {oe5FolderName, "Outlook Express"}, {oe5FolderFile, ""}});
  b.Record(0x880, {{oe5FolderID, {}, 1}, {oe5ParentID, {}, 0}, {oe5FolderName, "Local Folders"}, {oe5FolderFile, ""}});
  // A child listed before its parent, a folder whose parent is no folder,
  // a folder without a parent, and a record naming no file.
  b.Record(0x900, {{oe5FolderID, {}, 5}, {oe5ParentID, {}, 4}, {oe5FolderName, "Clients"}, {oe5FolderFile, "Clients.dbx"}});
  b.Record(0x980, {{oe5FolderID, {}, 4}, {oe5ParentID, {}, 1}, {oe5FolderName, "Inbox"}, {oe5FolderFile, "Inbox.dbx"}});
  b.Record(0xA00, {{oe5FolderID, {}, 6}, {oe5ParentID, {}, 99}, {oe5FolderName, "Lost"}, {oe5FolderFile, "Lost.dbx"}});
  b.Record(0xA80, {{oe5FolderID, {}, 7}, {oe5FolderName, "Top"}, {oe5FolderFile, "Top.dbx"}});
  b.Record(0xB00, {{oe5FolderID, {}, 8}, {oe5FolderName, "No file"}});
  ASSERT_TRUE(b.Save(Folder() + "/folders.dbx"));
  TOE5Records r;
  ASSERT_TRUE(ReadOE5Records(Folder(), kOE5FolderFile, r));
  QStringList names;
  for (const TOE5FolderInfo& f : r.Folders) names << f.Name;
  ASSERT_EQ(names, QStringList({"Outlook Express", "Local Folders", "Clients", "Inbox", "Lost", "Top"}));
  QStringList placed;
  for (const TOE5TreePlace& p : PlaceOE5Folders(r.Folders))
    placed << QStringLiteral("%1>%2:%3").arg(p.Parent < 0 ? "-" : names[p.Parent], names[p.Folder]).arg(p.Image);
  EXPECT_EQ(placed, QStringList({"->Outlook Express:16", "Outlook Express>Local Folders:12", "Local Folders>Inbox:8",
                                 "Outlook Express>Lost:4", "->Top:4", "Inbox>Clients:4"}));
}

TEST_F(OE5Store, TheStoreFolderComesFromTheRegistryWithItsVariablesExpanded) {
  TRegistryStore store(Folder() + "/Registry.txt");
  EXPECT_EQ(GetOE5StoreFolder(store), "");
  qputenv("QVT_TEST_STORE_HOME", "/home/ann");
  ASSERT_TRUE(store.WriteValue(TRegRoot::CurrentUser, "Identities", "Default User ID", "{ID-1}"));
  ASSERT_TRUE(store.WriteValue(TRegRoot::CurrentUser, "Identities\\{ID-1}\\Software\\Microsoft\\Outlook Express\\5.0",
                               "Store Root", "%QVT_TEST_STORE_HOME%\\Mail\\%UNKNOWN_NAME%"));
  EXPECT_EQ(GetOE5StoreFolder(store), "/home/ann/Mail/%UNKNOWN_NAME%");
  ASSERT_TRUE(store.WriteValue(TRegRoot::CurrentUser, "Software\\Microsoft\\Outlook Express", "Store Root", "/srv/oe"));
  EXPECT_EQ(GetOE5StoreFolder(store), "/srv/oe");
  qunsetenv("QVT_TEST_STORE_HOME");
}

}  // namespace
}  // namespace qvt::test
