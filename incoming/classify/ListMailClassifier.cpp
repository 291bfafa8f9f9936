#include "incoming/classify/ListMailClassifier.h"

#include "foundation/DebugLogHook.h"
#include "incoming/classify/CommandParser.h"
#include "incoming/retrieval/MessageState.h"

namespace {

const QString kTag = QStringLiteral("ProcessMailingListMessage");

void Log(const QString& Text) { AddToDebugLog(kTag, Text); }

const char* const kReadPrefixes[] = {"READ:", "LISEZ:", "LESEN SIE:", "LEÍDO:", "LEíDO:", "LEIDO:"};
const char* const kNotReadPrefixes[] = {"NOT READ:",  "DELIVERED:", "NE LISEZ PAS:", "LESEN SIE NICHT",
                                        "NO LEÍDO:", "NO LEíDO:", "NO LEIDO:"};

QString UpperAscii(const QString& S) {
  QString r = S;
  for (QChar& c : r)
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
  return r;
}

template <size_t N>
bool BeginsWithOneOf(const QString& Subject, const char* const (&Prefixes)[N]) {
  const QString s = UpperAscii(Subject);
  for (const char* p : Prefixes)
    if (s.startsWith(QString::fromUtf8(p))) return true;
  return false;
}

QString ReceiptSubject(const QString& Subject) {
  const qsizetype colon = Subject.indexOf(u':');
  if (colon < 0) return Subject;
  QString s = Subject.mid(colon + 1);
  qsizetype i = 0;
  while (i < s.size() && s[i] == u' ') ++i;
  return s.mid(i);
}

}  // namespace

bool IsReadReceiptSubject(const QString& Subject) { return BeginsWithOneOf(Subject, kReadPrefixes); }
bool IsNotReadReceiptSubject(const QString& Subject) { return BeginsWithOneOf(Subject, kNotReadPrefixes); }

bool MessageMatchesWebFormRule(const QString& Subject, const QString& SenderText, const TWebFormProcessing& WebForms) {
  const QString tag = QStringLiteral("MessageMatchesWebFormRule");
  AddToDebugLog(tag, QStringLiteral("Subject: %1 (%2)").arg(Subject, SenderText));
  const QString subject = Subject.trimmed().toUpper();
  const QString sender = SenderText.trimmed().toUpper();
  for (const QString& rule : WebForms.WebFormSubjects) {
    const QString r = rule.trimmed().toUpper();
    if (r.isEmpty()) continue;
    bool match;
    if (r.startsWith(QLatin1String("SENDER:")) && !sender.isEmpty()) {
      match = r.mid(7).trimmed() == sender;
      AddToDebugLog(tag, QStringLiteral("Check: %1 (%2) = %3").arg(r, sender, match ? "True" : "False"));
    } else {
      match = r == subject || (WebForms.WebFormSubjectsPartialMatching && subject.contains(r));
      AddToDebugLog(tag, QStringLiteral("Check: %1 (%2) = %3").arg(r, subject, match ? "True" : "False"));
    }
    if (match) return true;
  }
  return false;
}

bool ProcessMailingListMessage(TMessageState& State, const TListMailSettings& S, TListMailActions& A) {
  Log(QStringLiteral("Start, Message of subject: ") + MaskCommandPasswords(State.Subject));
  State.IsDeliveryNotice = false;
  const QString& subject = State.Subject;
  if (subject.contains(QLatin1String(kConfirmationTag))) {
    Log(QStringLiteral("Confirmation Response"));
    if (IsReadReceiptSubject(subject) || IsNotReadReceiptSubject(subject)) {
      Log(QStringLiteral("Skip as it is a read receipt"));
      return false;
    }
    if (TBounceOptions::IsDelayWarning(subject)) {
      Log(QStringLiteral("Skip as it is a delivery warning"));
      return false;
    }
    if (S.Bounce.IsOutOfOfficeSubject(subject)) {
      Log(QStringLiteral("Skip as it is an \"out of office\" warning"));
      return false;
    }
    if (A.IsUndeliverable(State)) {
      Log(QStringLiteral("Skip as it is a delivery failure"));
      return false;
    }
    return A.ProcessConfirmationResponse(State);
  }
  QString actions = QStringLiteral("Actions: ");
  if (S.Bounce.RemoveOutofOffice) actions += QStringLiteral("Out_Office, ");
  if (S.WebForms.ProcessWebForms) actions += QStringLiteral("Web_Form, ");
  if (S.AutomaticallyProcessReadReceipts) actions += QStringLiteral("Read_Receipts, ");
  if (S.Bounce.FailedMail) actions += QStringLiteral("Failed_Mail");
  Log(actions);
  try {
    if (S.Bounce.FailedMail && TBounceOptions::IsDelayWarning(subject)) {
      State.IsDeliveryNotice = true;
      Log(QStringLiteral("Delivery Warning"));
      return true;
    }
    if (S.Bounce.RemoveOutofOffice && S.Bounce.IsOutOfOfficeSubject(subject)) {
      State.IsDeliveryNotice = true;
      A.RecordOutOfOffice(State);
      Log(QStringLiteral("Out of Office Message"));
      return true;
    }
    if (S.WebForms.ProcessWebForms && MessageMatchesWebFormRule(subject, State.Sender.Email, S.WebForms)) {
      Log(QStringLiteral("Process Web Form"));
      return A.ProcessWebForm(State);
    }
    if (S.AutomaticallyProcessReadReceipts) {
      if (IsReadReceiptSubject(subject)) {
        Log(QStringLiteral("Process Read Receipt for ") + State.Sender.Email);
        return A.RecordReadReceipt(State, ReceiptSubject(subject));
      }
      if (IsNotReadReceiptSubject(subject)) {
        Log(QStringLiteral("Process Message NOT Read Receipt for ") + State.Sender.Email);
        return true;
      }
    }
  } catch (const std::exception& E) {
    Log(QStringLiteral("Error: ") + QString::fromUtf8(E.what()));
  }
  if (S.Bounce.FailedMail) {
    Log(QStringLiteral("Check if subject is mail failure: ") + subject);
    if (A.IsUndeliverable(State) && A.ProcessUndeliverable(State)) {
      State.IsDeliveryNotice = true;
      return true;
    }
  }
  Log(QStringLiteral("MessageBody count: ") + QString::number(State.BodyLines.size()));
  TCommandOutcome outcome = A.ProcessCommandLine(subject, State);
  if (!outcome.Recognised && !S.OnlySearchSubjectForCommands) {
    const int n = int(std::min<qsizetype>(State.BodyLines.size(), 4));
    Log(QStringLiteral("ListMax: ") + QString::number(n));
    for (int i = 0; i < n && !outcome.Recognised; ++i) outcome = A.ProcessCommandLine(State.BodyLines[i], State);
  }
  Log(QStringLiteral("End"));
  return outcome.Processed;
}
