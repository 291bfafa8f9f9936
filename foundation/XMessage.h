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
