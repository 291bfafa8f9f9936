#include <gtest/gtest.h>

#include "foundation/Exceptions.h"
#include "foundation/IniFile.h"
#include "foundation/IniRoutines.h"
#include "foundation/tests/MessageRecorder.h"
#include "sending/SendingSignature.h"
#include "sending/tests/ProfilesFixture.h"

using SendingSignatures = ProfilesFixture;

TEST_F(SendingSignatures, LongTextsWithLineBreaksSurviveTheFile) {
  QString plain;
  for (int i = 0; i < 90; ++i) plain += QStringLiteral("Line %1 of a long signature, with \"quotes\" ~ marks\r\n").arg(i);
  const QString html = "<p>" + QString(2000, u'x') + "</p>\r\n<p>second</p>";
  const int id = SendingProfiles().AddSignatureText("Board", plain, html);
  ASSERT_GT(id, 0);
  TSendingSignature s;
  ASSERT_TRUE(SendingProfiles().GetSignature(id, s, false));
  EXPECT_EQ(s.ID, id);
  EXPECT_EQ(s.Name, "Board");
  EXPECT_EQ(s.PlainSignature, plain);
  EXPECT_EQ(s.HTMLSignature, html);
  EXPECT_EQ(TMemIniFile(ProfilesFile()).ReadString("Settings", "SignatureCount", ""), "1");
}

TEST_F(SendingSignatures, BothTextsEmptyWritesNothing) {
  EXPECT_EQ(SendingProfiles().AddSignatureText("Empty", "", ""), 0);
  EXPECT_FALSE(TMemIniFile(ProfilesFile()).SectionExists("Signature_1"));
}

TEST_F(SendingSignatures, DeletedSignatureIsHiddenButItsSectionStays) {
  const int keep = SendingProfiles().AddSignatureText("Keep", "k", "");
  const int gone = SendingProfiles().AddSignatureText("Gone", "g", "");
  {
    MessageRecorder no(TMessageAnswer::No);
    EXPECT_FALSE(SendingProfiles().DeleteSignature(gone));
    EXPECT_EQ(no.texts, QStringList{"Are you sure you want to delete the signature: Gone"});
  }
  MessageRecorder yes(TMessageAnswer::Yes);
  EXPECT_TRUE(SendingProfiles().DeleteSignature(gone));
  EXPECT_FALSE(SendingProfiles().DeleteSignature(gone));

  TSendingSignature s;
  EXPECT_FALSE(SendingProfiles().GetSignature(gone, s, true));
  EXPECT_EQ(yes.texts.last(), "Signature not found!");
  EXPECT_THROW(SendingProfiles().LoadSignature(gone, s), EError);
  EXPECT_TRUE(SendingProfiles().GetSignature(keep, s, false));

  QStringList items;
  QString text;
  AddSignaturesToCombo(items, keep, &text);
  EXPECT_EQ(items, QStringList{QStringLiteral("Keep~%1").arg(keep)});
  EXPECT_EQ(text, "k");
  TMemIniFile ini(ProfilesFile());
  EXPECT_EQ(ini.ReadString("Signature_2", "Name", ""), "Gone");
  EXPECT_EQ(ini.ReadString("Signature_2", "Enabled", ""), "False");
}

TEST_F(SendingSignatures, NoIDMeansNoSignature) {
  TSendingSignature s;
  s.ID = 5;
  s.Name = "stale";
  EXPECT_FALSE(SendingProfiles().GetSignature(0, s, true));
  EXPECT_EQ(s.ID, 0);
  EXPECT_TRUE(s.Name.isEmpty());
}

TEST(SendingSignatureText, PlainAndHtmlForms) {
  TSendingSignature htmlOnly;
  htmlOnly.HTMLSignature = "<b>Desk</b>";
  EXPECT_EQ(htmlOnly.GetText(false, true, "", 0), "");
  EXPECT_EQ(htmlOnly.GetText(true, false, "", 0), "<b>Desk</b>");
  EXPECT_EQ(htmlOnly.GetText(true, true, "", 0), "\r\n<BR><b>Desk</b>");
  EXPECT_TRUE(htmlOnly.GetText(true, true, "Arial", 10).endsWith("\r\n<b>Desk</b>"));
  EXPECT_TRUE(htmlOnly.GetText(true, true, "Arial", 10).contains("Arial"));

  TSendingSignature plainOnly;
  plainOnly.PlainSignature = "Regards\r\nDesk";
  EXPECT_EQ(plainOnly.GetText(false, false, "", 0), "Regards\r\nDesk");
  EXPECT_EQ(plainOnly.GetText(false, true, "", 0), "\r\nRegards\r\nDesk");
  EXPECT_EQ(plainOnly.GetText(true, false, "", 0), "Regards<BR>Desk");

  TSendingSignature none;
  EXPECT_EQ(none.GetText(false, true, "", 0), "");
}

TEST_F(SendingSignatures, OldProfileTextsMoveToSignaturesOnce) {
  WriteText(ProfilesFile(),
            "[Settings]\nSendingProfileCount=2\n"
            "[Sending_Profile_1]\nID=11\nProfileName=Main\nPlainSignature=~Hello/-/World/!/~\nSendingMethod=4\n"
            "[Sending_Profile_2]\nID=12\nProfileName=Bare\nSendingMethod=4\n");
  EXPECT_TRUE(SendingProfiles().LoadFromIni(ProfilesFile()));
  TMemIniFile ini(ProfilesFile());
  EXPECT_EQ(ini.ReadString("Settings", "Version", ""), "1700");
  EXPECT_EQ(ini.ReadString("Settings", "SignatureCount", ""), "1");
  const int id = ini.ReadString("Sending_Profile_1", "Signature", "").toInt();
  EXPECT_GT(id, 0);
  EXPECT_EQ(ini.ReadString("Sending_Profile_2", "Signature", ""), "0");
  TSendingSignature s;
  ASSERT_TRUE(SendingProfiles().GetSignature(id, s, false));
  EXPECT_EQ(s.Name, "Main Signature");
  EXPECT_EQ(s.PlainSignature, "Hello\r\nWorld");
  EXPECT_TRUE(ReadIniLongText(ini, "Sending_Profile_1", "PlainSignature").isEmpty());

  EXPECT_TRUE(SendingProfiles().LoadFromIni(ProfilesFile()));
  EXPECT_EQ(TMemIniFile(ProfilesFile()).ReadString("Settings", "SignatureCount", ""), "1");
}

TEST_F(SendingSignatures, SavingRewritesTheSignatureWithItsID) {
  const int first = SendingProfiles().AddSignatureText("First", "one", "<b>one</b>");
  const int second = SendingProfiles().AddSignatureText("Second", "two", "");
  TSendingSignature s;
  ASSERT_TRUE(SendingProfiles().GetSignature(first, s, false));
  s.Name = "Renamed";
  s.HTMLSignature.clear();
  EXPECT_TRUE(SendingProfiles().SaveSignature(s));
  ASSERT_TRUE(SendingProfiles().GetSignature(first, s, false));
  EXPECT_EQ(s.Name, "Renamed");
  EXPECT_EQ(s.HTMLSignature, "");
  ASSERT_TRUE(SendingProfiles().GetSignature(second, s, false));
  EXPECT_EQ(s.Name, "Second");

  MessageRecorder messages;
  s.ID = 12345;
  EXPECT_FALSE(SendingProfiles().SaveSignature(s));
  EXPECT_EQ(messages.texts, QStringList{"Signature not found!"});
}
