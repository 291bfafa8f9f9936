#pragma once

#include <QString>
#include <QStringList>

// The HTML pieces of exported tables and contact sheets. Every value is
// escaped (& < > and double quotes); addresses in mailto links are
// percent-encoded.

// "mailto:" and the address, percent-encoded, as an href value.
QString MailtoHref(const QString& Address);
// <A HREF="mailto:...">address</A>.
QString MailtoLink(const QString& Address);
// "<TD><B>heading</B></TD>".
QString HtmlHeadingCell(const QString& Heading);
// "<TD>text</TD>", "<TD>&nbsp;</TD>" when empty, a mailto link for Email.
QString HtmlDataCell(const QString& Text, bool Email);
// The page head: <HTML>, <HEAD>, the title line, the style lines, </HEAD>,
// <BODY>.
QStringList HtmlExportHead(const QString& Title, const QStringList& StyleLines);
// The lines of "HtmlCss.txt" in Folder; none when it cannot be read.
QStringList ReadHtmlCssLines(const QString& Folder);
// A whole table page: the head, "<H2>title</H2>" when there is a title, the
// bordered table of RowLines (already "<TR>" ... "</TR>"), the end.
QString HtmlTablePage(const QString& Title, const QStringList& StyleLines, const QStringList& RowLines);
// The opening tag of exported tables.
QString HtmlExportTableTag();
