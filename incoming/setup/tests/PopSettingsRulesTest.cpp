/*
 * Exercises the rules behind the POP account settings: which questions and refusals a check shows,
 * how stored encryption numbers map to list entries, when a change of encryption moves the port,
 * and how short time-outs are replaced. The settings check runs under a MessageRecorder that gives
 * one fixed answer and keeps the texts shown, so a case fixes both the result and the last text.
 */
#include <gtest/gtest.h>

#include "incoming/setup/PopSettingsRules.h"
#include "foundation/tests/MessageRecorder.h"

namespace {

struct CheckCase {
  const char* name;
  TPopSettings settings;
  bool allowEmptyHost;
  TMessageAnswer answer;
  bool expected;
  const char* shownPart;  // part of the last message shown; '' none shown
};

}  // namespace

TEST(PopSettingsRules, CheckSettingsAsksAndRefusesInOrder) {
  const TPopSettings full = MakePopSettings("pop.example.org", "user", "secret", 3, 995);
  TPopSettings emptyHost = full;
  // Two blanks instead of an empty string: a host made of spaces must count as missing.
  emptyHost.Host = "  ";
  TPopSettings noPassword = full;
  noPassword.Password.clear();
  // Encrypted like the full settings, so that the host name alone raises the question.
  const TPopSettings smtp = MakePopSettings("smtp.example.org", "user", "secret", 4, 995);
  const TPopSettings plainRemote = MakePopSettings("pop.example.org", "user", "secret", 0, 110);
  // Differs from plainRemote in the host alone, which shows that loopback is exempt from the plain
  // text refusal.
  const TPopSettings plainLoopback = MakePopSettings("127.0.0.1", "user", "secret", 0, 110);
  const CheckCase cases[] = {
      {"complete", full, false, TMessageAnswer::OK, true, ""},
      {"empty host refused", emptyHost, false, TMessageAnswer::OK, false, "You have not specified a valid POP server."},
      {"empty host accepted", emptyHost, true, TMessageAnswer::Yes, true, "fill this in later"},
      {"empty host declined", emptyHost, true, TMessageAnswer::No, false, "fill this in later"},
      {"no password declined", noPassword, false, TMessageAnswer::No, false, "username or password"},
      {"no password accepted", noPassword, false, TMessageAnswer::Yes, true, "username or password"},
      {"smtp host accepted", smtp, false, TMessageAnswer::Yes, true, "\"mail.\" or \"pop.\""},
      {"smtp host declined", smtp, false, TMessageAnswer::No, false, "SMTP (sending) server"},
      {"plain text to a remote host", plainRemote, false, TMessageAnswer::OK, false, "plain text"},
      {"plain text to loopback", plainLoopback, false, TMessageAnswer::OK, true, ""},
  };
  for (const CheckCase& c : cases) {
    // Made anew for each case and before the check, so texts holds just what this case showed.
    MessageRecorder box(c.answer);
    EXPECT_EQ(CheckPopSettings(c.settings, c.allowEmptyHost), c.expected) << c.name;
    // An empty shownPart demands that no message appeared at all. Otherwise isEmpty() is tested
    // before last(), which must not be called on an empty list.
    if (*c.shownPart)
      EXPECT_TRUE(!box.texts.isEmpty() && box.texts.last().contains(c.shownPart)) << c.name << ": " << box.texts.join('|').toStdString();
    else
      EXPECT_TRUE(box.texts.isEmpty()) << c.name << ": " << box.texts.join('|').toStdString();
  }
}

TEST(PopSettingsRules, EncryptionListMapsStoredMethodsAndSwitchesOnlyStandardPorts) {
  // The round trip is not an identity: 1 and 7 have no list entry, show as None and are written
  // back as 0.
  const struct { int stored; TPopEncryption shown; int back; } maps[] = {
      {0, TPopEncryption::None, 0}, {3, TPopEncryption::SSL, 3}, {4, TPopEncryption::TLS, 4},
      {2, TPopEncryption::Auto, 2}, {1, TPopEncryption::None, 0}, {7, TPopEncryption::None, 0}};
  for (const auto& m : maps) {
    EXPECT_EQ(PopEncryptionOf(m.stored), m.shown) << m.stored;
    EXPECT_EQ(SSLMethodOf(PopEncryptionOf(m.stored)), m.back) << m.stored;
  }
  // The port moves only between 110 and 995. A port such as 2995 stays, whatever encryption is
  // chosen.
  const struct { TPopEncryption chosen; int port; int expected; } ports[] = {
      {TPopEncryption::SSL, 110, 995},  {TPopEncryption::TLS, 110, 995},  {TPopEncryption::Auto, 110, 995},
      {TPopEncryption::None, 995, 110}, {TPopEncryption::None, 110, 110}, {TPopEncryption::SSL, 995, 995},
      {TPopEncryption::SSL, 2995, 2995}, {TPopEncryption::None, 2995, 2995}};
  for (const auto& p : ports)
    EXPECT_EQ(PortAfterEncryptionChange(p.chosen, p.port), p.expected) << int(p.chosen) << " on " << p.port;
  // A value below 5 is replaced by 30, not raised to 5.
  EXPECT_EQ(EffectivePopTimeOut(4), 30);
  EXPECT_EQ(EffectivePopTimeOut(5), 5);
  EXPECT_FALSE(PopHostNeedsEncryption("127.0.0.2"));
  EXPECT_FALSE(PopHostNeedsEncryption("LocalHost"));
  EXPECT_TRUE(PopHostNeedsEncryption("pop.example.org"));
  // An address in a private network still needs encryption; only loopback does not.
  EXPECT_TRUE(PopHostNeedsEncryption("192.168.1.4"));
}
