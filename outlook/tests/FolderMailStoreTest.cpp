/*
 * Checks the on-disk mail store from both sides: through the client's folders and items, and by
 * reading or writing the files underneath. Each FolderStore test starts from a freshly built
 * environment, changes something on one side and looks for it on the other. Several tests reopen
 * the client first, so that the answer has to come from the files and not from objects in memory.
 * Contacts are also exchanged with the Python library vobject, which checks the cards against a
 * second implementation. The VCard test needs no store and runs the card writer and parser alone.
 */
#include "outlook/tests/MailClientFixture.h"

#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "foundation/ProtectedValues.h"
#include "incoming/MimeMessage.h"
#include "outlook/ContactCard.h"
#include "outlook/VCard.h"
#include "testsupport/mail/PythonMail.h"

using namespace qvt::test;

namespace {

// A file that cannot be opened gives an empty array, just like an empty file. A check that some
// text is absent therefore needs a second check that other text is present, as the ini test does
// with "PasswordX=".
QByteArray ReadAll(const QString& Name) {
  QFile f(Name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives bare names without the directory. Hidden is needed because dot files are otherwise left
// out, and "empty" has to mean empty of those too.
QStringList FilesIn(const QString& Dir) { return QDir(Dir).entryList(QDir::Files | QDir::Hidden); }

// Every file below Dir, relative to it.
QStringList Tree(const QString& Dir) {
  QStringList r;
  // AllEntries takes in directories as well, so a stray empty directory shows up in the
  // comparison.
  QDirIterator it(Dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) r << QDir(Dir).relativeFilePath(it.next());
  // QDirIterator promises no order; two snapshots can only be compared with == once they are
  // sorted.
  r.sort();
  return r;
}

// GoogleTest creates a new fixture object for each test, so each one has its own Env and store
// root. Unlike TOutlookTest, this installs no services or hooks; the tests talk to the store
// directly.
class FolderStore : public ::testing::Test {
protected:
  void SetUp() override { Env.Build(); }
  TDiskMailEnv Env;
};

TEST_F(FolderStore, MessagesAreMaildirFilesWrittenThroughTmp) {
  const QString inbox = Env.FolderDir(Env.Inbox);
  // An empty tmp after Build shows that saving leaves no half-way file behind.
  EXPECT_TRUE(FilesIn(inbox + "/tmp").isEmpty());
  // The delivered report still lies in new, so cur holds just the message that Build saved.
  const QStringList cur = FilesIn(inbox + "/cur");
  ASSERT_EQ(cur.size(), 1);
  // In Maildir names ":2," introduces the flags and S means seen: a message saved through the
  // client counts as read.
  EXPECT_TRUE(cur[0].endsWith(".eml:2,S")) << cur[0].toStdString();
  // The saved message is a message of the MIME writer, read back by the parser.
  const TMimeMessage m = ParseMimeMessage(ReadAll(inbox + "/cur/" + cur[0]));
  EXPECT_EQ(m.Subject, "Hello");
  EXPECT_EQ(m.From.Email, "anna@example.org");
  EXPECT_EQ(m.From.Name, "Anna Admin");
  ASSERT_EQ(m.To.size(), 2);
  EXPECT_EQ(m.To[1].Email, "bob@example.org");
  // The body was set with a bare \n and comes back with \r\n; trimmed() drops line ends around the
  // text.
  EXPECT_EQ(Env.Mail->Property("Body").trimmed(), "First line\r\nsecond line");
  EXPECT_EQ(Env.Mail->Property("UnRead"), "False");
  EXPECT_TRUE(Env.Mail->SenderSmtpAddress() == "anna@example.org");
  EXPECT_TRUE(Env.Mail->TransportHeaders().contains("Subject: Hello"));
}

TEST_F(FolderStore, ReadFlagMovesTheFileAndKeepsTheEntryID) {
  const QString inbox = Env.FolderDir(Env.Inbox);
  ASSERT_EQ(FilesIn(inbox + "/new").size(), 1);  // the delivered report
  // Taken before the file is renamed: finding the item by it afterwards shows that the ID does not
  // hang on the file name or directory.
  const QString id = Env.Report->EntryID();
  EXPECT_EQ(Env.Report->Property("UnRead"), "True");
  Env.Report->SetProperty("UnRead", "False");
  EXPECT_TRUE(FilesIn(inbox + "/new").isEmpty());
  // The report was delivered as new/1700000000.M1P1.test.eml. Marking it read moves it to cur and
  // appends the flag part ":2,S".
  EXPECT_TRUE(FilesIn(inbox + "/cur").contains("1700000000.M1P1.test.eml:2,S"));
  const PMailItem again = Env.Session()->GetItemFromID(id);
  EXPECT_EQ(again->Property("UnRead"), "False");
  again->SetProperty("UnRead", "True");
  // Marking it unread again only removes the S. The file stays in cur with an empty flag list, so
  // there the unread state comes from the flags and not from the directory.
  EXPECT_TRUE(FilesIn(inbox + "/cur").contains("1700000000.M1P1.test.eml:2,"));
  EXPECT_EQ(Env.Session()->GetItemFromID(id)->Property("UnRead"), "True");
  // A received message is not rewritten.
  EXPECT_THROW(again->SetProperty("Subject", "Changed"), EMailClientError);
}

TEST_F(FolderStore, ReportsAndTheirLowLevelReads) {
  EXPECT_EQ(Env.Report->Class(), olReport);
  EXPECT_TRUE(Env.Report->ReportText().contains("Status: 5.1.1"));
  // The Return-Path of a report is empty, so the sender has to come from the From header.
  EXPECT_EQ(Env.Report->SenderSmtpAddress(), "MAILER-DAEMON@example.net");
  EXPECT_TRUE(Env.Report->TransportHeaders().startsWith("Return-Path: <>"));
  EXPECT_TRUE(Env.Report->AttachmentContentIDs().isEmpty());
  // An ordinary message answers with an empty report text instead of throwing.
  EXPECT_EQ(Env.Mail->ReportText(), "");
}

TEST_F(FolderStore, ContactsAndListsAreVCards) {
  const QString dir = Env.FolderDir(Env.Contacts) + "/cur";
  QStringList kinds;
  for (const QString& name : FilesIn(dir)) {
    ASSERT_TRUE(name.endsWith(".vcf")) << name.toStdString();
    const QByteArray text = ReadAll(dir + '/' + name);
    EXPECT_TRUE(text.startsWith("BEGIN:VCARD\r\nVERSION:4.0\r\n"));
    const TVCard card = ParseVCard(text);
    // A missing KIND means an individual in vCard, so a contact passes whether or not the writer
    // states it.
    kinds << (card.Value("KIND").isEmpty() ? "individual" : card.Value("KIND"));
    if (card.Value("KIND") == "group") {
      EXPECT_EQ(card.Value("FN"), "Friends");
      // The member's display name contains a comma, which would end an unquoted parameter value;
      // hence the quotes.
      EXPECT_TRUE(text.contains("MEMBER;X-NAME=\"Bob, the Builder\":mailto:bob@example.org"));
    } else {
      EXPECT_EQ(card.Value("EMAIL"), "jane@example.org");
    }
  }
  // The files are listed by name, which says nothing about their kind, so the kinds are sorted
  // before the comparison.
  kinds.sort();
  EXPECT_EQ(kinds, (QStringList{"group", "individual"}));

  // Changes are written back in place, the entry ID kept.
  const QString id = Env.Contact->EntryID();
  // A semicolon separates the parts of a vCard name. Unless it is escaped on writing, "Doe; Jr."
  // would come back cut at "Doe".
  Env.Contact->SetProperty("LastName", "Doe; Jr.");
  Env.Contact->SetProperty("FirstName", "Jane");
  Env.Contact->SetProperty("Email2Address", "jd@example.net");
  Env.Contact->SetProperty("CustomerID", "C-17");
  Env.Contact->Save();
  // Still two files, the contact and the list: saving replaced the card and did not add a third.
  EXPECT_EQ(FilesIn(dir).size(), 2);
  const PMailItem again = Env.Reopen()->GetNameSpace("MAPI")->GetItemFromID(id);
  EXPECT_EQ(again->Property("LastName"), "Doe; Jr.");
  // Written as "FirstName" and read as "firstname": property names are matched without regard to
  // case.
  EXPECT_EQ(again->Property("firstname"), "Jane");
  EXPECT_EQ(again->Property("Email1Address"), "jane@example.org");
  EXPECT_EQ(again->Property("Email2Address"), "jd@example.net");
  EXPECT_EQ(again->Property("CustomerID"), "C-17");
  // A property name with a space in it is refused when it is set, before any Save.
  EXPECT_THROW(again->SetProperty("Bad Name", "x"), EMailClientError);
  // Deleted: the file and its entry-ID record go.
  again->Delete();
  EXPECT_EQ(FilesIn(dir).size(), 1);
  EXPECT_FALSE(ReadAll(Env.FolderDir(Env.Contacts) + "/.entryids").contains(id.toLatin1()));
}

TEST_F(FolderStore, DeliveredFilesGetEntryIDsOnce) {
  const QString dir = Env.FolderDir(Env.Old);
  // One name without flags in new and one with flags in cur. Neither has the .eml ending that the
  // store gives its own messages, and both must still be listed.
  for (const char* name : {"new/1.a.host", "cur/2.b.host:2,S"}) {
    // The file is closed, and so flushed, at the end of each round, before the store looks at it.
    QFile f(dir + '/' + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Subject: dropped\r\n\r\nbody\r\n");
  }
  // Names that are no plain names and links are ignored.
  ASSERT_TRUE(QFile::link(Env.FolderDir(Env.Inbox) + "/.folder", dir + "/cur/link.eml"));
  QStringList first, second;
  for (const PMailItem& i : Env.Old->Items()) first << i->EntryID();
  // The first listing hands out the IDs; the reopened client must find the same ones in the same
  // order. The folder itself is looked up by an ID from the earlier client, so that one has to
  // last too.
  for (const PMailItem& i : Env.Reopen()->GetNameSpace("MAPI")->GetFolderFromID(Env.Old->EntryID())->Items())
    second << i->EntryID();
  EXPECT_EQ(first.size(), 2);
  EXPECT_EQ(first, second);
  // The count must agree with the listing, which means that it leaves out the link as well.
  EXPECT_EQ(Env.Old->ItemCount(), 2);
}

TEST_F(FolderStore, NamesStayInsideTheRoot) {
  // The snapshot starts one level above the root, so a store created as "../x" would appear in it.
  // It covers the root too: a refused name must leave nothing behind there either.
  const QString outside = QFileInfo(Env.Root()).absolutePath();
  const QStringList before = Tree(outside);
  // "cur", "new" and "tmp" are refused because each folder keeps its messages in directories of
  // these names, right where its subfolders lie.
  for (const char* name : {"..", ".", "", "../x", "a/b", "/tmp/x", "a\\b", ".hidden", "cur", "new", "tmp",
                           "line\nbreak"}) {
    // Adds the current name to a failure message, which would otherwise not tell the rounds apart.
    SCOPED_TRACE(name);
    EXPECT_THROW(Env.Lists->AddFolder(QString::fromLatin1(name)), EMailClientError);
    EXPECT_THROW(Env.Disk()->CreateStore(QString::fromLatin1(name), false), EMailClientError);
  }
  // Build made "Clients" below Lists. Names differing only in case count as the same folder.
  EXPECT_THROW(Env.Lists->AddFolder("clients"), EMailClientError);  // exists, in another case
  EXPECT_EQ(Tree(outside), before);
  EXPECT_THROW(TFolderMailClient("relative/root"), EMailClientError);
}

TEST_F(FolderStore, ProfilesKeepOnlyTheProtectedPassword) {
  Env.Disk()->AddProfile("Home", "pa55word", true);
  const QString iniName = Env.Root() + "/MailClient.ini";
  const QByteArray ini = ReadAll(iniName);
  EXPECT_FALSE(ini.contains("pa55word"));
  // Shows that the ini was really read and the password stored in some form, which the check
  // before it cannot tell.
  EXPECT_TRUE(ini.contains("PasswordX="));
  // The mask keeps only the read bits of group and others; both must be off.
  EXPECT_EQ(QFile::permissions(iniName) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
  const PMailSession ns = Env.Session();
  ns->Logon();
  EXPECT_EQ(ns->CurrentProfileName(), "Home");
  // The profile name is matched without regard to case, but the password has to be right, as the
  // next check shows.
  ns->Logon("home", "pa55word");
  EXPECT_THROW(ns->Logon("Home", "wrong"), EMailClientError);
  EXPECT_THROW(ns->Logon("Elsewhere", ""), EMailClientError);
}

TEST_F(FolderStore, AccountsAndVersionFromTheIni) {
  TMailAccount a;
  a.Name = "Office";
  a.AccountType = 0;
  a.SendStamp = "stamp-1";
  a.POP3_Server = "127.0.0.1";
  a.POP3_Port = 1995;
  a.POP3_UseSSL = true;
  a.SMTP_Server = "127.0.0.2";
  a.SMTP_Port = 2525;
  a.SMTP_UseAuth = true;
  a.Organization = "Vantrel";
  a.SmtpAddress = "office@example.org";
  Env.Disk()->AddAccount(a);
  // The struct is reused with only the name changed, so the accounts can be told apart by name and
  // order alone.
  a.Name = "Second";
  Env.Disk()->AddAccount(a);
  Env.Disk()->SetVersion("15.0.4569.1506");
  // A new client over the same root has nothing but the files to take the version and accounts
  // from.
  const PMailClient client = Env.Reopen();
  EXPECT_EQ(client->Version(), "15.0.4569.1506");
  const QList<TMailAccount> accounts = client->GetNameSpace("MAPI")->Accounts();
  ASSERT_EQ(accounts.size(), 2);
  EXPECT_EQ(accounts[0].Name, "Office");
  EXPECT_EQ(accounts[1].Name, "Second");
  EXPECT_EQ(accounts[0].POP3_Port, 1995);
  EXPECT_TRUE(accounts[0].POP3_UseSSL);
  // Not set above, so this catches an SSL flag of the POP3 side leaking into the SMTP side.
  EXPECT_FALSE(accounts[0].SMTP_UseSSL);
  EXPECT_TRUE(accounts[0].SMTP_UseAuth);
  EXPECT_EQ(accounts[0].SMTP_Server, "127.0.0.2");
  EXPECT_EQ(accounts[0].SendStamp, "stamp-1");
  EXPECT_EQ(accounts[0].Organization, "Vantrel");
}

TEST(VCard, FoldsLongLinesAndEscapesText) {
  TVCard card;
  // Each 'ä' takes two bytes in UTF-8, so the text has over 200 bytes and must be folded more than
  // once. The tail holds the characters that need escaping.
  card.Add("NOTE", QString(100, u'ä') + ",;\\\nend");
  const QByteArray text = WriteVCard(card);
  // Splitting at \n leaves the \r on the line: 75 bytes of content plus that one make 76.
  for (const QByteArray& line : text.split('\n')) EXPECT_LE(line.size(), 76);
  EXPECT_EQ(ParseVCard(text).Value("NOTE"), QString(100, u'ä') + ",;\\\nend");
}

}  // namespace

namespace {

// Runs a Python script over vobject with Input on its standard input.
QByteArray RunVobject(const QString& Script, const QByteArray& Input) {
  QProcess p;
  p.start(DebianPython(), {"-c", Script});
  // These are EXPECT checks because GoogleTest's ASSERT macros return without a value and do not
  // compile in a function that returns one.
  EXPECT_TRUE(p.waitForStarted(10000));
  p.write(Input);
  // Gives the script its end of file. Without it sys.stdin.read() would keep waiting until the
  // time limit below.
  p.closeWriteChannel();
  EXPECT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return p.readAllStandardOutput();
}

TEST_F(FolderStore, ContactPropertiesAreStandardVCardFields) {
  PMailItem c = Env.Contacts->CreateItem(olContactItem);
  // One table serves for both writing and checking. Several values contain a semicolon, comma or
  // line break on purpose, since these have a meaning of their own inside a card.
  const QList<std::pair<QString, QString>> fields = {
      {"FullName", "Ann Smith"},
      {"FirstName", "Ann"},
      {"LastName", "Smith; Jr."},
      {"Title", "Dr"},
      {"Email1Address", "ann@example.org"},
      {"Email2Address", "ann.smith@example.net"},
      {"CompanyName", "Vantrel, Inc."},
      {"JobTitle", "Engineer"},
      {"MailingAddressStreet", "1 Main St\nSuite 2"},
      {"MailingAddressCity", "Springfield"},
      {"MailingAddressState", "IL"},
      {"MailingAddressPostalCode", "62701"},
      {"MailingAddressCountry", "USA"},
      {"BusinessTelephoneNumber", "+1 555 0100"},
      {"BusinessFaxNumber", "+1 555 0101"},
      {"MobileTelephoneNumber", "+1 555 0102"},
      {"Birthday", DateToShortText(EncodeDateTime(QDate(1980, 2, 15)))},
      {"Gender", "1"},
      {"Language", "German"},
      {"Categories", "Group A, Team B"},
      {"Body", "Met at the fair; likes tea"},
      {"FileAs", "Smith, Ann"},
  };
  for (const auto& [name, value] : fields) c->SetProperty(name, value);
  c->Save();
  const PMailItem again = Env.Reopen()->GetNameSpace("MAPI")->GetItemFromID(c->EntryID());
  for (const auto& [name, value] : fields) EXPECT_EQ(again->Property(name), value) << name.toStdString();
  // The test never sets this one; saving has to supply it.
  EXPECT_FALSE(again->Property("LastModificationTime").isEmpty());

  // Another vCard program reads every field where the standard puts it.
  QByteArray card;
  // The folder also holds the contact and list from Build, so the new card is picked by its text.
  // If none matched, card would stay empty and the script would fail, which RunVobject reports.
  for (const QString& name : FilesIn(Env.FolderDir(Env.Contacts) + "/cur"))
    if (ReadAll(Env.FolderDir(Env.Contacts) + "/cur/" + name).contains("Ann Smith"))
      card = ReadAll(Env.FolderDir(Env.Contacts) + "/cur/" + name);
  // The phone numbers are keyed by their joined types, such as "work,voice", so a wrong or
  // reordered type shows up as an empty string in the checks below.
  const QByteArray json = RunVobject(
      "import sys, json, vobject\n"
      "c = vobject.readOne(sys.stdin.read())\n"
      "n, a = c.n.value, c.adr.value\n"
      "tels = {','.join(t.params.get('TYPE', [])): t.value for t in c.contents['tel']}\n"
      "print(json.dumps({'fn': c.fn.value, 'n': [n.family, n.given, n.prefix],\n"
      "  'email': [e.value for e in c.contents['email']], 'org': c.org.value, 'title': c.title.value,\n"
      "  'adr': [a.street, a.city, a.region, a.code, a.country], 'tel': tels, 'bday': c.bday.value,\n"
      "  'gender': c.gender.value, 'lang': c.lang.value, 'categories': c.categories.value,\n"
      "  'note': c.note.value, 'rev': c.rev.value}))\n",
      card);
  const QJsonObject o = QJsonDocument::fromJson(json).object();
  EXPECT_EQ(o["fn"].toString(), "Ann Smith");
  EXPECT_EQ(o["n"].toVariant().toStringList(), (QStringList{"Smith; Jr.", "Ann", "Dr"}));
  EXPECT_EQ(o["email"].toVariant().toStringList(), (QStringList{"ann@example.org", "ann.smith@example.net"}));
  // A single element: the comma belongs to the company name and must not split it.
  EXPECT_EQ(o["org"].toVariant().toStringList(), QStringList{"Vantrel, Inc."});
  EXPECT_EQ(o["title"].toString(), "Engineer");
  EXPECT_EQ(o["adr"].toVariant().toStringList(),
            (QStringList{"1 Main St\nSuite 2", "Springfield", "IL", "62701", "USA"}));
  const QJsonObject tel = o["tel"].toObject();
  EXPECT_EQ(tel["work,voice"].toString(), "+1 555 0100");
  EXPECT_EQ(tel["work,fax"].toString(), "+1 555 0101");
  EXPECT_EQ(tel["cell"].toString(), "+1 555 0102");
  // The card holds the date in the basic form without dashes, whatever the short date text of the
  // property looks like.
  EXPECT_EQ(o["bday"].toString(), "19800215");
  // The property holds a number as text: "1" is written as F, and further down M is read back as
  // "2".
  EXPECT_EQ(o["gender"].toString(), "F");
  EXPECT_EQ(o["lang"].toString(), "de");
  // The single property text is split at its comma into two category values.
  EXPECT_EQ(o["categories"].toVariant().toStringList(), (QStringList{"Group A", "Team B"}));
  EXPECT_EQ(o["note"].toString(), "Met at the fair; likes tea");
  EXPECT_FALSE(o["rev"].toString().isEmpty());

  // A card made by that program is read here.
  const QByteArray made = RunVobject(
      "import vobject\n"
      "c = vobject.vCard()\n"
      "c.add('fn').value = 'Bo Berg'\n"
      "c.add('n').value = vobject.vcard.Name(family='Berg', given='Bo', prefix='Mr')\n"
      "c.add('email').value = 'bo@example.org'\n"
      "c.add('org').value = ['Berg; Sons']\n"
      "a = c.add('adr'); a.value = vobject.vcard.Address(street='Kai 3', city='Kiel', code='24103', country='DE')\n"
      "t = c.add('tel'); t.value = '0431 1'; t.type_param = ['work', 'voice']\n"
      "t = c.add('tel'); t.value = '0170 2'; t.type_param = 'cell'\n"
      "c.add('bday').value = '19750704'\n"
      "c.add('gender').value = 'M'\n"
      "c.add('categories').value = ['Friends', 'Comma, Club']\n"
      "c.add('note').value = 'Line one\\nline two'\n"
      "print(c.serialize(), end='')\n",
      QByteArray());
  QFile f(Env.FolderDir(Env.Contacts) + "/cur/1700000000.vobject.vcf");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(made);
  // f lives until the end of the test, so without this the store could list the file while its
  // text is still in the buffer.
  f.close();
  // The test does not know the entry ID that the store gives this file, so the item is found by
  // its address.
  PMailItem bo;
  for (const PMailItem& i : Env.Contacts->Items())
    if (i->Property("Email1Address") == "bo@example.org") bo = i;
  ASSERT_NE(bo, nullptr);
  // "Berg; Sons" was one organization value and must stay whole. The categories are joined with a
  // comma and a space, so "Comma, Club" appears in the text as it is.
  const QList<std::pair<QString, QString>> read = {
      {"FullName", "Bo Berg"},
      {"FirstName", "Bo"},
      {"LastName", "Berg"},
      {"Title", "Mr"},
      {"CompanyName", "Berg; Sons"},
      {"MailingAddressStreet", "Kai 3"},
      {"MailingAddressCity", "Kiel"},
      {"MailingAddressPostalCode", "24103"},
      {"MailingAddressCountry", "DE"},
      {"BusinessTelephoneNumber", "0431 1"},
      {"MobileTelephoneNumber", "0170 2"},
      {"Birthday", DateToShortText(EncodeDateTime(QDate(1975, 7, 4)))},
      {"Gender", "2"},
      {"Categories", "Friends, Comma, Club"},
      {"Body", "Line one\nline two"},
  };
  for (const auto& [name, value] : read) EXPECT_EQ(bo->Property(name), value) << name.toStdString();
}

TEST_F(FolderStore, NoBirthdayBothWays) {
  PMailItem c = Env.Contacts->CreateItem(olContactItem);
  c->SetProperty("FullName", "No Date");
  // Outlook's date for "none" is 1 January 4501; a new contact reports it without anything having
  // been set.
  EXPECT_EQ(c->Property("Birthday"), DateToShortText(EncodeDateTime(QDate(4501, 1, 1))));
  // A real date goes in first, so that the next line has something to clear.
  c->SetProperty("Birthday", DateToShortText(EncodeDateTime(QDate(1990, 5, 6))));
  c->SetProperty("Birthday", NoBirthdayText());
  c->Save();
  for (const QString& name : FilesIn(Env.FolderDir(Env.Contacts) + "/cur"))
    EXPECT_FALSE(ReadAll(Env.FolderDir(Env.Contacts) + "/cur/" + name).contains("BDAY")) << name.toStdString();
  EXPECT_EQ(c->Property("Birthday"), NoBirthdayText());
}

TEST_F(FolderStore, ItemFilesPastTheLimitAreNotRead) {
  const QString path = Env.FolderDir(Env.Inbox) + "/new/1700000001.big.eml";
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("Subject: Huge\r\n\r\nbody");
  ASSERT_TRUE(f.resize(kMaxStoreItemBytes + 1));  // sparse: nothing of it is in memory
  f.close();
  PMailItem big;
  // The new item is the one that is neither of the two that Build put into the Inbox.
  for (const PMailItem& i : Env.Inbox->Items())
    if (i->EntryID() != Env.Mail->EntryID() && i->EntryID() != Env.Report->EntryID()) big = i;
  ASSERT_NE(big, nullptr);
  // An oversized file is still listed, with an empty subject. Asking for its content throws
  // instead.
  EXPECT_TRUE(big->Property("Subject").isEmpty());
  EXPECT_THROW(big->RawMessage(), EMailClientError);
  EXPECT_THROW(big->SetProperty("X-QVT-Processed", "1"), EMailClientError);
  // A file at the limit is read.
  ASSERT_TRUE(QFile::resize(path, 64));
  // The file now has 64 bytes: the 21 written above and 43 zeros. The folder is listed anew, and
  // the item is matched by its entry ID, which the change of size must not affect.
  for (const PMailItem& i : Env.Inbox->Items())
    if (i->EntryID() == big->EntryID()) EXPECT_EQ(i->Property("Subject"), "Huge");
}

}  // namespace
