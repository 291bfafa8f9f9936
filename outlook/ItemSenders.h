#pragma once

#include <QString>
#include <QStringList>

#include "platform/MailClient.h"

// The addresses of mail-client items named by EntryID, for a message to
// them: a message's or report's sender, a contact's first e-mail address,
// the members of a distribution list. Items the store does not hold and
// items without an address are skipped (logged); each address comes once,
// in the items' order (compared without case).
QStringList GetItemSenderAddresses(IMailSession& NameSpace, const QStringList& EntryIDs);
