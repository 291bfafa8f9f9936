/*
 * Joins the body lines into one text and resets the fields of one message before the next, while
 * the account and switches stay.
 */
#include "incoming/retrieval/MessageState.h"

QString TMessageState::BodyText() const { return (IsHtml ? HtmlBodyLines : BodyLines).join(u'\n'); }

void TMessageState::ClearMessage() {
  MessageFile.clear();
  Subject.clear();
  Sender = TSmtpAddress();
  HeaderSender = TSmtpAddress();
  ProcessAddress = TSmtpAddress();
  FirstRecipient.clear();
  CharSet.clear();
  MessageDate = 0;
  BodyLines.clear();
  HtmlBodyLines.clear();
  IsHtml = false;
  ReportLines.clear();
  ReportText.clear();
  Attachments.clear();
  ToList.clear();
  CcList.clear();
  IsDeliveryNotice = false;
  KeepAttachments = false;
  // Mime is borrowed, so it is dropped and not deleted.
  Mime = nullptr;
}
