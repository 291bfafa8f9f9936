/*
 * Turns message texts, phone numbers and template lines into the form a gateway post needs, and
 * hides a template's secret values in other text. The free functions keep no state. TSmsSecretMask
 * builds its list of secrets once, in the constructor, with ParseSmsParameter, IsSmsPlaceholder
 * and SmsUrlEncode; its other methods only read that list, so a changed template needs a new mask.
 */
#include "sending/sms/SmsText.h"

#include <algorithm>

namespace {

// Decides for ASCII only, as SmsUrlEncode settles bytes from 128 up before asking. A line feed
// falls under the first test and becomes "%0A".
bool EncodedAscii(char16_t C) {
  if (C < 32) return true;
  switch (C) {
    case ' ': case '"': case '#': case '%': case '&': case '*': case '+': case ',':
    case '.': case '/': case ':': case ';': case '<': case '=': case '>': case '?':
      return true;
    default:
      return false;
  }
}

// The byte must be unsigned: a negative char would index outside kHex. 0xE9 gives "%E9".
void AppendHex(QString& Out, unsigned char Byte) {
  static const char kHex[] = "0123456789ABCDEF";
  Out += QLatin1Char('%');
  Out += QLatin1Char(kHex[Byte >> 4]);
  Out += QLatin1Char(kHex[Byte & 15]);
}

}  // namespace

QString SmsUrlEncode(const QString& Value) {
  QString out;
  out.reserve(Value.size() * 3);
  const QByteArray bytes = Value.toUtf8();
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b == '\r') continue;
    if (b >= 128 || EncodedAscii(b))
      AppendHex(out, b);
    else
      out += QLatin1Char(char(b));
  }
  return out;
}

QString NormalizeSmsNumber(const QString& Number, const QString& Prefix, bool AddPlus) {
  bool international = Number.trimmed().startsWith(QLatin1Char('+'));
  qsizetype start = 0;
  while (start < Number.size() && (Number[start] == QLatin1Char('+') || Number[start] == QLatin1Char(' '))) ++start;
  QString result;
  for (qsizetype i = start; i < Number.size(); ++i) {
    const QChar c = Number[i];
    if (c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('(') || c == QLatin1Char(')')) continue;
    result += c;
  }
  // "00" is the international call prefix: what follows is already the
  // country code, so it is dropped rather than given the default prefix.
  if (!international && result.startsWith(QLatin1String("00"))) {
    international = true;
    result.remove(0, 2);
  }
  // Runs after "00" is gone, so "0064 21 555" is already "6421555" and keeps its country code.
  // With Prefix "64", "(021) 555-12" is first "02155512", then "642155512".
  if (!result.isEmpty() && !Prefix.isEmpty() && result.startsWith(QLatin1Char('0'))) {
    qsizetype zeros = 0;
    while (zeros < result.size() && result[zeros] == QLatin1Char('0')) ++zeros;
    result = Prefix + result.mid(zeros);
    international = true;
  }
  if (AddPlus && international) result.prepend(QLatin1Char('+'));
  return result;
}

int CountSmsCharacters(const QString& Text) {
  int count = 0;
  for (const QChar c : Text) {
    switch (c.unicode()) {
      case '\n': break;
      case '\r': case '[': case '\\': case ']': case '^': case '{': case '|': case '}': case '~': case 0x20AC:
        count += 2;
        break;
      default:
        // The second half of a surrogate pair adds nothing.
        if (!c.isLowSurrogate()) ++count;
    }
  }
  return count;
}

bool IsValidPhoneNumber(const QString& Text) {
  const QString t = Text.trimmed();
  // Tested before t[0] is read, so an empty text never gets that far.
  if (t.size() < 6) return false;
  const QChar first = t[0];
  if (!(first == QLatin1Char('+') || first == QLatin1Char('-') || (first >= QLatin1Char('0') && first <= QLatin1Char('9'))))
    return false;
  return std::any_of(t.begin(), t.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

bool IsSmsPlaceholder(const QString& Value) {
  return Value.compare(QLatin1String("%Recipient%"), Qt::CaseInsensitive) == 0 ||
         Value.compare(QLatin1String("%Text%"), Qt::CaseInsensitive) == 0 ||
         Value.compare(QLatin1String("%Sender%"), Qt::CaseInsensitive) == 0;
}

TSmsParameter ParseSmsParameter(const QString& Line) {
  const qsizetype eq = Line.indexOf(QLatin1Char('='));
  // Both parts stay empty without "=". Only the first "=" splits: "key=a=b" has the value "a=b".
  if (eq < 0) return {};
  return {Line.left(eq).trimmed(), Line.mid(eq + 1).trimmed()};
}

// ---- TSmsSecretMask ----

TSmsSecretMask::TSmsSecretMask(const QStringList& Template) : fTemplate(Template) {
  for (const QString& line : Template) {
    const TSmsParameter p = ParseSmsParameter(line);
    // Replacing values of one to three characters would blot out ordinary words and numbers in an
    // answer. MaskedTemplate does not use this list for whole values, so it hides short ones too.
    if (p.Value.size() < 4 || IsSmsPlaceholder(p.Value)) continue;
    fSecrets << p.Value << SmsUrlEncode(p.Value);
  }
  fSecrets.removeDuplicates();
  // Longest first, because a secret may contain another: with "abcd" replaced before "abcd1234",
  // the rest "1234" would stay readable.
  std::sort(fSecrets.begin(), fSecrets.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
}

QStringList TSmsSecretMask::MaskedTemplate() const {
  QStringList out;
  for (const QString& line : fTemplate) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    const TSmsParameter p = ParseSmsParameter(line);
    // These lines have no value to hide, but their text may still hold a secret of another line,
    // hence Scrub.
    if (eq < 0 || p.Value.isEmpty() || IsSmsPlaceholder(p.Value))
      out << Scrub(line);
    else
      out << line.left(eq + 1) + Mask();
  }
  return out;
}

QString TSmsSecretMask::MaskedParameter(const QString& Name, const QString& EncodedValue, bool IsPlaceholder) const {
  if (IsPlaceholder || EncodedValue.isEmpty()) return Name + QLatin1Char('=') + EncodedValue;
  return Name + QLatin1Char('=') + Mask();
}

QString TSmsSecretMask::Scrub(const QString& Text) const {
  QString out = Text;
  // Ignoring case also catches an encoded value echoed with lower-case digits, such as "%2b" for
  // "%2B".
  for (const QString& secret : fSecrets) out.replace(secret, Mask(), Qt::CaseInsensitive);
  return out;
}
