#pragma once

#include <QString>
#include <QStringList>

#include "foundation/ServerSettings.h"
#include "foundation/SmtpAddress.h"

// The mail client's accounts: their names for the sending-profile editor
// and the setup wizard, and the server settings of one account. No routine
// here raises; passwords are never read out of the store.

// The entry that stands for the client's default account.
extern const QString kDefaultOutlookAccountEntry;  // "< Default Outlook Account >"

// The names of the POP3 accounts (type 0) through the low-level session,
// only with the Extended MAPI switch on; True when List is not empty.
bool GetListOfOutlookAccountNames(QStringList& List);
// The display names of every account (versions 2007 and newer, codes 4 to 7),
// after kDefaultOutlookAccountEntry with AddDefault; False for an older
// version or an error (logged).
bool GetListOfOutlookAccounts(QStringList& List, bool AddDefault);
// The account's servers (the first account in send order for an empty name),
// only with the Extended MAPI switch on: ports 110 and 25 when they cannot be
// read, SSL (method 2) from ports 995 and 465 when the flags cannot be read,
// never a password, SMTP time-out 120 and one thread. An error is shown as
// an error box with ShowErrors. The outputs are cleared first.
void GetOutlookAccount(const QString& AccountName, TPopSettings& Pop, TSmtpSettings& Smtp, bool ShowErrors,
                       QString& Organization, TSmtpAddress& Address);
// GetOutlookAccount keeping the SMTP part.
void GetOutlookAccountSmtpSettings(const QString& AccountName, bool ShowErrors, TSmtpSettings& Smtp);
