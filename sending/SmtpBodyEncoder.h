#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

// The wire form of a body given as text lines, as the SMTP client sends it
// after DATA: each line followed by CR LF (lone CR and LF inside a line made
// CR LF), lines longer than SMTP allows cut, lines starting with "." given a
// second one. A text body goes out in the charset asked for (UTF-8 when that
// cannot carry every line), as 7bit when it is short-lined ASCII, else
// quoted-printable; a raw body (already MIME-encoded parts) as UTF-8.
//
// Each line's forms are kept, so a body equal to the last is not encoded
// again and one that differs in some lines (a personalized copy) encodes only
// those. What is kept is bounded; a new charset starts afresh.
class TSmtpBodyEncoder {
public:
  TSmtpBodyEncoder() = default;
  TSmtpBodyEncoder(const TSmtpBodyEncoder&) = delete;
  TSmtpBodyEncoder& operator=(const TSmtpBodyEncoder&) = delete;

  // The text body of Lines; UsedCharset receives the label of its bytes and
  // Encoding "7bit" or "quoted-printable".
  QByteArray Text(const QStringList& Lines, const QString& Charset, QString& UsedCharset, QString& Encoding);
  // The raw body of Lines.
  QByteArray Raw(const QStringList& Lines);
  // The raw body given whole (Latin-1 lines, each ended by CR LF): the same as
  // Raw of its lines; made in one pass where it is ASCII broken by CR LF only.
  QByteArray RawData(const QByteArray& Body);

private:
  enum TForm { InCharset, InUtf8 };
  struct TLine {
    bool CharsetKnown = false, Utf8Known = false;
    bool Exact = false;         // the charset carries the line
    QByteArray Bytes[2];        // the line and its CR LF, by form; in the charset only when Exact
    bool Marked[2] = {};        // eight-bit data or a line too long, by form
    bool WireKnown[2][2] = {};  // by form, and quoted-printable or not
    QByteArray Wire[2][2];
  };
  // Drops what is kept when the charset changes or the bounds are passed.
  void StartBody(const QString& Charset);
  TLine& Line(const QString& Text);
  // The line with its bytes in form F made.
  TLine& Form(const QString& Text, TForm F);
  const QByteArray& Wire(const QString& Text, TForm F, bool QuotedPrintable);
  QByteArray Join(const QStringList& Lines, TForm F, bool QuotedPrintable);

  QString fCharset;              // charset the kept charset forms are in
  bool fStateless = false;       // fCharset encodes line by line as it encodes the whole
  QHash<QString, TLine> fLines;
  qsizetype fKeptBytes = 0;
  // The last body, returned again when the same lines come with the same settings.
  QStringList fLastLines;
  QString fLastCharset, fLastUsedCharset, fLastEncoding;
  bool fLastRaw = false;
  bool fLastValid = false;
  QByteArray fLastWire;
};

// Lines longer than SMTP allows cut into pieces of that length, each its own line.
QByteArray BreakLongSmtpLines(const QByteArray& Data);
// A second "." before every line that starts with one.
QByteArray DotStuffSmtpData(const QByteArray& Data);
