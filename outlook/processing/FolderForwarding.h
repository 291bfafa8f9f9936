#pragma once

#include <QString>

#include "platform/MailClient.h"

// Action 69 of the folder processing: the message forwarded to an address
// (as an automated message) or to groups (as a sending task). A message
// that must not be answered automatically (RFC 3834) is not forwarded, so
// two forwarding folders cannot loop. False when forwarding failed or the
// single group named does not exist (history 5000 for the sender).
bool ForwardFolderMessage(const PMailItem& Item, const QString& Target);
