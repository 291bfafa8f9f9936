/*
 * Checks the display text, title and icon of the history codes. One sweep runs a single set of
 * values through the whole code table and compares the sentence with and without the member's
 * address; the other text tests then vary the values to reach wordings that set can't show.
 * GetHistoryItemText builds the sentence from code, detail, message ID and detail ID, and the
 * names for those numbers come from the services object the fixture holds. What the detail ID
 * means depends on the code: a group, a command or a count.
 */
#include <gtest/gtest.h>

#include <set>

#include "foundation/NumberRoutines.h"
#include "memberdb/HistoryCodes.h"
#include "memberdb/tests/HistoryTestSupport.h"

namespace {

using qvt::test::ScopedHistoryServices;

// Marks a row whose sentence does not change when the address is switched off. The sweep turns
// this null into WithAddress, so the long text is written once. An empty string would not do the
// same: it would be taken as an expected empty sentence.
const char* const kSame = nullptr;

// One row of expected sentences for one code. Both texts come from the same input values, so a row
// shows one wording of its code; the wordings for an empty detail, a missing group or a count of 1
// are left to the smaller tests. The rows have to follow the order of the code table, because they
// are compared with it position by position.
struct TCodeText {
  int Code;
  // The address shows up in three spellings, and each tells how the sentence was built. Where the
  // address is a value of its own it keeps the case it was given. Where it takes the place of the
  // word Member, the letters at the start and after a dot are raised, as in Ann.Lee. Where it
  // takes the place of the lower-case word member, it is all in lower case. A change of wording
  // must keep the spelling that fits its place.
  const char* WithAddress;
  // Without the address a sentence either uses the word member instead, as 1001 and 1005 do, or
  // drops the phrase around it, as 5004 drops "from" and the address. Codes such as 1003 name the
  // address in both forms, because the sentence is about the address itself.
  const char* WithoutAddress;  // kSame: as with the address
};

// Every code with the same row: Detail "Spring~Hi", DetailID 4 (the group
// "Sales", marked deleted; command 4 "JOIN"), MessageID 7 (subject "News").
const TCodeText kTexts[] = {
    {-117, "Error processing remote command \"JOIN Spring\" for ann.lee@Example.org: Hi", kSame},
    {-116, "Error removing ann.lee@example.org without group membership: Spring~Hi",
     "Error removing member without group membership: Spring~Hi"},
    {-115, "Error forwarding message to mailing list: Spring~Hi", kSame},
    {-114, "Sending of automated message to ann.lee@Example.org failed because the message file could not be found: Spring~Hi",
     "Sending of automated message failed because the message file could not be found: Spring~Hi"},
    {-113, "Error unsubscribing ann.lee@example.org from mailing list: Spring~Hi",
     "Error unsubscribing member from mailing list: Spring~Hi"},
    {-112, "Error subscribing ann.lee@example.org to mailing list: Spring~Hi",
     "Error subscribing member to mailing list: Spring~Hi"},
    {-111, "Error sending double opt-in message schedule to ann.lee@Example.org: Spring~Hi",
     "Error sending double opt-in message schedule: Spring~Hi"},
    {-110, "Error removing ann.lee@example.org from the mailing list: Spring~Hi",
     "Error removing member from the mailing list: Spring~Hi"},
    {-109, "Error removing send task for ann.lee@Example.org: Spring~Hi",
     "Error removing send task: Spring~Hi"},
    {-108, "Error processing response or read receipt for ann.lee@Example.org: Spring~Hi",
     "Error processing response or read receipt: Spring~Hi"},
    {-107, "Error processing delayed message schedule for ann.lee@Example.org: Spring~Hi",
     "Error processing delayed message schedule: Spring~Hi"},
    {-106, "Error updating email address for ann.lee@Example.org: Spring~Hi",
     "Error updating email address: Spring~Hi"},
    {-105, "Error processing form message for ann.lee@Example.org: Spring~Hi",
     "Error processing form message: Spring~Hi"},
    {-104, "Error setting vacation status for ann.lee@example.org: Spring~Hi",
     "Error setting vacation status for member: Spring~Hi"},
    {-103, "Error removing ann.lee@example.org from the mailing list: Spring~Hi",
     "Error removing member from the mailing list: Spring~Hi"},
    {-102, "Error encountered forward message from POP account: Spring~Hi", kSame},
    {-101, "Error updating undeliverable message count for ann.lee@Example.org: Spring~Hi",
     "Error updating undeliverable message count: Spring~Hi"},
    {-100, "Error adding message to Sending Tasks for ann.lee@Example.org: Spring~Hi",
     "Error adding message to Sending Tasks: Spring~Hi"},
    {1000, "Administrator changed the membership for ann.lee@Example.org to 4 groups",
     "Administrator changed the membership to 4 groups"},
    {1001, "Ann.Lee@example.Org deleted from the group, Sales, by the Administrator",
     "Member deleted from the group, Sales, by the Administrator"},
    {1002, "Admin modified the member's address details for ann.lee@Example.org",
     "Admin modified the member's address details"},
    {1003, "Admin changed address from ann.lee@Example.org to Spring~Hi", kSame},
    {1004, "Spring~Hi", kSame},
    {1005, "Administrator moved ann.lee@example.org to the group, Sales",
     "Administrator moved member to the group, Sales"},
    {1006, "Remote command \"JOIN Spring~Hi\" performed for ann.lee@Example.org", kSame},
    {1007, "The group, Sales, was deleted", kSame},
    {1008, "The group, Sales, was created", kSame},
    {1009, "ann.lee@Example.org: Spring~Hi",
     "Spring~Hi"},
    {1010, "Admin merged details of ann.lee@Example.org with Spring~Hi", kSame},
    {1011, "Admin subscribed Ann.Lee@example.Org to the group, Sales",
     "Admin subscribed Member to the group, Sales"},
    {1999, "Message to ann.lee@Example.org was returned due to permanent delivery failure: Spring~Hi (Undeliverable Count increased by 3 to 4)",
     "Message was returned due to permanent delivery failure: Spring~Hi (Undeliverable Count increased by 3 to 4)"},
    {2000, "Message to ann.lee@Example.org was returned due to delivery failure: Spring~Hi (Undeliverable Count increased to 4)",
     "Message was returned due to delivery failure: Spring~Hi (Undeliverable Count increased to 4)"},
    {2001, "ann.lee@Example.org not found while processing undeliverable message", kSame},
    {2002, "Undeliverable Message Count not increased for ann.lee@Example.org because the count has already been recently adjusted for this member",
     "Undeliverable Message Count not increased because the count has already been recently adjusted for this member"},
    {2003, "Ann.Lee@example.Org was removed from the mailing list because 4 messages have been returned as undeliverable",
     "Member was removed from the mailing list because 4 messages have been returned as undeliverable"},
    {2004, "Ann.Lee@example.Org removed from the group, Sales, because too many emails have been returned as undeliverable",
     "Member removed from the group, Sales, because too many emails have been returned as undeliverable"},
    {2005, "Ann.Lee@example.Org was successfully validated",
     "Member was successfully validated"},
    {2006, "Ann.Lee@example.Org failed validation: Spring~Hi",
     "Member failed validation: Spring~Hi"},
    {2007, "Admin marked address, ann.lee@Example.org, as temporarily undeliverable (Undeliverable Count increased to 4)",
     "Admin marked address as temporarily undeliverable (Undeliverable Count increased to 4)"},
    {2008, "Admin marked address, ann.lee@Example.org, as permanently undeliverable (Undeliverable Count increased by 3 to 4)",
     "Admin marked address as permanently undeliverable (Undeliverable Count increased by 3 to 4)"},
    {2009, "Admin removed address, ann.lee@Example.org, that is permanently undeliverable",
     "Admin removed address that is permanently undeliverable"},
    {3000, "Information on the group, Spring~Hi, was sent to ann.lee@Example.org",
     "Information on the group, Spring~Hi, was sent"},
    {3001, "Membership information for the group, Spring~Hi, was sent to ann.lee@Example.org",
     "Membership information for the group, Spring~Hi, was sent"},
    {3002, "The group, Spring~Hi, was exported and emailed to ann.lee@Example.org", kSame},
    {3003, "A Welcome message for Spring~Hi was sent to ann.lee@Example.org", kSame},
    {3004, "A Subscribe Acknowledgement message for Spring~Hi was sent to ann.lee@Example.org", kSame},
    {3005, "An Address Update Acknowledgement message was sent to ann.lee@Example.org", kSame},
    {3006, "A message was sent to ann.lee@Example.org confirming that Vacation mode has been enabled", kSame},
    {3007, "A message was sent to ann.lee@Example.org confirming that Vacation mode has been disabled", kSame},
    {3008, "An automated birthday greeting message was sent to ann.lee@Example.org", kSame},
    {3009, "An automated message was sent in response to a message from ann.lee@Example.org", kSame},
    {3010, "Sent Scheduled messages to ann.lee@Example.org for task \"Spring~Hi\"",
     "Sent Scheduled messages for task \"Spring~Hi\""},
    {3011, "A reminder message for Spring~Hi was sent to ann.lee@Example.org", kSame},
    {4000, "Mailing list was created", kSame},
    {4001, "Ann.Lee@example.Org imported from legacy database",
     "Member imported from legacy database"},
    {4002, "Removed reference to non-existent member (UID4) from database", kSame},
    {4003, "Mailing list was opened by Spring~Hi", kSame},
    {5000, "Message from ann.lee@Example.org, \"Hi\", was not forwarded because the group, Spring, was invalid",
     "Message, \"Hi\", was not forwarded because the group, Spring, was invalid"},
    {5001, "Message from ann.lee@Example.org, \"Hi\", was not forwarded because the moderator blocked it",
     "Message, \"Hi\", was not forwarded because the moderator blocked it"},
    {5002, "Message from ann.lee@Example.org, \"Hi\", was not forwarded because the group, Spring, does not allow sending",
     "Message, \"Hi\", was not forwarded because the group, Spring, does not allow sending"},
    {5003, "Message from ann.lee@Example.org, \"Hi\", was not forwarded because there were no recipients in the specified group, Spring",
     "Message, \"Hi\", was not forwarded because there were no recipients in the specified group, Spring"},
    {5004, "Message from ann.lee@Example.org, \"Hi\", was forwarded to 4 members of the group, Spring",
     "Message, \"Hi\", was forwarded to 4 members of the group, Spring"},
    {5005, "Message from ann.lee@Example.org, \"Hi\", was not forwarded because the sender does not have sending rights",
     "Message, \"Hi\", was not forwarded because the sender does not have sending rights"},
    {5006, "Ann.Lee@example.Org sent message to mailing list: News",
     "Member sent message to mailing list: News"},
    {5007, "Member's message sent to ann.lee@example.org: News",
     "Member's message sent to member: News"},
    {5008, "Message from ann.lee@Example.org, \"Hi\", was forwarded to the members of the group, Sales",
     "Message, \"Hi\", was forwarded to the members of the group, Sales"},
    {5009, "Message from ann.lee@Example.org, \"Hi\", was not forwarded because a destination group was not specified",
     "Message, \"Hi\", was not forwarded because a destination group was not specified"},
    {6000, "Message sent to Members of Spring~Hi: News", kSame},
    {6001, "Error sending automated message to ann.lee@Example.org: Spring~Hi",
     "Error sending automated message: Spring~Hi"},
    {6002, "Campaign sent to Members of Sales: News", kSame},
    {6003, "Campaign sent to Members of Spring~Hi: News", kSame},
    {6004, "Automated message to ann.lee@Example.org could not be sent because the e-mail address is invalid", kSame},
    {6005, "Message sent to ann.lee@example.org: News",
     "Message sent to member: News"},
    {6006, "The message, \"Spring~Hi\" failed delivery to all 4 recipients", kSame},
    {6007, "The message, \"Spring~Hi\" was sent to 4 recipients (with some failures)", kSame},
    {6008, "The message, \"Spring~Hi\" was sent successfully to all 4 recipients", kSame},
    {6009, "Delivery of the automated task, \"Spring~Hi\", was cancelled because ann.lee@example.org no longer exists in the group, Sales",
     "Delivery of the automated task, \"Spring~Hi\", was cancelled because member no longer exists in the group, Sales"},
    {6010, "Delivery of the automated task, \"Spring~Hi\", was cancelled because ann.lee@example.org no longer exists in the mailing list",
     "Delivery of the automated task, \"Spring~Hi\", was cancelled because member no longer exists in the mailing list"},
    {6011, "Delivery of the automated task, \"Spring~Hi\", was cancelled because ann.lee@example.org joined a group blocked by a rule: Sales",
     "Delivery of the automated task, \"Spring~Hi\", was cancelled because member joined a group blocked by a rule: Sales"},
    {6012, "Delivery of an automated task for ann.lee@Example.org was cancelled because a termination rule was encountered: Spring~Hi",
     "Delivery of an automated task was cancelled because a termination rule was encountered: Spring~Hi"},
    {6013, "SMS sent to members of Spring~Hi: News", kSame},
    {6014, "SMS sent to ann.lee@example.org: News",
     "SMS sent to member: News"},
    {6015, "Message sent to Spring~Hi had no recipients: News", kSame},
    {6016, "Letters printed for members of Spring~Hi", kSame},
    {6017, "Letter printed for ann.lee@example.org: News",
     "Letter printed for member: News"},
    {6018, "Labels printed for members of Spring~Hi", kSame},
    {6019, "Label printed for ann.lee@example.org",
     "Label printed for member"},
    {6020, "Message sent to Members of Sales: News", kSame},
    {6021, "SMS sent to members of Sales: News", kSame},
    {6022, "Letters printed for members of Sales", kSame},
    {6023, "Labels printed for members of Sales", kSame},
    {6024, "Delivery of an automated task for ann.lee@Example.org was cancelled because member activity was detected in the last 4 days",
     "Delivery of an automated task was cancelled because member activity was detected in the last 4 days"},
    {7000, "Subscribe confirmation sent to ann.lee@Example.org for joining the group, Spring~Hi",
     "Subscribe confirmation sent for joining the group, Spring~Hi"},
    {7001, "Unsubscribe confirmation sent to ann.lee@Example.org for removal from the group, Spring~Hi",
     "Unsubscribe confirmation sent for removal from the group, Spring~Hi"},
    {8000, "Ann.Lee@example.Org read message of the subject: Spring~Hi",
     "Member read message of the subject: Spring~Hi"},
    {8001, "Ann.Lee@example.Org who read message, \"Spring~Hi\", does not exist in the mailing list",
     "Member who read message, \"Spring~Hi\", does not exist in the mailing list"},
    {8002, "Read receipt was not processed for ann.lee@example.org reading the message, \"Spring~Hi\", because a read receipt has already been recently processed",
     "Read receipt was not processed for member reading the message, \"Spring~Hi\", because a read receipt has already been recently processed"},
    {8003, "Response received from ann.lee@example.org to message, News: Spring~Hi",
     "Response received from member to message, News: Spring~Hi"},
    {8004, "Ann.Lee@example.Org joined group, Sales, in response to message we sent: News",
     "Member joined group, Sales, in response to message we sent: News"},
    {8005, "Ann.Lee@example.Org joined a group in response to message we sent: News",
     "Member joined a group in response to message we sent: News"},
    {9000, "Automatically fixed the malformatted address \"Spring~Hi\" to \"ann.lee@Example.org\"", kSame},
    {9001, "Ann.Lee@example.Org subscribed to the group, Sales",
     "Member subscribed to the group, Sales"},
    {9002, "Subscription of ann.lee@Example.org to Spring~Hi failed because user belongs to a blocked country", kSame},
    {9003, "Subscription of ann.lee@Example.org to Spring~Hi failed because the user's domain has been blocked", kSame},
    {9004, "Subscription of ann.lee@Example.org to Spring~Hi failed because the email address has been blocked", kSame},
    {9005, "Subscription of ann.lee@Example.org to Spring~Hi failed because the email address contains text blocked by your exception rules", kSame},
    {9006, "Ann.Lee@example.Org attempted to subscribe to the group, Sales, again",
     "Member attempted to subscribe to the group, Sales, again"},
    {9007, "Subscription of ann.lee@Example.org failed because the user already exists in the group, Spring~Hi", kSame},
    {9008, "Subscription of ann.lee@Example.org to Spring~Hi failed because the email address is invalid", kSame},
    {9009, "Subscription of ann.lee@Example.org to Spring~Hi failed because the specified group is invalid", kSame},
    {9010, "Subscription of ann.lee@Example.org to Spring~Hi failed because the specified group is locked", kSame},
    {9011, "Subscription of ann.lee@Example.org to Spring~Hi failed because the Administrator blocked the action", kSame},
    {9012, "Subscription of ann.lee@Example.org to Spring~Hi failed because the address exists in the Unsubscribers list", kSame},
    {9013, "ann.lee@Example.org subscribed to Spring~Hi", kSame},
    {9014, "Subscription of ann.lee@Example.org to Spring~Hi failed because the address exists in the Unsubscribers list", kSame},
    {9015, "Subscription of ann.lee@Example.org to Spring~Hi failed because the address has an invalid Top-Level Domain, org", kSame},
    {9016, "Subscription of ann.lee@Example.org failed because the user did not specify a group to join", kSame},
    {9017, "Subscription of ann.lee@Example.org to Spring~Hi failed because the user already exists in the mailing list", kSame},
    {10000, "Update of the email address ann.lee@Example.org to Spring~Hi failed because the address was not found in the mailing list", kSame},
    {10001, "4 addresses were updated from the domain ann.lee@Example.org to Spring~Hi", kSame},
    {10002, "Member changed address from ann.lee@Example.org to Spring~Hi", kSame},
    {10003, "Update of the email address ann.lee@Example.org to Spring~Hi failed because the new address is invalid", kSame},
    {10004, "The email address ann.lee@Example.org was updated to Spring~Hi", kSame},
    {10005, "Update of the domain ann.lee@Example.org to Spring~Hi failed because no addresses of the specified domain were found", kSame},
    {10006, "Ann.Lee@example.Org updated their contact details",
     "Member updated their contact details"},
    {10007, "Ann.Lee@example.Org changed their group membership to Spring~Hi",
     "Member changed their group membership to Spring~Hi"},
    {10500, "Ann.Lee@example.Org updated their contact details",
     "Member updated their contact details"},
    {10501, "Ann.Lee@example.Org changed their group membership to Spring~Hi",
     "Member changed their group membership to Spring~Hi"},
    {11001, "Removed ann.lee@example.org without group membership from the mailing list",
     "Removed member without group membership from the mailing list"},
    {11002, "Ann.Lee@example.Org unsubscribed from the group, Sales",
     "Member unsubscribed from the group, Sales"},
    {11003, "Unsubscribe of ann.lee@Example.org from Spring~Hi failed because the member does not exist in the group", kSame},
    {11004, "Unsubscribe of ann.lee@Example.org failed because the member does not exist in the mailing list", kSame},
    {11005, "4 members of the domain, ann.lee@Example.org, were unsubscribed from Spring~Hi", kSame},
    {11006, "Unsubscribe of members of the domain, ann.lee@Example.org, from Spring~Hi failed because no members were found of the specified domain", kSame},
    {11007, "Unsubscribe of ann.lee@Example.org from Spring~Hi failed because the specified group is invalid", kSame},
    {11008, "Ann.Lee@example.Org unsubscribed from the group, Spring~Hi",
     "Member unsubscribed from the group, Spring~Hi"},
    {11009, "Unsubscribe of ann.lee@Example.org failed because a group from which to unsubscribe was not specified", kSame},
    {12000, "Ann.Lee@example.Org disabled vacation mode (message delivery will be recommenced)",
     "Member disabled vacation mode (message delivery will be recommenced)"},
    {12001, "Ann.Lee@example.Org enabled vacation mode (message delivery will be disabled)",
     "Member enabled vacation mode (message delivery will be disabled)"},
    {12002, "Enabling of vacation mode by ann.lee@Example.org failed because the member could not be found in the mailing list", kSame},
    {12003, "Automatically disabled vacation mode for Ann.Lee@example.Org who has been on vacation for 4 days (message delivery will be recommenced)",
     "Automatically disabled vacation mode for Member who has been on vacation for 4 days (message delivery will be recommenced)"},
    {12004, "Ann.Lee@example.Org is out of the office",
     "Member is out of the office"},
    {13000, "Synchronization of your mailing list with Outlook Contacts completed: 4 contacts were affected (Spring~Hi)", kSame},
    {13001, "Synchronization of your mailing list with Outlook Contacts completed: All contacts were found to be in sync", kSame},
    {13002, "Synchronization of your mailing list with Outlook Contacts failed with the error: Spring~Hi", kSame},
    {13003, "Outlook Contact, ann.lee@Example.org, added to your mailing list",
     "Outlook Contact added to your mailing list"},
    {13004, "Ann.Lee@example.Org was synchronized with Outlook Contact",
     "Member was synchronized with Outlook Contact"},
    {13005, "Ann.Lee@example.Org was deleted when synchronizing with Outlook Contacts",
     "Member was deleted when synchronizing with Outlook Contacts"},
    {13006, "Ann.Lee@example.Org was added to Outlook Contacts",
     "Member was added to Outlook Contacts"},
    {13007, "Outlook Contact was synchronized with Ann.Lee@example.Org",
     "Outlook Contact was synchronized with Member"},
    {13008, "Outlook Contact, ann.lee@Example.org, was deleted when synchronizing with your mailing list",
     "Outlook Contact was deleted when synchronizing with your mailing list"},
    {13009, "Addition of Outlook Contact, ann.lee@Example.org, failed because the address matched a blocking rule: Spring~Hi",
     "Addition of Outlook Contact failed because the address matched a blocking rule: Spring~Hi"},
    {13010, "Addition of Outlook Contact, ann.lee@Example.org, to mailing list failed: Spring~Hi",
     "Addition of Outlook Contact to mailing list failed: Spring~Hi"},
    {13011, "Updating of Ann.Lee@example.Org during synchronization failed: Spring~Hi",
     "Updating of Member during synchronization failed: Spring~Hi"},
    {13012, "Deletion of Ann.Lee@example.Org during synchronization failed: Spring~Hi",
     "Deletion of Member during synchronization failed: Spring~Hi"},
    {13013, "Addition of Outlook Contact, ann.lee@Example.org, failed: Spring~Hi",
     "Addition of Outlook Contact failed: Spring~Hi"},
    {13014, "Update of Outlook Contact, ann.lee@Example.org, during synchronization failed: Spring~Hi",
     "Update of Outlook Contact during synchronization failed: Spring~Hi"},
    {13015, "Deletion of Outlook Contact, ann.lee@Example.org, during synchronization failed: Spring~Hi",
     "Deletion of Outlook Contact during synchronization failed: Spring~Hi"},
    {14000, "Successfully contacted member, ann.lee@Example.org, via telephone: Spring~Hi",
     "Successfully contacted member via telephone: Spring~Hi"},
    {14001, "Unable to contact member, ann.lee@Example.org, via telephone: Spring~Hi",
     "Unable to contact member via telephone: Spring~Hi"},
    {14002, "Unsuccessful contact of member, ann.lee@Example.org, via telephone: Spring~Hi",
     "Unsuccessful contact of member via telephone: Spring~Hi"},
    {14003, "Sent email to ann.lee@example.org: Spring~Hi",
     "Sent email to member: Spring~Hi"},
    {14004, "Sent Fax to member, ann.lee@Example.org,: Spring~Hi",
     "Sent Fax to member: Spring~Hi"},
    {14005, "Contacted member, ann.lee@Example.org, via post: Spring~Hi",
     "Contacted member via post: Spring~Hi"},
    {14006, "Received telephone call from member, ann.lee@Example.org,: Spring~Hi",
     "Received telephone call from member: Spring~Hi"},
    {14007, "Received email from ann.lee@example.org: Spring~Hi",
     "Received email from member: Spring~Hi"},
    {14008, "Received Fax from member, ann.lee@Example.org,: Spring~Hi",
     "Received Fax from member: Spring~Hi"},
    {14009, "Received post from member, ann.lee@Example.org,: Spring~Hi",
     "Received post from member: Spring~Hi"},
    {14010, "Ann.Lee@example.Org ordered product: Spring~Hi",
     "Member ordered product: Spring~Hi"},
    {14011, "Ann.Lee@example.Org canceled order of product: Spring~Hi",
     "Member canceled order of product: Spring~Hi"},
    {14012, "ann.lee@Example.org: Spring~Hi",
     "Spring~Hi"},
};

// Gives the tests one member and a small set of names to look up. GoogleTest builds a new fixture
// for each test, so a test may overwrite address or a value in services without affecting the next
// one.
class HistoryCodesTest : public ::testing::Test {
protected:
  HistoryCodesTest() {
    // Stored with the suffix on purpose: the expected sentences say just Sales, so they also prove
    // that the mark of a deleted group is taken off before display.
    services.Groups[4] = "Sales (Deleted)";
    services.Subjects[7] = "News";
    // The same number as the group above. With DetailID 4 one input serves all readings: 1001
    // shows the group Sales, 1006 the command JOIN and 5004 the count in "4 members". A sentence
    // that read the number in the wrong way would show at once.
    services.Commands[4] = "JOIN";
  }
  // Shortens the call and changes the order of its arguments: DetailID comes before the address
  // flag here, and MessageID comes last. Left out, MessageID is 0, for which no subject is
  // registered, so sentences that can end in a message subject take their form without one. The
  // calls below therefore pass a group, command or count as their third value, not a message.
  QString Text(int Code, const QString& Detail, int DetailID, bool WithAddress = true, int MessageID = 0) {
    return GetHistoryItemText(address, Code, Detail, WithAddress, MessageID, DetailID);
  }

