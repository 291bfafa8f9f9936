#pragma once

// The numbers of the member properties the member frame shows (its All
// Fields rows and the lines of the member record).
constexpr int kMemberPropertyCount = 45;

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
