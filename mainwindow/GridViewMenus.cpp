#include "mainwindow/GridViewMenus.h"

#include "memberdb/FieldVocabulary.h"

namespace {

bool IsAmong(const QString& Caption, const QStringList& Captions, const QStringList& Fields) {
  for (const QString& c : Captions)
    if (Caption.compare(c, Qt::CaseInsensitive) == 0) return true;
  for (const QString& f : Fields)
    if (Caption.compare(GetMemberFieldDisplayName(f), Qt::CaseInsensitive) == 0) return true;
  return false;
}

}  // namespace

int GetGridColumnCategory(const QString& Caption) {
  static const QStringList kAddressCaptions = {"First Name", "Last Name", "State/Province", "ZIP/Postcode"};
  static const QStringList kAddressFields = {"Title", "Address", "City", "Country", "Phone", "Mobile", "Fax"};
  static const QStringList kAdvancedCaptions = {
      "Member ID",          "Top Level Domain",        "TLD",                "Undeliverable Message Count",
      "Last Undeliverable Message", "Member Can Send", "Messages Read Count", "Last Message Read",
      "Activity Count",     "Last Activity",           "Response Count",     "Last Response",
      "Member Sent Date",   "Last Message by Member",  "Member Sent Count",  "Messages sent by Member",
      "Last Reminder",      "Last Reminder Sent"};
  static const QStringList kAdvancedFields = {"Domain", "Validated", "LastGroupJoined"};
  if (IsAmong(Caption, kAddressCaptions, kAddressFields)) return 1;
  if (IsAmong(Caption, kAdvancedCaptions, kAdvancedFields)) return 2;
  return 0;
}

bool IsMemberSortingField(const QString& FieldName, const QStringList& IndexFieldLists) {
  if (FieldName.isEmpty()) return false;
  for (const char* always : {"RecordDate", "FirstName", "Mobile"})
    if (FieldName.compare(QLatin1String(always), Qt::CaseInsensitive) == 0) return true;
  for (const QString& fields : IndexFieldLists)
    if (fields.trimmed().compare(FieldName, Qt::CaseInsensitive) == 0) return true;
  return false;
}
