#pragma once

#include <QString>
#include <QStringList>

#include "foundation/SmtpAddress.h"
#include "foundation/XMessage.h"
#include "sending/mailsend/MailSendHooks.h"

class TdmMailSend;

// The two sending methods that hand a message to the mail client: method 3
// creates the message in the store's Outbox, method 1 passes it to the
// default mail client through Simple MAPI (TMapiControl), which the store
// answers by putting it into its Outbox too. The store's submitter
// (OutlookDeliverNow) then delivers the Outbox. Both log into the sending
// module's log, store LastError and answer False on any failure.

// HeaderLines ("Name: value") go into the message's header (the list
// headers of forwarded mail).
// Method 3. Display asks for the client's own message window, which the
// store does not have: the message is left in Drafts and the send fails.
bool OutlookSend(TdmMailSend& Module, const QStringList& To, const QStringList& Cc, const QStringList& Bcc,
                 const TXMessage& Message, const QStringList& Attachments, bool OverrideSender,
                 const TSmtpAddress& Sender, int ShowErrors, bool ClearAccountCache, const QString& Account,
                 bool Display, const QStringList& HeaderLines = {});
// Method 1.
bool MapiSend(TdmMailSend& Module, const QStringList& To, const QStringList& Cc, const QStringList& Bcc,
              const TXMessage& Message, const QStringList& Attachments, bool ShowClientDialog, int ShowErrors,
              const QStringList& HeaderLines = {});
// The sending module's hook for methods 1 and 3.
TMethodResult MailClientMethodSend(TdmMailSend& Module, const TMethodSend& Send);

// The account's send stamp, cached; '' when it cannot be read.
QString OutlookAccountNameToSendStamp(const QString& AccountName);
void ClearOutlookAccountCache();

// MAPISendMail answered by the store: the message goes into the default
// store's Outbox. The client's own send window (MAPI_DIALOG) does not exist
// here: such a call answers MAPI_E_NOT_SUPPORTED.
constexpr unsigned long MAPI_E_NOT_SUPPORTED = 26;
constexpr unsigned long MAPI_E_ATTACHMENT_NOT_FOUND = 11;
constexpr unsigned long MAPI_E_LOGIN_FAILURE = 3;
struct TMapiMessage;
unsigned long StoreMapiSendMail(const TMapiMessage& Message, unsigned long Flags);
// The text of a Simple MAPI result code.
QString MapiResultText(unsigned long Code);
