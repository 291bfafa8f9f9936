/*
 * Sorts a bounce into soft or hard from its status code and diagnostic text, and tells which rule
 * decided. ClassifyBounce upper-cases the text, gets the status class from BounceStatusClass and
 * walks kRules from the top until a row holds. The order of the rows is therefore part of the
 * logic: wording about quota or policy is weighed before hard codes, and the bare class comes
 * last. The phrase tests expect upper-case text, so a new caller has to convert it first.
 */
#include "incoming/BounceKindRules.h"

#include <QRegularExpression>

#include "incoming/UndeliverableDetection.h"

namespace {

// An enhanced status code "c.s.d" (RFC 3463) not inside a longer number or address.
const QRegularExpression& EnhancedCode() {
  static const QRegularExpression re(QStringLiteral("(?<![\\d.])([245])\\.(\\d{1,3})\\.\\d{1,3}(?!\\d|\\.\\d)"));
  return re;
}

// A three-digit SMTP reply code standing as a word ("550 ", "550-", "554:").
const QRegularExpression& ReplyCode() {
  // Group 1 is the class digit. "550 " and "550-" match; "#550 " and "[550 " do not, because of
  // the character in front.
  static const QRegularExpression re(QStringLiteral("(?<![\\w.#\\-\\[])([245])\\d\\d(?=[ \\-:]|$)"));
  return re;
}

// Codes and phrases that name a missing recipient. The codes count only as
// codes, not as pieces of an IP address or a longer code.
const char* const kHardCodes[] = {"5.1.0", "5.1.1", "5.1.2", "5.3.0", "5.2.1"};
// The blank is part of the code and marks its end, which is why these are searched with
// EndsWithBlank set.
const char* const kHardReplyCodes[] = {"510 ", "511 "};
// The comparison is case-sensitive against upper-cased text, so an entry with a lower-case letter
// would not match.
const char* const kHardPhrases[] = {"NO SUCH USER",
                                    "NOT A KNOWN USER",
                                    "USER UNKNOWN",
                                    "NO SUCH ADDRESS",
                                    "NO SUCH RECIPIENT",
                                    "UNKNOWN USER",
                                    "554 DELIVERY ERROR",
                                    "INVALID DOMAIN",
                                    "INVALID RECIPIENT",
                                    "NOT OUR CUSTOMER",
                                    "MAILBOX UNAVAILABLE",
                                    "ACCOUNT IS UNAVAILABLE",
                                    "EMAIL ADDRESS IS NOT KNOWN TO THIS SYSTEM",
                                    "ACCOUNT HAS BEEN DISABLED OR DISCONTINUED",
                                    "ADDRESS NO LONGER ACCEPTS MAIL",
                                    "USER NOT FOUND",
                                    "MAILBOX NOT FOUND"};

bool ContainsCode(const QString& Upper, const QString& Code, bool EndsWithBlank) {
  // The search goes on after a rejected hit, so a code inside an IP address does not hide a real
  // one further on.
  for (qsizetype at = Upper.indexOf(Code); at >= 0; at = Upper.indexOf(Code, at + 1)) {
    if (at > 0 && (Upper[at - 1].isDigit() || Upper[at - 1] == u'.')) continue;
    if (EndsWithBlank) return true;
    const qsizetype end = at + Code.size();
    // Looking for "5.1.1" in "5.1.10", end is 5 and the "0" there rejects the hit.
    if (end < Upper.size() && Upper[end].isDigit()) continue;
    if (end + 1 < Upper.size() && Upper[end] == u'.' && Upper[end + 1].isDigit()) continue;
    return true;
  }
  return false;
}

bool HasHardPhrase(const QString& Upper) {
  for (const char* code : kHardCodes)
    if (ContainsCode(Upper, QLatin1String(code), false)) return true;
  for (const char* code : kHardReplyCodes)
    if (ContainsCode(Upper, QLatin1String(code), true)) return true;
  for (const char* phrase : kHardPhrases)
    if (Upper.contains(QLatin1String(phrase))) return true;
  return false;
}

bool IsQuotaAfterStart(const QString& Upper) {
  // The test is "> 0", so a phrase that opens the text does not count: "552 QUOTA EXCEEDED" holds
  // with position 4, "QUOTA EXCEEDED" does not with position 0.
  return Upper.indexOf(QLatin1String("QUOTA")) > 0 || Upper.indexOf(QLatin1String("MAILBOX IS FULL")) > 0;
}

bool IsPolicyRefusal(const QString& Upper) {
  // These match inside longer words too. As this row stands before the hard phrases, a text with
  // both "5.1.1" and "BLOCKED USING" is soft.
  static const QRegularExpression re(QStringLiteral(
      "POLICY|POLICIES|SPAM|REPUTATION|BLACKLIST|BLOCKLIST|BLOCKED USING|DNSBL|UNSOLICITED|"
      "SENDER ADDRESS REJECTED|SENDER REJECTED|SENDER DENIED|SENDER VERIFY FAILED"));
  return re.match(Upper).hasMatch();
}

bool IsNoMailAccount(const QString& Upper) {
  const qsizetype p = Upper.indexOf(QLatin1String("THIS USER DOESN'T HAVE A"));
  if (p < 0) return false;
  const qsizetype account = Upper.indexOf(QLatin1String(" ACCOUNT"));
  // The opening phrase is 24 characters long, so up to 21 may stand between it and " ACCOUNT". In
  // "THIS USER DOESN'T HAVE A MAIL ACCOUNT" the distance is 29, below 46.
  return account > p && account < p + 46;
}

// Permanent codes whose words or security/policy subject (X.7.X) say the
// failure may pass.
bool SaysTemporary(const QString& Status, const QString& Upper) {
  static const QRegularExpression words(QStringLiteral(
      "\\b(FULL|QUOTA|OVERQUOTA|LIMITS?|LIMITED|TOO (LARGE|BIG|MANY)|SIZE|GRE[YA]LIST\\w*|RATE[ -]?LIMIT\\w*|"
      "TEMPORAR\\w*|TRY (AGAIN|LATER)|INSUFFICIENT)\\b"));
  if (words.match(Upper).hasMatch()) return true;
  // The first of the two texts that holds an enhanced code decides. Status "5.7.1" gives true;
  // status "5.1.1" gives false even when the diagnostic mentions 5.7.1.
  for (const QString& text : {Status, Upper}) {
    const QRegularExpressionMatch m = EnhancedCode().match(text);
    if (m.hasMatch()) return m.captured(2) == u"7";
  }
  return false;
}

bool SaysNoSuchRecipient(const QString& Upper) {
  // Used for class 4 only, where it turns a nominally temporary failure into a hard one: "450
  // MAILBOX DOES NOT EXIST" matches no earlier row and is caught here.
  static const QRegularExpression re(QStringLiteral(
      "\\b(USER UNKNOWN|UNKNOWN USER|NO SUCH (USER|MAILBOX|RECIPIENT|ADDRESS|DOMAIN)|"
      "(DOES ?N[O']T|NOT) EXISTS?|NON-?EXISTENT|UNKNOWN (RECIPIENT|DOMAIN)|"
      "(RECIPIENT|USER|MAILBOX|DOMAIN) NOT FOUND|INVALID (RECIPIENT|MAILBOX|DOMAIN))\\b"));
  return re.match(Upper).hasMatch();
}

// One rule: the test on the status class and the upper-cased text, and its kind.
struct TRuleRow {
  TBounceRule Rule;
  quint8 Kind;
  // Status comes in trimmed and Upper upper-cased; Class is 2, 4 or 5, or 0 when unknown. The
  // lambdas capture nothing, which lets them convert to this plain function pointer.
  bool (*Holds)(int Class, const QString& Status, const QString& Upper);
};

// The first row that holds wins, so moving a row changes results. "550 5.1.1 MAILBOX IS FULL" is
// soft through QuotaAfterStart, although HardPhrase would hold as well. PermanentButTemporary and
// TemporaryButNoSuchRecipient must stay ahead of the plain class rows, which would otherwise take
// their cases.
const TRuleRow kRules[] = {
    {TBounceRule::NoText, bkSoft, [](int, const QString& S, const QString& U) { return U.trimmed().isEmpty() && S.isEmpty(); }},
    {TBounceRule::QuotaAfterStart, bkSoft, [](int, const QString&, const QString& U) { return IsQuotaAfterStart(U); }},
    {TBounceRule::PolicyRefusal, bkSoft, [](int, const QString&, const QString& U) { return IsPolicyRefusal(U); }},
    {TBounceRule::HardPhrase, bkHard, [](int, const QString&, const QString& U) { return HasHardPhrase(U); }},
    {TBounceRule::NoMailAccount, bkHard, [](int, const QString&, const QString& U) { return IsNoMailAccount(U); }},
    {TBounceRule::PermanentButTemporary, bkSoft,
     [](int C, const QString& S, const QString& U) { return C == 5 && SaysTemporary(S, U); }},
    {TBounceRule::Permanent, bkHard, [](int C, const QString&, const QString&) { return C == 5; }},
    {TBounceRule::TemporaryButNoSuchRecipient, bkHard,
     [](int C, const QString&, const QString& U) { return C == 4 && SaysNoSuchRecipient(U); }},
    {TBounceRule::Temporary, bkSoft, [](int C, const QString&, const QString&) { return C == 4; }},
};

}  // namespace

