#pragma once

#include <QString>

// Destination codes of the column mapping: the member field each column of
// a multi-column import fills.
constexpr int idEmail = 0;
constexpr int idGroup = 1;
constexpr int idFullName = 2;
constexpr int idTitle = 3;
constexpr int idFirstName = 4;
constexpr int idLastName = 5;
constexpr int idCompany = 6;
constexpr int idAddress = 7;
constexpr int idCity = 8;
constexpr int idState = 9;
constexpr int idZIP = 10;
constexpr int idCountry = 11;
constexpr int idPhone = 12;
constexpr int idMobile = 13;
constexpr int idFax = 14;
constexpr int idBirthday = 15;
constexpr int idSex = 16;
constexpr int idLanguage = 17;
constexpr int idJoinDate = 18;
constexpr int idNotes = 19;
constexpr int idNewCustomField = 20;
constexpr int idIgnore = 100;
constexpr int idCustomFieldBase = 1000;  // plus the ID of a custom field

// The display name of codes 0 to 20 and 100 ("Ignore this Field" also for
// 21 to 999); '' for negative codes and for custom fields (named by the
// caller from the database).
QString ImportDestinationName(int Code);
