#include "outlook/tests/MailClientFixture.h"

#include "foundation/IniFile.h"
#include "outlook/MailClientSending.h"
#include "outlook/OutlookAccounts.h"
#include "outlook/OutlookFolderTables.h"
#include "outlook/OutlookSearch.h"
#include "outlook/RedemptionObjects.h"
#include "outlook/VCard.h"

using namespace qvt::test;

namespace {

class MailClientAccounts : public TOutlookTest<TDiskMailEnv> {
protected:
  TMailAccount Account(const QString& Name, int Type) {
    TMailAccount a;
    a.Name = Name;
    a.AccountType = Type;
    a.SendStamp = Name + "-stamp";
    a.POP3_Server = "127.0.0.1";
    a.POP3_Port = 1110;
    a.POP3_UserName = "pop-" + Name;
    a.SMTP_Server = "127.0.0.2";
    a.SMTP_Port = 2525;
    a.SMTP_UserName = "smtp-" + Name;
    a.SMTP_UseAuth = true;
    a.SMTP_UseSSL = true;
    a.POP3_UseSSL = false;
    a.SMTP_Password = "s3cret-" + Name;
    a.Organization = "Vantrel";
    a.SmtpAddress = Name.toLower() + "@example.org";
    a.UserName = Name + " User";
    return a;
  }
  // Changes one key of an account section of the store's settings file.
  void SetAccountKey(int Number, const QString& Key, const QString& Value, bool Erase = false) {
    TMemIniFile ini(Env.Root() + "/MailClient.ini");
    if (Erase)
      ini.DeleteKey(QStringLiteral("Account:%1").arg(Number), Key);
    else
      ini.WriteString(QStringLiteral("Account:%1").arg(Number), Key, Value);
    ini.UpdateFile();
  }
};

TEST_F(MailClientAccounts, NamesOfPop3AccountsOnlyWithTheSwitchOn) {
  Env.Disk()->AddAccount(Account("Office", 0));
  Env.Disk()->AddAccount(Account("Imap", 1));
  QStringList names{"stale"};
  EXPECT_TRUE(GetListOfOutlookAccountNames(names));
  EXPECT_EQ(names, QStringList{"Office"});
  ResetOutlookModule();
  Settings = TOutlookSettings();
  Settings.UseExtendedMAPI = false;
  EXPECT_FALSE(GetListOfOutlookAccountNames(names));
  EXPECT_TRUE(names.isEmpty());
}

TEST_F(MailClientAccounts, DisplayNamesByVersion) {
  Env.Disk()->AddAccount(Account("Office", 0));
  Env.Disk()->AddAccount(Account("Imap", 1));
  QStringList list;
  EXPECT_TRUE(GetListOfOutlookAccounts(list, true));
  EXPECT_EQ(list, (QStringList{"< Default Outlook Account >", "Office", "Imap"}));
  EXPECT_TRUE(GetListOfOutlookAccounts(list, false));
  EXPECT_EQ(list, (QStringList{"Office", "Imap"}));
  ResetOutlookModule();
  Env.Disk()->SetVersion("11.0.0.0");  // older than 2007
  EXPECT_FALSE(GetListOfOutlookAccounts(list, true));
  EXPECT_TRUE(list.isEmpty());
}

TEST_F(MailClientAccounts, ServerSettingsWithoutPassword) {
  Env.Disk()->AddAccount(Account("Office", 0));
  Env.Disk()->AddAccount(Account("Second", 0));
  TPopSettings pop;
  TSmtpSettings smtp;
  QString organization;
  TSmtpAddress address;
  GetOutlookAccount("second", pop, smtp, true, organization, address);
  EXPECT_EQ(pop, MakePopSettings("127.0.0.1", "pop-Second", QString(), 0, 1110));
  EXPECT_EQ(smtp.Host, "127.0.0.2");
  EXPECT_EQ(smtp.Username, "smtp-Second");
  EXPECT_TRUE(smtp.Password.isEmpty());
  EXPECT_EQ(smtp.Authentication, 1);
  EXPECT_EQ(smtp.SSLMethod, 2);
  EXPECT_EQ(smtp.Port, 2525);
  EXPECT_EQ(smtp.TimeOut, 120);
  EXPECT_EQ(smtp.ThreadCount, 1);
  EXPECT_EQ(organization, "Vantrel");
  EXPECT_EQ(address.Email, "second@example.org");
  EXPECT_EQ(address.Name, "Second User");
  // Without a name: the first account.
  GetOutlookAccountSmtpSettings(QString(), true, smtp);
  EXPECT_EQ(smtp.Username, "smtp-Office");
  // A missing account: the error box names it; no password anywhere.
  GetOutlookAccount("Nobody", pop, smtp, true, organization, address);
  ASSERT_EQ(Boxes->texts.size(), 1);
  EXPECT_TRUE(Boxes->texts[0].startsWith("An error was encountered retrieving the Outlook Account, Nobody: "));
  EXPECT_EQ(Boxes->kinds[0], TMessageKind::Error);
  EXPECT_EQ(smtp, TSmtpSettings());
  GetOutlookAccount("Nobody", pop, smtp, false, organization, address);
  EXPECT_EQ(Boxes->texts.size(), 1);
  EXPECT_FALSE(Logged("s3cret"));
  // With the switch off nothing is read.
  ResetOutlookModule();
  Settings = TOutlookSettings();
  Settings.UseExtendedMAPI = false;
  GetOutlookAccount("Office", pop, smtp, true, organization, address);
  EXPECT_TRUE(smtp.Host.isEmpty());
  EXPECT_EQ(pop.Port, 110);
}

TEST_F(MailClientAccounts, UnreadablePortsAndSslFlagsFallBack) {
  const struct {
    const char* Key;  // erased from the account
    int PopPort, SmtpPort;
    bool PopSsl, SmtpSsl;
  } cases[] = {
      {"POP3_Port", 110, 25, false, false},  // ports unreadable: 110 and 25, the flags as stored
      {"SMTP_Port", 110, 25, false, false},
      {"SMTP_UseSSL", 995, 465, true, true},  // flags unreadable: SSL from the ports
      {"POP3_UseSSL", 995, 465, true, true},
  };
  int number = 0;
  for (const auto& c : cases) {
    const QString name = QStringLiteral("Office%1").arg(++number);
    TMailAccount a = Account(name, 0);
    a.POP3_Port = 995;
    a.SMTP_Port = 465;
    a.POP3_UseSSL = a.SMTP_UseSSL = false;
    Env.Disk()->AddAccount(a);
    SetAccountKey(number, c.Key, QString(), true);
    TPopSettings pop;
    TSmtpSettings smtp;
    QString organization;
    TSmtpAddress address;
    GetOutlookAccount(name, pop, smtp, true, organization, address);
    EXPECT_EQ(pop.Port, c.PopPort) << c.Key;
    EXPECT_EQ(smtp.Port, c.SmtpPort) << c.Key;
    EXPECT_EQ(pop.SSLMethod, c.PopSsl ? 2 : 0) << c.Key;
    EXPECT_EQ(smtp.SSLMethod, c.SmtpSsl ? 2 : 0) << c.Key;
  }
  EXPECT_TRUE(Boxes->texts.isEmpty());
}

TEST_F(MailClientAccounts, SendStampOfANameIsReadOnce) {
  Env.Disk()->AddAccount(Account("Office", 0));
  Env.Disk()->AddAccount(Account("Second", 0));
  ClearOutlookAccountCache();
  EXPECT_EQ(OutlookAccountNameToSendStamp("Office"), "Office-stamp");
  SetAccountKey(1, "SendStamp", "changed");
  EXPECT_EQ(OutlookAccountNameToSendStamp("Office"), "Office-stamp");  // not read again
  EXPECT_EQ(OutlookAccountNameToSendStamp("Second"), "Second-stamp");
  ClearOutlookAccountCache();
  EXPECT_EQ(OutlookAccountNameToSendStamp("Office"), "changed");
  ClearOutlookAccountCache();
}

// A table of the low-level class that counts its batches.
class TCountingMapiTable : public TMapiTable {
public:
  static inline int Calls = 0;
  QList<QStringList> GetRows(int Count) override {
    ++Calls;
    return TMapiTable::GetRows(Count);
  }
};

class FolderTables : public TOutlookTest<TDiskMailEnv> {
protected:
  // Contacts "c1" .. "cN" written into the folder as a vCard program drops them.
  PMailFolder ContactFolder(int N) {
    const PMailFolder folder = Env.Personal->AddFolder("Many");
    const QString cur = Env.FolderDir(folder) + "/cur/";
    for (int i = 1; i <= N; ++i) {
      TVCard card;
      card.Add("FN", QStringLiteral("Contact %1").arg(i, 3, 10, QChar(u'0')));
      card.Add("EMAIL", QStringLiteral("c%1@example.org").arg(i));
      QFile f(cur + QStringLiteral("%1.card.vcf").arg(i, 3, 10, QChar(u'0')));
      EXPECT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(WriteVCard(card));
    }
    return folder;
  }
  struct TSeen {
    QList<int> Numbers;
    QStringList Names;
    int Total = -1;
    bool FromMapi = false;
  };
  TFolderTableRowCallback Recorder(TSeen& Seen, int AbortAt = 0) {
    return [&Seen, AbortAt](const QStringList& Row, const QString&, bool& Abort, int Total, int Number, bool FromMapi) {
      Seen.Numbers.append(Number);
      Seen.Names.append(Row.value(1));
      Seen.Total = Total;
      Seen.FromMapi = FromMapi;
      if (Number == AbortAt) Abort = true;
    };
  }
};

TEST_F(FolderTables, MapiTableInBatches) {
  const PMailFolder folder = ContactFolder(250);
  RegisterRedemptionClass(kMapiTableProgID, [] { return std::make_unique<TCountingMapiTable>(); });
  const struct {
    int Batch, Calls;
  } cases[] = {{100, 3}, {0, 1}, {-5, 1}, {250, 1}, {1000, 1}};
  for (const auto& c : cases) {
    TCountingMapiTable::Calls = 0;
    TSeen seen;
    EXPECT_TRUE(RetrieveOutlookMapiTable_Redemption(folder, "EntryID,FullName", c.Batch, Recorder(seen)));
    ASSERT_EQ(seen.Numbers.size(), 250) << c.Batch;
    EXPECT_EQ(seen.Numbers.first(), 1);
    EXPECT_EQ(seen.Numbers.last(), 250);
    EXPECT_EQ(seen.Total, 250);
    EXPECT_TRUE(seen.FromMapi);
    EXPECT_EQ(TCountingMapiTable::Calls, c.Calls) << c.Batch;
  }
  TSeen seen;
  EXPECT_FALSE(RetrieveOutlookMapiTable_Redemption(folder, "EntryID,FullName", 100, Recorder(seen, 7)));
  EXPECT_EQ(seen.Numbers.size(), 7);
}

TEST_F(FolderTables, AutomationTableRowByRow) {
  const PMailFolder folder = ContactFolder(12);
  TSeen seen;
  EXPECT_TRUE(RetrieveOutlookFolderTable_Automation(folder, "EntryID, FullName", Recorder(seen)));
  ASSERT_EQ(seen.Numbers.size(), 12);
  EXPECT_EQ(seen.Total, 12);
  EXPECT_FALSE(seen.FromMapi);
  EXPECT_EQ(seen.Names.first(), "Contact 001");
  EXPECT_EQ(seen.Names.last(), "Contact 012");
  TSeen stopped;
  EXPECT_FALSE(RetrieveOutlookFolderTable_Automation(folder, QString(), Recorder(stopped, 7)));
  EXPECT_EQ(stopped.Numbers, (QList<int>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_FALSE(RetrieveOutlookFolderTable_Automation(nullptr, QString(), Recorder(seen)));
}

TEST_F(FolderTables, ContactFoundByValueNeverByFilterText) {
  const PMailFolder folder = Env.Contacts;
  PMailItem odd = folder->CreateItem(olContactItem);
  odd->SetProperty("FullName", "Quote \"\" ] OR [FullName] = \"Jane Doe");
  odd->SetProperty("Email1Address", "odd@example.org");
  odd->Save();
  PMailItem found;
  ASSERT_TRUE(LocateOutlookContactByEmail(folder, "JANE@example.org", found));
  EXPECT_EQ(found->EntryID(), Env.Contact->EntryID());
  ASSERT_TRUE(LocateOutlookContactByField(folder, "FullName", "Quote \"\" ] OR [FullName] = \"Jane Doe", found));
  EXPECT_EQ(found->EntryID(), odd->EntryID());
  // Filter text in the value matches nothing.
  for (const QString& value : {QStringLiteral("\" OR \"\" = \""), QStringLiteral("Jane Doe\" OR [FullName] = \"x"),
                               QStringLiteral("*"), QStringLiteral("nobody@example.org")})
    EXPECT_FALSE(LocateOutlookContactByEmail(folder, value, found)) << value.toStdString();
  EXPECT_EQ(found, nullptr);
  // The distribution list is no contact.
  EXPECT_FALSE(LocateOutlookContactByField(folder, "DLName", "Friends", found));
}

TEST_F(FolderTables, MemberSearchTextAndTheMissingSearchWindow) {
  const struct {
    const char* Email;
    const char* Name;
    const char* Text;
  } cases[] = {
      {"ann@example.org", "Ann Smith", "\"ann@example.org\" OR \"Ann Smith\""},
      {"ann@example.org", "Ann", "\"ann@example.org\""},
      {"not an address", "Ann Smith", "\"Ann Smith\""},
      {"", "Ann", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MemberSearchText(TSmtpAddress{c.Name, c.Email}), c.Text) << c.Email;
  EXPECT_EQ(QuoteSearchTerm(QString()), QString());
  EXPECT_EQ(QuoteSearchTerm("a b"), "\"a b\"");

  SearchOutlookForMember(TSmtpAddress{"Ann", ""}, 0);
  SearchOutlookForMember(TSmtpAddress{"Ann Smith", "ann@example.org"}, 1);
  ResetOutlookModule();
  Env.Disk()->SetVersion("11.0.0.0");
  SearchInOutlook("\"x\"", 0);
  EXPECT_EQ(Boxes->texts, (QStringList{"Member does not have sufficient details to search.",
                                       "Error encountered launching your search: The mail store has no search window "
                                       "on this system.",
                                       "Error encountered launching your search: Searching is only available in "
                                       "Outlook 2007 or newer"}));
  EXPECT_EQ(Boxes->kinds, (QList<TMessageKind>{TMessageKind::Information, TMessageKind::Error, TMessageKind::Error}));
}

}  // namespace
