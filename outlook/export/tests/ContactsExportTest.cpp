#include "outlook/export/tests/ExportFixture.h"

#include "outlook/export/ContactsExport.h"

using namespace qvt::test;

namespace {

using ContactsExport = ExportTest;

QStringList Emails(const QList<PMailItem>& Items) {
  QStringList r;
  for (const PMailItem& i : Items) r << i->Property("Email1Address");
  r.sort();
  return r;
}

TEST_F(ContactsExport, ADuplicateIsRewrittenOnlyWhenAsked) {
  const int jane = NamedMember("jane@example.org", "Jane Newname");
  for (bool noDuplicates : {true, false}) {
    TContactsExport e(*dm);
    e.AddMembers(TOutlookFolder(), {jane}, {noDuplicates, false});
    EXPECT_TRUE(World.Logged(QString("jane@example.org Exists: True")) || !noDuplicates);
  }
  // The first run rewrote the one contact, the second made another.
  const QList<PMailItem> contacts = StoreItems(olContact);
  ASSERT_EQ(Emails(contacts), (QStringList{"jane@example.org", "jane@example.org"}));
  for (const PMailItem& c : contacts) EXPECT_EQ(c->Property("FullName"), "Jane Newname");
  EXPECT_EQ(CardFiles().size(), 2);
  EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join("\n").toStdString();
}

TEST_F(ContactsExport, TheCurrentMemberWithGroupsAsCategories) {
  const int club = Group("Chess_Club");
  NamedMember("ann@example.org", "Ann Lee", {club, sports});
  TContactsExport(*dm).AddCurrentMember(TOutlookFolder(), {true, true});
  const QList<PMailItem> ann = StoreItems(olContact);
  ASSERT_EQ(Emails(ann), (QStringList{"ann@example.org", "jane@example.org"}));
  QString categories;
  for (const PMailItem& c : ann)
    if (c->Property("Email1Address") == "ann@example.org") categories = c->Property("Categories");
  EXPECT_EQ(QStringList(categories.split(", ")).size(), 2);
  EXPECT_TRUE(categories.contains("Chess Club")) << categories.toStdString();
  EXPECT_TRUE(categories.contains("Sports")) << categories.toStdString();
  EXPECT_TRUE(World.Logged("Start: "));
}

TEST_F(ContactsExport, MemberDataCannotAddCardProperties) {
  NamedMember("eve@example.org", "Eve\r\nEMAIL:other@evil.example;X\nNOTE:x");
  TContactsExport(*dm).AddCurrentMember(TOutlookFolder(), {false, false});
  for (const QString& path : CardFiles()) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray card = f.readAll();
    EXPECT_FALSE(card.contains("\r\nEMAIL:other@evil.example")) << card.toStdString();
    EXPECT_FALSE(card.contains("\r\nNOTE:x")) << card.toStdString();
  }
  QStringList emails;
  for (const PMailItem& c : StoreItems(olContact)) emails << c->Property("Email1Address");
  EXPECT_FALSE(emails.contains("other@evil.example"));
}

TEST_F(ContactsExport, ACancelAfterTheThirdMemberKeepsThree) {
  QList<int> ids;
  for (int i = 1; i <= 10; ++i) ids << NamedMember(QString("m%1@example.org").arg(i), QString("M %1").arg(i));
  CancelAt = 4;
  TContactsExport(*dm).AddMembers(TOutlookFolder(), ids, {false, false});
  EXPECT_EQ(Emails(StoreItems(olContact)),
            (QStringList{"jane@example.org", "m1@example.org", "m2@example.org", "m3@example.org"}));
  EXPECT_EQ(progress.first(), "Adding to Contacts|Adding member to Outlook Contacts: m1@example.org|1/10");
  EXPECT_TRUE(World.Logged("End"));
}

TEST_F(ContactsExport, AMissingFolderIsShownOnceAndNothingWritten) {
  const int a = NamedMember("a@example.org", "A");
  const int b = NamedMember("b@example.org", "B");
  TOutlookFolder gone;
  gone.Init("Personal Folders//Gone");
  TContactsExport(*dm).AddMembers(gone, {a, b}, {false, false});
  EXPECT_EQ(Boxes().size(), 1);
  EXPECT_TRUE(progress.isEmpty());
  EXPECT_EQ(Emails(StoreItems(olContact)), QStringList{"jane@example.org"});
}

TEST_F(ContactsExport, AFailingMemberAsksWhetherToGoOn) {
  QList<int> ids;
  for (int i = 1; i <= 3; ++i) ids << NamedMember(QString("f%1@example.org").arg(i), "F");
  // The folder's tmp/ is a file, so no item of the folder can be saved.
  const QString tmp = World.Env.FolderDir(World.Env.Contacts) + "/tmp";
  ASSERT_TRUE(QDir(tmp).removeRecursively());
  QFile blocker(tmp);
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  for (TMessageAnswer answer : {TMessageAnswer::No, TMessageAnswer::Yes}) {
    World.Answer(answer);
    TContactsExport(*dm).AddMembers(TOutlookFolder(), ids, {false, false});
    const int asked = answer == TMessageAnswer::No ? 1 : 3;
    ASSERT_EQ(Boxes().size(), asked);
    EXPECT_TRUE(Boxes().first().startsWith("An error was encountered creating your contacts: "));
    EXPECT_TRUE(Boxes().first().endsWith("\r\n\r\nDo you want to continue processing?"));
  }
  EXPECT_EQ(Emails(StoreItems(olContact)), QStringList{"jane@example.org"});
}

TEST_F(ContactsExport, TheCompletionBeepAboveAHundredMembers) {
  QList<int> ids;
  for (int i = 1; i <= 150; ++i) ids << NamedMember(QString("b%1@example.org").arg(i), "B");
  struct Case {
    int Count;
    bool Beep;
  };
  for (const Case& c : {Case{150, true}, Case{100, false}}) {
    hidden.clear();
    TContactsExport(*dm).AddMembers(TOutlookFolder(), ids.mid(0, c.Count), {true, false});
    EXPECT_EQ(hidden, QList<bool>{c.Beep}) << c.Count;
  }
  EXPECT_EQ(StoreItems(olContact).size(), 151);
}

}  // namespace
