#pragma once

#include <QColor>
#include <QString>

// Routines over HTML message bodies as plain text: escaping, building
// documents and links, inserting text into bodies, reading titles and tags.
// Line breaks written are CR LF; CR, LF and CR LF all end a line on input.
// Positions are 0-based, -1 meaning not found.

// "&", "<", ">" and double quotes written as entities.
QString EscapeHtmlText(const QString& S);
// Typed text as HTML: escaped, lines joined with "<BR>" (one in front too
// with LeadingBreak), web addresses linked with MakeLinks, and enclosed in a
// font size tag (FontSize in points, when above 0) and a face tag.
QString TextToHtml(const QString& Text, bool LeadingBreak = false, const QString& FontName = QString(),
                   int FontSize = 0, bool MakeLinks = false);
// A line of HTML text with its first "http://" address made a link.
QString LinkFirstUrl(const QString& Line);
// A link to Url (a "mailto:" link with IsMail) showing Text; Text alone when
// Url is empty. Text and Url are escaped.
QString MakeHtmlLink(const QString& Text, const QString& Url, bool IsMail = false);
// A "mailto:" link showing the address.
QString MakeMailtoLink(const QString& Address);
// A style element holding Css, '' for an empty Css.
QString MakeStyleBlock(const QString& Css);
// A whole HTML document with Body as its body and Css (when any) in its head.
QString WrapHtmlDocument(const QString& Body, const QString& Css = QString());
// Html made a whole document ready to send: title set (escaped), long lines
// wrapped, "&amp;" in web addresses unescaped, PRE tags removed with
// RemovePre, HTML tags added when missing, and the document type line put in
// front (unless KeepDoctype and it already has one).
QString CompleteHtmlDocument(const QString& Html, bool SetTitle = false, const QString& Title = QString(),
                             bool RemovePre = false, bool KeepDoctype = false);
// Text on a line of its own right after the body tag / right before "</BODY>".
QString InsertAtHtmlBodyStart(const QString& Html, const QString& Text);
QString InsertAtHtmlBodyEnd(const QString& Html, const QString& Text);
QString InsertIntoHtmlBody(const QString& Html, const QString& Text, bool AtStart);
// Lines longer than 950 characters broken after a tab, blank, "-", "." or
// ">" outside quoted text; lines joined with CR LF.
QString WrapLongHtmlLines(const QString& Html);
// S without the occurrences of SubStr found by PosAnyCase (at most 1001).
QString RemoveTextAnyCase(const QString& S, const QString& SubStr);
// Index of SubStr in S from Offset; else of its upper-case, else of its
// lower-case spelling; -1 when none is found.
qsizetype PosAnyCase(const QString& SubStr, const QString& S, qsizetype Offset = 0);
// "<HTML" (any ASCII case) in the first 200 characters.
bool IsHtmlText(const QString& S);
// "<TITLE>" in the first 300 / "<BODY" in the first 1000 / "<!DOCTYPE" in
// the first 200 characters, ignoring ASCII case.
bool HasHtmlTitleTag(const QString& S);
bool HasHtmlBodyTag(const QString& S);
bool HasHtmlDoctype(const QString& S);
// The text after the first "<TITLE>" up to the next "<"; '' when none.
QString GetHtmlTitle(const QString& Html);
// The text between Tag (written "<Tag>" when it lacks the "<") and its
// closing tag, both found with PosAnyCase; '' when either is missing.
QString ExtractTagContent(const QString& Html, const QString& Tag);
// Index of "<HTML", "<html" or "<Html" (in that order); -1 when none.
qsizetype FindHtmlTag(const QString& Html);
// Html with a blank and Attribute inserted after "<HTML", unless there is no
// HTML tag or the 100 characters from it already hold Attribute.
QString AddHtmlTagAttribute(const QString& Html, const QString& Attribute);
// HTML font size 1 to 7 for a size in points / points for an HTML font size.
int PointsToHtmlFontSize(int Points);
int HtmlFontSizeToPoints(int Size);
// "#RRGGBB" in upper-case hex.
QString ColorToHtmlColor(const QColor& Color);
// The colour of "#RRGGBB" (the first character not checked); an invalid
// colour (none) when the digits are not hex.
QColor HtmlColorToColor(const QString& S);
// "%20" as a blank and "&amp;" as "&".
QString UnescapeUrlText(const QString& S);
// S begins with "http://" or "https://" / "https://" / "ftp://".
bool IsHttpUrl(const QString& S);
bool IsHttpsUrl(const QString& S);
bool IsFtpUrl(const QString& S);
// The file's extension is ".css".
bool IsCssFile(const QString& FileName);
// CharSet is "iso-8859-1" or "Windows-1252", ignoring case.
bool IsWesternCharSet(const QString& CharSet);
