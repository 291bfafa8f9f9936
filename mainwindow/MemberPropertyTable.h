#pragma once

#include <QString>

// The member properties of the member panel and the member window, by
// number: 45 rows of name and kind. The number is what every property
// access and the All Fields grid's row objects use.

enum TMemberPropertyKind : unsigned char {
  mpkText = 0,      // editable text
  mpkReadOnly = 1,  // read-only text
  mpkDate = 2,
  mpkNumber = 3,
  mpkBoolean = 4,
};

struct TMemberPropery {
  const char* Name;
  TMemberPropertyKind Kind;
};

constexpr int kMemberPropertyCount = 45;
// The rows the panel's grid is built with (properties 0 to 37).
constexpr int kPanelPropertyRows = 38;

// Property numbers the frame's code names.
enum TMemberPropertyNumber : int {
  mpEmail = 0, mpFullName = 1, mpTitle = 2, mpFirstName = 3, mpLastName = 4, mpCompany = 5, mpAddress = 6,
  mpCity = 7, mpState = 8, mpZIP = 9, mpCountry = 10, mpPhone = 11, mpMobile = 12, mpFax = 13, mpBirthday = 14,
  mpGender = 15, mpLanguage = 16, mpUserID = 17, mpSubscriptionDate = 18, mpNewUser = 19, mpGroupMembership = 20,
  mpMemberActivity = 21, mpMessagesSent = 22, mpLastMessage = 23, mpMessagesRead = 24, mpResponses = 25,
  mpMemberSent = 26, mpMessagesReturned = 27, mpOnVacation = 28, mpVacationSince = 29, mpVacationExpiry = 30,
  mpSendingRights = 31, mpNotes = 32, mpLastUpdated = 33, mpRemindersSent = 34, mpNextReminder = 35,
  mpStarStatus = 36, mpSendAcknowledgement = 37, mpSendWelcomeMessage = 38, mpRemoteAdministrator = 39,
  mpUndeliverableCount = 40, mpLastUndeliverable = 41, mpGroupSubscribeDate = 42, mpGroupSubscribeCount = 43,
  mpGroupSubscribeInfo = 44,
};

// The table; index = property number.
extern const TMemberPropery MemberPropertyList[kMemberPropertyCount];

// The property's name and kind. REQUIRES: 0 <= N < kMemberPropertyCount.
QString MemberPropertyName(int N);
TMemberPropertyKind MemberPropertyKind(int N);
// The numbers whose text access is refused: 19, 28, 31, 35 to 40.
bool IsTextAccessRefused(int N);
// The grid cell of a property may be edited in place: not read-only, not
// Boolean, not the star status.
bool IsInPlaceEditable(int N);

// The star status shown for 0 to 3 ("None", "Star", "Double Star", "Super
// Star"); the one after Text in the cycle of the grid's editor.
QString StarStatusName(int Level);
int StarStatusOfName(const QString& Text);
