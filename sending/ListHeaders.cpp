#include "sending/ListHeaders.h"

QString ListIdOf(const QString& ListName) {
  QString id;
  for (const QChar c : ListName.trimmed().toLower()) {
    if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.') id += c;
    else if (c == u' ' || c == u'_' || c == u'@') id += u'-';
  }
  if (id.isEmpty()) id = QStringLiteral("mailing-list");
  return QStringLiteral("<") + id + QStringLiteral(">");
}

QString ListLoopHeaderLine(const QString& ListName) {
  return QStringLiteral("X-Loop: ") + ListIdOf(ListName);
}

QStringList ForwardedMessageHeaderLines(const QString& ListName) {
  return {QStringLiteral("List-Id: ") + ListIdOf(ListName), ListLoopHeaderLine(ListName),
          QStringLiteral("Precedence: list")};
}

bool HasOwnLoopHeader(const QStringList& Headers, const QString& ListName) {
  const QString own = ListIdOf(ListName);
  for (const QString& h : Headers) {
    const qsizetype colon = h.indexOf(u':');
    if (colon < 0) continue;
    if (h.left(colon).trimmed().compare(QLatin1String("X-Loop"), Qt::CaseInsensitive) == 0 &&
        h.mid(colon + 1).trimmed().compare(own, Qt::CaseInsensitive) == 0)
      return true;
  }
  return false;
}
