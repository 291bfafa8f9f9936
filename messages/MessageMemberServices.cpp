#include "messages/MessageMemberServices.h"

#include <memory>

#include "memberdb/CurrentMemberFieldValue.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/MemberRecordServices.h"
#include "messages/MessageSettings.h"
#include "messages/RecipientServices.h"

namespace {

class TMessageMemberServices : public TRecipientMemberServices {
public:
  explicit TMessageMemberServices(TdmML& DM) : fDM(DM) {}
  TdmML& DM() const { return fDM; }

  bool CurrentMemberFieldValue(const QString& FieldName, bool ForCondition, QString& Value,
                               bool ShowErrors) override {
    return GetCurrentMemberFieldValue(fDM, FieldName, ForCondition, Value, ShowErrors);
  }
  QString CurrentMemberGroupsText() override { return GetCurrentMemberGroupsText(fDM); }
  bool LocateMemberByEmail(const TSmtpAddress& Address) override {
    try {
      return ::LocateMemberByEmail(fDM, Address, elmNameOrAny, true);
    } catch (...) {
      return false;
    }
  }
  void CompleteAddressNames(TQVTAddress& Address, const TSmtpAddress& Recipient) override {
    QString fullName = Recipient.Name;
    MemberRecords::CompleteMemberNames(fullName, Address.FirstName, Address.LastName);
  }
  void GuessMemberCountry(const TSmtpAddress& Recipient, QString& Country) override {
    QString language;
    MemberRecords::GuessMemberCountry(Recipient, Country, language);
  }

private:
  TdmML& fDM;
};

std::unique_ptr<TMessageMemberServices>& InstalledMemberServices() {
  static std::unique_ptr<TMessageMemberServices> services;
  return services;
}

TPostalBlockSettings MessagePostalBlockSettings() {
  const TPersonalizationSettings settings = MessageSettings().Personalization;
  return {settings.PersonalizationPostalAddressRecipient, settings.PersonalizationSkipCountry};
}

}  // namespace

void InstallMessageMemberServices(TdmML& DM) {
  InstalledMemberServices() = std::make_unique<TMessageMemberServices>(DM);
  SetRecipientMemberServices(InstalledMemberServices().get());
  MemberRecordServices().PostalBlockSettings = &MessagePostalBlockSettings;
}

void UninstallMessageMemberServices(TdmML& DM) {
  if (!InstalledMemberServices() || &InstalledMemberServices()->DM() != &DM) return;
  MemberRecordServices().PostalBlockSettings = {};
  SetRecipientMemberServices(nullptr);
  InstalledMemberServices().reset();
}
