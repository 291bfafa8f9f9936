#include "foundation/HtmlRoutines.h"

#include <algorithm>

#include <QStringList>

#include <exception>

#include "foundation/AsciiCase.h"
#include "foundation/FileNames.h"
#include "foundation/HtmlRegExprRoutines.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr int kMaxHtmlLineLength = 950;

// The lines of S, where CR, LF and CR LF each end a line; a final line end
// adds no empty line.
QStringList SplitLines(const QString& S) {
  QStringList lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < S.size(); ++i) {
    const QChar c = S[i];
    if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
    lines << S.mid(start, i - start);
    if (c == QLatin1Char('\r') && i + 1 < S.size() && S[i + 1] == QLatin1Char('\n')) ++i;
    start = i + 1;
  }
  if (start < S.size()) lines << S.mid(start);
  return lines;
}

QString JoinLinesEachEnded(const QStringList& lines) {
  QString r;
  for (const auto& line : lines) r += line + kCrLf;
  return r;
}

// Whether needle lies within the first limit characters of S, ignoring ASCII case.
bool ContainsNear(const QString& S, const QString& needle, qsizetype limit) {
  return AsciiIndexOf(S.left(limit), needle) >= 0;
}

QString WrapLongLine(const QString& line) {
  QList<qsizetype> breaks;  // positions where a line end is inserted
  qsizetype segStart = 0;
  qsizetype lastCandidate = -1;
  QChar quote;  // the open quote character, null outside quotes
  for (qsizetype i = 0; i < line.size(); ++i) {
    const QChar c = line[i];
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
      continue;
    }
    if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      quote = c;
      continue;
    }
    if (c != QLatin1Char('\t') && c != QLatin1Char(' ') && c != QLatin1Char('-') && c != QLatin1Char('.') &&
        c != QLatin1Char('>'))
      continue;
    const qsizetype pos = i + 1;
    if (pos - segStart <= kMaxHtmlLineLength) {
      lastCandidate = pos;
      continue;
    }
    if (lastCandidate > segStart) {
      breaks << lastCandidate;
      segStart = lastCandidate;
    }
    if (pos - segStart <= kMaxHtmlLineLength) {
      lastCandidate = pos;
    } else if (pos < line.size()) {  // a long stretch: break as soon as possible after it
      breaks << pos;
      segStart = pos;
      lastCandidate = -1;
    }
  }
  if (line.size() - segStart > kMaxHtmlLineLength && lastCandidate > segStart && lastCandidate < line.size())
    breaks << lastCandidate;

  QString r;
  qsizetype from = 0;
  for (qsizetype at : breaks) {
    r += line.mid(from, at - from) + kCrLf;
    from = at;
  }
  return r + line.mid(from);
}

// Where a place in the lines of a document was found: line and column.
struct TLinePlace {
  qsizetype line = -1;
  qsizetype column = -1;
};

TLinePlace FindBodyStart(const QStringList& lines, bool skipCommented) {
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const qsizetype tag = AsciiIndexOf(lines[i], QStringLiteral("<BODY"));
    if (tag < 0) continue;
    if (skipCommented) {
      const qsizetype comment = lines[i].indexOf(QStringLiteral("<!--"));
      if (comment >= 0 && comment < tag) continue;
    }
    qsizetype from = tag + 5;
    for (qsizetype j = i; j < lines.size(); ++j, from = 0) {
      const qsizetype close = lines[j].indexOf(QLatin1Char('>'), from);
      if (close >= 0) return {j, close + 1};
    }
    return {};
  }
  return {};
}

TLinePlace FindBodyEnd(const QStringList& lines) {
  for (qsizetype i = lines.size() - 1; i >= 0; --i) {
    const qsizetype tag = AsciiIndexOf(lines[i], QStringLiteral("</BODY>"));
    if (tag >= 0) return {i, tag};
  }
  return {};
}

}  // namespace

