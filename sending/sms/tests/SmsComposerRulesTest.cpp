/*
 * Checks the composer's rules for SMS texts, titles, statistics, gateway options and temporary
 * test settings, mostly by tables of inputs and expected results. Questions to the user go through
 * a hook that AskedQuestions installs, so a test supplies the answer and then compares the exact
 * wording asked. The tests share no data; the hook is the one thing that must be put back after
 * use.
 */
#include <gtest/gtest.h>

#include <QUrl>

#include "foundation/UserMessages.h"
#include "sending/sms/SmsComposerTexts.h"
#include "sending/sms/SmsGatewayChecks.h"
#include "sending/sms/SmsHostSettings.h"

namespace {

// Records the questions and answers them with Answer.
class AskedQuestions {
public:
  // The hook keeps a pointer to this object, which must therefore stay where it is until its
  // destructor has cleared the hook.
  explicit AskedQuestions(TMessageAnswer Answer) {
    SetUserMessageHook([this, Answer](TMessageKind, const QString& Text, TMessageButtons Buttons, QWidget*) {
      texts << Text;
      // A message with nothing but an OK button offers no choice, so Answer is used just for real
      // questions.
      return Buttons == TMessageButtons::OK ? TMessageAnswer::OK : Answer;
    });
  }
  // Without this the next message would call into a destroyed object.
  ~AskedQuestions() { SetUserMessageHook({}); }
  QStringList texts;
};

TEST(SmsComposerRulesTest, TheTextCheckRefusesEmptyAndAsksAboutLongTexts) {
  const QString long161(161, QLatin1Char('a'));
  // 160 characters pass without a question, even with No waiting as the answer; 161 ask, and then
  // the answer decides. An empty text is refused although the answer would be Yes.
  struct Case {
    QString text;
    bool personalized;
    TMessageAnswer answer;
    bool passes;
    QString asked;  // '' when nothing is asked
  } cases[] = {
      {"", false, TMessageAnswer::Yes, false, "You have not entered any text for this message."},
      {QString(160, 'a'), false, TMessageAnswer::No, true, ""},
      {long161, false, TMessageAnswer::Yes, true,
       "Your message is longer than the maximum SMS length of 160 characters\r\n\r\nAre you sure you want to continue?"},
      {long161, false, TMessageAnswer::No, false,
       "Your message is longer than the maximum SMS length of 160 characters\r\n\r\nAre you sure you want to continue?"},
      {long161, true, TMessageAnswer::Yes, true,
       "Your message appears to be longer than the maximum SMS length of 160 characters\r\n\r\nAre you sure you want "
       "to continue?"},
      // 80 characters with four braces count 84.
      {QString(76, 'a') + "{{{{", false, TMessageAnswer::No, true, ""},
  };
  for (const Case& c : cases) {
    // Made anew for each case, so texts starts empty and the hook gives this case's answer.
    AskedQuestions asked(c.answer);
    EXPECT_EQ(ValidateSmsText(c.text, c.personalized, 160), c.passes) << c.text.size();
    // A second, unexpected question would appear after a "|" and fail the comparison.
    EXPECT_EQ(asked.texts.join("|"), c.asked) << c.text.size();
  }
  EXPECT_EQ(SmsCharactersText(QString(76, 'a') + "{{{{", 160), "Characters: 84/160");
  AskedQuestions asked(TMessageAnswer::No);
  // The string has 80 characters but counts 76 + 4 * 2 = 84, one over the limit of 83. The limit
  // is thus held against the counted length, and the answer No refuses the text.
  EXPECT_FALSE(ValidateSmsText(QString(76, 'a') + "{{{{", false, 83));
}

TEST(SmsComposerRulesTest, TextsNamesAndTitles) {
  // Blanks and line breaks go at both ends while the inner break stays. The next check shows that
  // a leading tab is kept, so an ordinary trim would not do.
  EXPECT_EQ(SmsMessageText(" \r\n Hello\r\nthere \r\n\n"), "Hello\r\nthere");
  EXPECT_EQ(SmsMessageText("\tTab"), "\tTab");
  EXPECT_EQ(SmsTaskName("a\r\nb"), "a  b");
  // A lone line feed gives two blanks as well, just like the pair above.
  EXPECT_EQ(SmsTaskName("a\nb"), "a  b");
  EXPECT_EQ(SmsWindowTitle("a\r\nb"), "a  b - SMS");
  EXPECT_EQ(SmsWindowTitle(""), "Untitled - SMS");
  const QString sixty(60, QLatin1Char('x'));
  EXPECT_EQ(SmsWindowTitle(sixty), sixty + " - SMS");
  // 60 characters still fit; 61 are cut to 57 plus three dots, which makes 60 again.
  EXPECT_EQ(SmsWindowTitle(sixty + "y"), QString(57, QLatin1Char('x')) + "... - SMS");
}

TEST(SmsComposerRulesTest, TheStatusTextsNameTheirRecipients) {
  EXPECT_EQ(SmsRecipientStatusText(3, false, TSmsRecipientKind::Members), "3 Recipients (with mobile phone numbers)");
  EXPECT_EQ(SmsRecipientStatusText(2, false, TSmsRecipientKind::Numbers), "2 Recipients");
  EXPECT_EQ(SmsRecipientStatusText(900, true, TSmsRecipientKind::Members), " Approx. 900 Recipients");
  // Two letters count 2, the carriage return 2 and the line feed 0, so the sum is 4.
  EXPECT_EQ(SmsCharactersText("Hi\r\n", 160), "Characters: 4/160");
}

TEST(SmsComposerRulesTest, ThePreviewStatistics) {
  TSmsPreviewStatistics s;
  s.TaskName = "Meeting at 10";
  s.Characters = 13;
  s.Recipients = 45;
  s.RecipientsPerPost = 30;
  const QStringList head{"Message:|Meeting at 10", "Length:|13 Characters", "", "Recipients (Estimated):|45"};
  // 45 recipients at 30 a post need two posts: the division rounds up.
  EXPECT_EQ(SmsPreviewStatisticsLines(s), head + QStringList{"Posts (Estimated):|2"});
  // Personalized texts go one number a post; so does a gateway of one.
  s.Personalized = true;
  // The line about posts disappears entirely; it is not shown with 45.
  EXPECT_EQ(SmsPreviewStatisticsLines(s), head);
  s.Personalized = false;
  s.RecipientsPerPost = 1;
  EXPECT_EQ(SmsPreviewStatisticsLines(s), head);
  // A known average is noted above 20 recipients only.
  s.AverageSecondsPerRecipient = 2;
  const QStringList lines = SmsPreviewStatisticsLines(s);
  // Five more lines than the head: three empty ones, "Note:" and the sentence itself.
  ASSERT_EQ(lines.size(), head.size() + 5);
  EXPECT_EQ(lines.mid(head.size(), 4), QStringList({"", "", "", "Note:"}));
  EXPECT_TRUE(lines.last().startsWith("\u2022 Previously we have taken about ")) << lines.last().toStdString();
  EXPECT_TRUE(lines.last().endsWith(" to deliver SMS messages to 45 recipients"));
  // 45 recipients at 2 seconds each take 90 seconds, so a minute must be named.
  EXPECT_TRUE(lines.last().contains("1 minute")) << lines.last().toStdString();
  s.Recipients = 20;
  // At exactly 20 the note goes together with its empty lines, which leaves the four lines of
  // head.
  EXPECT_EQ(SmsPreviewStatisticsLines(s).size(), 4);
}

TEST(SmsComposerRulesTest, TheOptionsAreRefusedInTheirOrder) {
  const QStringList good{"key=K1", "to=%Recipient%", "text=%Text%"};
  struct Case {
    const char* url;
    QStringList parameters;
    const char* sender;
    TSmsSettingsRefusal refusal;
  } cases[] = {
      {"", good, "", TSmsSettingsRefusal::NoUrl},
      {"   ", {}, "", TSmsSettingsRefusal::NoUrl},
      {"ftp://sms.example/send", good, "", TSmsSettingsRefusal::InvalidUrl},
      {"sms.example/send", good, "", TSmsSettingsRefusal::InvalidUrl},
      {"http://sms.example/send", good, "", TSmsSettingsRefusal::InvalidUrl},
      {"http://10.0.0.1/send", good, "", TSmsSettingsRefusal::InvalidUrl},
      {"https://sms.example/send", {"to=%recipient%"}, "", TSmsSettingsRefusal::NoFields},
      {"https://sms.example/send", {"text=%Text%"}, "", TSmsSettingsRefusal::NoFields},
      {"https://sms.example/send", good + QStringList{"from=%Sender%"}, " ", TSmsSettingsRefusal::NoPhoneNumber},
      {"https://sms.example/send", good + QStringList{"from=%SENDER%"}, "+64 21 5550", TSmsSettingsRefusal::None},
      {"HTTPS://sms.example/send", {"to=%RECIPIENT%", "t=%TEXT%"}, "", TSmsSettingsRefusal::None},
      {"http://127.0.0.1:8080/send", good, "", TSmsSettingsRefusal::None},
      {"http://127.8.9.1/send", good, "", TSmsSettingsRefusal::None},
      {"http://localhost/send", good, "", TSmsSettingsRefusal::None},
      {"http://[::1]/send", good, "", TSmsSettingsRefusal::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CheckSmsHostSettings(c.url, c.parameters, c.sender), c.refusal) << c.url;
  EXPECT_EQ(SmsSettingsRefusalText(TSmsSettingsRefusal::InvalidUrl),
            "You have not specified a valid post URL.  It must be a URL with the prefix, \"HTTPS://\"");
  EXPECT_EQ(SmsSettingsRefusalText(TSmsSettingsRefusal::NoFields),
            "You have not provided valid sending parameters.  You must specify the fields %Recipient% and %Text%.");
  EXPECT_EQ(SmsSettingsRefusalText(TSmsSettingsRefusal::NoUrl), "You have not specified your post URL");
  EXPECT_EQ(SmsSettingsRefusalText(TSmsSettingsRefusal::NoPhoneNumber), "You have not specified your Phone Number");
  EXPECT_EQ(SmsSettingsRefusalText(TSmsSettingsRefusal::None), "");
}

TEST(SmsComposerRulesTest, StoringPrefixesAndSignUpPages) {
  // Empty and blank lines are dropped at the end only; the one between two parameters keeps its
  // place.
  EXPECT_EQ(StoredSmsParameters({"a=1", "", "b=%Text%", "", "  "}), QStringList({"a=1", "", "b=%Text%"}));
  EXPECT_EQ(StoredSmsParameters({"", " "}), QStringList());
  const QStringList codes{"Australia (+61)", "New Zealand (+64)", "USA (+1)", "Zambia (+260)"};
  EXPECT_EQ(DefaultCountryPrefixIndex(codes, "New Zealand (+64)"), 1);
  // An unknown or empty default falls back to the entry with +1, here at index 2.
  EXPECT_EQ(DefaultCountryPrefixIndex(codes, "Atlantis (+999)"), 2);
  EXPECT_EQ(DefaultCountryPrefixIndex(codes, ""), 2);
  // Of two entries with +1 the first is taken.
  EXPECT_EQ(DefaultCountryPrefixIndex({"United States (+1)", "USA (+1)"}, ""), 0);
  EXPECT_EQ(DefaultCountryPrefixIndex({"Australia (+61)", "Zambia (+260)"}, ""), 1);
  // An empty list has no valid index, so -1 must be handled by whoever selects the entry.
  EXPECT_EQ(DefaultCountryPrefixIndex({}, "USA (+1)"), -1);
  for (const char* ok : {"https://sms-gateway.example/signup", "http://sms-gateway.example/"})
    EXPECT_TRUE(IsOpenableSignUpUrl(ok)) << ok;
  for (const char* refused : {"", "file:///etc/passwd", "javascript:alert(1)", "mailto:a@example.com", "sms.example",
                              "https://"})
    EXPECT_FALSE(IsOpenableSignUpUrl(refused)) << refused;
}

TEST(SmsComposerRulesTest, TestSettingsAreRestoredOnEveryPath) {
  TSmsHostSettings program;
  program.PostURL = "https://live.example/send";
  program.PostParameters = {"key=LIVE"};
  TSmsHostSettings test;
  test.PostURL = "https://test.example/send";
  {
    // The scope puts the test settings into program and restores the former ones when it is
    // destroyed, so the check after the block sees the live URL again.
    TSmsTestSettingsScope scope(program, test);
    EXPECT_EQ(program.PostURL, "https://test.example/send");
  }
  EXPECT_EQ(program.PostURL, "https://live.example/send");
  try {
    TSmsTestSettingsScope scope(program, test);
    // Leaving by an exception destroys the scope before the handler runs, which is the path an
    // explicit restore after the post would miss.
    throw std::runtime_error("post failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(program.PostURL, "https://live.example/send");
  EXPECT_EQ(program.PostParameters, QStringList({"key=LIVE"}));
}

}  // namespace
