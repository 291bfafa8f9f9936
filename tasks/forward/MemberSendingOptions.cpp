/*
 * Builds the header and footer text for forwarded messages and tells whether the warning message
 * can be sent. Header and footer go through one helper, so both choose between the HTML and the
 * plain list by the same rule.
 */
#include "tasks/forward/MemberSendingOptions.h"

#include <QFileInfo>

#include "foundation/HtmlRoutines.h"
#include "messages/automated/AckTemplateFiles.h"

namespace {

QString Text(const QStringList& Html, const QStringList& Plain, bool AsHtml, bool LeadingBreak) {
  const QString crlf = QStringLiteral("\r\n");
  if (!AsHtml) return (LeadingBreak ? crlf : QString()) + Plain.join(crlf);
  QString html;
  // An HTML list holding only blanks counts as empty, so the plain lines are converted instead.
  if (!Html.join(QString()).trimmed().isEmpty()) html = Html.join(crlf);
  else html = TextToHtml(Plain.join(crlf));
  return (LeadingBreak ? crlf + QStringLiteral("<BR>") : QString()) + html;
}

}  // namespace

QString TMemberSendingOptions::GetHeaderText(bool Html, bool LeadingBreak) const {
  return Text(HeaderHtml, HeaderText, Html, LeadingBreak);
}

QString TMemberSendingOptions::GetFooterText(bool Html, bool LeadingBreak) const {
  return Text(FooterHtml, FooterText, Html, LeadingBreak);
}

bool TMemberSendingOptions::CanSendWarningMessage() const {
  return AllowMemberSending && SendWarningMessage && QFileInfo::exists(GetUnforwardableMessageFile());
}
