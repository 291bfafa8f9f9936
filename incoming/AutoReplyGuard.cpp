/*
 * Decides from a received message's headers and sender whether it may be answered automatically,
 * and supplies the header line that marks the program's own automatic mail. AutomaticReplyRefusal
 * runs its tests in a fixed order and returns the first reason found; MayAnswerAutomatically just
 * asks whether that reason is empty. Header names are compared without regard to case, and most
 * values are first reduced by Token to one lower-case word or phrase. No state is kept between
 * calls.
 */
#include "incoming/AutoReplyGuard.h"

#include "incoming/MimeMessage.h"

namespace {

// The first token of a header value ("auto-replied; owner-email=..."),
// lower case.
QString Token(const QByteArray& Value) {
  // Latin-1 maps each byte to a character, so a header with stray bytes still decodes.
  // "Auto-Replied; x=1" becomes "auto-replied", and a blank value becomes an empty string.
  QString text = QString::fromLatin1(Value).trimmed();
  const qsizetype stop = text.indexOf(u';');
  if (stop >= 0) text.truncate(stop);
  return text.trimmed().toLower();
}

bool HasHeader(const TMimeMessage& M, const char* Name) {
  for (const TMimeHeader& h : M.Headers)
    if (h.Name.compare(QLatin1String(Name), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// The values of every header of that name, in order: a second header must
// not hide what the first one says.
QList<QByteArray> Values(const TMimeMessage& M, const char* Name) {
  QList<QByteArray> values;
  for (const TMimeHeader& h : M.Headers)
    if (h.Name.compare(QLatin1String(Name), Qt::CaseInsensitive) == 0) values << h.Value;
  return values;
}

// The address between angle brackets, else the whole text, trimmed.
QString BareAddress(const QString& Text) {
  const qsizetype open = Text.indexOf(u'<');
  const qsizetype close = Text.lastIndexOf(u'>');
  // "<>" gives an empty string, which the caller reads as a null return path. Without a proper
  // pair of brackets the whole text is used.
  return (open >= 0 && close > open ? Text.mid(open + 1, close - open - 1) : Text).trimmed();
}

bool IsDaemonAddress(const QString& Email) {
  // Only the part before the first "@" counts, and it must match a name in full; text without "@"
  // is compared whole.
  const QString local = Email.section(u'@', 0, 0).trimmed().toLower();
  return local == u"mailer-daemon" || local == u"postmaster" || local == u"mailer_daemon" ||
         local == u"mailerdaemon";
}

}  // namespace

QString AutoSubmittedHeaderLine(bool ReplyToReceivedMessage) {
  return ReplyToReceivedMessage ? QStringLiteral("Auto-Submitted: auto-replied")
                                : QStringLiteral("Auto-Submitted: auto-generated");
}

bool IsAutomatedReplyTask(const QString& TaskName) {
  // The closing blank of each prefix is part of the match: "Automatic Response to Ann" matches,
  // "Automatic Response Today" does not. These texts must stay in step with the task names, or a
  // reply is no longer recognised as one.
  static const char* const kReplies[] = {
      "Subscribe Acknowledgement to ",      "Unsubscribe Acknowledgement to ",
      "Email Update Acknowledgement to ",   "Vacation Acknowledgement to ",
      "Sending Failure Advisory to ",       "Group Information Advisory to ",
      "Subscription Information Advisory to ", "Subscribe Double Opt-in Confirmation to ",
      "Unsubscribe Double Opt-in Confirmation to ", "Automatic Response to "};
  for (const char* prefix : kReplies)
    if (TaskName.startsWith(QLatin1String(prefix), Qt::CaseInsensitive)) return true;
  return false;
}

QString AutomaticReplyRefusal(const TMimeMessage& M) {
  for (const QByteArray& raw : Values(M, "Auto-Submitted")) {
    const QString value = Token(raw);
    // Anything but "no" refuses, an empty or unknown value included.
    if (value != u"no") return QStringLiteral("the message is automatic (Auto-Submitted: %1)").arg(value);
  }
  for (const QByteArray& raw : Values(M, "Precedence")) {
    const QString precedence = Token(raw);
    // Other values, such as "first-class", do not refuse and leave the decision to the later
    // tests.
    if (precedence == u"bulk" || precedence == u"list" || precedence == u"junk")
      return QStringLiteral("the message is list or bulk mail (Precedence: %1)").arg(precedence);
  }
  // The presence of one of these headers is enough; its value is not looked at.
  for (const char* name : {"List-Id", "List-Unsubscribe", "List-Post"})
    if (HasHeader(M, name)) return QStringLiteral("the message is list mail (%1)").arg(QLatin1String(name));
  // A loop marker names the list or program the message already went through.
  if (HasHeader(M, "X-Loop")) return QStringLiteral("the message went through a mailing list already (X-Loop)");
  for (const QByteArray& raw : Values(M, "X-Autoreply")) {
    const QString value = Token(raw);
    // "false" is accepted as well as "no"; an empty value still refuses.
    if (value != u"no" && value != u"false")
      return QStringLiteral("the message is automatic (X-Autoreply: %1)").arg(value);
  }
  for (const QByteArray& raw : Values(M, "X-Auto-Response-Suppress")) {
    // Token cuts at ";" only, so a comma list such as "OOF, AutoReply" stays whole, differs from
    // "none" and refuses.
    const QString value = Token(raw);
    if (value != u"none")
      return QStringLiteral("the sender asks for no automatic answer (X-Auto-Response-Suppress: %1)").arg(value);
  }
  // A message without this header skips the loop; only a header that is present but empty counts
  // as a null return path.
  for (const QByteArray& raw : Values(M, "Return-Path")) {
    const QString path = BareAddress(QString::fromLatin1(raw));
    if (path.isEmpty()) return QStringLiteral("the message has a null return path");
    if (IsDaemonAddress(path)) return QStringLiteral("the message comes from a mail system (%1)").arg(path);
  }
  if (IsDaemonAddress(M.From.Email)) return QStringLiteral("the message comes from a mail system (%1)").arg(M.From.Email);
  return QString();
}

// This relies on each refusal carrying a non-empty text.
bool MayAnswerAutomatically(const TMimeMessage& Message) { return AutomaticReplyRefusal(Message).isEmpty(); }
