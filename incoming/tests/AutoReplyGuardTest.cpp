/*
 * Parses small messages that differ only in their header lines and checks whether the guard allows
 * an automatic reply to them, against a table of expected answers. A second test checks the header
 * line that marks the program's own automatic mail.
 */
#include <gtest/gtest.h>

#include "incoming/AutoReplyGuard.h"
#include "incoming/MimeMessage.h"

namespace {

struct TGuardCase {
  const char* Name;
  const char* Headers;
  bool MayAnswer;
};

// A missing Return-Path does not forbid an answer, but one that is present and empty, or just <>,
// does. The cases with a second line of the same name put the harmless value first, so a guard
// that looked at the first occurrence alone would fail them. X-Autoreply and
// X-Auto-Response-Suppress are judged by value: no and None still allow an answer.
const TGuardCase kCases[] = {
    {"ordinary mail", "From: Ann <ann@example.com>\r\nReturn-Path: <ann@example.com>\r\n", true},
    {"Auto-Submitted no", "From: ann@example.com\r\nAuto-Submitted: no\r\n", true},
    {"auto-replied", "From: ann@example.com\r\nAuto-Submitted: auto-replied\r\n", false},
    {"auto-generated with a comment", "From: ann@example.com\r\nAuto-Submitted: Auto-Generated; owner=x\r\n", false},
    {"Precedence bulk", "From: ann@example.com\r\nPrecedence: bulk\r\n", false},
    {"Precedence list", "From: ann@example.com\r\nPrecedence: List\r\n", false},
    {"Precedence junk", "From: ann@example.com\r\nPrecedence: junk\r\n", false},
    {"Precedence first-class", "From: ann@example.com\r\nPrecedence: first-class\r\n", true},
    {"List-Id", "From: ann@example.com\r\nList-Id: <news.example.com>\r\n", false},
    {"List-Unsubscribe", "From: ann@example.com\r\nList-Unsubscribe: <mailto:u@example.com>\r\n", false},
    {"null return path", "From: ann@example.com\r\nReturn-Path: <>\r\n", false},
    {"empty return path", "From: ann@example.com\r\nReturn-Path: \r\n", false},
    {"mailer daemon", "From: MAILER-DAEMON@mail.example.com\r\n", false},
    {"postmaster", "From: Postmaster <postmaster@example.com>\r\n", false},
    {"daemon return path", "From: ann@example.com\r\nReturn-Path: <mailer-daemon@example.com>\r\n", false},
    {"a second Auto-Submitted", "From: ann@example.com\r\nAuto-Submitted: no\r\nAuto-Submitted: auto-replied\r\n", false},
    {"a second Precedence", "From: ann@example.com\r\nPrecedence: first-class\r\nPrecedence: bulk\r\n", false},
    {"a second Return-Path", "From: ann@example.com\r\nReturn-Path: <ann@example.com>\r\nReturn-Path: <>\r\n", false},
    {"List-Post", "From: ann@example.com\r\nList-Post: <mailto:news@example.com>\r\n", false},
    {"X-Loop", "From: ann@example.com\r\nX-Loop: news@example.com\r\n", false},
    {"X-Autoreply", "From: ann@example.com\r\nX-Autoreply: yes\r\n", false},
    {"X-Autoreply no", "From: ann@example.com\r\nX-Autoreply: no\r\n", true},
    {"X-Auto-Response-Suppress", "From: ann@example.com\r\nX-Auto-Response-Suppress: DR, OOF, AutoReply\r\n", false},
    {"X-Auto-Response-Suppress None", "From: ann@example.com\r\nX-Auto-Response-Suppress: None\r\n", true},
};

TEST(AutoReplyGuard, ReceivedMailMarkedAutomaticOrListMailIsNeverAnsweredAutomatically) {
  for (const TGuardCase& c : kCases) {
    SCOPED_TRACE(c.Name);
    // The common lines are appended directly, so the Headers text of each case must end with a
    // line break.
    const TMimeMessage m =
        ParseMimeMessage(QByteArray(c.Headers) + "Subject: subscribe\r\nTo: list@example.org\r\n\r\nsubscribe\r\n");
    // The refusal text is printed on a mismatch and tells which rule applied.
    EXPECT_EQ(MayAnswerAutomatically(m), c.MayAnswer) << AutomaticReplyRefusal(m).toStdString();
    // The two functions must agree: the refusal text is empty exactly when an answer is allowed.
    EXPECT_EQ(AutomaticReplyRefusal(m).isEmpty(), c.MayAnswer);
  }
}

// The guard table above refuses both values, so a program that follows the same rules does not
// answer this mail and start a loop.
TEST(AutoReplyGuard, AutomatedMessagesAreMarkedAsGeneratedOrAsReplies) {
  EXPECT_EQ(AutoSubmittedHeaderLine(false), "Auto-Submitted: auto-generated");
  EXPECT_EQ(AutoSubmittedHeaderLine(true), "Auto-Submitted: auto-replied");
}

}  // namespace
