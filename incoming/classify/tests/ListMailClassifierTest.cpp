/*
 * Drives ProcessMailingListMessage with messages built from a table and a recorder standing in for
 * the real actions, to pin down which kind of list mail wins when a message fits several. The
 * recorder notes each handler it is handed to in call order, and the test compares that trace, the
 * return value and the delivery-notice flag with the table row. A second test leaves optional
 * kinds at their defaults and expects the same subjects to end in the command scan. The last two
 * call the receipt-prefix and web-form rule helpers directly, without a recorder.
 */
#include <gtest/gtest.h>

#include "incoming/classify/ListMailClassifier.h"
#include "incoming/retrieval/MessageState.h"

namespace qvt::test {
namespace {

// Records which kind the classification handed the message to; commands
// are recognised by a keyword so the order of the line scan shows.
class TRecordingActions : public TListMailActions {
public:
  bool ProcessConfirmationResponse(const TMessageState&) override { return Took("confirmation", confirms); }
  // Only a question, so it leaves no entry in taken: a message that was asked about but not handed
  // on still compares as ''.
  bool IsUndeliverable(const TMessageState& S) override { return S.Subject.startsWith("Undeliverable"); }
  bool ProcessUndeliverable(const TMessageState&) override { return Took("undeliverable", true); }
  void RecordOutOfOffice(const TMessageState&) override { taken << "out-of-office"; }
  // Records the Subject argument and not S.Subject, which shows what the caller passes on: "Read:
  // subscribe" must arrive as "subscribe", without its prefix.
  bool RecordReadReceipt(const TMessageState&, const QString& Subject) override {
    return Took("read:" + Subject, true);
  }
  bool ProcessWebForm(const TMessageState&) override { return Took("web form", true); }
  TCommandOutcome ProcessCommandLine(const QString& Line, const TMessageState&) override {
    // The word must start the trimmed line. "Out of Office subscribe" is therefore no command
    // here, and neither word is a prefix of the other, so their order in the list does not matter.
    for (const char* w : {"unsubscribe", "subscribe"})
      if (Line.trimmed().startsWith(w, Qt::CaseInsensitive)) {
        taken << QString("command:") + w;
        return {true, true};
      }
    if (Line.trimmed().startsWith("vacation", Qt::CaseInsensitive)) {
      // Recognised but not processed. The scan has to stop at such a line: the body
      // "vacation|subscribe" expects this entry alone and a false result, although the next line
      // would succeed.
      taken << "command:no address";
      return {true, false};
    }
    return {false, false};
  }
  bool Took(const QString& What, bool Result) {
    taken << What;
    return Result;
  }

  QStringList taken;
  bool confirms = true;
};

struct Case {
  const char* subject;
  const char* body;  // lines separated by "|"
  const char* sender;
  bool processed;
  const char* taken;  // '' when nothing was
  bool notice = false;
  int settings = 0;  // bits: 1 FailedMail off, 2 only the subject
};

TListMailSettings AllOn() {
  TListMailSettings s;
  s.Bounce.FailedMail = true;
  s.Bounce.RemoveOutofOffice = true;
  s.Bounce.OutOfOfficeSubjects.Assign({"Out of Office", "Abwesenheitsnotiz"});
  s.WebForms.ProcessWebForms = true;
  s.WebForms.WebFormSubjects = {"Submission from your web site", "SENDER: forms@web.example"};
  s.AutomaticallyProcessReadReceipts = true;
  return s;
}

// A row with processed true and an empty trace is a message that is used up without reaching a
// handler, such as "Not Read: subscribe" or "Delivered: your news".
const Case kCases[] = {
    // the confirmation chain: read receipts, warnings, out-of-office and failures are skipped
    {"Re: Please confirm (QVT-ID:15001-ab)", "", "ann@example.com", true, "confirmation"},
    {"Read: Please confirm (QVT-ID:15001-ab)", "", "ann@example.com", false, ""},
    {"Delivery has been delayed (QVT-ID:15001-ab)", "", "ann@example.com", false, ""},
    {"Out of Office: Please confirm (QVT-ID:1)", "", "ann@example.com", false, ""},
    {"Undeliverable: Please confirm (QVT-ID:1)", "", "ann@example.com", false, ""},
    {"Delivery has been delayed (QVT-ID:1)", "", "ann@example.com", false, "", false, 1},
    // each later step loses to an earlier one
    {"Warning: could not send message subscribe", "", "ann@example.com", true, "", true},
    {"Out of Office subscribe", "", "ann@example.com", true, "out-of-office", true},
    {"Abwesenheitsnotiz", "subscribe", "ann@example.com", true, "out-of-office", true},
    {"Submission from your web site", "subscribe", "ann@example.com", true, "web form"},
    {"New Submission From Your Web Site!", "", "ann@example.com", true, "web form"},
    {"Anything at all", "subscribe", "FORMS@web.example", true, "web form"},
    {"Read: subscribe", "", "ann@example.com", true, "read:subscribe"},
    {"LESEN SIE: Newsletter", "", "ann@example.com", true, "read:Newsletter"},
    {"Lesen Sie nicht Newsletter", "", "ann@example.com", true, ""},
    {"Not Read: subscribe", "", "ann@example.com", true, ""},
    {"Delivered: your news", "", "ann@example.com", true, ""},
    {"Undeliverable: subscribe", "", "ann@example.com", true, "undeliverable", true},
    // a delay warning with FailedMail off is tried as a command
    {"Delivery has been delayed", "subscribe", "ann@example.com", true, "command:subscribe", false, 1},
    {"Undeliverable: x", "", "ann@example.com", false, "", false, 1},
    // commands: the subject first, then at most four body lines, empty lines counting
    {"unsubscribe", "subscribe", "ann@example.com", true, "command:unsubscribe"},
    {"Hello", "||Dear list|unsubscribe", "ann@example.com", true, "command:unsubscribe"},
    {"Hello", "|||x|subscribe", "ann@example.com", false, ""},
    {"Hello", "subscribe", "ann@example.com", false, "", false, 2},
    {"Hello", "vacation|subscribe", "ann@example.com", false, "command:no address"},
    {"Hello", "", "ann@example.com", false, ""},
};

TEST(ListMailClassifier, EachStepOfTheOrderWinsOverTheLaterOnes) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.subject);
    TListMailSettings s = AllOn();
    if (c.settings & 1) s.Bounce.FailedMail = false;
    if (c.settings & 2) s.OnlySearchSubjectForCommands = true;
    TMessageState m;
    m.Subject = QString::fromUtf8(c.subject);
    // Splitting an empty text would give one empty line, so the list is left without entries
    // instead. "||Dear list|unsubscribe" gives four lines with the command as the fourth, still
    // within reach; "|||x|subscribe" puts it fifth, one too far.
    if (*c.body) m.BodyLines = QString(c.body).split('|');
    m.Sender.Email = c.sender;
    // Starting from true makes the rows that expect false prove that the call resets the flag.
    m.IsDeliveryNotice = true;  // left from an earlier message
    TRecordingActions a;
    EXPECT_EQ(ProcessMailingListMessage(m, s, a), c.processed);
    EXPECT_EQ(a.taken.join(","), c.taken);
    EXPECT_EQ(m.IsDeliveryNotice, c.notice);
  }
}

