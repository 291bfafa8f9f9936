#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "foundation/SmtpAddress.h"

class TdmML;

// How the postal block of a member is made ([Sending] settings).
struct TPostalBlockSettings {
  // PersonalizationPostalAddressRecipient: who heads the block, 0 the name
  // (the company when there is none), 1 the company (the name when there is
  // none), 2 both.
  quint8 Recipient = 2;
  // PersonalizationSkipCountry: the country left out of the block; '' none.
  QString SkipCountry;
};

// What the member lookups and the current-record accessors need of the
// settings and of later subsystems. The settings records fill the settings
// (LoadMemberRecordSettingsFrom) at each load and after the Options window;
// the hooks are installed by their owners. An empty hook gives
// the default named beside it.
struct TMemberRecordServices {
  // [Database] AllowDuplicateEmailAddresses: one address may belong to
  // several members, told apart by name.
  bool AllowDuplicateEmailAddresses = false;
  // [Database] StarStatusCriteria (0 messages sent to the member, 1 sent by
  // the member, 2 whole months since joining, 3 activity count, 4 response
  // count) and the thresholds of one, two and three stars.
  int StarStatusCriteria = 0;
  int StarStatus1Star = 10;
  int StarStatus2Star = 25;
  int StarStatus3Star = 50;
  // [Database] GuessFirstLastName: an empty first, last or full name of a
  // member is shown as derived from the others.
  bool GuessFirstLastName = true;
  // The postal block settings, read each time a block is made, as the user
  // may change them at any time (default: the first-start settings).
  std::function<TPostalBlockSettings()> PostalBlockSettings;

  // Tfrmmain.CompleteMemberNames: the missing parts of the name derived from
  // the others (default: the foundation's split and join of names).
  std::function<void(QString& FullName, QString& FirstName, QString& LastName)> CompleteMemberNames;
  // Tfrmmain.GuessMemberCountry: an empty country and language guessed from
  // the address under [Database] GuessCountry (default: left as they are).
  std::function<void(const TSmtpAddress& Address, QString& Country, QString& Language)> GuessMemberCountry;
  // The two-letter code of a language name (default: a two-letter text is
  // taken as the code, anything else gives '').
  std::function<QString(const QString& Language)> LanguageNameToCode;
  // Stores the custom fields ("name=value" lines) of tblMain's current
  // member, which is in edit mode (default: nothing).
  std::function<void(TdmML& DM, const QStringList& CustomFields, bool OverwriteEmpty)> SetCustomFieldsOfCurrentUser;
  // An error message box with an OK button (default: the foundation's user message).
  std::function<void(const QString& Msg)> ShowError;
};

// The installed services.
TMemberRecordServices& MemberRecordServices();

// The services with their defaults.
namespace MemberRecords {
void CompleteMemberNames(QString& FullName, QString& FirstName, QString& LastName);
void GuessMemberCountry(const TSmtpAddress& Address, QString& Country, QString& Language);
QString LanguageNameToCode(const QString& Language);
void SetCustomFieldsOfCurrentUser(TdmML& DM, const QStringList& CustomFields, bool OverwriteEmpty);
void ShowError(const QString& Msg);
TPostalBlockSettings PostalBlockSettings();
}  // namespace MemberRecords
