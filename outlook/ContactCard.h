#pragma once

#include <QString>

#include "outlook/VCard.h"

// The contact properties of the mail client as standard vCard 4 properties,
// so that other vCard programs read the store's contacts:
// FullName (and DLName) FN; LastName, FirstName, MiddleName and Title (the
// form of address) the components of N; Email1Address to Email3Address the
// EMAIL lines in order; CompanyName ORG; JobTitle TITLE; the MailingAddress
// parts (Street, City, State, PostalCode, Country) the components of ADR;
// BusinessTelephoneNumber, BusinessFaxNumber, HomeTelephoneNumber and
// MobileTelephoneNumber TEL lines by TYPE; Birthday BDAY; Gender ("0", "1"
// female, "2" male) GENDER; Language (a language name) LANG as its code;
// Categories (comma-separated) CATEGORIES; Body NOTE; LastModificationTime
// REV (read only). Any other name is kept as "X-QVT-" + the name.

// The short-date text a contact answers for "no birthday": 1 January 4501.
QString NoBirthdayText();

// The property of the card; '' when not set (Birthday: NoBirthdayText()).
// Raises EMailClientError for a name that cannot be a card property.
QString ContactCardProperty(const TVCard& Card, const QString& Name);
// Sets it; an empty value removes it. Raises EMailClientError for a name
// that cannot be a card property.
void SetContactCardProperty(TVCard& Card, const QString& Name, const QString& Value);
// Marks the card as changed now (REV, by the program's clock).
void StampContactCard(TVCard& Card);