qsizetype IndexOfSmtpReplyCode(const QString& Text) {
  const QRegularExpressionMatch reply = ReplyCode().match(Text);
  // The position is that of the code's first digit, since the character checked in front is not
  // part of the match.
  return reply.hasMatch() ? reply.capturedStart() : -1;
}

int BounceStatusClass(const QString& Status, const QString& Text) {
  const QString status = Status.trimmed();
  // Only the first character of Status is tested, so a word such as "failed" falls through to the
  // text.
  if (!status.isEmpty() && (status[0] == u'2' || status[0] == u'4' || status[0] == u'5'))
    return status[0].digitValue();
  // An enhanced code outranks a reply code wherever each stands: "550 4.2.2 MAILBOX FULL" gives 4,
  // not 5.
  const QRegularExpressionMatch enhanced = EnhancedCode().match(Text);
  if (enhanced.hasMatch()) return enhanced.captured(1).toInt();
  const QRegularExpressionMatch reply = ReplyCode().match(Text);
  return reply.hasMatch() ? reply.captured(1).toInt() : 0;
}

TBounceVerdict ClassifyBounce(const QString& Status, const QString& Diagnostic) {
  const QString upper = Diagnostic.toUpper();
  const QString status = Status.trimmed();
  const int statusClass = BounceStatusClass(status, upper);
  for (const TRuleRow& row : kRules)
    if (row.Holds(statusClass, status, upper)) return {row.Kind, row.Rule};
  // Reached with class 0 or 2 when no wording matched; such a bounce counts as soft.
  return {bkSoft, TBounceRule::NoClass};
}
