#include "messages/MessageFileReaders.h"

#include "foundation/ServiceRegistry.h"

namespace {
TServiceHook<bool(const QString&, const QString&)> gConversion{"SetDocumentConversionHook",
                                                                "the word-processor document conversion"};
TServiceHook<bool(const QString&, TSmtpAddress&, TXMessage&, QStringList&)> gReader{
    "SetMailClientMessageReaderHook", "the mail client's message file reader"};
}  // namespace

void SetDocumentConversionHook(TDocumentConversion Hook) { gConversion.Set(std::move(Hook)); }
bool DocumentConversionInstalled() { return gConversion.Installed(); }
bool ConvertWordDocument(const QString& Document, const QString& HtmlFile) {
  return gConversion.Provided() && gConversion(Document, HtmlFile);
}

void SetMailClientMessageReaderHook(TMailClientMessageReader Hook) { gReader.Set(std::move(Hook)); }
bool MailClientMessageReaderInstalled() { return gReader.Installed(); }
bool ReadMailClientMessageFile(const QString& FileName, TSmtpAddress& Sender, TXMessage& Message,
                               QStringList& Attachments) {
  return gReader.Provided() && gReader(FileName, Sender, Message, Attachments);
}
