#pragma once

#include <QString>
#include <QStringList>

#include "foundation/DateRoutines.h"
#include "foundation/SmtpAddress.h"
#include "incoming/RetrievalAccount.h"

struct TMimeMessage;

// Which auto-responder rules take part in a run.
constexpr int kResponderListAccounts = 0;  // rules tried on the list accounts
constexpr int kResponderSharedAccount = 1;  // rules on the shared auto-responders account
constexpr int kResponderOwnAccount = 2;  // one rule with an account of its own

// The message being processed and the switches of the run, as the tries of
// the pipeline see them.
struct TMessageState {
  TRetrievalAccount Account;  // the account being read
  bool ProcessListMail = false;
  bool ProcessMemberMessages = false;
  bool ProcessAutoResponders = false;
  int ResponderMode = kResponderListAccounts;
  QString ResponderRuleName;  // only this rule (mode 2)
  QString ResponderCaption;
  bool Attended = false;  // a visible window may ask the user

  QString MessageFile;  // the saved copy of the message
  QString Subject;
  TSmtpAddress Sender;
  TSmtpAddress HeaderSender;  // the member of the "X-Mailer-UID" header
  TSmtpAddress ProcessAddress;  // the address commands act on by default
  QString FirstRecipient;  // the first To address, bare
  QString CharSet;
  TDateTime MessageDate = 0;
  QStringList BodyLines;
  QStringList HtmlBodyLines;
  bool IsHtml = false;
  QStringList ReportLines;
  QString ReportText;  // the delivery report handed with the message
  QStringList Attachments;  // saved files, an entry may carry "|" and a content ID
  QStringList ToList, CcList;
  QString AttachmentsFolder;  // the run's folder, '' until made
  bool IsDeliveryNotice = false;  // consumed as a delivery warning, out-of-office or undeliverable
  bool KeepAttachments = false;  // a try took the attachment files over
  const TMimeMessage* Mime = nullptr;  // the parsed message while it is processed (POP)

  // The body as one text (HTML when IsHtml).
  QString BodyText() const;
  // Empties the message fields, keeps the run's switches and folder.
  void ClearMessage();
};
