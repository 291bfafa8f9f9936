/*
 * Translates the mail client's contact property names into vCard lines and back. The getter and
 * the setter search in the same order: whole-line fields, components of N and ADR, the numbered
 * e-mail addresses, the specially converted values, and finally an "X-QVT-" line for other names.
 * A new mapping has to be added to both sides, or to the shared tables, for a value to read back
 * as it was written. The functions hold no state of their own; the setters change only the TVCard
 * passed in, which the caller has to write out. Names are compared without regard to case.
 */
#include "outlook/ContactCard.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include "foundation/DateRoutines.h"
#include "foundation/DateTimeText.h"
#include "foundation/LanguageCodes.h"
#include "platform/MailClient.h"

namespace {

[[noreturn]] void FailCard(const QString& Text) { throw EMailClientError(Text); }

bool IsCardProperty(const QString& Key, const char* Name) { return Key.compare(QLatin1String(Name), Qt::CaseInsensitive) == 0; }

// A property kept whole in one card line.
struct TCardField {
  const char* Property;
  const char* Name;
  const char* Params;
};
// The first entry whose Property matches decides. FullName and DLName share FN, so setting one
// changes what the other returns. The TEL entries differ only in Params; an empty Params accepts a
// line with whatever parameters it has.
const TCardField kCardFields[] = {
    {"FullName", "FN", ""},
    {"DLName", "FN", ""},
    {"CompanyName", "ORG", ""},
    {"JobTitle", "TITLE", ""},
    {"BusinessTelephoneNumber", "TEL", "TYPE=work,voice"},
    {"BusinessFaxNumber", "TEL", "TYPE=work,fax"},
    {"HomeTelephoneNumber", "TEL", "TYPE=home,voice"},
    {"MobileTelephoneNumber", "TEL", "TYPE=cell"},
    {"Body", "NOTE", ""},
};

// A property kept as one component of a structured line.
struct TCardComponent {
  const char* Property;
  const char* Name;
  int Index;
  // The setter pads the line to this many components, so an address always has its seven positions
  // even when only the city is set.
  int Count;  // components of the line
};
// Index is the zero-based position between the semicolons: in an N value "A;B;C", FirstName has
// index 1 and gives "B".
const TCardComponent kCardComponents[] = {
    {"LastName", "N", 0, 5},
    {"FirstName", "N", 1, 5},
    {"MiddleName", "N", 2, 5},
    {"Title", "N", 3, 5},
    {"MailingAddressStreet", "ADR", 2, 7},
    {"MailingAddressCity", "ADR", 3, 7},
    {"MailingAddressState", "ADR", 4, 7},
    {"MailingAddressPostalCode", "ADR", 5, 7},
    {"MailingAddressCountry", "ADR", 6, 7},
};

// A card property name for a property without its own: "X-QVT-" and the name.
QString ExtraCardName(const QString& Property) {
  // Only ASCII letters, digits and "-" may stand in a card property name; other characters, such
  // as ":" or ";", would change how the line is read back.
  for (QChar c : Property)
    if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'-')
      FailCard(QStringLiteral("The property name \"%1\" is not valid").arg(Property));
  return QStringLiteral("X-QVT-") + Property.toUpper();
}

// This date stands for "no birthday" towards the client. The getter returns it for a missing BDAY,
// and the setter turns it back into a removed line, so reading and writing back stores no false
// date.
const QDate kNoBirthday(4501, 1, 1);

// Tries the program's short format first, then ISO, then the compact form the setter writes. The
// result is invalid when none fits.
QDate ParseDate(const QString& Text) {
  const QString t = Text.trimmed();
  QDate d = QDate::fromString(t, ShortDateFormat());
  if (!d.isValid()) d = QDate::fromString(t, Qt::ISODate);
  if (!d.isValid()) d = QDate::fromString(t, QStringLiteral("yyyyMMdd"));
  return d;
}

