#include <gtest/gtest.h>

#include <QFileInfo>

#include "foundation/Exceptions.h"
#include "foundation/IniFile.h"
#include "foundation/tests/MessageRecorder.h"
#include "sending/AllSendingProfilesList.h"
#include "sending/SendingProfile.h"
#include "sending/SendingProfiles.h"
#include "sending/SendingSignature.h"
#include "sending/tests/ProfilesFixture.h"

namespace {

TSendingProfile FullProfile() {
  TSendingProfile p;
  p.Clear();
  p.ProfileName = "Newsletter";
  p.Signature = 4711;
  p.SenderAddress = MakeSmtpAddress("news@example.org", "News Desk", false);
  p.Outlook_OverrideSenderAddress = true;
  p.Outlook_SendUsingAccount = "Work account";
  p.SmtpSettings = MakeSmtpSettingsEx("smtp1.example.org, smtp2.example.org", 1, "alice,bob", "s3cret-one,s3cret-two",
                                      4, 587, 45, 3, MakePopSettings("pop.example.org", "popuser", "pop-s3cret", 2, 995));
  p.InternalServerSettings.DnsServer = "127.0.0.53";
  p.InternalServerSettings.HeloName = "mail.example.org";
  p.InternalServerSettings.ConnectTimeOut = 11;
  p.InternalServerSettings.SendTimeOut = 22;
  p.InternalServerSettings.ConnectionCount = 7;
  p.InternalServerSettings.ProcessUndeliverable = true;
  p.InternalServerSettings.MaxSendAttempts = 3;
  p.InternalServerSettings.ProfileForLastSendAttempt = 99;
  p.AmazonApiSettings.AccessKeyId = "AKIDEXAMPLEKEYID";
  p.AmazonApiSettings.SecretAccessKey = "secret-access-key-value";
  p.AmazonApiSettings.LastVerifiedSenderAddress = "news@example.org";
  p.SendingMethod = 4;
  return p;
}

void WriteProfileSection(TCustomIniFile& ini, int number, int id, int method, const QString& host) {
  const QString section = SendingProfileSectionName(number);
  ini.WriteString(section, "ID", QString::number(id));
  ini.WriteString(section, "SendingMethod", QString::number(method));
  ini.WriteString(section, "SMTP_Host", host);
  ini.WriteString(section, "EmailAddress", "sender" + QString::number(number) + "@example.org");
}

}  // namespace

using SendingProfileFile = ProfilesFixture;

