/*
 * Stores mail server settings in ini groups, reads them back and checks what happens when keys are
 * missing or have older names. A group is addressed by section and key prefix, so "SMTP_" and
 * "Host" make "SMTP_Host". Reading looks at the current keys first and then falls back to legacy
 * keys, partly in the "Servers" section and partly in a separate settings file, and at last to
 * defaults. Passwords are written in protected form only, and a plain one found while reading is
 * converted in the file.
 */
#include <gtest/gtest.h>

#include "foundation/IniFile.h"
#include "foundation/ServerSettings.h"
#include "foundation/tests/TempFolderTest.h"

#include <QFileInfo>

namespace {

using ServerSettingsTest = TempFolderTest;

// The password holds an equals sign, quotes and a blank, all of which careless ini parsing could
// cut or strip. Ports and time-out differ from the defaults, so a value that was not stored shows
// up in the comparison.
const TSmtpSettings kSmtp = MakeSmtpSettingsEx("smtp.example.invalid", 2, "mailer", "s3cr=t \"pw\"", 3, 587, 90, 4,
                                               MakePopSettings("pop.example.invalid", "popper", "p0p", 1, 995));

}  // namespace

TEST_F(ServerSettingsTest, SmtpGroupRoundTripWithoutPlainPassword) {
  const QString name = Path("Accounts.ini");
  {
    // The inner block destroys the ini object before the file is read as raw text.
    TIniFile ini(name);
    WriteSmtpSettings(kSmtp, ini, "Sending_Profile_1", "SMTP_");
  }
  const QByteArray text = Read(name);
  EXPECT_FALSE(text.contains("s3cr=t")) << text.toStdString();
  EXPECT_FALSE(text.contains("p0p"));
  // Without these two checks the test would also pass if the passwords were simply left out.
  EXPECT_TRUE(text.contains("SMTP_PasswordX="));
  EXPECT_TRUE(text.contains("SMTP_AuthPOP_PasswordX="));
  EXPECT_FALSE(text.contains("SMTP_Password="));
  EXPECT_EQ(QFileInfo(name).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);

  TMemIniFile ini(name);
  TSmtpSettings back;
  ReadSmtpSettings(back, ini, "Sending_Profile_1", "SMTP_", "");
  EXPECT_EQ(back, kSmtp);
  EXPECT_TRUE(SamePopSettings(back.AuthPOP, kSmtp.AuthPOP));
}

TEST_F(ServerSettingsTest, DefaultsAndClearing) {
  TSmtpSettings s = kSmtp;
  ClearSmtpSettings(s);
  // Clearing and defaulting are different: a cleared record gets a time-out of 60, a default one
  // 120.
  EXPECT_EQ(s.TimeOut, 60);
  EXPECT_EQ(s.Port, 25);
  EXPECT_EQ(s.AuthPOP, DefaultPopSettings());
  EXPECT_EQ(DefaultSmtpSettings().TimeOut, 120);
  EXPECT_EQ(MakeSmtpSettings("h", 1, "u", "p", 0, 25, 30, 2).AuthPOP.Port, 110);

  TMemIniFile ini(Path("empty.ini"));
  // The record still holds the cleared values, so the 120 below proves that reading overwrites it.
  ReadSmtpSettings(s, ini, "S", "SMTP_", "");
  EXPECT_EQ(s, DefaultSmtpSettings());  // TimeOut 120 when the key is missing

  TPopSettings p = kSmtp.AuthPOP;
  EXPECT_TRUE(IsPopSettingsAssigned(p));
  // Host and user are still set; port 0 alone makes the settings count as unassigned.
  p.Port = 0;
  EXPECT_FALSE(IsPopSettingsAssigned(p));
  ClearPopSettings(p);
  EXPECT_EQ(p, DefaultPopSettings());
  EXPECT_FALSE(IsPopSettingsAssigned(p));
  // Only the case of the password differs, and that is enough to make two settings unequal.
  EXPECT_FALSE(SamePopSettings(kSmtp.AuthPOP, MakePopSettings("pop.example.invalid", "popper", "P0P", 1, 995)));
}

TEST_F(ServerSettingsTest, TlsModeOfOlderGroups) {
  const QString legacy = Path("Settings.ini");
  Write("Settings.ini", "[Servers]\nSSLMethodForSMTP=2\nSSLMethod=5\n");
  Write("only.ini", "[Servers]\nSSLMethod=3\n");
  Write("acc.ini",
        "[Off]\nSMTP_UseSSL=False\nPopUseSSL=False\n"
        "[On]\nSMTP_UseSSL=True\nPopUseSSL=Yes\n"
        "[Set]\nSMTP_UseSSL=True\nSMTP_SSLMethod=0\n");
  TMemIniFile ini(Path("acc.ini"));
  TSmtpSettings s;
  TPopSettings p;
  // The mode is chosen in steps. A stored SSLMethod wins, even when it is 0 as in "Set". Otherwise
  // UseSSL=False gives 0, and a true UseSSL takes the mode from the settings file: the protocol's
  // own key first (2), then the general one (3 from only.ini). With no settings file named the
  // result is 0.
  ReadSmtpSettings(s, ini, "Off", "SMTP_", legacy);
  EXPECT_EQ(s.SSLMethod, 0);
  ReadSmtpSettings(s, ini, "On", "SMTP_", legacy);
  EXPECT_EQ(s.SSLMethod, 2);
  ReadSmtpSettings(s, ini, "On", "SMTP_", "");
  EXPECT_EQ(s.SSLMethod, 0);
  ReadSmtpSettings(s, ini, "On", "SMTP_", Path("only.ini"));
  EXPECT_EQ(s.SSLMethod, 3);
  ReadSmtpSettings(s, ini, "Set", "SMTP_", legacy);
  EXPECT_EQ(s.SSLMethod, 0);
  ReadPopSettings(p, ini, "On", "Pop", legacy);
  EXPECT_EQ(p.SSLMethod, 5);  // no "SSLMethodForPOP": the general one
  ReadPopSettings(p, ini, "Off", "Pop", legacy);
  EXPECT_EQ(p.SSLMethod, 0);
}

