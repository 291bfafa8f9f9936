#pragma once

#include <QString>
#include <QStringList>

// Address texts: bare addresses, display names, domains, wildcard domain
// entries of block lists and the attachment form with a content ID.
// Case-insensitive comparisons and case changes here are ASCII-only.

// Two-letter country codes, lower case and comma-separated, under which
// registrations sit one level deeper ("co.uk").
extern const QString CountryCodeDomains;

// Subject prefixes of read receipts and of not-read or delivery notices.
extern const QStringList ReadReceiptSubjectPrefixes;
extern const QStringList NotReadReceiptSubjectPrefixes;

// True when S holds a "%" and a further "%" after it at the third character
// or later: the text holds a personalization field such as "%FirstName%".
bool HasPersonalizationFields(const QString& S);

// The bare address of S: the part inside "<>" or "[]" when bracketed, without
// a leading "MAILTO:", trimmed. Letter case is kept.
QString CleanEmailAddress(const QString& S);

// True when S holds "<" or "[" and a ">" or "]" after its first character.
bool HasBracketedAddress(const QString& S);

// S without surrounding blanks and quotes; '' when S holds "@" (an address is no name).
QString CleanDisplayName(const QString& S);

// The cleaned display name in front of a "<" (or of a "[" when there is no "<"); '' when neither.
QString ExtractDisplayName(const QString& S);

// The display name of S, or its bare address when it has none.
QString GetDisplayNameOrEmail(const QString& S);

// "Name <email>"; only the trimmed e-mail when the name is empty or equals it,
// or when the e-mail already holds "<"; '' when the e-mail is empty.
QString CombineNameAndEmail(const QString& Email, const QString& Name);

// Cleans Name (or takes the display name in front of a bracketed Email),
// with FormatName reorders "Last, First" and fixes its case, and reduces
// Email to the bare address.
void NormalizeEmailAndName(QString& Email, QString& Name, bool FormatName);

// A rough shape test: not empty, a "." after the first character, an "@"
// neither first nor last, no blank.
bool IsValidEmailFormat(const QString& S);

// A weak test: at least 5 characters, "@" and "." each after the first character.
bool IsEmailLike(const QString& S);

// The bare addresses of S1 and S2 are equal ignoring case; False when S1 is empty.
bool SameEmailAddress(const QString& S1, const QString& S2);

// True when S holds "/CN=": an Exchange-style address, not an Internet one.
bool IsX500Address(const QString& S);

// The part of the bare address before "@" (all of it without "@"), name-cased with FormatCase.
QString GetEmailUserName(const QString& S, bool FormatCase);

// The text after the first "@" (all of S without one); without KeepSuffix
// only up to its first "."; with Capitalize its first letter upper-cased.
QString GetEmailDomain(const QString& S, bool KeepSuffix, bool Capitalize);

// TopLevel: the last label of the domain, or the last two labels when the last
// is a country code of CountryCodeDomains ("co.uk"). Otherwise the domain cut
// label by label from the left while it has 8 or more characters and a dot.
QString GetEmailDomainSuffix(const QString& S, bool TopLevel);

// The text after the last "." (S when it has none).
QString GetLastDomainLabel(const QString& S);

// The user name of UserAddress joined by "@" to the domain of DomainAddress.
QString CombineUserAndDomain(const QString& UserAddress, const QString& DomainAddress);

// True when S, without leading blanks, is a "*@domain" entry of at least 3 characters.
bool IsDomainWildcard(const QString& S);

// "*@" and the whole domain of S with its first letter upper-cased.
QString MakeDomainWildcard(const QString& S);

// True when the bare address of Email, or the wildcard of its domain, is an
// item of CommaList, ignoring case; False when either is empty.
bool IsEmailInList(const QString& Email, const QString& CommaList);

// List becomes the items of the comma text S, quotes honoured, items trimmed.
void SplitCommaText(const QString& S, QStringList& List);

// Attachment entries: "CID//" + content ID + "///" + path names an inline
// image, "CID//" + path an embedded file without a known ID; anything else is
// a plain path.

// Splits an attachment entry into its path and content ID; HasId tells
// whether the entry is of the "CID//" form.
void ParseAddressWithId(const QString& S, QString& Path, bool& HasId, QString& ContentId);

// The path of an attachment entry.
QString StripAddressId(const QString& S);

// The content ID of an attachment entry ('' when it has none).
QString GetAddressId(const QString& S);

// True when the attachment entry is of the "CID//" form.
bool HasAddressId(const QString& S);

// The entry for Path: Path itself without UseId, else the "CID//" form with
// ContentId stripped of one "<" in front and one ">" behind.
QString MakeAddressWithId(const QString& Path, bool UseId, const QString& ContentId);
