#pragma once

#include <QString>
#include <QStringList>

#include <functional>

struct TSmtpAddress;
struct TXMessage;

// The readers of file types the message editor opens through other layers.
// Each is a hook its layer installs at start-up; until then the editor
// refuses the file type.

// Converts a word-processor document into an HTML file; false on failure.
using TDocumentConversion = std::function<bool(const QString& Document, const QString& HtmlFile)>;
void SetDocumentConversionHook(TDocumentConversion Hook);
bool DocumentConversionInstalled();
// False (one debug line names the missing service) without a provider.
bool ConvertWordDocument(const QString& Document, const QString& HtmlFile);

// Reads a mail client's message file (".msg", ".eml") into Sender, Message
// and the attachment entries; false on failure.
using TMailClientMessageReader =
    std::function<bool(const QString& FileName, TSmtpAddress& Sender, TXMessage& Message, QStringList& Attachments)>;
void SetMailClientMessageReaderHook(TMailClientMessageReader Hook);
bool MailClientMessageReaderInstalled();
// False (one debug line names the missing service) without a provider.
bool ReadMailClientMessageFile(const QString& FileName, TSmtpAddress& Sender, TXMessage& Message,
                               QStringList& Attachments);
