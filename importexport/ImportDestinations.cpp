/*
 * Looks up the display name of a destination code in an array.
 */
#include "importexport/ImportDestinations.h"

QString ImportDestinationName(int Code) {
  // The code is the index, so the order must follow the id constants: entry 9 is "State/Province"
  // for idState.
  static const char* const names[] = {
      "E-mail",  "Group",  "Full Name",  "Title",        "First Name",   "Last Name", "Company",
      "Address", "City",   "State/Province", "ZIP/Postcode", "Country",  "Phone",     "Mobile Phone",
      "Fax",     "Birthday", "Sex",      "Language",     "Join Date",    "Notes",     "New Custom Field"};
  if (Code < 0 || Code >= idCustomFieldBase) return QString();
  if (Code <= idNewCustomField) return QString::fromLatin1(names[Code]);
  return QStringLiteral("Ignore this Field");
}
