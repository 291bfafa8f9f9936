#pragma once

#include <QString>
#include <QStringList>

#include <memory>

#include "foundation/SmtpAddress.h"
#include "foundation/XMessage.h"

class TPersonalizationTemplate;

// What stays the same for every message of a batch.
struct TBatchMessageSource {
  TXMessage Message;
  bool Personalized = false;
  QStringList FieldsUsed;   // the placeholders and "CONDITION:" entries of the message
  QStringList Defaults;     // field defaults (name=value)
  TSmtpAddress Sender;      // the task's sender, for "%Sender...%" fields
  QString DateFormat, DateCurrentYear;
  QString HtmlSignature, TextSignature;  // the profile's signature in each format
};

// The messages of one batch: a batch that is not personalized sends the one
// message built here; a personalized one parses subject and bodies once and
// renders them for each recipient's values.
class TBatchMessageBuilder {
public:
  explicit TBatchMessageBuilder(TBatchMessageSource Source);
  ~TBatchMessageBuilder();
  TBatchMessageBuilder(const TBatchMessageBuilder&) = delete;
  TBatchMessageBuilder& operator=(const TBatchMessageBuilder&) = delete;

  // Whether messages are made per recipient: the batch is personalized and
  // names its fields.
  bool PerRecipient() const { return fPerRecipient; }
  // The message for Recipient; Values (name=value lines) are used only when
  // PerRecipient and given. Draws a new base for random fields first.
  const TXMessage& Build(const TSmtpAddress& Recipient, const QStringList& Values);

private:
  TBatchMessageSource fSource;
  bool fPerRecipient = false;
  std::unique_ptr<TPersonalizationTemplate> fSubject, fBody, fPlain;
  TXMessage fOut;
};
