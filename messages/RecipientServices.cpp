/*
 * Gives the code that collects recipient values one place to reach the member database and the
 * current recipients-file row, through two process-wide pointers. Neither object is owned, so an
 * installer must keep it alive until it is replaced or reset with nullptr. RecipientMemberServices
 * always yields a usable object, while RecipientFileRow may return nullptr and needs a check.
 */
#include "messages/RecipientServices.h"

#include "foundation/DebugLogHook.h"
#include "foundation/NameRoutines.h"

namespace {

TRecipientMemberServices* gInstalled = nullptr;
const TRecipientFileRow* gFileRow = nullptr;

void LogMissing(const char* Service) {
  AddToDebugLog(QStringLiteral("RecipientMemberServices"),
                QStringLiteral("No member database installed for ") + QLatin1String(Service));
}

}  // namespace

bool TRecipientMemberServices::CurrentMemberFieldValue(const QString& FieldName, bool, QString& Value, bool) {
  AddToDebugLog(QStringLiteral("RecipientMemberServices"),
                QStringLiteral("No member database installed for the current member's value of ") + FieldName);
  Value.clear();
  return false;
}

QString TRecipientMemberServices::CurrentMemberGroupsText() {
  LogMissing("the current member's groups");
  return QString();
}

bool TRecipientMemberServices::LocateMemberByEmail(const TSmtpAddress&) {
  LogMissing("finding a member by address");
  return false;
}

void TRecipientMemberServices::CompleteAddressNames(TQVTAddress& Address, const TSmtpAddress& Recipient) {
  // Only empty parts are filled, so a first name already in the record wins over the one split
  // from the display name.
  if (Address.FirstName.isEmpty()) Address.FirstName = ExtractFirstName(Recipient.Name, true);
  if (Address.LastName.isEmpty()) Address.LastName = ExtractLastName(Recipient.Name);
}

void TRecipientMemberServices::GuessMemberCountry(const TSmtpAddress&, QString&) {}

void SetRecipientMemberServices(TRecipientMemberServices* Services) { gInstalled = Services; }

TRecipientMemberServices& RecipientMemberServices() {
  static TRecipientMemberServices defaults;
  // The pointer is tested on each call, so services installed after the defaults were first used
  // still take effect.
  return gInstalled ? *gInstalled : defaults;
}

bool RecipientMemberServicesInstalled() { return gInstalled != nullptr; }

void SetRecipientFileRow(const TRecipientFileRow* Row) { gFileRow = Row; }
const TRecipientFileRow* RecipientFileRow() { return gFileRow; }
