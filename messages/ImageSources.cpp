#include "messages/ImageSources.h"

#include <QRegularExpression>

namespace {

// "(?i)" in front of an expression makes it case-insensitive, as written.
const QString kQuoteBackgrounds = QStringLiteral(R"((?i)(<(body|table|td)\s[^>]*?background\s*=\s*)([^"\s>]+))");
const QString kPictureTags = QStringLiteral(R"((?i)(<(img|v:imagedata)\s[^>]*?src\s*=\s*")([^"]*?)([^/\\:"]*)("[^>]*>))");
const QString kBackgrounds =
    QStringLiteral(R"((?i)(<(body|table|td)\s[^>]*?background\s*=\s*")([^"]*?)([^/\\:"]+)("[^>]*>))");
const QString kWebAddress = QStringLiteral("(ftp://ftp.|http)");

QString RewriteSource(const QRegularExpressionMatch& M, bool ToCid) {
  if (!ToCid) return M.captured(1) + M.captured(4) + M.captured(5);
  QString name = M.captured(4);
  name.replace(QLatin1String("%20"), QLatin1String("_")).replace(u' ', u'_');
  return M.captured(1) + QLatin1String("cid:") + name + M.captured(5);
}

}  // namespace

QString ReplaceEachMatch(const QString& Input, const QString& Expression, int Group,
                         const std::function<QString(const QRegularExpressionMatch&)>& Callback,
                         const QString& TestExpression) {
  const QRegularExpression re(Expression);
  const QRegularExpression test(TestExpression);
  QString result;
  qsizetype copied = 0;
  for (auto it = re.globalMatch(Input); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    result += QStringView(Input).mid(copied, m.capturedStart(0) - copied);
    if (test.match(m.captured(Group)).hasMatch())
      result += m.captured(0);
    else
      result += Callback(m);
    copied = m.capturedEnd(0);
  }
  result += QStringView(Input).mid(copied);
  return result;
}

QString RemoveBaseHref(const QString& Html) {
  static const QRegularExpression base(QStringLiteral(R"((<BASE\s[^>]*(HREF=.*>)))"),
                                       QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::InvertedGreedinessOption |
                                           QRegularExpression::DotMatchesEverythingOption);
  QString r = Html;
  return r.remove(base);
}

QString SetHtmlImageSources(const QString& Html, bool ToCid) {
  static const QRegularExpression quote(kQuoteBackgrounds);
  QString r = Html;
  r.replace(quote, QStringLiteral("\\1\"\\3\""));
  const auto rewrite = [ToCid](const QRegularExpressionMatch& M) { return RewriteSource(M, ToCid); };
  r = ReplaceEachMatch(r, kPictureTags, 3, rewrite, kWebAddress);
  r = ReplaceEachMatch(r, kBackgrounds, 3, rewrite, kWebAddress);
  return RemoveBaseHref(r);
}
