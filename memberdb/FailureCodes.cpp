#include "memberdb/FailureCodes.h"

#include "foundation/MailRoutines.h"
#include "memberdb/HistoryServices.h"

namespace {

// "%1" and "%2" of a sentence, filled in one pass so that a value holding
// "%" is never read as a placeholder.
QString Sentence(const char* Format, const QString& First) { return QString::fromUtf8(Format).arg(First); }
QString Sentence(const char* Format, const QString& First, const QString& Second) {
  return QString::fromUtf8(Format).arg(First, Second);
}

}  // namespace

QString GetFailureCodeText(int Code) {
  switch (Code) {
    case 1: return "Address not found";
    case 2: return "New address is invalid";
    case 3: return "Invalid group specified";
    case 4: return "Address not found in mailing list";
    case 5: return "Address contains text in Blocked list";
    case 6: return "Invalid e-mail address";
    case 7: return "Address found in Blocked list";
    case 8: return "Invalid group specified";
    case 9: return "Address found in Unsubscribed list";
    case 10: return "Address not found in group";
    case 11: return "User from blocked country";
    case 12: return "Group is locked";
    case 13: return "Invalid mailing list message";
    case 14: return "Address contains text in Blocked list";
    case 15: return "Subscription was blocked by Administrator";
    case 16: return "Domain found in Blocked list";
    case 17: return "Address previously removed as undeliverable";
    case 18: return "No addresses of domain found";
    case 19: return "Address already exists in the group";
    case 20: return "Address has an invalid top-level domain";
    case 21: return "No group specified";
    case 22: return "No group specified";
    case 23: return "Address already exists in the mailing list";
  }
  return "Unknown Error";
}

QString GetFailureDescription(int Code, const QString& Address, const QString& Detail) {
  switch (Code) {
    case 1: return Sentence("The address to modify (%1) was not found in the mailing list", Address);
    case 2:
      if (Detail.trimmed().isEmpty()) return "A new address has not been specified";
      return Sentence("The new address (%1) is not valid: %2", Detail, HistoryServices().AddressRefusalText(Detail));
    case 3: return Sentence("The group (%1) that the user attempted to join is not valid", Detail);
    case 4: return Sentence("The address (%1) to remove could not be found in the mailing list", Address);
    case 5:
    case 14:
      return Sentence("Text was found in the address (%1) that is blocked by your rules so was not added", Address);
    case 6:
      return Sentence("The subscribe address specified (%1) is not valid: %2", Address,
                      HistoryServices().AddressRefusalText(Address));
    case 7: return Sentence("The address (%1) is listed in the Blocked Addresses list and was not added", Address);
    case 8: return Sentence("The group (%1) that the user attempted to unsubscribe from is not valid", Detail);
    case 9:
      return Sentence("The address (%1) is listed in the Unsubscribed Addresses list so was not added", Address);
    case 10: return Sentence("The address to remove (%1) was not found in the group, \"%2\"", Address, Detail);
    case 11: return "The user is from a country that is listed in your blocked countries so was not added";
    case 12: return Sentence("The group (%1) that the user attempted to join does not allow new members", Detail);
    case 15: return Sentence("The administrator blocked the addition of the address (%1) to the mailing list", Address);
    case 16:
      return Sentence("The domain (%1) is listed in the Blocked Addresses list and was not added",
                      GetEmailDomain(Address, true, false));
    case 17:
      return Sentence("The address (%1) was previously removed after too many undeliverable messages", Address);
    case 18:
      return Sentence("No addresses of the domain, %1, were found in the mailing list",
                      GetEmailDomain(Address, true, false));
    case 19:
      return Sentence("The address (%1) could not be subscribed because it already exists in the group, \"%2\"",
                      Address, Detail);
    case 20:
      return Sentence("The address (%1) has an invalid (or unknown) Top-Level Domain, \"%2\"", Address,
                      GetLastDomainLabel(Address));
    case 21: return "The user did not specify a group to join";
    case 22: return "The user did not specify a group from which to unsubscribe";
    case 23:
      return Sentence("The address (%1) could not be subscribed because it already exists in the mailing list",
                      Address);
  }
  return "An unexpected error was encountered during processing";
}
