#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "sending/EmailServerMimePart.h"

class QIODevice;

// Builds the MIME body of a message from a plain-text body, an HTML body,
// embedded images and attachments: a tree of mixed, related and alternative
// containers rebuilt whenever the set changes, text parts in quoted-printable
// (or the chosen encoding), files in Base64. The root is the writer itself:
// its header lines become the message's content-type header block and the
// built text the message body.
//
// Use: Clear, SetMessageID (optional), SetPlainText / SetHtmlText, AddFile,
// Build, then HeaderBlock() and Text().
class TEmailServerMime : public TEmailServerPart2 {
public:
  TEmailServerMime();
  ~TEmailServerMime() override;

  // Frees every part; the root is empty again.
  void Clear();
  // Root header "Message-ID: <yyyymmddhhnnss.HEX.HEX@Domain>" (replacing any earlier one).
  void SetMessageID(const QString& Domain);
  QString GetMessageID() const;
  // Sets the body of that kind; line breaks become CR LF. The text is written
  // in Charset, or in UTF-8 (and labelled so) when Charset cannot carry it.
  void SetPlainText(const QString& Text);
  void SetHtmlText(const QString& Text);
  // Loads the file and adds it in Base64; Embedded makes it an inline image
  // with Content-ID ContentId (the file name when empty). Throws
  // std::runtime_error with the file name when it cannot be read.
  void AddFile(const QString& FileName, bool Embedded, const QString& ContentId = QString());
  // The same from Stream's remaining bytes, named FileName (no folder is
  // read); ContentType empty means by extension.
  void AddStream(QIODevice& Stream, const QString& FileName, bool Embedded, const QString& ContentId,
                 TEncodingType Encoding, const QString& ContentType = QString());
  // The boundary parameter of the root's Content-Type ('' for a single part).
  QString GetBoundary() const;
  // Writes the text when anything changed since the last build.
  void Build();

  // The root's header lines, each ending CR LF (the message's MIME header block).
  QString HeaderBlock() const;
  // The built text (valid after Build).
  const QByteArray& Text() const { return Content; }
  // Size of the built text as decimal text.
  QString ContentLength() const { return QString::number(Content.size()); }

  QString Charset = QStringLiteral("iso-8859-1");
  TEncodingType TextEncoding = etQuotedPrintable;
  bool ForceMixed = false;  // the root is multipart/mixed also without attachments

  // The content type registered for the extension of FileName (with the
  // table of the writer first, then the system's MIME database);
  // "application/octet-stream" when none is known.
  static QString ContentTypeForFile(const QString& FileName);

private:
  enum class TContainer { Mixed, Related, Alternative };
  void SetText(std::unique_ptr<TEmailServerPart2>& Part, const QString& Text, const char* Subtype);
  void RebuildParts();
  TEmailServerPart2* NewContainer(TEmailServerPart2* Parent, TContainer Kind);
  void WriteChildren(const TEmailServerPart2& Container, QByteArray& Out) const;

  std::unique_ptr<TEmailServerPart2> fPlain, fHtml;            // the text parts, when set
  std::vector<std::unique_ptr<TEmailServerPart2>> fFiles;      // attachments and images, in order
  std::vector<std::unique_ptr<TEmailServerPart2>> fContainers; // containers other than the root
  QString fMessageId;                                          // root Message-ID value
  bool fChanged = false;
};
