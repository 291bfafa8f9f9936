/*
 * Builds the HTML of an exported table from small string pieces. A page is gathered as a list of
 * lines, from the head through the table to the closing tags, and joined with line feeds at the
 * end. Style lines and row lines go in unchanged, so row lines must already be markup, with their
 * values escaped by the cell functions.
 */
#include "importexport/export/writers/HtmlExportWriter.h"

#include <QFile>
#include <QUrl>

#include "foundation/HtmlRoutines.h"

QString MailtoHref(const QString& Address) {
  // A space becomes %20 while @ and + stay; the result is pure ASCII, so fromLatin1 loses nothing.
  return QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(Address, "@.+_~"));
}

QString MailtoLink(const QString& Address) {
  return QStringLiteral("<A HREF=\"") + EscapeHtmlText(MailtoHref(Address)) + QStringLiteral("\">") +
         EscapeHtmlText(Address) + QStringLiteral("</A>");
}

QString HtmlHeadingCell(const QString& Heading) {
  return QStringLiteral("<TD><B>") + EscapeHtmlText(Heading) + QStringLiteral("</B></TD>");
}

QString HtmlDataCell(const QString& Text, bool Email) {
  // Tested before Email, so an empty address gives no link.
  if (Text.isEmpty()) return QStringLiteral("<TD>&nbsp;</TD>");
  return QStringLiteral("<TD>") + (Email ? MailtoLink(Text) : EscapeHtmlText(Text)) + QStringLiteral("</TD>");
}

QStringList HtmlExportHead(const QString& Title, const QStringList& StyleLines) {
  QStringList lines{QStringLiteral("<HTML>"), QStringLiteral("<HEAD>"),
                    QStringLiteral("<TITLE>") + EscapeHtmlText(Title) + QStringLiteral("</TITLE>")};
  lines << StyleLines;
  lines << QStringLiteral("</HEAD>") << QStringLiteral("<BODY>");
  return lines;
}

QStringList ReadHtmlCssLines(const QString& Folder) {
  QFile f(Folder + QStringLiteral("/HtmlCss.txt"));
  // An empty Folder would otherwise point at the root directory.
  if (Folder.isEmpty() || !f.open(QIODevice::ReadOnly)) return {};
  // A style file is small; a larger one is not a style file.
  constexpr qint64 kMaxStyleBytes = 1 << 20;
  // Checked before readAll, so a larger file is not loaded; exactly 1048576 bytes still pass.
  if (f.size() > kMaxStyleBytes) return {};
  QString text = QString::fromUtf8(f.readAll());
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  QStringList lines = text.split(u'\n');
  // "a\nb\n" splits into a, b and an empty string; only that last one is dropped.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

QString HtmlExportTableTag() {
  return QStringLiteral("<TABLE Border=\"1\" CellPadding=\"2\" BorderColor=\"#C0C0C0\">");
}

QString HtmlTablePage(const QString& Title, const QStringList& StyleLines, const QStringList& RowLines) {
  QStringList page = HtmlExportHead(Title, StyleLines);
  if (!Title.isEmpty()) page << QStringLiteral("<H2>") + EscapeHtmlText(Title) + QStringLiteral("</H2>");
  page << HtmlExportTableTag();
  page << RowLines;
  page << QStringLiteral("</TABLE>") << QStringLiteral("</BODY></HTML>");
  return page.join(u'\n') + u'\n';
}