TEST(ListMailClassifier, SwitchedOffKindsFallThroughToCommands) {
  TListMailSettings s;  // defaults: only FailedMail
  TRecordingActions a;
  for (const char* subject : {"Out of Office subscribe", "Submission from your web site", "Read: subscribe"}) {
    TMessageState m;
    m.Subject = QString("%1").arg(subject);
    // The phrase is listed on purpose: only the switch, left at its default, keeps the
    // out-of-office step from taking the first subject.
    s.Bounce.OutOfOfficeSubjects.Assign({"Out of Office"});
    m.BodyLines = {"subscribe"};
    // One recorder serves the whole loop, so the trace of the previous subject has to go first.
    a.taken.clear();
    EXPECT_TRUE(ProcessMailingListMessage(m, s, a));
    EXPECT_EQ(a.taken, QStringList{"command:subscribe"}) << subject;
  }
}

// The prefix has to stand at the very start, so "Re: Read: x" is no receipt. In both Spanish
// spellings the accented letter stays lower case while the ASCII letters around it vary. The
// not-read forms are also accepted without a colon.
TEST(ListMailClassifier, ReadPrefixesCompareAsciiUpperCase) {
  EXPECT_TRUE(IsReadReceiptSubject("leído: Boletín"));
  EXPECT_TRUE(IsReadReceiptSubject("LEíDO: x"));
  EXPECT_TRUE(IsReadReceiptSubject("lisez: x"));
  EXPECT_FALSE(IsReadReceiptSubject("Re: Read: x"));
  EXPECT_TRUE(IsNotReadReceiptSubject("no leido: x"));
  EXPECT_TRUE(IsNotReadReceiptSubject("Lesen Sie nicht"));
  EXPECT_TRUE(IsNotReadReceiptSubject("ne lisez pas: x"));
  EXPECT_FALSE(IsNotReadReceiptSubject("Lesen Sie: x"));
}

TEST(ListMailClassifier, WebFormRulesMatchSubjectsAndSenders) {
  TWebFormProcessing w;
  // The blank rule must match nothing: as a phrase with partial matching it would be found in
  // every subject, and the last check before the sender-less one would turn true.
  w.WebFormSubjects = {"", "  Join form  ", "Sender:  forms@web.example"};
  EXPECT_TRUE(MessageMatchesWebFormRule("join FORM", "x@example.com", w));
  EXPECT_TRUE(MessageMatchesWebFormRule("Fwd: join form sent", "x@example.com", w));
  EXPECT_TRUE(MessageMatchesWebFormRule("whatever", " Forms@Web.Example ", w));
  EXPECT_FALSE(MessageMatchesWebFormRule("whatever", "other@web.example", w));
  // Without a sender the rule is a subject phrase.
  EXPECT_TRUE(MessageMatchesWebFormRule("re: SENDER:  forms@web.example", "", w));
  // Partial matching is on by default, as the "Fwd:" check above relies on it. Switched off, the
  // whole subject must equal the phrase, still ignoring case and outer blanks.
  w.WebFormSubjectsPartialMatching = false;
  EXPECT_FALSE(MessageMatchesWebFormRule("Fwd: join form sent", "x@example.com", w));
  EXPECT_TRUE(MessageMatchesWebFormRule(" join form ", "x@example.com", w));
}

}  // namespace
}  // namespace qvt::test
