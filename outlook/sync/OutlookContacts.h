#pragma once

#include <QString>

#include "foundation/QVTAddress.h"
#include "foundation/SmtpAddress.h"
#include "platform/MailClient.h"

class TdmML;

// One person between a member and a contact of the mail client: the
// contact read into the program's address records, a member written into
// a contact, Exchange addresses resolved to SMTP addresses.

// The day the mail client stores for "no birthday" (1 January 4501).
constexpr int kNoContactBirthday = 949998;

// What is written of a member into a contact.
struct TContactMember {
  TSmtpAddress Address;  // Email and FullName
  TQVTAddress Details;   // FirstName and LastName among them
  QString Groups;        // comma-separated group names
  QString LanguageCode;  // two letters; '' for none
};

// The contact's fields: the first address of Email1Address (every caller
// keeps only the first of a ";" list), Email2 and Email3 with their names,
// the notes, language, entry ID, categories ("," between them) and the
// postal and personal details (a birthday on day 949998 counts as none).
// Email1Address of an Exchange (X.500) address is resolved when
// [Settings] RetrieveExchangeAddresses is 1. A failure while reading the
// second and third addresses is logged and leaves the rest empty.
void GetDetailsFromOutlookContact(const PMailItem& Contact, TSmtpAddress& Email1, TSmtpAddress& Email2,
                                  bool KeepAllAddresses, QString& Notes, QString& Language, QString& EntryID,
                                  QString& Categories, TQVTAddress& Details, TSmtpAddress& Email3);
// GetDetailsFromOutlookContact as one record (the first addresses only).
struct TOutlookContactDetails {
  TSmtpAddress Email1, Email2, Email3;
  QString Notes, Language, EntryID, Categories;
  TQVTAddress Details;
};
TOutlookContactDetails ReadOutlookContact(const PMailItem& Contact);
// Writes Member into the contact and saves it (through the low-level
// contact with the Extended MAPI switch on). The phones, title and
// birthday are assigned only when they differ from the contact's; a member
// without birthday writes day 949998. Raises on a failed write.
void WriteMemberToOutlookContact(const PMailItem& Contact, const TContactMember& Member, bool SetCategories);
// The current member of tblMain as written into a contact.
TContactMember CurrentContactMember(TdmML& DM);

// The SMTP address of an X.500 address; '' unless the Extended MAPI switch
// is on, and when it cannot be resolved (logged).
QString ConvertExchangeAddress(const QString& Address);
// Group names of a categories text: each comma-separated item cleaned as
// a group name list, joined by ",".
QString CategoriesToGroupNames(const QString& Categories);
// A group name as a category: every "_" shown as a blank.
QString CategoryFromGroupName(const QString& Text);