  // The constructor fills the names, and a test can change further values in place, as one does
  // with Ratio. Numbers not entered here have no name, which the tests use to reach the wordings
  // for an unknown group.
  ScopedHistoryServices services;
  // The blanks around the address must not reach the sentences, which checks the trimming. The
  // mixed case keeps the three spellings apart: an address all in lower case would look the same
  // as a given value and as a replacement for the word member.
  TSmtpAddress address{"Ann", " ann.lee@Example.org "};
};

// Adding a code means adding a row at the same place in kTexts and raising the count here;
// otherwise this test fails before the texts are even compared.
TEST_F(HistoryCodesTest, TheTableHoldsEveryCodeOnceInAscendingOrder) {
  const auto table = HistoryCodeTable();
  // An ASSERT, since the calls to front and back further down need a table that is not empty.
  ASSERT_EQ(table.size(), 171u);
  // Strictly smaller, so one comparison proves both the order and that no code occurs twice. The
  // negative codes lead the table, with -117 before -116.
  for (std::size_t i = 1; i < table.size(); ++i) EXPECT_LT(table[i - 1].Code, table[i].Code);
  // Has to stop the test on a mismatch, because the loop after it uses one index for both tables
  // and would read past the end of the shorter one.
  ASSERT_EQ(std::size(kTexts), table.size());
  for (std::size_t i = 0; i < table.size(); ++i) EXPECT_EQ(kTexts[i].Code, table[i].Code);
  EXPECT_EQ(table.front().Code, -117);
  EXPECT_EQ(table.back().Code, 14012);
}

// The detail "Spring~Hi" is chosen to show which codes split it. 5004 takes Spring as the group
// and Hi as the subject, and -117 takes Spring as the parameter and Hi as the error, while 3000
// treats the whole text as one group name. With DetailID 4 and MessageID 7, 5004 reads "forwarded
// to 4 members of the group, Spring" and 6000 ends in the subject News.
TEST_F(HistoryCodesTest, EveryCodeHasItsDisplayTextWithAndWithoutTheAddress) {
  for (const TCodeText& row : kTexts) {
    // Names the code in a failure message; the two compared sentences alone would not tell which
    // row they belong to.
    SCOPED_TRACE(row.Code);
    EXPECT_EQ(Text(row.Code, "Spring~Hi", 4, true, 7), QString::fromUtf8(row.WithAddress));
    // Same values with the address switched off. A null second text means the first one is
    // expected again.
    EXPECT_EQ(Text(row.Code, "Spring~Hi", 4, false, 7),
              QString::fromUtf8(row.WithoutAddress ? row.WithoutAddress : row.WithAddress));
  }
}

TEST_F(HistoryCodesTest, TitlesAndIcons) {
  EXPECT_EQ(GetHistoryTitle(9001), "Member subscribed to mailing list");
  EXPECT_EQ(GetHistoryIcon(9001), 90);
  // Error codes are below zero and still have a title like the others, so a negative code must not
  // be taken for a missing one.
  EXPECT_EQ(GetHistoryTitle(-117), "Error processing Remote Admin Command");
  EXPECT_EQ(GetHistoryIcon(8003), 241);
  // 10500 and 10501 have no title but show the pictures of 10006 and 10007.
  EXPECT_EQ(GetHistoryTitle(10500), "");
  EXPECT_EQ(GetHistoryIcon(10500), GetHistoryIcon(10006));
  EXPECT_EQ(GetHistoryIcon(10501), GetHistoryIcon(10007));
  // Walks the whole table, so a new code without a title is caught here. The two codes left out
  // have an empty title by design, as checked above, and a further code of that kind would have to
  // be added to the condition.
  for (const THistoryCode& code : HistoryCodeTable()) {
    if (code.Code != 10500 && code.Code != 10501) {
      // Title is a C string, so the characters are compared; a plain EXPECT_NE would compare two
      // pointers and pass even for an empty title.
      EXPECT_STRNE(code.Title, "") << code.Code;
    }
  }
}

TEST_F(HistoryCodesTest, ACodeMissingFromTheTableHasNoTextTitleOrIcon) {
  // The numbers sit at the edges of the table and of the gaps inside it: -118 and 14013 lie just
  // outside the ends, -99 follows -100, 999 precedes 1000, 1012 follows 1011, 4004 follows 4003
  // and 10499 precedes 10500. A search that settled for the nearest code would return a
  // neighbour's text for them.
  for (int code : {0, 999, 1012, 4004, 10499, 14013, -118, -99}) {
    EXPECT_EQ(Text(code, "x", 1), "") << code;
    EXPECT_EQ(GetHistoryTitle(code), "") << code;
    // The icon is what tells a missing code from 10500 and 10501: all of them have an empty title,
    // but those two have a picture, while an unknown code gives -1.
    EXPECT_EQ(GetHistoryIcon(code), -1) << code;
  }
}

TEST_F(HistoryCodesTest, TheMemberWordStandsForTheAddressInTheMembersOwnHistory) {
  EXPECT_EQ(Text(9001, "", 4, false), "Member subscribed to the group, Sales");
  EXPECT_EQ(Text(9001, "", 4, true), "Ann.Lee@example.Org subscribed to the group, Sales");
  // An address made of blanks counts as none. The flag still asks for the address, yet the
  // sentence falls back to the word Member instead of starting with a gap.
  address = TSmtpAddress{"Ann", "  "};
  EXPECT_EQ(Text(9001, "", 4, true), "Member subscribed to the group, Sales");
  // Here the word stands inside the sentence and is therefore in lower case. The empty detail also
  // takes away the colon that would come before it.
  EXPECT_EQ(Text(14003, "", 0, true), "Sent email to member");
}

// The suffix depends on the count in DetailID and on the kind of failure. A first temporary
// failure, count 1, has none; a count of 3 reads "increased to 3"; a permanent one also names the
// step, as in "increased by 3 to 5". Any server reply in the detail comes before the suffix.
TEST_F(HistoryCodesTest, UndeliverableCountSuffixes) {
  EXPECT_EQ(Text(2000, "", 1), "Message to ann.lee@Example.org was returned due to delivery failure");
  EXPECT_EQ(Text(2000, "", 3),
            "Message to ann.lee@Example.org was returned due to delivery failure (Undeliverable Count increased to 3)");
  EXPECT_EQ(Text(1999, "550 No such user", 5),
            "Message to ann.lee@Example.org was returned due to permanent delivery failure: 550 No such user "
            "(Undeliverable Count increased by 3 to 5)");
  // With a ratio of 0 the whole suffix disappears for permanent failures, although the count is
  // still 5. Both permanent codes, 1999 and 2008, follow this.
  services.Ratio = 0;
  EXPECT_EQ(Text(1999, "", 5), "Message to ann.lee@Example.org was returned due to permanent delivery failure");
  EXPECT_EQ(Text(2008, "", 5), "Admin marked address, ann.lee@Example.org, as permanently undeliverable");
}

TEST_F(HistoryCodesTest, AllGroupsNamesInAnyCase) {
  // An empty detail means all groups, just like the three names, so a record without a group name
  // does not produce an empty place in the sentence.
  for (const char* detail : {"all groups", "ALL", "All_Groups", ""}) {
    // Codes differ in how they say it. 3000 and 11008 replace the whole phrase "the group, ..."
    // with "all groups" in lower case, while 9013 keeps its sentence and puts in the name All
    // Groups.
    EXPECT_EQ(Text(3000, detail, 0), "Information on all groups was sent to ann.lee@Example.org") << detail;
    EXPECT_EQ(Text(11008, detail, 0), "Ann.Lee@example.Org unsubscribed from all groups") << detail;
    EXPECT_EQ(Text(9013, detail, 0), "ann.lee@Example.org subscribed to All Groups") << detail;
  }
  // The part before the tilde is the group and is empty, so All Groups goes into the unchanged
  // phrase; the part after it is still read as the subject, Hi.
  EXPECT_EQ(Text(5000, "~Hi", 0), "Message from ann.lee@Example.org, \"Hi\", was not forwarded because the group, All "
                                  "Groups, was invalid");
}

TEST_F(HistoryCodesTest, ReadReceiptsNameTheSubjectFromSixCharacters) {
  // Five characters are one too few to be named as a subject, so the general wording appears; the
  // sixth character in the next check switches to the subject.
  EXPECT_EQ(Text(8000, "Hello", 0), "Ann.Lee@example.Org read message we sent");
  EXPECT_EQ(Text(8000, "Hello!", 0), "Ann.Lee@example.Org read message of the subject: Hello!");
}

// The detail holds the parameter of the command, and an empty one must leave no blank before the
// closing quote. DetailID 0x104 is 260, and its lowest byte is 4, so it names JOIN just as 4 does;
// reading the full number would look for a command 260 that the fixture does not have.
TEST_F(HistoryCodesTest, RemoteCommandsWithAndWithoutParameter) {
  EXPECT_EQ(Text(1006, "", 4), "Remote command \"JOIN\" performed for ann.lee@Example.org");
  EXPECT_EQ(Text(1006, "Sales", 4), "Remote command \"JOIN Sales\" performed for ann.lee@Example.org");
  // The command is the lowest byte of DetailID.
  EXPECT_EQ(Text(1006, "", 0x104), "Remote command \"JOIN\" performed for ann.lee@Example.org");
  // For a failed command the detail is the parameter, a tilde and the error text. Nothing stands
  // before the tilde here, so the command has no parameter and the rest follows the colon.
  EXPECT_EQ(Text(-117, "~Unknown group", 4),
            "Error processing remote command \"JOIN\" for ann.lee@Example.org: Unknown group");
  // Without a tilde the whole detail is the parameter, and the sentence ends without a colon or
  // error text.
  EXPECT_EQ(Text(-117, "Sales", 4), "Error processing remote command \"JOIN Sales\" for ann.lee@Example.org");
}

TEST_F(HistoryCodesTest, ConditionalForms) {
  // A detail with group names wins over the number: the names are quoted and the 1 is not shown.
  // With an empty detail, as in the next check, the number is used.
  EXPECT_EQ(Text(1000, "Sales, News", 1), "Administrator changed the membership for ann.lee@Example.org to \"Sales, News\"");
  EXPECT_EQ(Text(1000, "", 1), "Administrator changed the membership for ann.lee@Example.org to 1 groups");
  // Group 99 has no name in services, so the sentence speaks of the mailing list instead of
  // showing an empty group name.
  EXPECT_EQ(Text(1001, "", 99), "Ann.Lee@example.Org deleted from the mailing list by the Administrator");
  // This detail already holds the old and the new address, so it is used whole and the member's
  // address is left out. The next check has just the new address in the detail, and the old one is
  // then taken from the member.
  EXPECT_EQ(Text(1003, "Moved a@x.org to b@x.org", 0), "Admin updated member address Moved a@x.org to b@x.org");
  EXPECT_EQ(Text(10002, "new@x.org", 0), "Member changed address from ann.lee@Example.org to new@x.org");
  EXPECT_EQ(Text(10005, "x.org to y.org", 0),
            "Error updating addresses of the domain x.org to y.org because no addresses of the domain were found");
  // With the address on, a note gets an introduction that names the member. The sweep uses
  // DetailID 4 and MessageID 7 and expects the bare detail for 1004 in both forms; here both
  // numbers are 0.
  EXPECT_EQ(Text(1004, "Note", 0, true), "Added History for ann.lee@Example.org: Note");
  EXPECT_EQ(Text(1004, "Note", 0, false), "Note");
  // An empty detail selects the sentence for the default reminder, since there is no reminder name
  // to put in.
  EXPECT_EQ(Text(3011, "", 0), "The default reminder message was sent to ann.lee@Example.org");
  // No message is given, so the subject and its colon are both missing from the end.
  EXPECT_EQ(Text(5006, "", 0), "Ann.Lee@example.Org sent message to mailing list");
  // A failure without a reason still gets one: the text after the colon becomes "Unexpected
  // error".
  EXPECT_EQ(Text(6001, "", 0), "Error sending automated message to ann.lee@Example.org: Unexpected error");
  // The detail is the task and DetailID the group that stopped it. With 0 there is no group to
  // name, and the sentence ends at "rule" without a colon.
  EXPECT_EQ(Text(6011, "Welcome", 0),
            "Delivery of the automated task, \"Welcome\", was cancelled because ann.lee@example.org joined a group "
            "blocked by a rule");
  // Neither a subject nor a detail is known, so "message we sent" takes the place of the subject.
  EXPECT_EQ(Text(8003, "", 0), "Response received from ann.lee@example.org to message we sent");
  // Codes read a DetailID without a group in their own way: -1 gives "the mailing list" for 9006,
  // while 0 gives "all groups" for 11002 in the next check.
  EXPECT_EQ(Text(9006, "", -1), "Ann.Lee@example.Org attempted to subscribe to the mailing list again");
  EXPECT_EQ(Text(11002, "", 0), "Ann.Lee@example.Org unsubscribed from all groups");
  // A count of 1 changes both the noun and the verb, to "1 member ... was"; the sweep shows the
  // plural with 4. The empty detail reads as All Groups again.
  EXPECT_EQ(Text(11005, "", 1), "1 member of the domain, ann.lee@Example.org, was unsubscribed from All Groups");
  // A count of 0 has a sentence of its own, so the text does not say that 0 contacts were
  // affected.
  EXPECT_EQ(Text(13000, "", 0),
            "Synchronization of your mailing list with Outlook Contacts completed: No contacts were updated");
  EXPECT_EQ(Text(14000, "", 0), "Successfully contacted member, ann.lee@Example.org, via telephone");
  // Only the file name is shown: the folders up to the last backslash are cut off the path.
  EXPECT_EQ(Text(-114, "C:\\Messages\\welcome.htm", 0),
            "Sending of automated message to ann.lee@Example.org failed because the message file could not be found: "
            "welcome.htm");
  // The count is written with IntToStrSep, and the expected text calls the same routine, so the
  // check does not depend on which separator it puts into 12345.
  EXPECT_EQ(Text(6008, "News", 12345),
            "The message, \"News\" was sent successfully to all " + IntToStrSep(12345) + " recipients");
}

// The group name is put in first and itself contains %s. If the sentence were filled in repeated
// passes over the result, the address would land after the 100 inside the group name and the real
// place for it would stay open. The values must therefore go in without being searched for
// placeholders themselves.
TEST_F(HistoryCodesTest, AValueHoldingPlaceholdersIsNotFilledAgain) {
  EXPECT_EQ(Text(3003, "100%s", 0), "A Welcome message for 100%s was sent to ann.lee@Example.org");
}

}  // namespace