TEST_F(ServerSettingsTest, LegacyKeysAreStillRead) {
  Write("old.ini",
        "[Servers]\nSMTPLogon=True\nAuthenticateSMTPViaPOP=True\n"
        "AuthenticatePopServerName=oldpop.example.invalid\nAuthenticatePopServerPassword=oldpop\n"
        "SmtpHost=old.example.invalid\nSmtpID=olduser\nSmtpPassword=plain pw\nSmtpAuthentication=\n"
        "[Account_1]\nPopName=in.example.invalid\nPopUsername=me\nPopPassword=inbox\n");
  {
    TIniFile ini(Path("old.ini"));
    TSmtpSettings s;
    // The prefix "Smtp" yields SmtpHost, and the older SmtpID is taken as the user name. SMTPLogon
    // and AuthenticateSMTPViaPOP are both true here; the logon is preferred, giving 1 and not 2.
    ReadSmtpSettings(s, ini, "Servers", "Smtp", "");
    EXPECT_EQ(s.Host, "old.example.invalid");
    EXPECT_EQ(s.Username, "olduser");
    EXPECT_EQ(s.Password, "plain pw");
    EXPECT_EQ(s.Authentication, 1);  // empty value: SMTPLogon decides
    EXPECT_EQ(s.AuthPOP.Host, "oldpop.example.invalid");
    EXPECT_EQ(s.AuthPOP.Password, "oldpop");

    TPopSettings p;
    ReadPopSettings(p, ini, "Account_1", "Pop", "");
    EXPECT_EQ(p, MakePopSettings("in.example.invalid", "me", "inbox", 0, 110));
  }
  // The plain passwords were stored back in the protected form.
  const QByteArray text = Read(Path("old.ini"));
  // The last pattern needs its equals sign and line end, because "oldpop" is also part of a host
  // name that rightly stays in the file.
  EXPECT_FALSE(text.contains("plain pw") || text.contains("inbox") || text.contains("=oldpop\n")) << text.toStdString();
  TMemIniFile again(Path("old.ini"));
  TSmtpSettings s;
  // Reading a second time shows that the converted passwords can still be opened.
  ReadSmtpSettings(s, again, "Servers", "Smtp", "");
  EXPECT_EQ(s.Password, "plain pw");

  // The host key ends in "Host" here and in "Name" above; both are accepted, and both are looked
  // up in "Servers" although another group is being read.
  Write("pop.ini", "[Servers]\nAuthenticateSMTPViaPOP=True\nAuthenticatePopServerHost=p.example.invalid\n[P]\nSMTP_Host=x\n");
  TMemIniFile viaPop(Path("pop.ini"));
  ReadSmtpSettings(s, viaPop, "P", "SMTP_", "");
  EXPECT_EQ(s.Authentication, 2);
  EXPECT_EQ(s.AuthPOP.Host, "p.example.invalid");
}

TEST_F(ServerSettingsTest, InternalServerGroupAndItsLegacyKeys) {
  TInternalSMTPServerSettings s{"10.0.0.53", "mail.example.invalid", 30, 240, 8, true, 3, 7};
  TMemIniFile ini(Path("a.ini"));
  WriteInternalServerSettings(s, ini, "Sending_Profile_2", "SmtpServer_");
  EXPECT_EQ(ini.ReadString("Sending_Profile_2", "SmtpServer_ProcessUndeliverable", ""), "True");
  EXPECT_EQ(ini.ReadSection("Sending_Profile_2"),
            QStringList({"SmtpServer_DnsServer", "SmtpServer_HeloName", "SmtpServer_ConnectTimeOut",
                         "SmtpServer_SendTimeOut", "SmtpServer_ConnectionCount", "SmtpServer_ProcessUndeliverable",
                         "SmtpServer_MaxSendAttempts", "SmtpServer_ProfileForLastSendAttempt"}));
  TInternalSMTPServerSettings back;
  ReadInternalServerSettings(back, ini, "Sending_Profile_2", "SmtpServer_");
  EXPECT_EQ(back, s);
  // The record is full from the read above, so a missing group has to reset every field.
  ReadInternalServerSettings(back, ini, "Missing", "SmtpServer_");
  EXPECT_EQ(back, DefaultInternalServerSettings());

  Write("legacy.ini", "[Servers]\nDNSHost=1.2.3.4\nSMTPServerHELOName=h\nSMTPServerTimeOut=11\n"
                      "SMTPServerSendTimeOut=22\nSMTPServerThreadCount=3\nSMTPServerProcessBounce=Yes\n"
                      "ServerLastSendMethod=9\nServerMaxSendAttempts=2\n");
  TMemIniFile legacy(Path("legacy.ini"));
  ReadLegacyInternalServerSettings(back, legacy);
  // The outer parentheses keep the macro from splitting the braced list at its commas. The file
  // names the last send method before the number of attempts, while the record holds them the
  // other way round: 2, then 9.
  EXPECT_EQ(back, (TInternalSMTPServerSettings{"1.2.3.4", "h", 11, 22, 3, true, 2, 9}));
  ClearInternalServerSettings(back);
  EXPECT_EQ(back.ConnectionCount, 5);
}
