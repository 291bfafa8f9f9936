/*
 * Finds addresses in plain text and decides which of them a click may open. Detection is wider
 * than opening: "ftp", "file" and "news" addresses are marked, but OpenableUrl returns an invalid
 * URL for them.
 */
#include "messages/UrlDetection.h"

#include <QRegularExpression>

QList<TUrlRange> FindUrls(const QString& Text) {
  // The look-behind stops a match from starting inside a word or mail address, where a letter,
  // digit, "_", "@" or "." comes just before.
  static const QRegularExpression kUrl(
      QStringLiteral(R"((?<![\w@.])(?:(?:https?|ftp|file)://|mailto:|news:|www\.)[^\s<>"]+)"),
      QRegularExpression::CaseInsensitiveOption);
  QList<TUrlRange> ranges;
  for (auto it = kUrl.globalMatch(Text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    QString s = m.captured();
    // Punctuation that ends a sentence or closes a bracket is not part of it.
    while (!s.isEmpty() && QStringLiteral(".,;:!?)]}'").contains(s.back())) s.chop(1);
    const int prefix = s.startsWith(QLatin1String("www."), Qt::CaseInsensitive) ? 4 : s.indexOf(':') + 1;
    if (s.size() <= prefix || s.mid(prefix).remove('/').isEmpty()) continue;
    ranges.append({int(m.capturedStart()), int(s.size())});
  }
  return ranges;
}

QString UrlAtPosition(const QString& Text, int Position) {
  for (const TUrlRange& r : FindUrls(Text))
    if (Position >= r.Start && Position < r.Start + r.Length) return Text.mid(r.Start, r.Length);
  return QString();
}

QUrl OpenableUrl(const QString& Address) {
  QString text = Address.trimmed();
  if (text.startsWith(QLatin1String("www."), Qt::CaseInsensitive)) text.prepend(QLatin1String("http://"));
  const QUrl url(text, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != "http" && scheme != "https" && scheme != "mailto")) return QUrl();
  return url;
}
