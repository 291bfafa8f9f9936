/*
 * Turns a sender, recipient lists and settings into the envelope and header values of one SMTP
 * message, and converts addresses to and from the form used in the member-ID header.
 * BuildSmtpHeaderSet does the main work: it splits recipients with SplitRecipientEntry, formats
 * them with RecipientDisplayText and passes setting values through Clean. The functions keep no
 * state, so the result depends on the arguments and on what the MemberID callback returns.
 */
#include "sending/mailsend/SmtpHeaderSet.h"

#include <QRegularExpression>

#include "foundation/MemberIDTag.h"
#include "sending/MimeEncoding.h"

namespace {

QString Clean(const QString& S) { return SanitizeHeaderValue(S).trimmed(); }

}  // namespace

TSmtpAddress SplitRecipientEntry(const QString& Entry) {
  const QString s = Clean(Entry);
  TSmtpAddress a;
  const qsizetype lt = s.indexOf(QLatin1Char('<'));
  if (lt < 0) {
    a.Email = s;
    return a;
  }
  // The search starts at "<", so a ">" inside the name is ignored. With no closing ">" the length
  // -1 makes mid take the rest of the entry.
  const qsizetype gt = s.indexOf(QLatin1Char('>'), lt);
  a.Email = s.mid(lt + 1, gt < 0 ? -1 : gt - lt - 1).trimmed();
  QString name = s.left(lt).trimmed();
  if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
    name = name.mid(1, name.size() - 2).trimmed();
  a.Name = name;
  return a;
}

QString RecipientDisplayText(const TSmtpAddress& Address) {
  const QString email = Clean(Address.Email);
  QString name = Clean(Address.Name);
  if (name.isEmpty()) return email;
  // Quotes and backslashes are removed rather than escaped, so a name cannot end the quoted text
  // early.
  name.remove(QLatin1Char('"')).remove(QLatin1Char('\\'));
  return QLatin1Char('"') + name + QStringLiteral("\" <") + email + QLatin1Char('>');
}

QString MemberIDHeaderForm(const QString& Email) {
  QString out;
  for (QChar c : Clean(Email)) {
    // The text a+b.c becomes a=2Bb+c: the plus is escaped first, which leaves a bare "+" to mean a
    // dot.
    if (c == QLatin1Char('%') || c == QLatin1Char('+') || c == QLatin1Char('='))
      out += QStringLiteral("=%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
    else if (c == QLatin1Char('@'))
      out += QLatin1Char('%');
    else if (c == QLatin1Char('.'))
      out += QLatin1Char('+');
    else
      out += c;
  }
  return out;
}

QString MemberIDHeaderAddress(const QString& HeaderForm) {
  QString out;
  for (qsizetype i = 0; i < HeaderForm.size(); ++i) {
    const QChar c = HeaderForm[i];
    bool ok = false;
    // An escape needs two more characters after "=". An incomplete or non-hex one is copied as it
    // stands, "=" included.
    if (c == QLatin1Char('=') && i + 2 < HeaderForm.size()) {
      const int code = HeaderForm.mid(i + 1, 2).toInt(&ok, 16);
      if (ok) {
        out += QChar(code);
        i += 2;
        continue;
      }
    }
    out += c == QLatin1Char('%') ? QChar(u'@') : c == QLatin1Char('+') ? QChar(u'.') : c;
  }
  return out;
}

QString MemberIDHeaderValue(const QByteArray& Secret, int MemberID, const QString& Email) {
  const QString value = MemberID > 0 ? QStringLiteral("UID%1").arg(MemberID) : MemberIDHeaderForm(Email);
  return Secret.isEmpty() || value.isEmpty() ? value : TagMemberIDValue(Secret, value);
}

TSmtpHeaderSet BuildSmtpHeaderSet(const TSmtpHeaderSettings& Settings, const TSmtpAddress& Sender,
                                  const QStringList& To, const QStringList& Cc, const QStringList& Bcc,
                                  const TXMessage& Message, bool IsAmazon, int ActiveTaskID,
                                  const TMemberIDText& MemberID) {
  TSmtpHeaderSet h;
  const TSmtpAddress sender{Clean(Sender.Name), Clean(Sender.Email)};
  h.From = RecipientDisplayText(sender);
  h.EnvelopeFrom = sender.Email;
  if (IsSmtpAddressValid(Settings.UndeliverableMessagesAddress)) {
    h.EnvelopeFrom = Clean(Settings.UndeliverableMessagesAddress.Email);
    h.ReturnPath = QLatin1Char('<') + h.EnvelopeFrom + QLatin1Char('>');
  }
  if (IsSmtpAddressValid(Settings.OverrideReplyToAddress))
    h.ReplyTo = RecipientDisplayText(Settings.OverrideReplyToAddress);

  QStringList to, cc;
  // Entries without an address are left out of both the header and Rcpt. Repeated addresses are
  // kept.
  for (const QString& e : To) {
    const TSmtpAddress a = SplitRecipientEntry(e);
    if (a.Email.isEmpty()) continue;
    to << RecipientDisplayText(a);
    h.Rcpt << a.Email;
  }
  for (const QString& e : Cc) {
    const TSmtpAddress a = SplitRecipientEntry(e);
    if (a.Email.isEmpty()) continue;
    cc << RecipientDisplayText(a);
    h.Rcpt << a.Email;
  }
  for (const QString& e : Bcc) {
    const TSmtpAddress a = SplitRecipientEntry(e);
    if (!a.Email.isEmpty()) h.Rcpt << a.Email;
  }
  h.To = to.join(QStringLiteral(", "));
  h.Cc = cc.join(QStringLiteral(", "));
  h.HighPriority = Message.Urgent;
  h.ReadReceipt = Settings.ReadReceipt;

  const QString firstTo = To.isEmpty() ? QString() : SplitRecipientEntry(To.first()).Email;
  // The ID names one person, so the line is added only with a single To entry and no Cc or Bcc.
  if (Settings.AddUserIDToHeader && To.size() == 1 && Cc.isEmpty() && Bcc.isEmpty() && MemberID)
    h.ExtraLines << QStringLiteral("X-Mailer-UID: ") + Clean(MemberID(firstTo, true));
  const QString field = Clean(Settings.CustomHeaderField);
  // The value is cleaned before the replacement, so the inserted member ID needs its own Clean. A
  // non-member gives an empty text here, because Fallback is false.
  QString value = Clean(Settings.CustomHeaderValue);
  if (!field.isEmpty() && !value.isEmpty() && IsHeaderName(field)) {
    if (value.contains(QLatin1Char('%')))
      value.replace(QLatin1String("%MemberID%"), firstTo.isEmpty() || !MemberID ? QString() : Clean(MemberID(firstTo, false)),
                    Qt::CaseInsensitive);
    h.ExtraLines << field + QStringLiteral(": ") + value;
  }
  if (IsAmazon) {
    const QString tags = Clean(Settings.AmazonHeaderMessageTags);
    const QString set = Clean(Settings.AmazonHeaderConfigurationSet);
    if (!tags.isEmpty()) h.ExtraLines << QStringLiteral("X-SES-MESSAGE-TAGS: ") + tags;
    // With ActiveTaskID 42 the placeholder gives TASK42; another non-empty value is used as
    // written.
    if (set.compare(QLatin1String("%TASKID%"), Qt::CaseInsensitive) == 0)
      h.ExtraLines << QStringLiteral("X-SES-CONFIGURATION-SET: TASK") + QString::number(ActiveTaskID);
    else if (!set.isEmpty())
      h.ExtraLines << QStringLiteral("X-SES-CONFIGURATION-SET: ") + set;
  }
  return h;
}