// The items of a CATEGORIES value (commas not escaped separate them).
QStringList CategoryItems(const QString& Value) {
  // Splits before unescaping, so an escaped comma stays inside its category and does not end it.
  const QStringList items = SplitVCardComponents(Value, u',');
  QStringList r;
  for (const QString& item : items) {
    const QString text = UnescapeVCardText(item).trimmed();
    if (!text.isEmpty()) r.append(text);
  }
  return r;
}

}  // namespace

QString NoBirthdayText() { return DateToShortText(EncodeDateTime(kNoBirthday)); }

QString ContactCardProperty(const TVCard& Card, const QString& Name) {
  for (const TCardField& f : kCardFields)
    if (IsCardProperty(Name, f.Property)) {
      // For an entry with Params the line's whole parameter text has to be equal, apart from case.
      // The first matching line wins, and a known property without one returns '' rather than
      // falling through to the "X-QVT-" name.
      for (const TVCardProperty* p : Card.All(QLatin1String(f.Name)))
        if (!*f.Params || p->Params.compare(QLatin1String(f.Params), Qt::CaseInsensitive) == 0) return p->Value;
      return QString();
    }
  for (const TCardComponent& c : kCardComponents)
    if (IsCardProperty(Name, c.Property)) {
      const QStringList parts = SplitVCardComponents(Card.Value(QLatin1String(c.Name)));
      // Other programs may write fewer components, so the position is checked first; a missing one
      // reads as ''.
      return parts.size() > c.Index ? UnescapeVCardText(parts[c.Index]) : QString();
    }
  for (int i = 1; i <= 3; ++i)
    if (IsCardProperty(Name, QStringLiteral("Email%1Address").arg(i).toLatin1().constData())) {
      // The number in the name is the position among the EMAIL lines, counted from 1:
      // Email2Address is all[1].
      const auto all = Card.All(QStringLiteral("EMAIL"));
      return all.size() >= i ? all[i - 1]->Value : QString();
    }
  if (IsCardProperty(Name, "Birthday")) {
    const QDate d = ParseDate(Card.Value(QStringLiteral("BDAY")));
    return d.isValid() ? DateToShortText(EncodeDateTime(d)) : NoBirthdayText();
  }
  if (IsCardProperty(Name, "Gender")) {
    // GENDER may carry a second component with free text; only the first counts. Values other than
    // F and M, and a missing line, give "0".
    const QString sex = SplitVCardComponents(Card.Value(QStringLiteral("GENDER"))).value(0).trimmed().toUpper();
    return sex == u"F" ? QStringLiteral("1") : sex == u"M" ? QStringLiteral("2") : QStringLiteral("0");
  }
  if (IsCardProperty(Name, "Language")) {
    const QString tag = Card.Value(QStringLiteral("LANG"));
    // Only the first two letters are looked up, so "en-US" is found as "en". A tag without a known
    // name is returned unchanged.
    const QString name = LanguageCodeToName(tag.left(2));
    return name.isEmpty() ? tag : name;
  }
  if (IsCardProperty(Name, "Categories")) return CategoryItems(Card.Value(QStringLiteral("CATEGORIES"))).join(QStringLiteral(", "));
  if (IsCardProperty(Name, "LastModificationTime")) return Card.Value(QStringLiteral("REV"));
  return Card.Value(ExtraCardName(Name));
}

