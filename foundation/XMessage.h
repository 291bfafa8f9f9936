#pragma once

#include <QString>

// One message as the mail code passes it around.
struct TXMessage {
  QString Subject;
  QString Body;           // HTML when IsHTML, else plain text
  QString PlainTextBody;  // plain-text alternative; for a plain-text message the same as Body
  bool IsHTML = false;
  QString CharSet;        // character set sent with the message; empty for the default
  bool Urgent = false;    // sent with high priority
};

// A message record; a plain-text message with an empty PlainTextBody takes Body as it.
TXMessage MakeXMessage(const QString& Subject, const QString& Body, const QString& PlainTextBody,
                       bool IsHTML, const QString& CharSet, bool Urgent);

// A plain-text message whose PlainTextBody is Body.
TXMessage MakeTextXMessage(const QString& Subject, const QString& Body, const QString& CharSet,
                           bool Urgent);

// The message's text: PlainTextBody of an HTML message, else Body.
QString GetXMessageText(const TXMessage& M);