QString EscapeHtmlText(const QString& S) {
  const auto special = [](QChar c) { return c == u'&' || c == u'<' || c == u'>' || c == u'"'; };
  const QChar* from = S.constData();
  const QChar* const end = from + S.size();
  const QChar* at = std::find_if(from, end, special);
  if (at == end) return S;
  QString r;
  r.reserve(S.size() + 16);
  // The stretches between the characters replaced go over in one piece.
  for (; at != end; at = std::find_if(from, end, special)) {
    r.append(from, at - from);
    switch (at->unicode()) {
      case '&': r += QLatin1String("&amp;"); break;
      case '<': r += QLatin1String("&lt;"); break;
      case '>': r += QLatin1String("&gt;"); break;
      default: r += QLatin1String("&quot;"); break;
    }
    from = at + 1;
  }
  r.append(from, end - from);
  return r;
}

QString TextToHtml(const QString& Text, bool LeadingBreak, const QString& FontName, int FontSize, bool MakeLinks) {
  if (Text.isEmpty()) return QString();
  const QStringList lines = SplitLines(EscapeHtmlText(Text));
  QString r;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (i > 0 || LeadingBreak) r += QStringLiteral("<BR>");
    r += MakeLinks ? LinkFirstUrl(lines[i]) : lines[i];
  }
  if (FontSize > 0)
    r = QStringLiteral("<FONT SIZE=\"%1\">").arg(PointsToHtmlFontSize(FontSize)) + r + QStringLiteral("</FONT>");
  if (!FontName.isEmpty())
    r = QStringLiteral("<FONT FACE=\"") + EscapeHtmlText(FontName) + QStringLiteral("\">") + r +
        QStringLiteral("</FONT>");
  return r;
}

QString LinkFirstUrl(const QString& Line) {
  const qsizetype start = AsciiIndexOf(Line, QStringLiteral("http://"));
  if (start < 0) return Line;
  // The address ends at a blank, comma, quote or angle bracket, written as
  // such or (in escaped text) as its entity.
  static const QString kEntityEnds[] = {QStringLiteral("&quot;"), QStringLiteral("&lt;"), QStringLiteral("&gt;")};
  qsizetype end = start;
  for (; end < Line.size(); ++end) {
    const QChar c = Line[end];
    if (c == QLatin1Char(' ') || c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('<') ||
        c == QLatin1Char('>'))
      break;
    bool entity = false;
    for (const auto& e : kEntityEnds) entity = entity || Line.mid(end, e.size()) == e;
    if (entity) break;
  }
  const QString url = Line.mid(start, end - start);
  return Line.left(start) + QStringLiteral("<A HREF=\"") + url + QStringLiteral("\">") + url +
         QStringLiteral("</A>") + Line.mid(end);
}

QString MakeHtmlLink(const QString& Text, const QString& Url, bool IsMail) {
  if (Url.isEmpty()) return EscapeHtmlText(Text);
  return QStringLiteral("<A HREF=\"") + (IsMail ? QStringLiteral("mailto:") : QString()) + EscapeHtmlText(Url) +
         QStringLiteral("\">") + EscapeHtmlText(Text) + QStringLiteral("</A>");
}

QString MakeMailtoLink(const QString& Address) { return MakeHtmlLink(Address, Address, true); }

QString MakeStyleBlock(const QString& Css) {
  if (Css.isEmpty()) return QString();
  return JoinLinesEachEnded({QStringLiteral("<style type=\"text/css\">"), QStringLiteral("<!--"), Css,
                             QStringLiteral("-->"), QStringLiteral("</Style>")});
}

QString WrapHtmlDocument(const QString& Body, const QString& Css) {
  // The style block ends with its own line end.
  return QStringLiteral("<HTML>\r\n<HEAD>\r\n") + MakeStyleBlock(Css) + QStringLiteral("</HEAD>\r\n<BODY>\r\n") +
         Body + QStringLiteral("\r\n</BODY>\r\n</HTML>");
}

