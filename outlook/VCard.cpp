#include "outlook/VCard.h"

#include <QStringList>

QString TVCard::Value(const QString& Name) const {
  for (const TVCardProperty& p : Properties)
    if (p.Name.compare(Name, Qt::CaseInsensitive) == 0) return p.Value;
  return QString();
}

QList<const TVCardProperty*> TVCard::All(const QString& Name) const {
  QList<const TVCardProperty*> r;
  for (const TVCardProperty& p : Properties)
    if (p.Name.compare(Name, Qt::CaseInsensitive) == 0) r.append(&p);
  return r;
}

void TVCard::Set(const QString& Name, const QString& Value, const QString& Params) {
  if (Value.isEmpty()) {
    Remove(Name);
    return;
  }
  for (TVCardProperty& p : Properties)
    if (p.Name.compare(Name, Qt::CaseInsensitive) == 0 && p.Params.compare(Params, Qt::CaseInsensitive) == 0) {
      p.Value = Value;
      return;
    }
  Add(Name, Value, Params);
}

void TVCard::Remove(const QString& Name) {
  Properties.removeIf([&](const TVCardProperty& p) { return p.Name.compare(Name, Qt::CaseInsensitive) == 0; });
}

void TVCard::Add(const QString& Name, const QString& Value, const QString& Params) {
  Properties.append({Name.toUpper(), Params, Value});
}

QString EscapeVCardText(const QString& Text) {
  QString r;
  for (QChar c : Text) {
    switch (c.unicode()) {
      case '\\': r += QStringLiteral("\\\\"); break;
      case ',': r += QStringLiteral("\\,"); break;
      case ';': r += QStringLiteral("\\;"); break;
      case '\n': r += QStringLiteral("\\n"); break;
      case '\r': break;
      default: r += c;
    }
  }
  return r;
}

QStringList SplitVCardComponents(const QString& Value, QChar Separator) {
  QStringList parts{QString()};
  for (qsizetype i = 0; i < Value.size(); ++i) {
    if (Value[i] == u'\\' && i + 1 < Value.size()) {
      parts.last() += Value[i];
      parts.last() += Value[++i];
    } else if (Value[i] == Separator) {
      parts.append(QString());
    } else {
      parts.last() += Value[i];
    }
  }
  return parts;
}

QString UnescapeVCardText(const QString& Text) {
  QString r;
  for (qsizetype i = 0; i < Text.size(); ++i) {
    if (Text[i] == u'\\' && i + 1 < Text.size()) {
      const QChar n = Text[++i];
      r += (n == u'n' || n == u'N') ? QChar(u'\n') : n;
    } else {
      r += Text[i];
    }
  }
  return r;
}

bool IsStructuredVCardProperty(const QString& Name) {
  return Name == u"N" || Name == u"ADR" || Name == u"CATEGORIES" || Name == u"GENDER";
}

namespace {

// The position of the ":" that ends the name and parameters (outside quotes).
qsizetype ValueStart(const QString& Line) {
  bool quoted = false;
  for (qsizetype i = 0; i < Line.size(); ++i) {
    if (Line[i] == u'"') quoted = !quoted;
    else if (Line[i] == u':' && !quoted) return i;
  }
  return -1;
}

}  // namespace

TVCard ParseVCard(const QByteArray& Text) {
  QStringList lines;
  for (QString line : QString::fromUtf8(Text).split(u'\n')) {
    if (line.endsWith(u'\r')) line.chop(1);
    if (!lines.isEmpty() && (line.startsWith(u' ') || line.startsWith(u'\t')))
      lines.last() += line.mid(1);
    else
      lines.append(line);
  }
  TVCard card;
  bool inside = false;
  for (const QString& line : lines) {
    const qsizetype colon = ValueStart(line);
    if (colon <= 0) continue;
    QString head = line.left(colon);
    const QString value = line.mid(colon + 1);
    const qsizetype semi = head.indexOf(u';');
    QString name = (semi < 0 ? head : head.left(semi)).toUpper();
    const QString params = semi < 0 ? QString() : head.mid(semi + 1);
    if (const qsizetype dot = name.indexOf(u'.'); dot >= 0) name = name.mid(dot + 1);
    if (name == u"BEGIN" && value.compare(u"VCARD", Qt::CaseInsensitive) == 0) {
      inside = true;
      continue;
    }
    if (name == u"END") break;
    if (!inside || name == u"VERSION") continue;
    card.Properties.append({name, params, IsStructuredVCardProperty(name) ? value : UnescapeVCardText(value)});
  }
  return card;
}

namespace {

void AppendFolded(QByteArray& Out, const QByteArray& Line) {
  qsizetype start = 0;
  qsizetype limit = 75;
  while (Line.size() - start > limit) {
    qsizetype cut = start + limit;
    while (cut > start && (static_cast<unsigned char>(Line[cut]) & 0xC0) == 0x80) --cut;
    Out += Line.mid(start, cut - start);
    Out += "\r\n ";
    start = cut;
    limit = 74;  // the blank that starts a continuation counts
  }
  Out += Line.mid(start);
  Out += "\r\n";
}

}  // namespace

QByteArray WriteVCard(const TVCard& Card) {
  QByteArray out = "BEGIN:VCARD\r\nVERSION:4.0\r\n";
  for (const TVCardProperty& p : Card.Properties) {
    QString line = p.Name;
    if (!p.Params.isEmpty()) line += u';' + p.Params;
    line += u':' + (IsStructuredVCardProperty(p.Name) ? p.Value : EscapeVCardText(p.Value));
    AppendFolded(out, line.toUtf8());
  }
  out += "END:VCARD\r\n";
  return out;
}
