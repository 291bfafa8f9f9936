#pragma once

#include <QString>

#include "foundation/QVTAddress.h"
#include "foundation/SmtpAddress.h"

// What the recipient field values need of the member database: the member
// on which the member table stands and the finding of a member by address.
// InstallMessageMemberServices (MessageMemberServices.h) installs one over
// the member database at start-up. Every default here answers as if there
// were no member database: no value (False), no groups, no member found,
// each with one debug line naming the missing service.
class TRecipientMemberServices {
public:
  virtual ~TRecipientMemberServices() = default;

  // The current member's value of a member-table or custom field by name;
  // ForCondition asks for the plain form that conditions compare. False when
  // the field is unknown and the user did not choose to go on (ShowErrors),
  // or, without ShowErrors, simply unknown.
  virtual bool CurrentMemberFieldValue(const QString& FieldName, bool ForCondition, QString& Value,
                                       bool ShowErrors);
  // The names of the current member's groups.
  virtual QString CurrentMemberGroupsText();
  // Makes the member of the address the current member; False when none.
  virtual bool LocateMemberByEmail(const TSmtpAddress& Address);
  // The record's missing first and last names completed from the
  // recipient's display name (default: the general name split).
  virtual void CompleteAddressNames(TQVTAddress& Address, const TSmtpAddress& Recipient);
  // An empty country guessed from the address, where that is set up
  // (default: left as it is).
  virtual void GuessMemberCountry(const TSmtpAddress& Recipient, QString& Country);
};

// Installs the services (not owned); nullptr restores the defaults.
void SetRecipientMemberServices(TRecipientMemberServices* Services);
TRecipientMemberServices& RecipientMemberServices();
bool RecipientMemberServicesInstalled();

// The current row of a recipients file, which the contact import provides
// while such a file is the source of a send list.
class TRecipientFileRow {
public:
  virtual ~TRecipientFileRow() = default;
  // The row's value of the column or mapped field of that name; False when
  // the file has no such field.
  virtual bool FieldValue(const QString& FieldName, QString& Value) const = 0;
};

// Installs the row (not owned); nullptr: there is no recipients file.
void SetRecipientFileRow(const TRecipientFileRow* Row);
const TRecipientFileRow* RecipientFileRow();
