#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Encodings of RFC 2045 and RFC 2047 shared by the MIME writer and the SMTP
// client, and the safe form of values placed into header lines.

// Transfer encodings of a MIME part.
enum TEncodingType { etBase64, etQuotedPrintable, etNoEncoding, et7Bit };

// The longest line SMTP lets through (RFC 5321), without its CR LF.
constexpr qsizetype MaxSmtpLineLength = 998;

// Quoted-printable body form: bytes of 128 and above and "=" as "=XX", a blank
// or tab before a line break (or at the end) as "=XX" too, so that decoders
// that strip trailing white space get the bytes back; CR and LF copied; a
// soft break "=" CR LF after the 72nd written character of a line.
QByteArray EncodeQuotedPrintable(const QByteArray& Data);
// Base64 (RFC 4648, padded) in lines of LineLength characters, each ending CR LF.
QByteArray EncodeBase64Lines(const QByteArray& Data, int LineLength = 76);

// Text in Charset when that charset carries every character of it; otherwise
// (or for an unknown charset) in UTF-8. UsedCharset receives the label of the
// bytes returned: Charset itself, or "utf-8".
QByteArray EncodeText(const QString& Text, const QString& Charset, QString& UsedCharset);
// True when Text holds a character outside printable ASCII and tab.
bool NeedsEncodedWord(const QString& Text);
// The text as RFC 2047 "Q" encoded words in Charset (UTF-8 when Charset cannot
// carry it), each word at most 75 characters, joined by CR LF and a blank so
// the header folds between them; Text unchanged when it is printable ASCII.
// Force encodes printable ASCII too (for text with no room to fold).
QString EncodeHeaderWord(const QString& Text, const QString& Charset, bool Force = false);
// A parameter value (a file name) as RFC 2047 "Q" words in Charset (UTF-8
// when Charset cannot carry it), separated by blanks: only bytes of 128 and
// above, "=", "?", "_", the double quote, blanks and control characters are
// written as "=XX". Text unchanged when it holds no character of 127 and
// above or below 32.
QString EncodeParameterWord(const QString& Text, const QString& Charset);
// Header line Line folded at blanks so that its lines stay within 78
// characters where a blank allows it; continuation lines start with the blank.
QString FoldHeaderLine(const QString& Line);
// The items of an address list split at commas outside double quotes, trimmed, empty items dropped.
QStringList SplitAddressList(const QString& Text);
// Value without CR, LF and NUL, so it cannot end its header line or start another.
QString SanitizeHeaderValue(const QString& Value);
// A header field name: printable ASCII without blanks and colons.
bool IsHeaderName(const QString& Name);
// "Name: value" is a well-formed header line: a header name, a colon, a
// value without CR, LF and NUL.
bool IsWellFormedHeaderLine(const QString& Line);
// A display name as a header phrase: encoded words when not ASCII, a quoted
// string when it holds characters RFC 5322 does not allow in an atom, else as it is.
QString EncodeDisplayName(const QString& Name, const QString& Charset);
// An address text ("Name <address>", a bare address, or a quoted name before
// the address) in its header form: the name encoded by EncodeDisplayName, the
// address in angle brackets; a bare address stays bare.
QString EncodeAddressForHeader(const QString& Text, const QString& Charset);
// Text ends every line with CR LF (lone CR and lone LF become CR LF).
QString ToCrLfLineBreaks(const QString& Text);
// True when a line of Data is longer than MaxLength characters (CR LF not counted).
bool HasLongLine(const QByteArray& Data, qsizetype MaxLength);
// True when Data holds a byte of 128 or above or a NUL.
bool HasEightBitData(const QByteArray& Data);
