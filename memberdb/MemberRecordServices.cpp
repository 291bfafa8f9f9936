#include "memberdb/MemberRecordServices.h"

#include "foundation/DebugLogHook.h"
#include "foundation/NameRoutines.h"
#include "foundation/UserMessages.h"

TMemberRecordServices& MemberRecordServices() {
  static TMemberRecordServices Services;
  return Services;
}

namespace MemberRecords {

void CompleteMemberNames(QString& FullName, QString& FirstName, QString& LastName) {
  if (MemberRecordServices().CompleteMemberNames) {
    MemberRecordServices().CompleteMemberNames(FullName, FirstName, LastName);
    return;
  }
  FullName = FullName.trimmed();
  if (FullName.isEmpty()) {
    FullName = JoinFirstAndLastName(FirstName.trimmed(), LastName.trimmed());
  } else if (FirstName.trimmed().isEmpty() || LastName.trimmed().isEmpty()) {
    QString First, Last;
    SplitFullName(FullName, First, Last, false);
    if (FirstName.trimmed().isEmpty()) FirstName = First;
    if (LastName.trimmed().isEmpty()) LastName = Last;
  }
}

void GuessMemberCountry(const TSmtpAddress& Address, QString& Country, QString& Language) {
  if (MemberRecordServices().GuessMemberCountry) MemberRecordServices().GuessMemberCountry(Address, Country, Language);
}

QString LanguageNameToCode(const QString& Language) {
  if (MemberRecordServices().LanguageNameToCode) return MemberRecordServices().LanguageNameToCode(Language);
  const QString Trimmed = Language.trimmed();
  return Trimmed.length() == 2 ? Trimmed : QString();
}

void SetCustomFieldsOfCurrentUser(TdmML& DM, const QStringList& CustomFields, bool OverwriteEmpty) {
  if (MemberRecordServices().SetCustomFieldsOfCurrentUser)
    MemberRecordServices().SetCustomFieldsOfCurrentUser(DM, CustomFields, OverwriteEmpty);
}

void ShowError(const QString& Msg) {
  if (MemberRecordServices().ShowError)
    MemberRecordServices().ShowError(Msg);
  else
    ShowUserMessage(TMessageKind::Error, Msg);
}

TPostalBlockSettings PostalBlockSettings() {
  if (MemberRecordServices().PostalBlockSettings) return MemberRecordServices().PostalBlockSettings();
  static bool logged = false;
  if (!logged) {
    logged = true;
    AddToDebugLog(QStringLiteral("PostalBlockSettings"),
                  QStringLiteral("No postal block settings installed: the member database uses the default settings"));
  }
  return TPostalBlockSettings{};
}

}  // namespace MemberRecords
