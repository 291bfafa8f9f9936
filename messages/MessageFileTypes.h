#pragma once

#include <QString>

// What the message editor does with a file by its name: how it opens it,
// how it saves to it, and the filter of its open dialog.

enum class TMessageFileType {
  WordDocument,    // ".doc", ".docx": converted to HTML first
  HtmlFile,        // ".htm", ".html"
  TextFile,        // ".txt"
  MailClientFile,  // ".msg", ".eml": read by the mail client's reader
  MessageFile,     // ".qvt", ".xmsg"
  Unsupported,
};

// The extensions compared ignoring case.
TMessageFileType MessageFileType(const QString& FileName);
bool IsWordDocument(const QString& FileName);
bool IsMailClientMessageFile(const QString& FileName);

enum class TMessageSaveFormat { PlainText, Html, MessageFile };
// ".txt" the plain text, ".htm"/".html" the HTML document, anything else a message file.
TMessageSaveFormat MessageSaveFormat(const QString& FileName);

// The file's name without folder and extension is "QZRUM" (any case): its
// body is shown for checking before it is used.
bool IsSourceCheckFile(const QString& FileName);

// The warning for a file of a type that cannot be opened.
QString UnsupportedFileTypeText(const QString& FileName);

// The open dialog's filter in the program's form ("Description|masks|...").
// RecipientLists adds the recipient list files; MailClientFiles the ".msg"
// and ".eml" entries (only while their reader is installed).
QString MessageOpenFilter(bool RecipientLists, bool MailClientFiles);
