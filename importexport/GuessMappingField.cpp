/*
 * Maps a column header of an import file to a destination code. A fixed table is searched from the
 * front and the first hit ends the search, so the order of its records decides between patterns
 * that overlap; the custom fields are asked only when no record hits.
 */
#include "importexport/GuessMappingField.h"

#include "importexport/ImportDestinations.h"

const QList<TGuessMappingField>& GuessMappingFields() {
  // "Email address" begins with "EMAIL" and gets 0. A new prefix record also catches longer
  // headers, so it belongs after the records it would hide.
  static const QList<TGuessMappingField> table = {
      {"E-MAIL", false, 0},          {"EMAIL", false, 0},         {"GROUP", false, 1},
      {"CATEGORY", false, 1},        {"Full Name", false, 2},     {"FULLNAME", false, 2},
      {"NAME", true, 2},             {"TITLE", true, 3},          {"SALUTATION", false, 3},
      {"First Name", false, 4},      {"FIRSTNAME", false, 4},     {"Last Name", false, 5},
      {"LASTNAME", false, 5},        {"SURNAME", false, 5},       {"COMPANY", true, 6},
      {"Organ", false, 6},           {"ADDRESS", false, 7},       {"CITY", false, 8},
      {"STATE", false, 9},           {"Region", false, 9},        {"County", false, 9},
      {"State/Province", true, 9},   {"Prov", false, 9},          {"ZIP", false, 10},
      {"ZIP/Postcode", true, 10},    {"Postcode", true, 10},      {"Postal code", true, 10},
      {"Postalcode", true, 10},      {"COUNTRY", false, 11},      {"PHONE", false, 12},
      {"HOMEPHONE", false, 12},      {"HOME PHONE", false, 12},   {"MOBILE", false, 13},
      {"CELL", false, 13},           {"FAX", false, 14},          {"facsimile", false, 14},
      {"BIRTH", false, 15},          {"SEX", false, 16},          {"GENDER", false, 16},
      {"LANG", false, 17},           {"Insertion Date", true, 18}, {"Join Date", false, 18},
      {"Notes", false, 19},          {"Comments", false, 19},     {"MemberID", true, 100},
  };
  return table;
}

int GuessFieldDestination(const QString& Header, const QList<TCustomFieldRef>& CustomFields) {
  const QString upper = Header.toUpper();
  for (const TGuessMappingField& g : GuessMappingFields()) {
    const QString pattern = QString::fromLatin1(g.Pattern);
    // With WholeMatch "Company" gives 6 but "Company size" does not; "Phone (work)" gives 12 by
    // its beginning.
    if (g.WholeMatch ? Header.compare(pattern, Qt::CaseInsensitive) == 0 : upper.startsWith(pattern.toUpper()))
      return g.Code;
  }
  // A custom field with ID 7 gives 1007, clear of the fixed codes up to 100.
  for (const TCustomFieldRef& f : CustomFields)
    if (f.first.compare(Header, Qt::CaseInsensitive) == 0) return f.second >= 1 ? idCustomFieldBase + f.second : -1;
  return -1;
}
