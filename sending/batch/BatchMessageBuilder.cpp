/*
 * Parses subject and bodies once per batch and renders them into one reused output message, or
 * hands out the fixed message when nothing is merged.
 */
#include "sending/batch/BatchMessageBuilder.h"

#include "messages/FieldValueSource.h"
#include "messages/PersonalizationTemplate.h"
#include "messages/RandomField.h"

namespace {

TMessageMergeSettings MergeSettings(const TBatchMessageSource& S, const QString& Signature) {
  TMessageMergeSettings m;
  m.Sender = S.Sender;
  m.Signature = Signature;
  m.DateFormat = S.DateFormat;
  m.DateCurrentYear = S.DateCurrentYear;
  m.HasDefaults = true;
  m.Defaults = S.Defaults;
  return m;
}

}  // namespace

TBatchMessageBuilder::TBatchMessageBuilder(TBatchMessageSource Source) : fSource(std::move(Source)) {
  fOut = fSource.Message;
  // A personalized batch that uses no fields has nothing to merge, so it takes the fixed path and
  // creates no templates.
  fPerRecipient = fSource.Personalized && !fSource.FieldsUsed.isEmpty();
  if (!fPerRecipient) return;
  const TXMessage& m = fSource.Message;
  fSubject = std::make_unique<TPersonalizationTemplate>(m.Subject, fSource.FieldsUsed, TMergeTarget::Subject,
                                                        MergeSettings(fSource, fSource.TextSignature));
  fBody = std::make_unique<TPersonalizationTemplate>(
      m.Body, fSource.FieldsUsed, m.IsHTML ? TMergeTarget::Html : TMergeTarget::PlainText,
      MergeSettings(fSource, m.IsHTML ? fSource.HtmlSignature : fSource.TextSignature));
  if (m.IsHTML)
    fPlain = std::make_unique<TPersonalizationTemplate>(m.PlainTextBody, fSource.FieldsUsed, TMergeTarget::PlainText,
                                                        MergeSettings(fSource, fSource.TextSignature));
}

// Defined here because the unique_ptr members need the complete template type to delete it.
TBatchMessageBuilder::~TBatchMessageBuilder() = default;

// The reference points at fOut, so the next call overwrites the message it returned before.
const TXMessage& TBatchMessageBuilder::Build(const TSmtpAddress& Recipient, const QStringList& Values) {
  if (!fPerRecipient || Values.isEmpty()) {
    // Restores the whole source message, as fOut may still hold the text of an earlier recipient.
    fOut = fSource.Message;
    return fOut;
  }
  ResetRandomFieldValue();
  const TValueListSource values(Values);
  fSubject->Render(Recipient, values, fOut.Subject);
  fBody->Render(Recipient, values, fOut.Body);
  if (fPlain)
    fPlain->Render(Recipient, values, fOut.PlainTextBody);
  else
    fOut.PlainTextBody = fOut.Body;
  return fOut;
}
