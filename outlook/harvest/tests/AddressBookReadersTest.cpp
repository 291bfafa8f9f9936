#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "foundation/QVTAddress.h"
#include "foundation/tests/MessageRecorder.h"
#include "outlook/harvest/EudoraAddressBooks.h"
#include "outlook/harvest/WindowsContacts.h"
#include "outlook/processing/AddressCollection.h"
#include "platform/RegistryStore.h"
#include "testsupport/TempDir.h"

namespace qvt::test {
namespace {

struct TSunk {
  QString Address, Name, Category, Details;
};

class AddressBookReaders : public ::testing::Test {
protected:
  QString Folder() const { return QString::fromStdString(Dir.path().string()); }
  void Write(const QString& Name, const QByteArray& Text) {
    QDir().mkpath(QFileInfo(Folder() + u'/' + Name).path());
    QFile f(Folder() + u'/' + Name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(Text), Text.size());
  }
  THarvestSink Sink() {
    return [this](const QString& A, const QString& N, const QString& C, const QString& D) { Sunk.append({A, N, C, D}); };
  }
  TempDir Dir;
  QList<TSunk> Sunk;
};

TEST(EudoraLines, KeywordNicknameAndValue) {
  const struct {
    const char* line;
    TEudoraKind kind;
    const char* nickname;
    const char* value;
  } cases[] = {
      {"alias ann ann@example.org", TEudoraKind::Alias, "ann", "ann@example.org"},
      {"ALIAS \"Ann Lee\"   ann@example.org, bob@example.org ", TEudoraKind::Alias, "Ann Lee",
       "ann@example.org, bob@example.org"},
      {"note ann <name:Ann Lee>", TEudoraKind::Note, "ann", "<name:Ann Lee>"},
      {"alias lonely", TEudoraKind::Other, "lonely", ""},
      {"alias \"unclosed ann@example.org", TEudoraKind::Other, "", ""},
      {"comment x y", TEudoraKind::Other, "x", "y"},
  };
  for (const auto& c : cases) {
    const TEudoraRecord r = ParseEudoraLine(c.line);
    EXPECT_EQ(r.Kind, c.kind) << c.line;
    EXPECT_EQ(r.Nickname, c.nickname) << c.line;
    EXPECT_EQ(r.Value, c.value) << c.line;
  }
}

TEST(EudoraLines, NoteFields) {
  TQVTAddress d;
  QString name;
  ParseEudoraNote("<NAME:Ann Lee><address:1 Main St\x03Suite 2><city:Springfield><Phone:555-1><first:Ann>"
                  "<last:Lee><company:Acme>free text",
                  d, name);
  EXPECT_EQ(name, "Ann Lee");
  EXPECT_EQ(d.Address, "1 Main St\r\nSuite 2");
  EXPECT_EQ(d.City, "Springfield");
  EXPECT_EQ(d.Phone, "555-1");
  EXPECT_EQ(d.FirstName, "Ann");
  EXPECT_EQ(d.LastName, "Lee");
  EXPECT_EQ(d.Company, "Acme");
  ParseEudoraNote("no fields here", d, name);
  EXPECT_TRUE(IsQVTAddressEmpty(d));
  EXPECT_TRUE(name.isEmpty());
}

TEST_F(AddressBookReaders, EudoraBooksGiveNamesCategoriesAndDetails) {
  Write("program/deudora.ini", ("[Settings]\nDataFolder=" + Folder() + "/data\n").toUtf8());
  TRegistryStore store(Folder() + "/Registry.txt");
  ASSERT_TRUE(store.WriteValue(TRegRoot::CurrentUser, "Software\\Qualcomm\\Eudora\\CommandLine", "current",
                               Folder() + "/program/Eudora.exe /s"));
  const QString data = GetEudoraDataFolder(store);
  EXPECT_EQ(data, Folder() + "/data");
  {
    MessageRecorder boxes;
    EXPECT_FALSE(ReadEudoraAddressBooks(data, Sink()));
    EXPECT_EQ(boxes.texts, QStringList({"Your Eudora address book could not be found."}));
  }
  Write("data/NNdbase.txt",
        "alias ann ann@example.org\r\nnote ann <name:Ann Lee><city:Springfield>\r\n"
        "alias nick nick@example.org\r\n"
        "alias team a@example.org, b@example.org\r\n"
        "alias first-last fl@example.org\r\nnote first-last <first:Fay><last:Lo>\r\n");
  Write("data/Nickname/Friends.txt", "alias cy cy@example.org\n");
  MessageRecorder boxes;
  ASSERT_TRUE(ReadEudoraAddressBooks(data, Sink()));
  EXPECT_TRUE(boxes.texts.isEmpty());
  QStringList got;
  for (const TSunk& s : Sunk) got << s.Address + u'|' + s.Name + u'|' + s.Category;
  EXPECT_EQ(got, QStringList({"ann@example.org|Ann Lee|", "nick@example.org|nick|", "a@example.org||",
                              " b@example.org||", "fl@example.org|Fay Lo|", "cy@example.org|cy|Friends"}));
  EXPECT_EQ(StrToQVTAddress(Sunk[0].Details).City, "Springfield");
}

TEST_F(AddressBookReaders, AnAliasOfTwoAddressesGivesBothWithTheBooksCategory) {
  Write("data/NNdbase.txt", "");
  Write("data/Nickname/Club.txt", "alias board a@example.org, b@example.org\n");
  QStringList list;
  TAddressDetailLists details;
  SetAddressDetailLists(&details);
  ASSERT_TRUE(ReadEudoraAddressBooks(Folder() + "/data", AddressListSink(list)));
  SetAddressDetailLists(nullptr);
  EXPECT_EQ(list, QStringList({"a@example.org", "b@example.org"}));
  EXPECT_EQ(details.Categories, QStringList({"Club", "Club"}));
}

QByteArray Contact(const QByteArray& Inner) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<c:contact c:Version=\"1\" "
         "xmlns:c=\"http://schemas.microsoft.com/Contact\">" +
         Inner + "</c:contact>\n";
}

TEST_F(AddressBookReaders, ContactFilesMapTheirFields) {
  {
    MessageRecorder boxes;
    EXPECT_FALSE(ReadWindowsContacts(Folder() + "/Contacts", Sink()));
    EXPECT_EQ(boxes.texts, QStringList({"Windows Contacts were not found on your system"}));
  }
  Write("Contacts/Ann Lee.contact",
        Contact("<c:NameCollection><c:Name><c:FormattedName>Ann Lee</c:FormattedName><c:FamilyName>Lee</c:FamilyName>"
                "<c:GivenName>Ann</c:GivenName><c:Prefix>Dr</c:Prefix></c:Name></c:NameCollection>"
                "<c:EmailAddressCollection><c:EmailAddress><c:Address>ann@example.org</c:Address></c:EmailAddress>"
                "<c:EmailAddress><c:Address>second@example.org</c:Address></c:EmailAddress></c:EmailAddressCollection>"
                "<c:PhysicalAddressCollection><c:PhysicalAddress><c:Street>1 Main St</c:Street>"
                "<c:Locality>Springfield</c:Locality><c:Region>IL</c:Region><c:PostalCode>62701</c:PostalCode>"
                "<c:Country>USA</c:Country></c:PhysicalAddress></c:PhysicalAddressCollection>"
                "<c:PositionCollection><c:Position><c:Company>Acme</c:Company></c:Position></c:PositionCollection>"
                "<c:Gender>female</c:Gender>"));
  Write("Contacts/No Mail.contact",
        Contact("<c:NameCollection><c:Name><c:FormattedName>No Mail</c:FormattedName></c:Name></c:NameCollection>"));
  Write("Contacts/notes.txt", "not a contact");
  MessageRecorder boxes;
  ASSERT_TRUE(ReadWindowsContacts(Folder() + "/Contacts", Sink()));
  EXPECT_TRUE(boxes.texts.isEmpty());
  ASSERT_EQ(Sunk.size(), 2);
  EXPECT_EQ(Sunk[0].Address, "ann@example.org");
  EXPECT_EQ(Sunk[0].Name, "Ann Lee");
  const TQVTAddress d = StrToQVTAddress(Sunk[0].Details);
  EXPECT_EQ(d, MakeQVTAddress("Ann", "Lee", "Acme", "1 Main St", "Springfield", "IL", "62701", "USA", "", "", "", "Dr",
                              0, "F"));
  // The contact without an address reaches the sink; AddAddress drops it.
  EXPECT_EQ(Sunk[1].Address, "");
  QStringList list;
  AddAddress(list, Sunk[1].Address, Sunk[1].Name);
  EXPECT_TRUE(list.isEmpty());
}

TEST_F(AddressBookReaders, ABrokenContactAsksAndCancelEnds) {
  Write("Contacts/a.contact", Contact("<c:EmailAddressCollection><c:EmailAddress><c:Address>a@example.org"));
  Write("Contacts/b.contact",
        "<?xml version=\"1.0\"?>\n<!DOCTYPE c [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n<c>&x;</c>\n");
  Write("Contacts/c.contact", Contact("<c:EmailAddressCollection><c:EmailAddress><c:Address>c@example.org"
                                      "</c:Address></c:EmailAddress></c:EmailAddressCollection>"));
  {
    MessageRecorder boxes(TMessageAnswer::OK);
    ASSERT_TRUE(ReadWindowsContacts(Folder() + "/Contacts", Sink()));
    ASSERT_EQ(boxes.texts.size(), 2);
    EXPECT_TRUE(boxes.texts[0].startsWith("An error was encountered processing a contact: "));
    EXPECT_EQ(Sunk.size(), 3);
    EXPECT_EQ(Sunk.back().Address, "c@example.org");
    for (const TSunk& s : Sunk) EXPECT_FALSE(s.Name.contains("root")) << s.Name.toStdString();
  }
  Sunk.clear();
  MessageRecorder boxes(TMessageAnswer::Cancel);
  EXPECT_FALSE(ReadWindowsContacts(Folder() + "/Contacts", Sink()));
  EXPECT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(Sunk.isEmpty());
}

TEST(WindowsAddressBook, IsRefusedWithItsReason) {
  MessageRecorder boxes;
  EXPECT_FALSE(ReadWindowsAddressBook());
  EXPECT_EQ(boxes.texts, QStringList({"QVT encountered the following error while opening your address book: The "
                                      "Windows Address Book format cannot be read on this system."}));
}

}  // namespace
}  // namespace qvt::test
