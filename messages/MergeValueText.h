#pragma once

#include <QString>
#include <QStringView>

// The encodings the merge gives values, in forms that append to a buffer:
// each gives the same text as the routine it names, so a buffer kept from one
// recipient to the next serves without new storage.

// S holds a character that an HTML body escapes or breaks ("&<>\"|").
bool NeedsHtmlEncoding(QStringView S);
// As EscapeHtmlText.
void AppendHtmlEscaped(QString& Out, QStringView S);
// As EncodeLineSeparators(EscapeHtmlText(S), True), in one pass.
void AppendHtmlEscapedWithBreaks(QString& Out, QStringView S);
// As EncodeLineSeparators.
void AppendLineSeparators(QString& Out, QStringView S, bool IsHTML);
// As UrlEncode.
void AppendUrlEncoded(QString& Out, QStringView S, bool EncodeAmpersand);
// Whether UrlEncode(EncodeLineSeparators(S, ...), EncodeAmpersand) is S
// itself: no "|" and no character that URL encoding changes.
bool KeptByUrlEncoding(QStringView S, bool EncodeAmpersand);
// As MakeHtmlLink; with Breaks, as EncodeLineSeparators of it for HTML.
void AppendHtmlLink(QString& Out, QStringView Text, QStringView Url, bool IsMail, bool Breaks = false);
// An address for a "mailto:" link: an "@" and no ":" or "/".
bool IsMailAddress(QStringView S);
// The length of MakeHtmlLink's text when neither Text nor Url needs HTML
// encoding, and that text written at To; the end of what was written.
qsizetype HtmlLinkLength(QStringView Text, QStringView Url, bool IsMail);
QChar* WriteHtmlLink(QChar* To, QStringView Text, QStringView Url, bool IsMail);
// S as CapitalizeWords (KeepOtherLetters false), AsciiUpper and AsciiLower
// make it, written at To (which may be S itself); the end of what was written.
QChar* WriteCapitalizedWords(QChar* To, QStringView S);
QChar* WriteAsciiUpper(QChar* To, QStringView S);
QChar* WriteAsciiLower(QChar* To, QStringView S);
// As CapitalizeWords (KeepOtherLetters false), AsciiUpper and AsciiLower of
// S from From on, in place.
void CapitalizeWordsFrom(QString& S, qsizetype From);
void AsciiUpperFrom(QString& S, qsizetype From);
void AsciiLowerFrom(QString& S, qsizetype From);
