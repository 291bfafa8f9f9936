/*
 * Turns the text lines that describe options into TAdvancedOption records and derives the name and
 * default value shown for them. ParseAdvancedOptionLine splits a line, converts the type text and
 * reports whether the line held an option. The functions keep no state of their own, but the
 * parser writes into the caller's record, so what that record held before can affect the result
 * for a short line.
 */
#include "dialogs/options/AdvancedOption.h"

#include "foundation/AsciiCase.h"

namespace {

constexpr int kAdvancedOptionFields = 6;

bool IsAsciiCapital(QChar C) { return C >= u'A' && C <= u'Z'; }

}  // namespace

QStringList SplitAdvancedOptionLine(const QString& Line) {
  QStringList fields;
  QString field;
  bool quoted = false;
  for (const QChar c : Line) {
    // A quote only switches the quoted state and is dropped itself, so "a,b",c gives the fields
    // a,b and c.
    if (c == u'"')
      quoted = !quoted;
    else if (c == u',' && !quoted) {
      fields << field.trimmed();
      field.clear();
    } else
      field += c;
  }
  // No comma follows the last field, so it is added here. An empty line therefore gives one empty
  // field, not an empty list.
  fields << field.trimmed();
  return fields;
}

TAdvancedOptionType AdvancedOptionTypeOf(const QString& Text) {
  if (SameText(Text, QStringLiteral("INTEGER"))) return TAdvancedOptionType::Integer;
  if (SameText(Text, QStringLiteral("BOOLEAN"))) return TAdvancedOptionType::Boolean;
  if (SameText(Text, QStringLiteral("XSTRING"))) return TAdvancedOptionType::XString;
  return TAdvancedOptionType::String;
}

TAdvancedOptionParse ParseAdvancedOptionLine(const QString& Line, TAdvancedOption& Option) {
  const QStringList f = SplitAdvancedOptionLine(Line);
  const auto n = f.size();
  if (n > 0) Option.Category = f[0];
  if (n > 1) Option.Section = f[1];
  if (n > 2) Option.Key = f[2];
  if (n > 3) Option.Type = AdvancedOptionTypeOf(f[3]);
  if (n > 4) Option.Default = f[4];
  if (n > 5) Option.Description = f[5];
  if (n >= kAdvancedOptionFields) return TAdvancedOptionParse::Option;
  // Section may still be the previous line's. A blank line is therefore skipped after an option
  // that has a section, but fails when Option was empty before.
  if (!Option.Category.isEmpty() || Option.Section.isEmpty()) return TAdvancedOptionParse::Fail;
  return TAdvancedOptionParse::Skip;
}

QString GetOptionDisplayName(const QString& Key) {
  QString name;
  for (qsizetype i = 0; i < Key.size(); ++i) {
    // Only the first capital of a run gets a blank: "MaxSize" becomes "Max Size", but "SMTPPort"
    // stays as it is.
    if (i > 0 && IsAsciiCapital(Key[i]) && !IsAsciiCapital(Key[i - 1])) name += u' ';
    name += Key[i];
  }
  // This works on the spaced name, so a key such as "UseAX" becomes "Use AX" and keeps its X.
  if (name.size() >= 3 && name.endsWith(QStringLiteral(" X"))) name.chop(2);
  return name;
}

QString GetOptionDefault(const TAdvancedOption& Option) {
  if (!Option.Default.isEmpty()) return Option.Default;
  switch (Option.Type) {
    case TAdvancedOptionType::Boolean: return QStringLiteral("False");
    case TAdvancedOptionType::Integer: return QStringLiteral("0");
    default: return QString();
  }
}