QString CompleteHtmlDocument(const QString& Html, bool SetTitle, const QString& Title, bool RemovePre,
                             bool KeepDoctype) {
  QString r = Html;
  if (SetTitle) r = SetHtmlTitle(r, TextToHtml(Title));
  r = WrapLongHtmlLines(r);
  r = UnescapeAmpInUrls(r);
  if (RemovePre) {
    r = RemoveTextAnyCase(r, QStringLiteral("<PRE>"));
    r = RemoveTextAnyCase(r, QStringLiteral("</PRE>"));
  }
  if (!IsHtmlText(r))
    r = HasHtmlBodyTag(r) ? QStringLiteral("<HTML>\r\n") + r + QStringLiteral("\r\n</HTML>") : WrapHtmlDocument(r);
  if (!(KeepDoctype && HasHtmlDoctype(r)))
    r = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n") + r;
  return r;
}

QString InsertAtHtmlBodyStart(const QString& Html, const QString& Text) { return InsertIntoHtmlBody(Html, Text, true); }

QString InsertAtHtmlBodyEnd(const QString& Html, const QString& Text) { return InsertIntoHtmlBody(Html, Text, false); }

QString InsertIntoHtmlBody(const QString& Html, const QString& Text, bool AtStart) {
  if (Text.isEmpty()) return Html;
  QStringList lines = SplitLines(Html);
  TLinePlace place;
  if (AtStart) {
    place = FindBodyStart(lines, true);
    if (place.line < 0) place = FindBodyStart(lines, false);
  } else {
    place = FindBodyEnd(lines);
  }
  if (place.line < 0) return AtStart ? Text + kCrLf + Html : Html + kCrLf + Text;

  const QString first = lines[place.line].left(place.column);
  const QString second = lines[place.line].mid(place.column);
  if (first.isEmpty()) {
    lines.insert(place.line, Text);
  } else if (second.isEmpty()) {
    lines.insert(place.line + 1, Text);
  } else {
    lines[place.line] = first;
    lines.insert(place.line + 1, Text);
    lines.insert(place.line + 2, second);
  }
  return JoinLinesEachEnded(lines);
}

QString WrapLongHtmlLines(const QString& Html) {
  try {
    QStringList lines = SplitLines(Html);
    for (auto& line : lines)
      if (line.size() > kMaxHtmlLineLength) line = WrapLongLine(line);
    return lines.join(kCrLf);
  } catch (const std::exception&) {
    return Html;
  }
}

QString RemoveTextAnyCase(const QString& S, const QString& SubStr) {
  if (SubStr.isEmpty()) return S;
  QString r = S;
  for (int n = 0; n < 1001; ++n) {
    const qsizetype at = PosAnyCase(SubStr, r);
    if (at < 0) break;
    r.remove(at, SubStr.size());
  }
  return r;
}

qsizetype PosAnyCase(const QString& SubStr, const QString& S, qsizetype Offset) {
  qsizetype at = S.indexOf(SubStr, Offset);
  if (at >= 0) return at;
  const QString upper = AsciiUpper(SubStr);
  if (upper != SubStr && (at = S.indexOf(upper, Offset)) >= 0) return at;
  const QString lower = AsciiLower(SubStr);
  if (lower != SubStr && (at = S.indexOf(lower, Offset)) >= 0) return at;
  return -1;
}

bool IsHtmlText(const QString& S) { return ContainsNear(S, QStringLiteral("<HTML"), 200); }

bool HasHtmlTitleTag(const QString& S) { return ContainsNear(S, QStringLiteral("<TITLE>"), 300); }

bool HasHtmlBodyTag(const QString& S) { return ContainsNear(S, QStringLiteral("<BODY"), 1000); }

bool HasHtmlDoctype(const QString& S) { return ContainsNear(S, QStringLiteral("<!DOCTYPE"), 200); }

