#include "foundation/TextSplitting.h"

#include "foundation/AsciiCase.h"
#include "foundation/TrimRoutines.h"

void SplitToList(QStringList& List, const QString& S, QChar Delimiter, bool KeepEmpty,
                 bool HonourQuotes, bool TrimItems) {
  List.clear();
  if (S.isEmpty() || (S.size() == 1 && S[0] == Delimiter)) return;
  const QString text = S + Delimiter;  // closes the last item
  const qsizetype n = text.size();
  QString item;
  bool inQuotes = false;
  bool keptQuote = false;  // the last character appended was a double quote
  const auto addItem = [&] {
    if (TrimItems) item = TrimStr(item);
    if (!item.isEmpty() || KeepEmpty) List.append(item);
    item.clear();
    keptQuote = false;
  };
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (HonourQuotes && !inQuotes && c == u'"' && item.isEmpty()) {
      inQuotes = true;
      continue;
    }
    if (inQuotes && c == u'"' && !keptQuote && (i + 1 == n || text[i + 1] == Delimiter)) {
      inQuotes = false;
      continue;
    }
    if (inQuotes || c != Delimiter) {
      if (c == u'"' && keptQuote) {
        keptQuote = false;  // the second quote of a doubled pair
      } else {
        item.append(c);
        keptQuote = c == u'"';
      }
      continue;
    }
    addItem();
  }
  // A quote that is never closed: the rest is the last item, without the
  // delimiter appended above.
  if (inQuotes) {
    item.chop(1);
    addItem();
  }
}

void CommaTextToList(QStringList& List, const QString& S, bool HonourQuotes, bool TrimItems) {
  SplitToList(List, S, u',', false, HonourQuotes, TrimItems);
}

void SplitByDelimiter(QStringList& List, const QString& S, const QString& Delimiter,
                      bool KeepEmpty, bool StripQuotes, bool DelimitersInQuotes) {
  List.clear();
  if (S.isEmpty() || S == Delimiter) return;
  const auto addItem = [&](QString item) {
    item = TrimStr(item);
    if (StripQuotes) {
      if (item.startsWith(u'"')) item.remove(0, 1);
      if (item.endsWith(u'"')) item.chop(1);
    }
    if (!item.isEmpty() || KeepEmpty) List.append(item);
  };
  if (Delimiter.isEmpty()) {
    addItem(S);
    return;
  }
  QString rest = S;
  if (!(Delimiter.size() == 1 && rest.endsWith(Delimiter))) rest += Delimiter;
  for (;;) {
    qsizetype from = 0;
    if (StripQuotes && DelimitersInQuotes && rest.startsWith(u'"')) {
      const qsizetype closing = rest.indexOf(u'"', 1);
      if (closing > 0) from = closing;
    }
    const qsizetype pos = rest.indexOf(Delimiter, from);
    if (pos < 0) {  // only after a quoted item that swallowed the final delimiter
      addItem(rest);
      return;
    }
    addItem(rest.left(pos));
    rest.remove(0, pos + Delimiter.size());
    if (rest.isEmpty() || rest == Delimiter) return;
  }
}

QString JoinStringList(const QStringList& List, const QString& Separator, bool SkipEmpty) {
  QString r;
  bool first = true;
  for (const QString& item : List) {
    if (SkipEmpty && item.isEmpty()) continue;
    if (!first) r += Separator;
    r += item;
    first = false;
  }
  return r;
}

QString JoinWithSeparator(const QString& A, const QString& B, const QString& Separator) {
  return (!A.isEmpty() && !B.isEmpty()) ? A + Separator + B : A + B;
}

bool IsInCommaText(const QString& Item, const QString& List, bool AllowBlankAfterComma) {
  if (Item.isEmpty() || List.isEmpty()) return false;
  if (AsciiIndexOf(u',' + List + u',', u',' + Item + u',') >= 0) return true;
  return AllowBlankAfterComma &&
         AsciiIndexOf(QStringLiteral(", ") + List + u',', QStringLiteral(", ") + Item + u',') >= 0;
}

static bool IsBlank(QChar c) { return c.unicode() >= 1 && c.unicode() <= 32; }

QStringList CommaTextToItems(const QString& S) {
  QStringList items;
  const qsizetype n = S.size();
  qsizetype i = 0;
  while (i < n && IsBlank(S[i])) ++i;
  while (i < n) {
    QString item;
    if (S[i] == u'"') {
      ++i;
      while (i < n) {
        if (S[i] == u'"') {
          if (i + 1 < n && S[i + 1] == u'"') {
            item += u'"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        item += S[i++];
      }
    } else {
      const qsizetype start = i;
      while (i < n && S[i].unicode() > 32 && S[i] != u',') ++i;
      item = S.mid(start, i - start);
    }
    items.append(item);
    while (i < n && IsBlank(S[i])) ++i;
    if (i < n && S[i] == u',') {
      if (i + 1 == n) items.append(QString());
      do ++i;
      while (i < n && IsBlank(S[i]));
    }
  }
  return items;
}

QString ItemsToCommaText(const QStringList& Items) {
  if (Items.size() == 1 && Items[0].isEmpty()) return QStringLiteral("\"\"");
  QStringList parts;
  for (const QString& item : Items) {
    bool quote = false;
    for (QChar c : item)
      if (c.unicode() <= 32 || c == u'"' || c == u',') quote = true;
    if (quote) {
      QString q = item;
      q.replace(u'"', QStringLiteral("\"\""));
      parts.append(u'"' + q + u'"');
    } else {
      parts.append(item);
    }
  }
  return parts.join(u',');
}

QString CommaTextToLines(const QString& S) {
  QString r;
  for (const QString& item : CommaTextToItems(S)) r += item + QStringLiteral("\r\n");
  return r;
}

QString LinesToCommaText(const QString& S) {
  QString text = S;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  QStringList lines = text.split(u'\n');
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return ItemsToCommaText(lines);
}
