#include "memberdb/FieldCategories.h"

#include <QStringList>
#include <vector>

namespace {

struct TFieldCategory {
  const char* Name;
  QStringList Fields;
};

const std::vector<TFieldCategory>& Categories() {
  static const std::vector<TFieldCategory> categories = {
      {"Common Fields",
       {"Email", "FirstName", "LastName", "FullName", "Company", "PostalAddress", "DATE", "GROUP", "RESULT",
        "RESULTINENGLISH", "Group"}},
      {"Acknowledgement Fields", {"RESULT", "RESULTINENGLISH", "SUCCESS"}},
      {"Address Fields", {"Address", "City", "State", "ZIP", "Country", "Phone", "Mobile", "Fax", "PostalAddress"}},
      {"Sending Fields",
       {"BounceCount", "LastBounce", "AdminSentDate", "AdminSentMsgID", "AdminSentCount", "UserSentDate",
        "VacationSince", "UserSentCount", "SendRights", "LastReminder", "Vacation"}},
      {"Custom Fields", {"CustomFields"}},
      {"Other Fields",
       {"Birthday", "BirthMonthDay", "Sex", "Language", "Index", "RecordDate", "History", "Domain", "TLD", "Comments",
        "GroupMembership", "LastGroupJoined", "ReadReceiptCount", "LastReadReceipt", "LastReminder", "NewUser",
        "Tagged", "Validated", "ClickCount", "LastClick", "ActivityCount", "LastActivity"}},
      {"Advanced Fields",
       {"SENDEREMAIL", "SENDERNAME", "Signature", "READ_FROM_FILE:", "GROUP_JOIN_DATE:", "RANDOM:",
        "EMAIL_USER_NAME", "EMAIL_DOMAIN_NAME", "DateCode", "CurrentDay", "CurrentMonth", "CurrentYear"}},
  };
  return categories;
}

}  // namespace

bool IsFieldInCategory(const QString& FieldName, const QString& Category, bool TitleIsCommon) {
  if (Category == QLatin1String("All Personalization Fields")) return true;
  if (FieldName.compare(QLatin1String("Title"), Qt::CaseInsensitive) == 0) {
    if (Category == QLatin1String("Common Fields")) return TitleIsCommon;
    if (Category == QLatin1String("Other Fields")) return !TitleIsCommon;
    return false;
  }
  for (const TFieldCategory& Entry : Categories())
    if (Category == QLatin1String(Entry.Name)) return Entry.Fields.contains(FieldName, Qt::CaseInsensitive);
  return false;
}
