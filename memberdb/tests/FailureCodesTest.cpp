/*
 * Checks the short text and the full sentence given for each subscription failure code against a
 * table of expected wordings. The sentences are built from an address and a detail text, so fixed
 * samples of both run through all codes. The services object has to exist first, because some
 * sentences include the reason an address was judged invalid. Further tests cover a detail that is
 * empty and values that look like placeholders.
 */
#include <gtest/gtest.h>

#include "memberdb/FailureCodes.h"
#include "memberdb/tests/HistoryTestSupport.h"

namespace {

using qvt::test::ScopedHistoryServices;

// One expected result: the code, its short text and the sentence after the sample address and
// detail have been put in.
struct TFailure {
  int Code;
  const char* Short;
  const char* Sentence;  // for the address "a@x.org" and the detail "Sales"
};

const TFailure kFailures[] = {
    {1, "Address not found", "The address to modify (a@x.org) was not found in the mailing list"},
    {2, "New address is invalid", "The new address (Sales) is not valid: Missing @"},
    {3, "Invalid group specified", "The group (Sales) that the user attempted to join is not valid"},
    {4, "Address not found in mailing list", "The address (a@x.org) to remove could not be found in the mailing list"},
    {5, "Address contains text in Blocked list",
     "Text was found in the address (a@x.org) that is blocked by your rules so was not added"},
    {6, "Invalid e-mail address", "The subscribe address specified (a@x.org) is not valid: Unknown"},
    {7, "Address found in Blocked list",
     "The address (a@x.org) is listed in the Blocked Addresses list and was not added"},
    {8, "Invalid group specified", "The group (Sales) that the user attempted to unsubscribe from is not valid"},
    {9, "Address found in Unsubscribed list",
     "The address (a@x.org) is listed in the Unsubscribed Addresses list so was not added"},
    {10, "Address not found in group", "The address to remove (a@x.org) was not found in the group, \"Sales\""},
    {11, "User from blocked country",
     "The user is from a country that is listed in your blocked countries so was not added"},
    {12, "Group is locked", "The group (Sales) that the user attempted to join does not allow new members"},
    {13, "Invalid mailing list message", "An unexpected error was encountered during processing"},
    {14, "Address contains text in Blocked list",
     "Text was found in the address (a@x.org) that is blocked by your rules so was not added"},
    {15, "Subscription was blocked by Administrator",
     "The administrator blocked the addition of the address (a@x.org) to the mailing list"},
    {16, "Domain found in Blocked list", "The domain (x.org) is listed in the Blocked Addresses list and was not added"},
    {17, "Address previously removed as undeliverable",
     "The address (a@x.org) was previously removed after too many undeliverable messages"},
    {18, "No addresses of domain found", "No addresses of the domain, x.org, were found in the mailing list"},
    {19, "Address already exists in the group",
     "The address (a@x.org) could not be subscribed because it already exists in the group, \"Sales\""},
    {20, "Address has an invalid top-level domain",
     "The address (a@x.org) has an invalid (or unknown) Top-Level Domain, \"org\""},
    {21, "No group specified", "The user did not specify a group to join"},
    {22, "No group specified", "The user did not specify a group from which to unsubscribe"},
    {23, "Address already exists in the mailing list",
     "The address (a@x.org) could not be subscribed because it already exists in the mailing list"},
    {0, "Unknown Error", "An unexpected error was encountered during processing"},
    {24, "Unknown Error", "An unexpected error was encountered during processing"},
    {-1, "Unknown Error", "An unexpected error was encountered during processing"},
};

TEST(FailureCodes, EveryCodeHasItsShortTextAndSentence) {
  ScopedHistoryServices services;  // refuses addresses without "@" as "Missing @"
  for (const TFailure& f : kFailures) {
    // Adds the code to any failure message, since both checks below run in one loop and would
    // otherwise not tell which row failed.
    SCOPED_TRACE(f.Code);
    EXPECT_EQ(GetFailureCodeText(f.Code), f.Short);
    EXPECT_EQ(GetFailureDescription(f.Code, "a@x.org", "Sales"), f.Sentence);
  }
}

TEST(FailureCodes, AnAddressChangeWithoutNewAddress) {
  // With an empty detail code 2 has no address to judge and gives a different sentence, without a
  // reason.
  EXPECT_EQ(GetFailureDescription(2, "a@x.org", ""), "A new address has not been specified");
  EXPECT_EQ(GetFailureDescription(2, "a@x.org", "b@y.org"), "The new address (b@y.org) is not valid: Unknown");
}

TEST(FailureCodes, ValuesHoldingPlaceholdersStayAsGiven) {
  // The address contains "%2" and the detail is "%1". If the values were put in one after the
  // other, the "%2" inside the address would itself be replaced by the detail; both have to appear
  // unchanged, so the values must go in together.
  EXPECT_EQ(GetFailureDescription(10, "%2@x.org", "%1"),
            "The address to remove (%2@x.org) was not found in the group, \"%1\"");
}

}  // namespace
