#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "foundation/DateRoutines.h"
#include "foundation/SmtpAddress.h"
#include "foundation/XMessage.h"
#include "platform/MailClient.h"

// Reading one message of the mail client field by field, and marking,
// moving and deleting processed items. Every field is read by a chain of
// fallbacks chosen by the Extended MAPI switch (the low-level reads of
// TSafeMailItem), the settings and the item's class; a read that fails is
// logged under the routine's name and gives what could be read.

// The schema names of the properties read through GetOutlookProperty.
extern const QString kSenderEmailSchema;  // PR_SENDER_EMAIL_ADDRESS
extern const QString kSmtpAddressSchema;  // PR_SMTP_ADDRESS

void GetMessageContentFields(const PMailItem& Item, QString& Subject, QString& Body, bool& IsHTML, QString& HTMLBody,
                             bool WantHTML);
void GetHTMLBody(const PMailItem& Item, bool& IsHTML, QString& HTMLBody);

// The sender however the item hides it (see the chain in the .cpp).
void GetOutlookMessageSender(const PMailItem& Item, QString& Email, QString& Name);
// The sender as an address with its name formatted; empty on any error.
TSmtpAddress GetOutlookMessageSenderAddress(const PMailItem& Item);
// Address when not empty; else Name when it holds "@"; else ''.
QString ChooseSenderAddress(const QString& Address, const QString& Name);
// Counts a failed sender read; the eleventh failure in a row shows the
// problem box, once a run.
void ReportSenderRetrievalProblem(const QString& MethodName);
int SenderRetrievalFailures();
// The property of a schema name; '' on error or for an unknown name.
QString GetOutlookProperty(const PMailItem& Item, const QString& SchemaName);

// Fills the given lists (any may be null) with "Name <address>" by type;
// FirstTo is the first To recipient. Reports give nothing.
void GetOutlookMessageRecipients(const PMailItem& Item, QStringList* ToList, QStringList* CCList,
                                 TSmtpAddress& FirstTo, QStringList* BCCList);
// The SMTP address of an Exchange recipient; an address without "@" gives
// an empty one. Raises EError when the look-up fails.
void GetExchangeAddressForRecipient(const TMailRecipient& Recipient, TSmtpAddress& Address);
QString GetExchangeEmailForRecipient(const TMailRecipient& Recipient);

// The attachments as entries (the saved path or the bare name; "CID//" +
// content ID + "///" + path with a content ID). With Save each is written
// into Folder (the program's temporary folder when empty) under its plain
// base name made unique there.
void GetAttachmentsOfMessage(const PMailItem& Item, QStringList& List, const QString& Folder, bool Save);
// The text of a text, message or HTML attachment (by its extension); ''
// for any other.
QString GetOutlookAttachmentAsText(const TMailAttachment& Attachment);

// Sets the read state; "Incorrect function" switches marking before
// deletion off for the run. True on success.
bool MarkMessage(const PMailItem& Item, bool Read);
// Deletes the item (marked read first when so set); Permanently deletes it
// again from Deleted Items. Raises when the plain delete fails.
void DeleteOutlookItem(const PMailClient& App, const PMailItem& Item, bool Permanently);
// Marks it read when so set and moves it; errors are ignored.
void MoveOutlookItem(const PMailItem& Item, const PMailFolder& TargetFolder);

void GetOutlookMessageAsXMessage(const PMailItem& Item, bool WantHTML, TXMessage& Message);
// SentOn as a date-time; Default when it cannot be read or is past 110000
// days; now when below 1.
TDateTime GetOutlookMessageSentDate(const PMailItem& Item, TDateTime Default);

// Whether the mail-client routines ask the program (the main window's
// once-a-run question) to resolve Exchange addresses. Default: not asked,
// the setting alone decides.
void SetAskExchangeAddressDetectionHook(std::function<int()> Hook);
int AskExchangeAddressDetectionOfProgram();

// A new run: the failure counter and its shown mark start afresh.
void ResetItemRoutines();
