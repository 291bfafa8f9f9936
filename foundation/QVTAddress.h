#pragma once

#include <QString>

#include "foundation/DateRoutines.h"

// A member's postal and personal details. Its one-line form (tab-separated,
// quoted fields) carries them through lists, imports and the history and
// acknowledgement code; its card form is the readable block shown or sent.
struct TQVTAddress {
  QString Gender;          // "M", "F" or ''
  TDateTime Birthday = 0;  // 0 when unknown
  QString FirstName, LastName, Company;
  QString Address;  // street address; lines separated by CR LF
  QString City, State, ZIP, Country;
  QString Phone, Fax, Mobile;
  QString Title;  // form of address (Mr, Dr ...)

  bool operator==(const TQVTAddress&) const = default;
};

// Every string emptied, Birthday 0.
void ClearQVTAddress(TQVTAddress& A);
// The record; gender goes through TextToGender.
TQVTAddress MakeQVTAddress(const QString& FirstName, const QString& LastName, const QString& Company,
                           const QString& Address, const QString& City, const QString& State, const QString& ZIP,
                           const QString& Country, const QString& Phone, const QString& Fax, const QString& Mobile,
                           const QString& Title, TDateTime Birthday, const QString& Gender);
// True when every string (Address trimmed), the birthday text and the gender are empty.
bool IsQVTAddressEmpty(const TQVTAddress& A);
// The line form: FirstName, LastName, Company, Address (line breaks as "|"),
// City, State, ZIP, Country, Phone, Fax, Mobile, Title, birthday (short
// date), gender, each in double quotes (inner quotes doubled), separated by
// tabs. '' for an empty address.
QString QVTAddressToLine(const TQVTAddress& A);
QString QVTAddressToStr(const TQVTAddress& A);
// Clears A and fills it from the line form; a line of fewer than 10 fields
// leaves it cleared; fields 11 to 14 are optional.
void ParseQVTAddressLine(const QString& S, TQVTAddress& A);
// A fresh record from the line form.
TQVTAddress StrToQVTAddress(const QString& S);
// The readable block (lines ended by CR LF, none at either end): with
// includeName the title and name lines, then the postal block (indented by
// five blanks with indent) or the company, then phone, mobile and fax.
QString FormatQVTAddressCard(const TQVTAddress& A, bool Indent, bool IncludeName);
// The birthday in the short date format; '' when it is 0.
QString GetQVTAddressBirthdayText(const TQVTAddress& A);
// The birthday from a date text; 0 for an empty or unreadable text.
void SetQVTAddressBirthday(TQVTAddress& A, const QString& S);
// "Male", "Female" or '' for the record's gender.
QString GetQVTAddressGenderText(const TQVTAddress& A);
// The gender from a text (its first letter) / from a one-character code.
void SetQVTAddressGender(TQVTAddress& A, const QString& S);
void SetQVTAddressGenderShort(TQVTAddress& A, const QString& G);
// "Male" for "M", "Female" for "F" (either case), else ''.
QString GenderToText(const QString& G);
// "M" or "F" when S begins with that letter in either case, else ''.
QString TextToGender(const QString& S);
// Every line break (CR LF, or a lone CR or LF) replaced by "|".
QString LineBreaksToBars(const QString& S);
// Every "|" replaced by "<BR>" with asHtml, else by CR LF.
QString BarsToLineBreaks(const QString& S, bool AsHtml);