QString GetHtmlTitle(const QString& Html) {
  const qsizetype tag = AsciiIndexOf(Html, QStringLiteral("<TITLE>"));
  if (tag < 0) return QString();
  const qsizetype start = tag + 7;
  const qsizetype end = Html.indexOf(QLatin1Char('<'), start);
  if (end < 0) return QString();
  return Html.mid(start, end - start);
}

QString ExtractTagContent(const QString& Html, const QString& Tag) {
  if (Tag.isEmpty()) return QString();
  const QString open = Tag.startsWith(QLatin1Char('<')) ? Tag : QLatin1Char('<') + Tag + QLatin1Char('>');
  const QString close = QStringLiteral("</") + open.mid(1);
  const qsizetype start = PosAnyCase(open, Html);
  if (start < 0) return QString();
  const qsizetype from = start + open.size();
  const qsizetype end = PosAnyCase(close, Html, from);
  if (end < 0) return QString();
  return Html.mid(from, end - from);
}

qsizetype FindHtmlTag(const QString& Html) {
  for (const char* spelling : {"<HTML", "<html", "<Html"}) {
    const qsizetype at = Html.indexOf(QLatin1String(spelling));
    if (at >= 0) return at;
  }
  return -1;
}

QString AddHtmlTagAttribute(const QString& Html, const QString& Attribute) {
  const qsizetype at = FindHtmlTag(Html);
  if (at < 0) return Html;
  if (AsciiIndexOf(Html.mid(at, 100), Attribute) >= 0) return Html;
  QString r = Html;
  r.insert(at + 5, QLatin1Char(' ') + Attribute);
  return r;
}

int PointsToHtmlFontSize(int Points) {
  static const int kLimits[] = {8, 10, 12, 14, 18, 24};
  for (int i = 0; i < 6; ++i)
    if (Points <= kLimits[i]) return i + 1;
  return 7;
}

int HtmlFontSizeToPoints(int Size) {
  switch (Size) {
    case 1: return 8;
    case 2: return 10;
    case 4: return 14;
    case 5: return 18;
    case 6: return 24;
    case 7: return 36;
    default: return 12;
  }
}

QString ColorToHtmlColor(const QColor& Color) {
  const QColor rgb = Color.toRgb();
  return QStringLiteral("#%1%2%3")
      .arg(rgb.red(), 2, 16, QLatin1Char('0'))
      .arg(rgb.green(), 2, 16, QLatin1Char('0'))
      .arg(rgb.blue(), 2, 16, QLatin1Char('0'))
      .toUpper();
}

QColor HtmlColorToColor(const QString& S) {
  if (S.size() < 7) return QColor();
  int rgb[3];
  for (int k = 0; k < 3; ++k) {
    const int hi = AsciiHexDigit(S[1 + 2 * k]);
    const int lo = AsciiHexDigit(S[2 + 2 * k]);
    if (hi < 0 || lo < 0) return QColor();
    rgb[k] = hi * 16 + lo;
  }
  return QColor(rgb[0], rgb[1], rgb[2]);
}

QString UnescapeUrlText(const QString& S) {
  return AsciiReplaceAll(AsciiReplaceAll(S, QStringLiteral("%20"), QStringLiteral(" ")), QStringLiteral("&amp;"),
                         QStringLiteral("&"));
}

bool IsHttpUrl(const QString& S) {
  return AsciiStartsWith(S, QStringLiteral("http://")) || AsciiStartsWith(S, QStringLiteral("https://"));
}

bool IsHttpsUrl(const QString& S) { return AsciiStartsWith(S, QStringLiteral("https://")); }

bool IsFtpUrl(const QString& S) { return AsciiStartsWith(S, QStringLiteral("ftp://")); }

bool IsCssFile(const QString& FileName) { return IsFileExt(FileName, QStringLiteral(".css")); }

bool IsWesternCharSet(const QString& CharSet) {
  const QString lower = AsciiLower(CharSet);
  return lower == QStringLiteral("iso-8859-1") || lower == QStringLiteral("windows-1252");
}
