/*
 * Reads one recipient row through the chosen columns and searches the rows for an address. Nothing
 * is cached, so a change to Columns or Values shows in the next call. FullName asks Address for
 * the name inside a bracketed value, while Address asks FullName only for a value without
 * brackets, so the two cannot call each other in a loop.
 */
#include "tasks/recipientfile/RecipientRowValues.h"

#include "foundation/NameRoutines.h"

namespace {

// The closing bracket must come after the opening one: "a> <b" does not count.
bool IsBracketed(const QString& S) {
  const qsizetype angle = S.indexOf(u'<'), square = S.indexOf(u'[');
  return (angle >= 0 && S.indexOf(u'>', angle) > angle) || (square >= 0 && S.indexOf(u']', square) > square);
}

}  // namespace

TSmtpAddress TRecipientRowValues::Address() const {
  const QString value = Column(Columns.Address);
  TSmtpAddress a;
  if (IsBracketed(value)) {
    QString text = value;
    if (!text.contains(u'<')) text.replace(u'[', u'<').replace(u']', u'>');
    SetSmtpAddressText(a, text);
    return a;
  }
  a.Email = value;
  a.Name = FullName(false);
  return a;
}

QString TRecipientRowValues::Phone() const {
  const QString value = Column(Columns.Address);
  const qsizetype open = value.indexOf(u'<');
  if (open < 0) return value;
  const qsizetype close = value.indexOf(u'>', open);
  // Without a closing ">" the length -1 takes the rest of the text. For "Phone <+49 170 1234>"
  // open is 6 and close 19, which gives the 12 characters from position 7.
  return value.mid(open + 1, close < 0 ? -1 : close - open - 1).trimmed();
}

QString TRecipientRowValues::FullName(bool UseAddressName) const {
  if (Columns.FullNameChecked && Columns.FullName >= 0) return Column(Columns.FullName);
  if (UseAddressName) {
    const QString value = Column(Columns.Address);
    if (IsBracketed(value)) {
      const QString name = Address().Name.trimmed();
      if (!name.isEmpty()) return name;
    }
  }
  const QString first = Columns.FirstNameChecked ? Column(Columns.FirstName) : QString();
  const QString last = Columns.LastNameChecked ? Column(Columns.LastName) : QString();
  // A last name without a first name gives an empty result, not the last name alone.
  return !first.isEmpty() && !last.isEmpty() ? first + u' ' + last : first;
}

QString TRecipientRowValues::FirstName() const {
  if (Columns.FirstNameChecked && Columns.FirstName >= 0) return Column(Columns.FirstName);
  // Without a ticked column the name is cut out of FullName, which may itself come from the
  // address.
  return ExtractFirstName(FullName(), true);
}

QString TRecipientRowValues::LastName() const {
  if (Columns.LastNameChecked && Columns.LastName >= 0) return Column(Columns.LastName);
  return ExtractLastName(FullName());
}

// The fixed names are tested before the columns, so a column called "Email" yields the parsed
// address and not its raw text. Value is left untouched when the result is false.
bool TRecipientRowValues::FieldValue(const QString& Name, QString& Value) const {
  const QString upper = Name.trimmed().toUpper();
  if (upper == u"INDEX" || upper == u"USERID" || upper == u"MEMBER ID" || upper == u"MEMBERID") {
    Value = QString::number(RowNumber);
    return true;
  }
  if (upper == u"EMAIL") Value = Address().Email;
  else if (upper == u"MOBILEDISPLAY") Value = Phone();
  else if (upper == u"FULLNAME") Value = FullName();
  else if (upper == u"FIRSTNAME") Value = FirstName();
  else if (upper == u"LASTNAME") Value = LastName();
  else {
    qsizetype index = -1;
    // "Member Number" is tried as it stands and then as "Member_Number"; a name without a blank
    // gets one pass.
    for (const QString& candidate : {Name.trimmed(), QString(Name.trimmed()).replace(u' ', u'_')}) {
      for (qsizetype i = 0; i < Names.size() && index < 0; ++i)
        if (Names[i].compare(candidate, Qt::CaseInsensitive) == 0) index = i;
      if (index >= 0 || !Name.contains(u' ')) break;
    }
    if (index < 0) return false;
    // A row shorter than the column list gives an empty value here.
    Value = Values.value(index);
  }
  return true;
}

// The current row is tried last: with 4 rows and Current 2 the order is 3, 0, 1, 2. Current -1
// searches all rows in the first loop.
int FindAddressIndex(int Count, int Current, const QString& Text, const std::function<QString(int Row)>& AddressText) {
  if (Text.isEmpty() || Count <= 0) return -1;
  const auto matches = [&](int Row) { return AddressText(Row).contains(Text, Qt::CaseInsensitive); };
  for (int r = Current + 1; r < Count; ++r)
    if (matches(r)) return r;
  for (int r = 0; r <= Current && r < Count; ++r)
    if (matches(r)) return r;
  return -1;
}
