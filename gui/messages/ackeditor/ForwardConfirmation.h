#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The administrator's confirmation of a member's message before it is
// forwarded: the message in the acknowledgement editor window, editable
// (format, subject, bodies, attachments). True when accepted; then the
// arguments hold the edited message (HtmlLines empty in plain-text mode).
bool ConfirmForwardMembersMessage(const QString& Heading, const QString& RecipientLabel, QStringList& Attachments,
                                  bool& IsHtml, QStringList& HtmlLines, QStringList& PlainLines, QString& Subject);