TEST_F(SendingProfileFile, EveryFieldSurvivesAndNoSecretIsInTheClear) {
  TSendingProfile saved = FullProfile();
  ASSERT_TRUE(SendingProfiles().SaveChangesToProfile(saved));

  TSendingProfile loaded;
  ASSERT_TRUE(SendingProfiles().LoadProfile(saved.ID, loaded));
  EXPECT_EQ(loaded.ID, saved.ID);
  EXPECT_EQ(loaded.ProfileName, saved.ProfileName);
  EXPECT_EQ(loaded.Signature, saved.Signature);
  EXPECT_EQ(GetSmtpAddressText(loaded.SenderAddress), "News Desk <news@example.org>");
  EXPECT_EQ(loaded.Outlook_OverrideSenderAddress, true);
  EXPECT_EQ(loaded.Outlook_SendUsingAccount, saved.Outlook_SendUsingAccount);
  EXPECT_EQ(loaded.SmtpSettings, saved.SmtpSettings);
  EXPECT_EQ(loaded.InternalServerSettings, saved.InternalServerSettings);
  EXPECT_EQ(loaded.AmazonApiSettings, saved.AmazonApiSettings);
  EXPECT_EQ(loaded.SendingMethod, saved.SendingMethod);

  const QString text = ReadText(ProfilesFile());
  for (const char* secret : {"s3cret-one", "s3cret-two", "pop-s3cret", "AKIDEXAMPLEKEYID", "secret-access-key-value"})
    EXPECT_FALSE(text.contains(secret)) << secret;
  for (const char* key : {"SMTP_PasswordX=", "SMTP_AuthPOP_PasswordX=", "Amazon_AccessKeyIdX=", "Amazon_SecretAccessKeyX="})
    EXPECT_TRUE(text.contains(key)) << key;
  EXPECT_EQ(QFileInfo(ProfilesFile()).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
}

TEST_F(SendingProfileFile, PlainSecretsOfOlderFilesAreReadAndWrittenBackProtected) {
  WriteText(ProfilesFile(),
            "[Settings]\nSendingProfileCount=1\n[Sending_Profile_1]\nID=5000\nSendingMethod=4\nSMTP_Host=smtp.example.org\n"
            "SMTP_Password=old-plain-pw\nAmazon_SecretAccessKey=old-plain-key\nEmailAddress=a@example.org\n");
  TSendingProfile p;
  ASSERT_TRUE(SendingProfiles().LoadProfile(5000, p));
  EXPECT_EQ(p.SmtpSettings.Password, "old-plain-pw");
  EXPECT_EQ(p.AmazonApiSettings.SecretAccessKey, "old-plain-key");

  const QString text = ReadText(ProfilesFile());
  EXPECT_FALSE(text.contains("old-plain-pw"));
  EXPECT_FALSE(text.contains("old-plain-key"));
  EXPECT_TRUE(text.contains("SMTP_PasswordX="));
  TSendingProfile again;
  ASSERT_TRUE(SendingProfiles().LoadProfile(5000, again));
  EXPECT_EQ(again.SmtpSettings.Password, "old-plain-pw");
  EXPECT_EQ(again.AmazonApiSettings.SecretAccessKey, "old-plain-key");
}

TEST_F(SendingProfileFile, NameEqualToTheDefaultNameIsStoredEmpty) {
  TSendingProfile p = FullProfile();
  p.ProfileName.clear();
  const QString defaultName = p.GetDefaultName();
  EXPECT_EQ(defaultName, "SMTP (News Desk <news@example.org>)");
  p.SetName(defaultName);
  EXPECT_TRUE(p.ProfileName.isEmpty());
  ASSERT_TRUE(SendingProfiles().SaveChangesToProfile(p));
  EXPECT_TRUE(ReadText(ProfilesFile()).contains("ProfileName=" + defaultName));
  TSendingProfile loaded;
  ASSERT_TRUE(SendingProfiles().LoadProfile(p.ID, loaded));
  EXPECT_TRUE(loaded.ProfileName.isEmpty());
  EXPECT_EQ(loaded.GetName(), defaultName);
}

TEST_F(SendingProfileFile, DuplicateIDsLoadAndSaveTheFirstSection) {
  {
    TMemIniFile ini(ProfilesFile());
    ini.WriteString("Settings", "SendingProfileCount", "2");
    WriteProfileSection(ini, 1, 777, 4, "first.example.org");
    WriteProfileSection(ini, 2, 777, 4, "second.example.org");
    ini.UpdateFile();
  }
  TSendingProfile p;
  ASSERT_TRUE(SendingProfiles().LoadProfile(777, p));
  EXPECT_EQ(p.SmtpSettings.Host, "first.example.org");
  p.SmtpSettings.Host = "changed.example.org";
  ASSERT_TRUE(SendingProfiles().SaveChangesToProfile(p));
  TMemIniFile ini(ProfilesFile());
  EXPECT_EQ(ini.ReadString("Sending_Profile_1", "SMTP_Host", ""), "changed.example.org");
  EXPECT_EQ(ini.ReadString("Sending_Profile_2", "SMTP_Host", ""), "second.example.org");
  EXPECT_EQ(ini.ReadString("Settings", "SendingProfileCount", ""), "2");
}

TEST_F(SendingProfileFile, NewProfileGoesToTheNextSection) {
  TSendingProfile a = FullProfile();
  TSendingProfile b = FullProfile();
  ASSERT_TRUE(SendingProfiles().SaveChangesToProfile(a));
  ASSERT_TRUE(SendingProfiles().SaveChangesToProfile(b));
  TMemIniFile ini(ProfilesFile());
  EXPECT_EQ(ini.ReadString("Settings", "SendingProfileCount", ""), "2");
  EXPECT_EQ(ini.ReadString("Sending_Profile_2", "ID", "").toInt(), b.ID);
}

class RoleResolution : public ProfilesFixture {
protected:
  void SetUp() override {
    ProfilesFixture::SetUp();
    TMemIniFile ini(ProfilesFile());
    ini.WriteString("Settings", "SendingProfileCount", "3");
    WriteProfileSection(ini, 1, 1001, 4, "admin.example.org");
    WriteProfileSection(ini, 2, 1002, 4, "automated.example.org");
    WriteProfileSection(ini, 3, 1003, 4, "forwarding.example.org");
    ini.UpdateFile();
  }
  QString HostOf(int id, int fallback) {
    TSendingProfile p;
    SendingProfiles().ProfileByID(id, fallback, p);
    return p.SmtpSettings.Host;
  }
};

TEST_F(RoleResolution, UnsetRolesFallBackToAutomatedThenAdminThenTheFirstProfile) {
  TSendingProfiles& profiles = SendingProfiles();
  EXPECT_EQ(profiles.GetProfileID(kAdminRole), 1001);
  EXPECT_EQ(profiles.GetProfileID(kForwardingRole), 1001);
  EXPECT_TRUE(profiles.HasProfiles());
  profiles.AutomatedProfileID = 1002;
  EXPECT_EQ(profiles.GetProfileID(kAutomatedRole), 1002);
  EXPECT_EQ(profiles.GetProfileID(kForwardingRole), 1002);
  EXPECT_EQ(profiles.GetProfileID(kAdminRole), 1001);
  profiles.ForwardingProfileID = 1003;
  EXPECT_EQ(profiles.GetProfileID(kForwardingRole), 1003);
  EXPECT_EQ(HostOf(kForwardingRoleProfileID, kNoFallbackProfileID), "forwarding.example.org");
  EXPECT_EQ(HostOf(kAutomatedRoleProfileID, kNoFallbackProfileID), "automated.example.org");
}

TEST_F(RoleResolution, MissingSectionsFallBackToTheRoleOrToACleared) {
  TSendingProfiles& profiles = SendingProfiles();
  profiles.AutomatedProfileID = 1002;
  // A task's profile that is gone: the fallback role's profile.
  EXPECT_EQ(HostOf(424242, kAutomatedRoleProfileID), "automated.example.org");
  EXPECT_EQ(HostOf(424242, kAdminRoleProfileID), "admin.example.org");
  // A role pointing at a missing section: a cleared profile of method 0.
  profiles.AutomatedProfileID = 999999;
  TSendingProfile p;
  profiles.ProfileByID(kAutomatedRoleProfileID, kNoFallbackProfileID, p);
  EXPECT_EQ(p.SendingMethod, 0);
  EXPECT_TRUE(p.SmtpSettings.Host.isEmpty());
  EXPECT_FALSE(p.IsValid());
}

TEST_F(RoleResolution, CachedProfileIsServedUntilTheCacheIsCleared) {
  EXPECT_EQ(HostOf(1002, kAdminRoleProfileID), "automated.example.org");
  {
    TMemIniFile ini(ProfilesFile());
    ini.WriteString("Sending_Profile_2", "SMTP_Host", "edited.example.org");
    ini.UpdateFile();
  }
  EXPECT_EQ(HostOf(1002, kAdminRoleProfileID), "automated.example.org");
  SendingProfiles().ClearCache();
  EXPECT_EQ(HostOf(1002, kAdminRoleProfileID), "edited.example.org");
}

TEST_F(RoleResolution, SmsPseudoIDNeverReadsTheFile) {
  SendingProfiles().FileName = Path("no-such-folder/Accounts.ini");
  for (const auto& [id, fallback] : {std::pair{2, 30}, std::pair{1001, 2}}) {
    TSendingProfile p;
    SendingProfiles().ProfileByID(id, fallback, p);
    EXPECT_EQ(p.ID, 2);
    EXPECT_EQ(p.SendingMethod, 2);
  }
  EXPECT_FALSE(QFileInfo::exists(Path("no-such-folder")));
}

TEST_F(RoleResolution, SenderAddressesAndOwnAddress) {
  TSendingProfiles& profiles = SendingProfiles();
  profiles.AutomatedProfileID = 1002;
  EXPECT_EQ(GetSmtpAddressEmail(profiles.GetSenderAddress(kAdminRole)), "sender1@example.org");
  EXPECT_TRUE(profiles.IsOwnSenderAddress(MakeSmtpAddress("SENDER2@example.org", "", false)));
  EXPECT_FALSE(profiles.IsOwnSenderAddress(MakeSmtpAddress("sender3@example.org", "", false)));
}

TEST_F(RoleResolution, RolesAndDefaultAddressSurviveSaveAndLoad) {
  TSendingProfiles& profiles = SendingProfiles();
  profiles.AdminProfileID = 1003;
  profiles.AutomatedProfileID = 1002;
  profiles.ForwardingProfileID = 1001;
  profiles.SaveToIni(ProfilesFile());
  // An empty default sender takes the admin profile's sender.
  EXPECT_EQ(GetSmtpAddressEmail(profiles.DefaultEmailAddress), "sender3@example.org");
  TSendingProfiles loaded;
  EXPECT_TRUE(loaded.LoadFromIni(ProfilesFile()));
  EXPECT_EQ(loaded.AdminProfileID, 1003);
  EXPECT_EQ(loaded.AutomatedProfileID, 1002);
  EXPECT_EQ(loaded.ForwardingProfileID, 1001);
  EXPECT_EQ(GetSmtpAddressEmail(loaded.DefaultEmailAddress), "sender3@example.org");
}

TEST(SendingProfileRotation, HostsUsersAndPasswordsByServerIndex) {
  struct Case {
    int index;
    const char* host;
    const char* user;
    const char* password;
    int indexAfter;
  };
  const Case cases[] = {
      {0, "a.example.org", "u1", "p1", 0},
      {1, "b.example.org", "u2", "", 1},  // "-" stands for no password
      {2, "c.example.org", "u1", "p1", 2},  // shorter lists give their first item
      {3, "a.example.org", "u1", "p1", 0},  // past the end wraps
  };
  for (const Case& c : cases) {
    TSendingProfile p;
    p.SmtpSettings = MakeSmtpSettings(" a.example.org, b.example.org ,,c.example.org", 1, "u1, u2", "p1,-", 0, 25, 60, 1);
    p.ServerIndex = c.index;
    const TSmtpSettings s = p.GetSmtpSettings(true);
    EXPECT_EQ(s.Host, c.host) << c.index;
    EXPECT_EQ(s.Username, c.user) << c.index;
    EXPECT_EQ(s.Password, c.password) << c.index;
    EXPECT_EQ(p.ServerIndex, c.indexAfter) << c.index;
    EXPECT_EQ(p.GetSmtpSettings(false).Host, p.SmtpSettings.Host);
  }
}

TEST(SendingProfileRotation, SuccessiveBatchesGoToSuccessiveServersAndASingleHostResets) {
  TSendingProfile p;
  p.SendingMethod = 4;
  p.SmtpSettings = MakeSmtpSettings("a.example.org,b.example.org", 0, "", "", 0, 25, 60, 1);
  QStringList seen;
  for (int batch = 0; batch < 4; ++batch) {
    seen << p.GetSmtpSettings(true).Host;
    p.NextServer();
  }
  EXPECT_EQ(seen, QStringList({"a.example.org", "b.example.org", "a.example.org", "b.example.org"}));
  p.ServerIndex = 1;
  EXPECT_EQ(p.GetDeliveryDescription(), "to your mail server, b.example.org (Server #2)");
  p.SmtpSettings.Host = "only.example.org";
  EXPECT_EQ(p.GetDeliveryDescription(), "to your mail server, only.example.org");
  EXPECT_EQ(p.ServerIndex, 0);
}

TEST(SendingProfileMethod, EffectiveMethodFollowsTheEmailSoftware) {
  struct Case {
    int stored;
    int software;
    int effective;
  };
  const Case cases[] = {{1, 1, 3}, {1, 2, 1}, {3, 3, 1}, {3, 5, 1}, {3, 1, 3}, {3, 0, 3}, {3, 6, 3}, {4, 1, 4}, {1, 6, 1}};
  for (const Case& c : cases) {
    SetEmailSoftwareHook([&] { return c.software; });
    TSendingProfile p;
    p.SendingMethod = quint8(c.stored);
    EXPECT_EQ(p.GetSendingMethod(), c.effective) << c.stored << " " << c.software;
    QStringList items;
    p.ID = 12345;
    p.AddToStrings(items, -1);
    EXPECT_TRUE(items.first().startsWith(QStringLiteral("12345~%1~").arg(c.effective)));
  }
  SetEmailSoftwareHook({});
}

TEST(SendingProfileMethod, ConnectionKindsAndCustomSender) {
  TSendingProfile p;
  p.SendingMethod = 4;
  p.SmtpSettings.ThreadCount = 1;
  EXPECT_TRUE(p.UsesSmtpConnection());
  EXPECT_FALSE(p.UsesMultiThreadSmtp());
  p.SmtpSettings.ThreadCount = 3;
  EXPECT_TRUE(p.UsesMultiThreadSmtp());
  EXPECT_FALSE(p.UsesSmtpConnection());
  p.SendingMethod = 7;
  EXPECT_TRUE(p.UsesSmtpConnection());
  EXPECT_TRUE(p.CanSetCustomSender(false));
  p.SendingMethod = 3;
  EXPECT_FALSE(p.CanSetCustomSender(true));
  SetUseExtendedMapiHook([] { return true; });
  EXPECT_TRUE(p.CanSetCustomSender(true));
  EXPECT_FALSE(p.CanSetCustomSender(false));
  SetUseExtendedMapiHook({});
  p.SendingMethod = 1;
  EXPECT_FALSE(p.CanSetCustomSender(true));
}

TEST(SendingProfileMethod, DefaultNames) {
  TSendingProfile p;
  p.SenderAddress = MakeSmtpAddress("a@example.org", "", false);
  EXPECT_EQ(p.GetDefaultName(), "");
  p.SendingMethod = 1;
  EXPECT_EQ(p.GetDefaultName(), "Default e-mail software");
  p.SendingMethod = 3;
  EXPECT_EQ(p.GetDefaultName(), "Outlook");
  p.Outlook_SendUsingAccount = "Office";
  EXPECT_EQ(p.GetDefaultName(), "Outlook (Office)");
  p.Outlook_OverrideSenderAddress = true;
  EXPECT_EQ(p.GetDefaultName(), "Outlook (a@example.org)");
  p.SendingMethod = 8;
  EXPECT_EQ(p.GetDefaultName(), "Test Sender (a@example.org)");
  p.SendingMethod = 9;
  EXPECT_EQ(p.GetDefaultName(), "Unknown");
}

class SendingProfileValidation : public ProfilesFixture {};

TEST_F(SendingProfileValidation, FailuresWithoutPromptTellWhatIsMissing) {
  struct Case {
    int method;
    const char* host;
    const char* user;
    const char* password;
    const char* keyId;
    const char* verified;
    const char* sender;
    const char* message;
  };
  const Case cases[] = {
      {4, "", "", "", "", "", "a@example.org", "You have not specified your SMTP Server."},
      {7, "email-smtp.example.org", "", "pw", "", "", "a@example.org",
       "You have not specified the username or password for the Amazon SMTP service."},
      {6, "", "", "", "", "", "a@example.org", "You have not specified the key details for your Amazon SES service."},
      {6, "", "", "", "KEY", "other@example.org", "a@example.org",
       "You have not verified your reply address with the Amazon SES service."},
      {0, "", "", "", "", "", "a@example.org", "You have not specified a sending method."},
      {4, "smtp.example.org", "", "", "", "", "not an address", "You have not specified a valid sender (reply) address."},
      {4, "smtp.example.org", "", "", "", "", "a@example.org", nullptr},
      {6, "", "", "", "KEY", "A@EXAMPLE.ORG", "a@example.org", nullptr},
  };
  for (const Case& c : cases) {
    MessageRecorder messages;
    TSendingProfile p;
    p.SendingMethod = quint8(c.method);
    p.SmtpSettings = MakeSmtpSettings(c.host, 1, c.user, c.password, 0, 25, 60, 1);
    p.AmazonApiSettings.AccessKeyId = c.keyId;
    p.AmazonApiSettings.SecretAccessKey = c.keyId;
    p.AmazonApiSettings.LastVerifiedSenderAddress = c.verified;
    p.SenderAddress = MakeSmtpAddress(c.sender, "", false);
    EXPECT_EQ(p.IsValid(), c.message == nullptr) << c.method << c.sender;
    if (c.message)
      EXPECT_EQ(messages.texts, QStringList{c.message});
    else
      EXPECT_TRUE(messages.texts.isEmpty());
  }
}

TEST_F(SendingProfileValidation, PromptOffersTheEmailSoftwareAndSavesTheSwitch) {
  TSendingProfile p;
  p.Clear(MakeSmtpAddress("a@example.org", "", false));
  p.SendingMethod = 4;
  {
    MessageRecorder no(TMessageAnswer::No);
    bool changed = true;
    EXPECT_FALSE(p.Validate(true, changed));
    EXPECT_FALSE(changed);
    ASSERT_EQ(no.texts.size(), 1);
    EXPECT_EQ(no.texts[0],
              "You have not specified an SMTP Server for delivery of your messages.  You can do this under File > "
              "Options, Sending, \"Settings\".\r\n\r\nDo you want to switch to sending via your email software "
              "instead?");
  }
  MessageRecorder yes(TMessageAnswer::Yes);
  SetEmailSoftwareHook([] { return 1; });
  EXPECT_TRUE(SendingProfiles().ValidateAndSave(p));
  EXPECT_EQ(p.SendingMethod, 3);
  TSendingProfile stored;
  ASSERT_TRUE(SendingProfiles().LoadProfile(p.ID, stored));
  EXPECT_EQ(stored.SendingMethod, 3);
}

TEST_F(SendingProfileValidation, AnInvalidSenderCanBeGivenButTheAttemptFails) {
  TSendingProfile p;
  p.SendingMethod = 4;
  p.SmtpSettings.Host = "smtp.example.org";
  SetAskEmailAddressHook([](const QString& prompt, QString& address) {
    EXPECT_EQ(prompt, "Specify the sender (reply) address for your message:");
    address = "Desk <desk@example.org>";
    return true;
  });
  MessageRecorder yes(TMessageAnswer::Yes);
  bool changed = false;
  EXPECT_FALSE(p.Validate(true, changed));
  EXPECT_TRUE(changed);
  EXPECT_EQ(GetSmtpAddressEmail(p.SenderAddress), "desk@example.org");
  EXPECT_EQ(GetSmtpAddressEmail(SendingProfiles().DefaultEmailAddress), "desk@example.org");
  EXPECT_TRUE(p.Validate(true, changed));
}

TEST_F(SendingProfileValidation, NoMethodWithPromptTakesTheDefaultMethodOnOK) {
  MessageRecorder ok(TMessageAnswer::OK);
  TSendingProfile p;
  bool changed = false;
  EXPECT_TRUE(p.Validate(true, changed));
  EXPECT_TRUE(changed);
  EXPECT_EQ(p.SendingMethod, 1);
}

class SendingProfileMigration : public ProfilesFixture {};

TEST_F(SendingProfileMigration, CurrentFormSettingsBecomeRoleProfilesWithTheSignature) {
  const QString settings = Path("Settings.ini");
  WriteText(settings,
            "[Sending]\nAdminSendMethod=4\nAdminReplyAddress=Admin <admin@example.org>\nAutomatedSendMethod=8\n"
            "AutomatedReplyAddress=auto@example.org\nAutomatedSendMethodEnabled=True\nForwardingSendMethod=4\n"
            "ForwardingSendMethodEnabled=False\nOutlookSendUsingAccount=Office\n"
            "[Servers]\nSmtpHost=smtp.example.org\nSmtpPort=465\nSmtpUsername=admin\nSmtpPassword=legacy-pw\n"
            "SMTPServerThreadCount=9\n[Settings]\nOutlookUseCustomSender=True\n");
  WriteText(Path("Signature.txt"), "Regards,\r\nThe desk");
  TSendingProfiles& profiles = SendingProfiles();
  ASSERT_TRUE(profiles.LoadFromLegacy(settings, ProfilesFile()));

  EXPECT_NE(profiles.AdminProfileID, 0);
  EXPECT_NE(profiles.AutomatedProfileID, 0);
  EXPECT_EQ(profiles.ForwardingProfileID, 0);
  EXPECT_EQ(GetSmtpAddressEmail(profiles.DefaultEmailAddress), "admin@example.org");

  TSendingProfile admin, automated;
  profiles.GetProfile(kAdminRole, admin);
  profiles.GetProfile(kAutomatedRole, automated);
  EXPECT_EQ(admin.SendingMethod, 4);
  EXPECT_EQ(admin.SmtpSettings.Host, "smtp.example.org");
  EXPECT_EQ(admin.SmtpSettings.Port, 465);
  EXPECT_EQ(admin.SmtpSettings.Password, "legacy-pw");
  EXPECT_EQ(admin.InternalServerSettings.ConnectionCount, 9);
  EXPECT_EQ(admin.Outlook_SendUsingAccount, "Office");
  EXPECT_TRUE(admin.Outlook_OverrideSenderAddress);
  EXPECT_EQ(GetSmtpAddressText(admin.SenderAddress), "Admin <admin@example.org>");
  EXPECT_EQ(automated.SendingMethod, 8);
  EXPECT_EQ(GetSmtpAddressEmail(automated.SenderAddress), "auto@example.org");

  TSendingSignature signature;
  ASSERT_NE(admin.Signature, 0);
  EXPECT_EQ(automated.Signature, admin.Signature);
  ASSERT_TRUE(profiles.GetSignature(admin.Signature, signature, false));
  EXPECT_EQ(signature.Name, "Default Signature");
  EXPECT_EQ(signature.PlainSignature, "Regards,\r\nThe desk");

  EXPECT_FALSE(ReadText(ProfilesFile()).contains("legacy-pw"));
  EXPECT_FALSE(ReadText(settings).contains("legacy-pw"));
  // The stored roles hold without a separate save.
  TSendingProfiles reloaded;
  EXPECT_TRUE(reloaded.LoadFromIni(ProfilesFile()));
  EXPECT_EQ(reloaded.AdminProfileID, profiles.AdminProfileID);
  EXPECT_EQ(reloaded.AutomatedProfileID, profiles.AutomatedProfileID);
}

TEST_F(SendingProfileMigration, OldestFormSkipsAnAutomatedMethodThatRepeatsTheAdminOne) {
  const QString settings = Path("Settings.ini");
  WriteText(settings,
            "[Settings]\nSendMethod=3\nAdminSenderAddress=admin@example.org\nAltSendMethod=3\n"
            "[Sending]\nThirdSendMethod=4\n");
  TSendingProfiles& profiles = SendingProfiles();
  ASSERT_TRUE(profiles.LoadFromLegacy(settings, ProfilesFile()));
  EXPECT_NE(profiles.AdminProfileID, 0);
  EXPECT_EQ(profiles.AutomatedProfileID, 0);
  EXPECT_NE(profiles.ForwardingProfileID, 0);
  TSendingProfile forwarding;
  profiles.GetProfile(kForwardingRole, forwarding);
  EXPECT_EQ(forwarding.SendingMethod, 4);
  EXPECT_EQ(GetSmtpAddressEmail(forwarding.SenderAddress), "admin@example.org");
  EXPECT_EQ(forwarding.Signature, 0);
  TMemIniFile ini(ProfilesFile());
  EXPECT_EQ(ini.ReadString("Settings", "SendingProfileCount", ""), "2");
}

TEST_F(SendingProfileMigration, NothingToMigrateGivesNoProfiles) {
  const QString settings = Path("Settings.ini");
  WriteText(settings, "[Sending]\nAdminSendMethod=0\n");
  EXPECT_FALSE(SendingProfiles().LoadFromLegacy(settings, ProfilesFile()));
  EXPECT_FALSE(SendingProfiles().HasProfiles());
}

using AllSendingProfiles = ProfilesFixture;

TEST_F(AllSendingProfiles, OrderMovesAndHiddenSectionsBeyondTheCount) {
  TAllSendingProfilesList list;
  for (int i = 1; i <= 3; ++i) {
    TSendingProfile p;
    p.Clear();
    p.SendingMethod = quint8(i == 2 ? 2 : 4);
    p.ProfileName = QStringLiteral("P%1").arg(i);
    list.Add(p);
  }
  EXPECT_FALSE(list.MoveUp(0));
  EXPECT_FALSE(list.MoveDown(2));
  EXPECT_TRUE(list.MoveDown(0));
  EXPECT_EQ(list.Get(0).ProfileName, "P2");
  ASSERT_TRUE(list.SaveToIni(ProfilesFile()));
  list.Delete(0);
  ASSERT_TRUE(list.SaveToIni(ProfilesFile()));

  TAllSendingProfilesList loaded;
  ASSERT_TRUE(loaded.LoadFromIni(ProfilesFile()));
  ASSERT_EQ(loaded.Count(), 2);
  EXPECT_EQ(loaded.Get(0).ProfileName, "P1");
  EXPECT_EQ(loaded.Get(1).ProfileName, "P3");
  EXPECT_TRUE(TMemIniFile(ProfilesFile()).SectionExists("Sending_Profile_3"));
  EXPECT_TRUE(ReadText(ProfilesFile()).contains("Note=When manually editing this file, ensure every account has a unique ID"));

  QStringList names;
  SendingProfiles().GetProfileNames(names, 4);
  EXPECT_TRUE(names.isEmpty());
  SendingProfiles().GetProfileNames(names, 2);
  EXPECT_EQ(names.size(), 2);
}

TEST_F(AllSendingProfiles, IndexErrorsAndAMissingFileName) {
  TAllSendingProfilesList list;
  try {
    list.Get(3);
    FAIL();
  } catch (const EError& e) {
    EXPECT_EQ(e.MessageText(), "Sending profile index error (3)");
  }
  MessageRecorder messages;
  EXPECT_FALSE(list.SaveToIni(QString()));
  EXPECT_EQ(messages.texts,
            QStringList{"An error was encountered saving your sending profiles:Sending profiles save failure: No filename"});
  EXPECT_FALSE(LoadProfilesFromIni(ProfilesFile(), nullptr, -1, nullptr, nullptr));
}