void SetContactCardProperty(TVCard& Card, const QString& Name, const QString& Value) {
  for (const TCardField& f : kCardFields)
    if (IsCardProperty(Name, f.Property)) {
      Card.Set(QLatin1String(f.Name), Value, QLatin1String(f.Params));
      return;
    }
  for (const TCardComponent& c : kCardComponents)
    if (IsCardProperty(Name, c.Property)) {
      // The whole line is read, one component replaced and the line written back, so the other
      // parts survive. They stay escaped throughout; only the new value is escaped here.
      QStringList parts = SplitVCardComponents(Card.Value(QLatin1String(c.Name)));
      while (parts.size() < c.Count) parts.append(QString());
      parts[c.Index] = EscapeVCardText(Value);
      // When the last filled component is cleared, the line is removed; otherwise bare semicolons
      // would remain as a value.
      const bool empty = std::all_of(parts.begin(), parts.end(), [](const QString& p) { return p.isEmpty(); });
      Card.Set(QLatin1String(c.Name), empty ? QString() : parts.join(u';'));
      return;
    }
  for (int i = 1; i <= 3; ++i)
    if (IsCardProperty(Name, QStringLiteral("Email%1Address").arg(i).toLatin1().constData())) {
      QStringList emails;
      // The addresses are copied out before Remove() takes the lines away, then added again in the
      // same order, because that order numbers them.
      for (const TVCardProperty* p : Card.All(QStringLiteral("EMAIL"))) emails.append(p->Value);
      while (emails.size() < i) emails.append(QString());
      emails[i - 1] = Value;
      Card.Remove(QStringLiteral("EMAIL"));
      for (const QString& e : emails)
        if (!e.isEmpty()) Card.Add(QStringLiteral("EMAIL"), e);
      return;
    }
  if (IsCardProperty(Name, "Birthday")) {
    const QDate d = ParseDate(Value);
    // An empty or unreadable date removes BDAY, as 1 January 4501 does.
    Card.Set(QStringLiteral("BDAY"), d.isValid() && d != kNoBirthday ? d.toString(QStringLiteral("yyyyMMdd")) : QString());
    return;
  }
  if (IsCardProperty(Name, "Gender")) {
    const QString v = Value.trimmed();
    Card.Set(QStringLiteral("GENDER"), v == u"1" ? QStringLiteral("F") : v == u"2" ? QStringLiteral("M") : QString());
    return;
  }
  if (IsCardProperty(Name, "Language")) {
    // A language without a known code is kept as given, and the getter returns such text as it is.
    const QString code = LanguageNameToCode(Value.trimmed(), QString());
    Card.Set(QStringLiteral("LANG"), code.isEmpty() ? Value.trimmed() : code.toLower());
    return;
  }
  if (IsCardProperty(Name, "Categories")) {
    QStringList items;
    // Semicolons and commas both separate here, and empty items are dropped: "Work; Home,," is
    // stored as "Work,Home". Each item is escaped on its own, before the separating commas are
    // added.
    for (const QString& item : QString(Value).replace(u';', u',').split(u',')) {
      const QString text = item.trimmed();
      if (!text.isEmpty()) items.append(EscapeVCardText(text));
    }
    Card.Set(QStringLiteral("CATEGORIES"), items.join(u','));
    return;
  }
  // REV is written by StampContactCard() alone; without this check the name would end up as an
  // "X-QVT-" line.
  if (IsCardProperty(Name, "LastModificationTime")) FailCard(QStringLiteral("The property %1 cannot be changed").arg(Name));
  Card.Set(ExtraCardName(Name), Value);
}

void StampContactCard(TVCard& Card) {
  // Written in UTC with a literal Z, the first form ContactTimeToLocal() tries.
  Card.Set(QStringLiteral("REV"),
           DateTimeToQDateTime(CurrentDateTime()).toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")));
}

TDateTime ContactTimeToLocal(const QString& Text) {
  const QString t = Text.trimmed();
  QDateTime utc = QDateTime::fromString(t, QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
  if (utc.isValid()) {
    // The Z in the pattern is plain text to Qt, so the parsed value counts as local time.
    // setTimeSpec() relabels the same digits as UTC without converting them; toLocalTime() below
    // does the conversion. For a zone one hour ahead, 120000Z gives 13:00.
    utc.setTimeSpec(Qt::UTC);
  } else {
    utc = QDateTime::fromString(t, Qt::ISODate);
    // An ISO text without a zone is already local and must not be shifted, so it goes to the
    // general parser, as does unreadable text; 0 is the result when that fails too.
    if (!utc.isValid() || utc.timeSpec() == Qt::LocalTime) return StrToDateTimeDefault(t, 0);
  }
  return QDateTimeToDateTime(utc.toLocalTime());
}
