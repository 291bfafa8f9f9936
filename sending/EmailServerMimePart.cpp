#include "sending/EmailServerMimePart.h"

namespace {

// Position of the first ";" of Value outside double quotes; -1 when none.
qsizetype ParamStart(const QString& Value, qsizetype From = 0) {
  bool quoted = false;
  for (qsizetype i = From; i < Value.size(); ++i) {
    if (Value[i] == QLatin1Char('"')) quoted = !quoted;
    if (Value[i] == QLatin1Char(';') && !quoted) return i;
  }
  return -1;
}

QString Unquote(QString S) {
  S = S.trimmed();
  if (S.size() >= 2 && (S.front() == QLatin1Char('"') || S.front() == QLatin1Char('\'')) && S.back() == S.front())
    S = S.mid(1, S.size() - 2);
  return S;
}

}  // namespace

qsizetype TEmailServerPart2::IndexOfHeader(const QString& Name) const {
  const QString prefix = Name + QLatin1Char(':');
  for (qsizetype i = 0; i < Headers.size(); ++i)
    if (Headers[i].startsWith(prefix, Qt::CaseInsensitive)) return i;
  return -1;
}

QString TEmailServerPart2::GetHeader(const QString& Name) const {
  const qsizetype i = IndexOfHeader(Name);
  if (i < 0) return {};
  const QString value = Headers[i].mid(Name.size() + 1);
  const qsizetype end = ParamStart(value);
  return Unquote(end < 0 ? value : value.left(end));
}

QString TEmailServerPart2::GetHeaderParam(const QString& Name, const QString& Param) const {
  const qsizetype i = IndexOfHeader(Name);
  if (i < 0) return {};
  const QString value = Headers[i].mid(Name.size() + 1);
  for (qsizetype p = ParamStart(value); p >= 0;) {
    const qsizetype next = ParamStart(value, p + 1);
    const QString item = value.mid(p + 1, next < 0 ? -1 : next - p - 1).trimmed();
    const qsizetype eq = item.indexOf(QLatin1Char('='));
    if (eq > 0 && item.left(eq).trimmed().compare(Param, Qt::CaseInsensitive) == 0) return Unquote(item.mid(eq + 1));
    p = next;
  }
  return {};
}

void TEmailServerPart2::SetHeader(const QString& Name, const QString& Value) {
  const qsizetype i = IndexOfHeader(Name);
  const QString value = SanitizeHeaderValue(Value);
  if (value.isEmpty()) {
    if (i >= 0) Headers.removeAt(i);
    return;
  }
  if (i < 0) {
    Headers << Name + ": " + value;
    return;
  }
  const QString old = Headers[i].mid(Name.size() + 1);
  const qsizetype params = ParamStart(old);
  Headers[i] = Name + ": " + value + (params < 0 ? QString() : old.mid(params));
}

void TEmailServerPart2::SetHeaderParam(const QString& Name, const QString& Param, const QString& Value) {
  const qsizetype i = IndexOfHeader(Name);
  if (i < 0) return;
  const QString value = SanitizeHeaderValue(Value);
  QString line = Headers[i];
  const qsizetype colon = Name.size() + 1;
  for (qsizetype p = ParamStart(line, colon); p >= 0;) {
    const qsizetype next = ParamStart(line, p + 1);
    const QString item = line.mid(p + 1, next < 0 ? -1 : next - p - 1);
    const qsizetype eq = item.indexOf(QLatin1Char('='));
    if (eq > 0 && item.left(eq).trimmed().compare(Param, Qt::CaseInsensitive) == 0) {
      Headers[i] = line.left(p) + "; " + Param + "=" + value + (next < 0 ? QString() : line.mid(next));
      return;
    }
    p = next;
  }
  Headers[i] = line + "; " + Param + "=" + value;
}

void TEmailServerPart2::RemoveHeader(const QString& Name) {
  for (qsizetype i = IndexOfHeader(Name); i >= 0; i = IndexOfHeader(Name)) Headers.removeAt(i);
}

void TEmailServerPart2::Encode(TEncodingType Encoding) {
  static const QString cte = QStringLiteral("Content-Transfer-Encoding");
  if ((Encoding == etNoEncoding || Encoding == et7Bit) &&
      (HasEightBitData(RawContent) || HasLongLine(RawContent, MaxSmtpLineLength)))
    Encoding = etQuotedPrintable;
  switch (Encoding) {
    case etBase64:
      Content = EncodeBase64Lines(RawContent);
      SetHeader(cte, QStringLiteral("base64"));
      break;
    case etQuotedPrintable:
      Content = EncodeQuotedPrintable(RawContent);
      SetHeader(cte, QStringLiteral("quoted-printable"));
      break;
    case etNoEncoding:
      Content = RawContent;
      RemoveHeader(cte);
      break;
    case et7Bit:
      Content = RawContent;
      SetHeader(cte, QStringLiteral("7bit"));
      break;
  }
}
