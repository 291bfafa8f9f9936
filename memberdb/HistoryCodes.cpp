/*
 * Holds the table of history codes with their titles and icons, and turns a stored history row
 * into one readable sentence. GetHistoryItemText rejects codes that are not in the table, prepares
 * the reusable pieces of text in one TItemValues and passes it to a text function chosen by the
 * sign and the thousands of the code. Those functions fill English formats by position, ask
 * HistoryServices for group names and message subjects where a sentence needs them, and return an
 * empty string for a code without a case. A new code therefore needs both a table row and a case
 * in the function for its range.
 */
#include "memberdb/HistoryCodes.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "foundation/FileNames.h"
#include "foundation/MailRoutines.h"
#include "foundation/NumberRoutines.h"
#include "foundation/TextRoutines.h"
#include "memberdb/GroupNames.h"
#include "memberdb/HistoryServices.h"

namespace {

// Each row is code, title and icon number. The rows must stay in ascending order of code, the
// negative error codes first, because FindHistoryCode searches by halving. The array size has to
// grow with each new row: too many rows do not compile, while a size set too large fills the end
// with default rows that break the order.
constexpr std::array<THistoryCode, 171> Codes{{
    {-117, "Error processing Remote Admin Command", 100},
    {-116, "Error removing orphaned member", 100},
    {-115, "Error forwarding message", 100},
    {-114, "Send failed due to missing file", 100},
    {-113, "Error processing Unsubscribe", 100},
    {-112, "Error processing Subscribe", 100},
    {-111, "Error sending Double Opt-In/Out", 100},
    {-110, "Error removing member", 100},
    {-109, "Error removing Sending Task", 100},
    {-108, "Error processing Response or Read Receipt", 100},
    {-107, "Error processing delayed message", 100},
    {-106, "Error updating email address", 100},
    {-105, "Error processing form message", 100},
    {-104, "Error setting Vacation mode", 100},
    {-103, "Error removing undeliverable member", 100},
    {-102, "Error forwarding via POP", 100},
    {-101, "Error increasing Undeliverable Message Count", 100},
    {-100, "Error creating Sending Task", 100},
    {1000, "Admin changed membership", 95},
    {1001, "Admin deleted member", 20},
    {1002, "Admin updated address", 30},
    {1003, "Admin updated email address", 24},
    {1004, "History for group", 116},
    {1005, "Admin moved members to group", 96},
    {1006, "Successfully processed Remote Admin Command", 145},
    {1007, "Admin deleted group", 98},
    {1008, "Admin created group", 96},
    {1009, "Other history", 30},
    {1010, "Admin merged members", 30},
    {1011, "Admin added member to group", 96},
    {1999, "Message returned due to permanent delivery failure", 92},
    {2000, "Message returned due to transient delivery failure", 92},
    {2001, "Email for Undeliverable message not found", 148},
    {2002, "Undeliverable Message within ignore period", 92},
    {2003, "Member removed from list after too many delivery failures", 89},
    {2004, "Member removed from group after too many delivery failures", 89},
    {2005, "Member was successfully validated", 158},
    {2006, "Member failed validation", 148},
    {2007, "Admin marked address as temporarily undeliverable", 92},
    {2008, "Admin marked address as permanently undeliverable", 92},
    {2009, "Admin removed address that is permanently undeliverable", 89},
    {3000, "Sent Group Info message", 33},
    {3001, "Sent Subscription Info message", 33},
    {3002, "Sent Mailing List", 33},
    {3003, "Sent Welcome message", 33},
    {3004, "Sent Subscribe acknowledgement", 33},
    {3005, "Sent Address Update acknowledgement", 33},
    {3006, "Sent Vacation Enabled message", 33},
    {3007, "Sent Vacation Disabled message", 33},
    {3008, "Sent Birthday greeting", 33},
    {3009, "Sent Auto Responder message", 33},
    {3010, "Sent Scheduled message", 52},
    {3011, "Sent Reminder message", 33},
    {4000, "Created database", 32},
    {4001, "Imported legacy database", 220},
    {4002, "Removed orphaned member", 89},
    {4003, "Opened mailing list", 227},
    {5000, "Member sending failed due to invalid group", 146},
    {5001, "Moderator blocked member's message", 218},
    {5002, "Member sending failed as group does not allow sending", 146},
    {5003, "Member sending failed as there we no recipients", 146},
    {5004, "Member's message was successfully forwarded", 22},
    {5005, "Member sending failed because member does not have sending rights", 146},
    {5006, "Member sent a message to mailing list", 22},
    {5007, "Another member sent a message to member", 22},
    {5008, "Member's message was successfully forwarded", 22},
    {5009, "Member sending failed as destination group was not specified", 146},
    {6000, "Admin sent a message to mailing list", 115},
    {6001, "Sending of automated message failed", 218},
    {6002, "Admin sent a campaign to group", 115},
    {6003, "Admin sent a campaign to mailing list", 115},
    {6004, "Sending failed due to invalid address", 218},
    {6005, "Admin sent a message to member", 115},
    {6006, "Sending of message by Admin failed", 218},
    {6007, "Sending of message by Admin partially succeeded", 115},
    {6008, "Sending of message by Admin succeeded", 115},
    {6009, "Automated message was cancelled as member no longer exists in group", 146},
    {6010, "Automated message was cancelled as member no longer exists in mailing list", 146},
    {6011, "Automated message was cancelled as member joined a terminate group", 146},
    {6012, "Automated message was cancelled as member met a terminate rule", 146},
    {6013, "Admin sent a SMS to mailing list", 173},
    {6014, "Admin sent a SMS text to member", 173},
    {6015, "Sending of message by Admin failed because no recipients were found", 218},
    {6016, "Admin printed letters for mailing list", 171},
    {6017, "Admin printed letter for member", 171},
    {6018, "Admin printed labels for mailing list", 171},
    {6019, "Admin printed label for member", 171},
    {6020, "Admin sent a message to group", 115},
    {6021, "Admin sent a SMS to group", 173},
    {6022, "Admin printed letters for group", 171},
    {6023, "Admin printed labels for group", 171},
    {6024, "Automated message was cancelled because member activity was detected", 146},
    {7000, "Subscription Confirmation was sent", 148},
    {7001, "Remove Confirmation was sent", 148},
    {8000, "Member read a message", 25},
    {8001, "Read Receipt processing failed as email was not found", 148},
    {8002, "Read Receipt was not processed as within Ignore period", 25},
    {8003, "Response received from member to our message", 241},
    {8004, "Member joined group in response to our message", 241},
    {8005, "Member joined group in response to our message", 241},
    {9000, "Misspelt email address was automatically corrected", 24},
    {9001, "Member subscribed to mailing list", 90},
    {9002, "Subscription was blocked as country is listed in exclusions", 91},
    {9003, "Subscription was blocked as domain exists in blocking list", 91},
    {9004, "Subscription was blocked as email exists in blocking list", 91},
    {9005, "Subscription was blocked as email address contains exception text", 91},
    {9006, "Member attempted to resubscribe", 91},
    {9007, "Subscription failed as email already exists in group", 91},
    {9008, "Subscription failed as email address was invalid", 91},
    {9009, "Subscription failed as group was invalid", 91},
    {9010, "Subscription failed as the group is locked", 91},
    {9011, "Subscription was blocked by the Admin", 91},
    {9012, "Subscription was blocked as email exists in Unsubscribed list", 91},
    {9013, "Member was successfully added to the mailing list", 90},
    {9014, "Subscription was blocked as email exists in Undeliverable list", 91},
    {9015, "Subscription failed as TLD was invalid", 91},
    {9016, "Subscription failed as group was not found", 91},
    {9017, "Subscription failed as email already exists in mailing list", 91},
    {10000, "Update failed as address was not found", 148},
    {10001, "Member domain was successfully updated", 24},
    {10002, "Member updated their email address", 24},
    {10003, "Update failed as new address was invalid", 91},
    {10004, "Member email address was successfully updated", 24},
    {10005, "Update failed as domain was not found", 24},
    {10006, "Member updated their details", 30},
    {10007, "Member updated their group membership", 95},
    {10500, "", 30},
    {10501, "", 95},
    {11001, "Member with no group membership was removed from mailing list", 89},
    {11002, "Member unsubscribed from mailing list", 89},
    {11003, "Unsubscribe failed as member not found in group", 148},
    {11004, "Unsubscribe failed due to unknown email", 148},
    {11005, "All members of domain were successfully unsubscribed", 89},
    {11006, "Unsubscribe failed due to unknown domain", 148},
    {11007, "Unsubscribe failed due to invalid group", 148},
    {11008, "Member was successfully unsubscribed", 89},
    {11009, "Unsubscribe failed as no group specified", 148},
    {12000, "Disabled Vacation Mode", 143},
    {12001, "Enabled Vacation Mode", 143},
    {12002, "Vacation failed due to invalid email address", 148},
    {12003, "Automatically disabled Vacation Mode", 143},
    {12004, "Member out of the office", 143},
    {13000, "Synchronization completed successfully", 158},
    {13001, "Synchronization completed without action", 158},
    {13002, "Synchronization failed", 100},
    {13003, "Member added successfully during synchronization", 118},
    {13004, "Member updated successfully during synchronization", 154},
    {13005, "Member deleted successfully during synchronization", 224},
    {13006, "Outlook Contact added successfully during synchronization", 153},
    {13007, "Outlook Contact updated successfully during synchronization", 155},
    {13008, "Outlook Contact deleted successfully during synchronization", 224},
    {13009, "Addition of Member prevented by blocking rule", 120},
    {13010, "Error while adding Member during synchronization", 100},
    {13011, "Error while updating Member during synchronization", 100},
    {13012, "Error while deleting Member during synchronization", 100},
    {13013, "Error while adding Outlook Contact during synchronization", 100},
    {13014, "Error while updating Outlook Contact during synchronization", 100},
    {13015, "Error while deleting Outlook Contact during synchronization", 100},
    {14000, "Customer Contact via Telephone: Success", 7},
    {14001, "Customer Contact via Telephone: Unreachable", 7},
    {14002, "Customer Contact via Telephone: Failure", 7},
    {14003, "Customer Contact via Email", 109},
    {14004, "Customer Contact via Fax", 8},
    {14005, "Customer Contact via Post", 171},
    {14006, "Customer Response via Telephone", 7},
    {14007, "Customer Response via Email", 109},
    {14008, "Customer Response via Fax", 8},
    {14009, "Customer Response via Post", 171},
    {14010, "Customer Ordered", 51},
    {14011, "Customer Cancelled", 14},
    {14012, "Other Customer History", 30},
}};

// The format with each "%s" or "%d" replaced by the next value, in order; a
// placeholder without a value stays empty, values beyond the last are unused.
QString Fill(const char* Format, std::initializer_list<QString> Values) {
  // Values arrive as text, also for "%d", so a number has to be converted before the call. Both
  // placeholders are treated alike.
  const QString format = QString::fromUtf8(Format);
  QString text;
  auto next = Values.begin();
  for (qsizetype i = 0; i < format.size(); ++i) {
    // A "%" followed by anything else, or standing last in the format, is copied as it is. Only
    // the format is scanned, not the values put into it, so a subject such as "50%s off" comes out
    // unchanged and uses up no further value.
    if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 's' || format[i + 1] == 'd')) {
      if (next != Values.end()) text += *next++;
      // Steps over the letter of the placeholder; the loop itself steps over the "%".
      ++i;
    } else {
      text += format[i];
    }
  }
  return text;
}

// The values a display text is filled with (see GetHistoryItemText).
struct TItemValues {
  QString Email;         // the address's e-mail, trimmed, whatever WithAddress says
  QString CapMember;     // "Member" or the capitalised e-mail
  QString LowMember;     // "member" or the lower-cased e-mail
  // Empty when no address is to be named. Otherwise each brings its own leading space or comma, so
  // a format sets "%s" directly behind a word: "Message%s was returned" then reads well with and
  // without the address. Comma also ends in a comma, to close the insertion.
  QString To, For, From, Comma;
  // Detail is the row's text as passed in. Head and Tail are its parts before and after the first
  // "~", and GroupText is Detail read as a group name, with "All Groups" for the whole list.
  QString Detail, Head, Tail, GroupText;
  // What the number means depends on the code: a group for Group(), a plain number such as a count
  // or days for N() and Count(), or a remote command in its lowest byte for Command(). A text
  // function must use the accessor that fits its code.
  int DetailID = 0;
  // Used only to look up the subject of the sent message.
  int MessageID = 0;

  QString N() const { return QString::number(DetailID); }
  // For counts of members or recipients, which go through IntToStrSep; N() gives the bare digits.
  QString Count() const { return IntToStrSep(DetailID); }
  // Looks the name up again at each call, so a case that tests the name and then uses it keeps it
  // in a local variable.
  QString Group() const {
    QString name = HistoryServices().GroupName(DetailID);
    // The mark has ten characters with its leading space, and the number below must match it:
    // "News (Deleted)" becomes "News".
    if (name.endsWith(" (Deleted)")) name.chop(10);
    return name;
  }
  QString Subject() const { return HistoryServices().SentMessageSubject(MessageID); }
  // Only the lowest byte selects the command: a DetailID of 517, which is 2 * 256 + 5, asks for
  // command 5.
  QString Command() const { return HistoryServices().RemoteCommandWord(DetailID & 0xFF); }
  // Brings its own colon, so an empty Detail leaves no loose ": " at the end of the sentence.
  QString Comment() const { return Detail.isEmpty() ? QString() : ": " + Detail; }
  // Tells a Detail that already reads "old to new" from one that holds the new value alone.
  // Upper-casing makes the test ignore case, and the spaces on both sides keep a "to" inside a
  // word, as in "Tomorrow", from matching.
  bool DetailHoldsTo() const { return Detail.toUpper().contains(" TO "); }
  // An empty Detail counts as the whole list, just like a recognised all-groups name.
  bool DetailIsAllGroups() const { return Detail.isEmpty() || IsAllGroupsName(Detail.trimmed(), false); }
};

// Text and separator are joined only when there is something to follow, so sentences without a
// subject or reason end cleanly.
QString WithSuffix(const QString& Text, const QString& Suffix) {
  return Suffix.isEmpty() ? Text : Text + ": " + Suffix;
}

// For permanent failures, where one return raises the count by the configured ratio. With a ratio
// of 3 and a DetailID of 6 the result is " (Undeliverable Count increased by 3 to 6)". A count of
// 1 or less, or a ratio below 1, gives no suffix.
QString HardBounceSuffix(const TItemValues& v) {
  const int ratio = HistoryServices().HardBounceRatio();
  if (v.DetailID > 1 && ratio >= 1)
    return Fill(" (Undeliverable Count increased by %d to %d)", {QString::number(ratio), v.N()});
  return QString();
}

// For temporary failures, so no step is named: a DetailID of 4 gives " (Undeliverable Count
// increased to 4)", and 1 or less gives nothing.
QString CountSuffix(const TItemValues& v) {
  return v.DetailID > 1 ? Fill(" (Undeliverable Count increased to %d)", {v.N()}) : QString();
}

// WithAddress is passed on its own because Email is filled in even when the address is not to be
// shown, so its content cannot tell the two cases apart.
QString AdministratorText(int Code, const TItemValues& v, bool WithAddress) {
  switch (Code) {
    case 1000:
      // Only a change to a single group can be named, by the text in Detail. Otherwise the number
      // is given, as in "to 3 groups" for a DetailID of 3.
      if (v.DetailID == 1 && !v.Detail.isEmpty())
        return Fill("Administrator changed the membership%s to \"%s\"", {v.For, v.Detail});
      return Fill("Administrator changed the membership%s to %d groups", {v.For, v.N()});
    case 1001: {
      const QString group = v.Group();
      // An empty group name means that the row is not about one group, and the sentence speaks of
      // the whole mailing list instead.
      if (!group.isEmpty()) return Fill("%s deleted from the group, %s, by the Administrator", {v.CapMember, group});
      return Fill("%s deleted from the mailing list by the Administrator", {v.CapMember});
    }
    case 1002: return Fill("Admin modified the member's address details%s", {v.For});
    case 1003:
      // Rows differ in what Detail holds. With only the new address, the sentence takes the old
      // one from Email; with a ready "old to new" text, adding Email would name the old address
      // twice.
      if (!v.DetailHoldsTo()) return Fill("Admin changed address from %s to %s", {v.Email, v.Detail});
      return Fill("Admin updated member address %s", {v.Detail});
    case 1004:
      // The text is the administrator's own note, so it is shown alone unless the row names no
      // group and the address is wanted. In the list of one member's history the address would
      // only be noise.
      if (v.DetailID <= 0 && WithAddress) return Fill("Added History for %s: %s", {v.Email, v.Detail});
      return v.Detail;
    case 1005: return Fill("Administrator moved %s to the group, %s", {v.LowMember, v.Group()});
    case 1006:
      // A parameter is set inside the quotes after the command word. GroupText is used rather than
      // Detail so that an all-groups name reads "All Groups"; without a parameter the second
      // format avoids a space before the closing quote.
      if (!v.Detail.isEmpty())
        return Fill("Remote command \"%s %s\" performed for %s", {v.Command(), v.GroupText, v.Email});
      return Fill("Remote command \"%s\" performed for %s", {v.Command(), v.Email});
    case 1007: return Fill("The group, %s, was deleted", {v.Group()});
    case 1008: return Fill("The group, %s, was created", {v.Group()});
    case 1010: return Fill("Admin merged details of %s with %s", {v.Email, v.Detail});
    case 1011: return Fill("Admin subscribed %s to the group, %s", {v.CapMember, v.Group()});
  }
  return QString();
}

// Also receives 1999, the permanent failure, although its thousands belong to the administrator
// codes.
QString UndeliverableText(int Code, const TItemValues& v) {
  switch (Code) {
    case 1999:
      // The order is sentence, reason, count. With "mailbox full" in Detail, a ratio of 3 and a
      // DetailID of 6 it ends in "permanent delivery failure: mailbox full (Undeliverable Count
      // increased by 3 to 6)".
      return WithSuffix(Fill("Message%s was returned due to permanent delivery failure", {v.To}), v.Detail) +
             HardBounceSuffix(v);
    case 2000:
      return WithSuffix(Fill("Message%s was returned due to delivery failure", {v.To}), v.Detail) + CountSuffix(v);
    case 2001: return Fill("%s not found while processing undeliverable message", {v.Email});
    case 2002:
      return Fill("Undeliverable Message Count not increased%s because the count has already been recently "
                  "adjusted for this member",
                  {v.For});
    case 2003:
      // DetailID is the number of returned messages here, while in 2004 below it is the group the
      // member was removed from.
      return Fill("%s was removed from the mailing list because %d messages have been returned as undeliverable",
                  {v.CapMember, v.N()});
    case 2004:
      return Fill("%s removed from the group, %s, because too many emails have been returned as undeliverable",
                  {v.CapMember, v.Group()});
    case 2005: return Fill("%s was successfully validated", {v.CapMember});
    case 2006: return WithSuffix(Fill("%s failed validation", {v.CapMember}), v.Detail);
    // The suffix follows the kind of failure: a temporary mark names only the new count, the
    // permanent mark in 2008 also the ratio it was raised by.
    case 2007: return Fill("Admin marked address%s as temporarily undeliverable", {v.Comma}) + CountSuffix(v);
    case 2008: return Fill("Admin marked address%s as permanently undeliverable", {v.Comma}) + HardBounceSuffix(v);
    case 2009: return Fill("Admin removed address%s that is permanently undeliverable", {v.Comma});
  }
  return QString();
}

// Serves two ranges, the automatic messages from 3000 and the database events from 4000.
QString AutomatedText(int Code, const TItemValues& v) {
  switch (Code) {
    case 3000:
      // Detail names the group asked about. An empty text or an all-groups name needs a sentence
      // of its own, as "the group, All Groups," would not read well.
      if (v.DetailIsAllGroups()) return Fill("Information on all groups was sent%s", {v.To});
      return Fill("Information on the group, %s, was sent%s", {v.Detail, v.To});
    case 3001:
      if (v.DetailIsAllGroups()) return Fill("Membership information was sent%s", {v.To});
      return Fill("Membership information for the group, %s, was sent%s", {v.Detail, v.To});
    case 3002:
      if (v.DetailIsAllGroups()) return Fill("The mailing list was exported and emailed to %s", {v.Email});
      return Fill("The group, %s, was exported and emailed to %s", {v.Detail, v.Email});
    case 3003: return Fill("A Welcome message for %s was sent to %s", {v.Detail, v.Email});
    case 3004: return Fill("A Subscribe Acknowledgement message for %s was sent to %s", {v.Detail, v.Email});
    case 3005: return Fill("An Address Update Acknowledgement message was sent to %s", {v.Email});
    case 3006: return Fill("A message was sent to %s confirming that Vacation mode has been enabled", {v.Email});
    case 3007: return Fill("A message was sent to %s confirming that Vacation mode has been disabled", {v.Email});
    case 3008: return Fill("An automated birthday greeting message was sent to %s", {v.Email});
    case 3009: return Fill("An automated message was sent in response to a message from %s", {v.Email});
    case 3010: return Fill("Sent Scheduled messages%s for task \"%s\"", {v.To, v.Detail});
    case 3011:
      // An empty Detail means that no reminder of a particular group was used, and the default one
      // is named.
      if (!v.Detail.isEmpty()) return Fill("A reminder message for %s was sent to %s", {v.Detail, v.Email});
      return Fill("The default reminder message was sent to %s", {v.Email});
    case 4000: return "Mailing list was created";
    case 4001: return Fill("%s imported from legacy database", {v.CapMember});
    // "UID" is passed as a value and the two placeholders touch, so a DetailID of 42 gives
    // "(UID42)". The member no longer exists, so the number is what identifies it.
    case 4002: return Fill("Removed reference to non-existent member (%s%d) from database", {"UID", v.N()});
    case 4003: return Fill("Mailing list was opened by %s", {v.Detail});
  }
  return QString();
}

// Most rows here carry "group~subject" in Detail, read through Head and Tail. "News~Hello" under
// code 5000 gives: Message, "Hello", was not forwarded because the group, News, was invalid.
// Without a "~" the whole text is taken as the group and the quoted subject is empty.
QString ForwardingText(int Code, const TItemValues& v) {
  switch (Code) {
    case 5000:
      return Fill("Message%s, \"%s\", was not forwarded because the group, %s, was invalid", {v.From, v.Tail, v.Head});
    case 5001:
      return Fill("Message%s, \"%s\", was not forwarded because the moderator blocked it", {v.From, v.Tail});
    case 5002:
      return Fill("Message%s, \"%s\", was not forwarded because the group, %s, does not allow sending",
                  {v.From, v.Tail, v.Head});
    case 5003:
      return Fill("Message%s, \"%s\", was not forwarded because there were no recipients in the specified group, %s",
                  {v.From, v.Tail, v.Head});
    case 5004:
      // DetailID is the number of recipients for this code, so the group has to come from Head. In
      // 5008 it is the other way round: the group comes from DetailID.
      return Fill("Message%s, \"%s\", was forwarded to %s members of the group, %s",
                  {v.From, v.Tail, v.Count(), v.Head});
    case 5005:
      return Fill("Message%s, \"%s\", was not forwarded because the sender does not have sending rights",
                  {v.From, v.Tail});
    case 5006: {
      // The subject is looked up by MessageID rather than taken from Detail. When none is found,
      // the shorter sentence without the colon is used.
      const QString subject = v.Subject();
      if (!subject.isEmpty()) return Fill("%s sent message to mailing list: %s", {v.CapMember, subject});
      return Fill("%s sent message to mailing list", {v.CapMember});
    }
    case 5007: return WithSuffix(Fill("Member's message sent to %s", {v.LowMember}), v.Subject());
    case 5008:
      // The row carries the group in DetailID and no recipient count, so the
      // count is left out of the sentence.
      return Fill("Message%s, \"%s\", was forwarded to the members of the group, %s", {v.From, v.Tail, v.Group()});
    case 5009:
      return Fill("Message%s, \"%s\", was not forwarded because a destination group was not specified",
                  {v.From, v.Tail});
  }
  return QString();
}

// Both formats must take the target first; WithSubject has a second placeholder for the subject,
// Without has just the one. The caller decides where the target comes from, Detail or the group of
// DetailID.
QString SentToMembers(const char* WithSubject, const char* Without, const QString& Target, const TItemValues& v) {
  const QString subject = v.Subject();
  if (!subject.isEmpty()) return Fill(WithSubject, {Target, subject});
  return Fill(Without, {Target});
}

// Codes for a message, campaign or SMS to the mailing list (6000, 6003, 6013) name their target
// from Detail, those for a group (6002, 6020, 6021) look it up by DetailID. Mixing them up would
// show a wrong or empty target.
QString SendingText(int Code, const TItemValues& v) {
  switch (Code) {
    case 6000:
      return SentToMembers("Message sent to Members of %s: %s", "Message sent to Members of %s", v.Detail, v);
    case 6001:
      // Without a stored reason a general one is put in, so that the sentence does not end in a
      // bare colon.
      return Fill("Error sending automated message%s: %s", {v.To, v.Detail.isEmpty() ? "Unexpected error" : v.Detail});
    case 6002:
      return SentToMembers("Campaign sent to Members of %s: %s", "Campaign sent to Members of %s", v.Group(), v);
    case 6003:
      return SentToMembers("Campaign sent to Members of %s: %s", "Campaign sent to Members of %s", v.Detail, v);
    case 6004:
      return Fill("Automated message to %s could not be sent because the e-mail address is invalid", {v.Email});
    case 6005: return WithSuffix(Fill("Message sent to %s", {v.LowMember}), v.Subject());
    // In 6006 to 6008 Detail is the name of the message and DetailID the number of recipients,
    // shown through Count().
    case 6006: return Fill("The message, \"%s\" failed delivery to all %s recipients", {v.Detail, v.Count()});
    case 6007:
      return Fill("The message, \"%s\" was sent to %s recipients (with some failures)", {v.Detail, v.Count()});
    case 6008: return Fill("The message, \"%s\" was sent successfully to all %s recipients", {v.Detail, v.Count()});
    case 6009:
      // Detail names the task and DetailID the group that the member has left.
      return Fill("Delivery of the automated task, \"%s\", was cancelled because %s no longer exists in the group, %s",
                  {v.Detail, v.LowMember, v.Group()});
    case 6010:
      return Fill("Delivery of the automated task, \"%s\", was cancelled because %s no longer exists in the mailing "
                  "list",
                  {v.Detail, v.LowMember});
    case 6011:
      // Without a positive DetailID there is no group to look up, so the sentence ends before the
      // colon.
      if (v.DetailID <= 0)
        return Fill("Delivery of the automated task, \"%s\", was cancelled because %s joined a group blocked by a rule",
                    {v.Detail, v.LowMember});
      return Fill("Delivery of the automated task, \"%s\", was cancelled because %s joined a group blocked by a "
                  "rule: %s",
                  {v.Detail, v.LowMember, v.Group()});
    case 6012:
      // Detail holds the rule here, not the task, which is why this sentence speaks of "an
      // automated task" without a name.
      return Fill("Delivery of an automated task%s was cancelled because a termination rule was encountered: %s",
                  {v.For, v.Detail});
    case 6013: return SentToMembers("SMS sent to members of %s: %s", "SMS sent to members of %s", v.Detail, v);
    case 6014: return WithSuffix(Fill("SMS sent to %s", {v.LowMember}), v.Subject());
    case 6015: return WithSuffix(Fill("Message sent to %s had no recipients", {v.Detail}), v.Subject());
    case 6016: return Fill("Letters printed for members of %s", {v.Detail});
    case 6017: return WithSuffix(Fill("Letter printed for %s", {v.LowMember}), v.Subject());
    case 6018: return Fill("Labels printed for members of %s", {v.Detail});
    case 6019: return Fill("Label printed for %s", {v.LowMember});
    case 6020:
      return SentToMembers("Message sent to Members of %s: %s", "Message sent to Members of %s", v.Group(), v);
    case 6021: return SentToMembers("SMS sent to members of %s: %s", "SMS sent to members of %s", v.Group(), v);
    case 6022: return Fill("Letters printed for members of %s", {v.Group()});
    case 6023: return Fill("Labels printed for members of %s", {v.Group()});
    case 6024:
      // DetailID is the number of days looked back over.
      return Fill("Delivery of an automated task%s was cancelled because member activity was detected in the last %d "
                  "days",
                  {v.For, v.N()});
  }
  return QString();
}

// Serves the confirmations from 7000 and the receipts and responses from 8000.
QString TrackingText(int Code, const TItemValues& v) {
  switch (Code) {
    case 7000: return Fill("Subscribe confirmation sent%s for joining the group, %s", {v.To, v.Detail});
    case 7001: return Fill("Unsubscribe confirmation sent%s for removal from the group, %s", {v.To, v.Detail});
    case 8000:
      // A Detail shorter than six characters is not taken as a subject: "Hi" gives the general
      // sentence, while "Winter", with exactly six, is quoted.
      if (v.Detail.size() < 6) return Fill("%s read message we sent", {v.CapMember});
      return Fill("%s read message of the subject: %s", {v.CapMember, v.Detail});
    case 8001: return Fill("%s who read message, \"%s\", does not exist in the mailing list", {v.CapMember, v.Detail});
    case 8002:
      return Fill("Read receipt was not processed for %s reading the message, \"%s\", because a read receipt has "
                  "already been recently processed",
                  {v.LowMember, v.Detail});
    case 8003: {
      const QString subject = v.Subject();
      // The sentence is chosen by whether the message still has a subject to show; the member's
      // own text in Detail is added afterwards in either case.
      const QString text = subject.isEmpty()
                               ? Fill("Response received from %s to message we sent", {v.LowMember})
                               : Fill("Response received from %s to message, %s", {v.LowMember, subject});
      return WithSuffix(text, v.Detail);
    }
    case 8004:
      // Names the group, so it needs a valid DetailID; 8005 is the same event worded without a
      // group.
      return WithSuffix(Fill("%s joined group, %s, in response to message we sent", {v.CapMember, v.Group()}),
                        v.Subject());
    case 8005: return WithSuffix(Fill("%s joined a group in response to message we sent", {v.CapMember}), v.Subject());
  }
  return QString();
}

// Reason completes the sentence after "because", so it starts in lower case and has no full stop.
// It is added after Fill and is not part of the format, so a "%s" in it would be shown as it
// stands.
QString SubscriptionFailed(const char* Reason, const TItemValues& v) {
  return Fill("Subscription of %s to %s failed because ", {v.Email, v.GroupText}) + Reason;
}

QString SubscriptionText(int Code, const TItemValues& v) {
  switch (Code) {
    // Detail holds the address as it was received and Email the corrected one, so the older value
    // comes first.
    case 9000: return Fill("Automatically fixed the malformatted address \"%s\" to \"%s\"", {v.Detail, v.Email});
    case 9001: return Fill("%s subscribed to the group, %s", {v.CapMember, v.Group()});
    case 9002: return SubscriptionFailed("user belongs to a blocked country", v);
    case 9003: return SubscriptionFailed("the user's domain has been blocked", v);
    case 9004: return SubscriptionFailed("the email address has been blocked", v);
    case 9005: return SubscriptionFailed("the email address contains text blocked by your exception rules", v);
    case 9006:
      // -1 stands for the whole mailing list; any other value is looked up as a group.
      if (v.DetailID == -1) return Fill("%s attempted to subscribe to the mailing list again", {v.CapMember});
      return Fill("%s attempted to subscribe to the group, %s, again", {v.CapMember, v.Group()});
    case 9007:
      // Worded apart from SubscriptionFailed because the group belongs to the reason here, not to
      // the opening of the sentence.
      return Fill("Subscription of %s failed because the user already exists in the group, %s", {v.Email, v.GroupText});
    case 9008: return SubscriptionFailed("the email address is invalid", v);
    case 9009: return SubscriptionFailed("the specified group is invalid", v);
    case 9010: return SubscriptionFailed("the specified group is locked", v);
    case 9011: return SubscriptionFailed("the Administrator blocked the action", v);
    case 9012: return SubscriptionFailed("the address exists in the Unsubscribers list", v);
    case 9013: return Fill("%s subscribed to %s", {v.Email, v.GroupText});
    case 9014: return SubscriptionFailed("the address exists in the Unsubscribers list", v);
    case 9015:
      // The reason ends in a comma and a space because the last label of the address's domain is
      // added behind it.
      return SubscriptionFailed("the address has an invalid Top-Level Domain, ", v) + GetLastDomainLabel(v.Email);
    case 9016: return Fill("Subscription of %s failed because the user did not specify a group to join", {v.Email});
    case 9017: return SubscriptionFailed("the user already exists in the mailing list", v);
  }
  return QString();
}

// In these rows Email is the old value and Detail the new one. For the domain codes the address
// field carries a domain instead of a whole address.
QString UpdateText(int Code, const TItemValues& v) {
  switch (Code) {
    case 10000:
      return Fill("Update of the email address %s to %s failed because the address was not found in the mailing list",
                  {v.Email, v.Detail});
    case 10001: return Fill("%s addresses were updated from the domain %s to %s", {v.Count(), v.Email, v.Detail});
    case 10002:
      // As in code 1003, a Detail that already reads "old to new" is shown without Email, and
      // otherwise Email supplies the old address.
      if (!v.DetailHoldsTo()) return Fill("Member changed address from %s to %s", {v.Email, v.Detail});
      return Fill("Member address updated %s", {v.Detail});
    case 10003:
      return Fill("Update of the email address %s to %s failed because the new address is invalid",
                  {v.Email, v.Detail});
    case 10004: return Fill("The email address %s was updated to %s", {v.Email, v.Detail});
    case 10005:
      // If Detail already holds both domains, it is set in as one piece; otherwise the sentence is
      // put together from Email and Detail.
      if (!v.DetailHoldsTo())
        return Fill("Update of the domain %s to %s failed because no addresses of the specified domain were found",
                    {v.Email, v.Detail});
      return Fill("Error updating addresses of the domain %s because no addresses of the domain were found",
                  {v.Detail});
    case 10006:
    // 10006 and 10500 share a sentence, and so do 10007 and 10501 below. The codes stay separate
    // in the table, where the icons for each pair are the same, and only the first of each pair
    // counts as activity.
    case 10500: return Fill("%s updated their contact details", {v.CapMember});
    case 10007:
    case 10501: return Fill("%s changed their group membership to %s", {v.CapMember, v.Detail});
  }
  return QString();
}

QString UnsubscriptionText(int Code, const TItemValues& v) {
  switch (Code) {
    case 11001: return Fill("Removed %s without group membership from the mailing list", {v.LowMember});
    case 11002:
      // Group IDs start at 1 for this purpose: 0 or a negative DetailID means that the member left
      // all groups.
      if (v.DetailID >= 1) return Fill("%s unsubscribed from the group, %s", {v.CapMember, v.Group()});
      return Fill("%s unsubscribed from all groups", {v.CapMember});
    case 11003:
      // GroupText turns an empty Detail into "All Groups", so the sentence has a target in any
      // case.
      return Fill("Unsubscribe of %s from %s failed because the member does not exist in the group",
                  {v.Email, v.GroupText});
    case 11004: return Fill("Unsubscribe of %s failed because the member does not exist in the mailing list", {v.Email});
    case 11005:
      // The singular needs its own sentence, since noun and verb change with the number. Zero and
      // larger counts use the plural.
      if (v.DetailID == 1)
        return Fill("1 member of the domain, %s, was unsubscribed from %s", {v.Email, v.GroupText});
      return Fill("%s members of the domain, %s, were unsubscribed from %s", {v.Count(), v.Email, v.GroupText});
    case 11006:
      return Fill("Unsubscribe of members of the domain, %s, from %s failed because no members were found of the "
                  "specified domain",
                  {v.Email, v.GroupText});
    case 11007:
      return Fill("Unsubscribe of %s from %s failed because the specified group is invalid", {v.Email, v.GroupText});
    case 11008:
      // Here the group is named by Detail, unlike 11002, which finds it by DetailID.
      if (v.DetailIsAllGroups()) return Fill("%s unsubscribed from all groups", {v.CapMember});
      return Fill("%s unsubscribed from the group, %s", {v.CapMember, v.Detail});
    case 11009:
      return Fill("Unsubscribe of %s failed because a group from which to unsubscribe was not specified", {v.Email});
  }
  return QString();
}

QString VacationText(int Code, const TItemValues& v) {
  switch (Code) {
    case 12000: return Fill("%s disabled vacation mode (message delivery will be recommenced)", {v.CapMember});
    case 12001: return Fill("%s enabled vacation mode (message delivery will be disabled)", {v.CapMember});
    case 12002:
      return Fill("Enabling of vacation mode by %s failed because the member could not be found in the mailing list",
                  {v.Email});
    case 12003:
      // DetailID is the length of the vacation in days.
      return Fill("Automatically disabled vacation mode for %s who has been on vacation for %d days (message delivery "
                  "will be recommenced)",
                  {v.CapMember, v.N()});
    case 12004: return Fill("%s is out of the office", {v.CapMember});
  }
  return QString();
}

QString SynchronizationText(int Code, const TItemValues& v) {
  switch (Code) {
    case 13000:
      // DetailID counts the contacts affected and Detail is the summary set in brackets. Zero gets
      // a sentence without brackets, which would have nothing to show.
      if (v.DetailID != 0)
        return Fill("Synchronization of your mailing list with Outlook Contacts completed: %s contacts were affected "
                    "(%s)",
                    {v.Count(), v.Detail});
      return "Synchronization of your mailing list with Outlook Contacts completed: No contacts were updated";
    case 13001:
      return "Synchronization of your mailing list with Outlook Contacts completed: All contacts were found to be in "
             "sync";
    case 13002:
      return Fill("Synchronization of your mailing list with Outlook Contacts failed with the error: %s", {v.Detail});
    // Comma brings a comma on both sides, so the address stands as an insertion between "Outlook
    // Contact" and "added". Without an address the words simply follow each other.
    case 13003: return Fill("Outlook Contact%s added to your mailing list", {v.Comma});
    case 13004: return Fill("%s was synchronized with Outlook Contact", {v.CapMember});
    case 13005: return Fill("%s was deleted when synchronizing with Outlook Contacts", {v.CapMember});
    case 13006: return Fill("%s was added to Outlook Contacts", {v.CapMember});
    case 13007: return Fill("Outlook Contact was synchronized with %s", {v.CapMember});
    case 13008: return Fill("Outlook Contact%s was deleted when synchronizing with your mailing list", {v.Comma});
    case 13009:
      return Fill("Addition of Outlook Contact%s failed because the address matched a blocking rule: %s",
                  {v.Comma, v.Detail});
    case 13010: return Fill("Addition of Outlook Contact%s to mailing list failed: %s", {v.Comma, v.Detail});
    // Sentences about the list member begin with CapMember, those about the Outlook side use
    // Comma, so the text shows on which side the step failed.
    case 13011: return Fill("Updating of %s during synchronization failed: %s", {v.CapMember, v.Detail});
    case 13012: return Fill("Deletion of %s during synchronization failed: %s", {v.CapMember, v.Detail});
    case 13013: return Fill("Addition of Outlook Contact%s failed: %s", {v.Comma, v.Detail});
    case 13014: return Fill("Update of Outlook Contact%s during synchronization failed: %s", {v.Comma, v.Detail});
    case 13015: return Fill("Deletion of Outlook Contact%s during synchronization failed: %s", {v.Comma, v.Detail});
  }
  return QString();
}

// Besides the 14000 range this receives hcOtherHistory, which GetHistoryItemText sends here so
// that both free-text codes are worded alike.
QString ContactText(int Code, const TItemValues& v, bool WithAddress) {
  switch (Code) {
    // A Detail of "call back" gives "Successfully contacted member via telephone: call back", and
    // an empty one ends the sentence after "telephone".
    case 14000: return Fill("Successfully contacted member%s via telephone%s", {v.Comma, v.Comment()});
    case 14001: return Fill("Unable to contact member%s via telephone%s", {v.Comma, v.Comment()});
    case 14002: return Fill("Unsuccessful contact of member%s via telephone%s", {v.Comma, v.Comment()});
    case 14003: return Fill("Sent email to %s%s", {v.LowMember, v.Comment()});
    case 14004: return Fill("Sent Fax to member%s%s", {v.Comma, v.Comment()});
    case 14005: return Fill("Contacted member%s via post%s", {v.Comma, v.Comment()});
    case 14006: return Fill("Received telephone call from member%s%s", {v.Comma, v.Comment()});
    case 14007: return Fill("Received email from %s%s", {v.LowMember, v.Comment()});
    case 14008: return Fill("Received Fax from member%s%s", {v.Comma, v.Comment()});
    case 14009: return Fill("Received post from member%s%s", {v.Comma, v.Comment()});
    case 14010: return Fill("%s ordered product%s", {v.CapMember, v.Comment()});
    case 14011: return Fill("%s canceled order of product%s", {v.CapMember, v.Comment()});
    case hcOtherHistory:
    case hcOtherCustomerHistory:
      // Email is tested as well, because an empty one would leave a text that starts with a colon.
      // The note itself is shown unchanged.
      if (WithAddress && !v.Email.isEmpty()) return v.Email + ": " + v.Detail;
      return v.Detail;
  }
  return QString();
}

QString ErrorText(int Code, const TItemValues& v) {
  switch (Code) {
    case -117: {
      // Detail is "parameter~message" here: "News~Timeout" puts News inside the quotes behind the
      // command word and Timeout at the end. Without a "~" all of it is the parameter. Head cannot
      // be used, as it reads "All Groups" when the parameter is empty, and that would hide the
      // case tested below.
      const qsizetype cut = v.Detail.indexOf('~');
      const QString parameter = cut < 0 ? v.Detail : v.Detail.left(cut);
      const QString message = cut < 0 ? QString() : v.Detail.mid(cut + 1);
      const QString text =
          parameter.isEmpty()
              ? Fill("Error processing remote command \"%s\" for %s", {v.Command(), v.Email})
              : Fill("Error processing remote command \"%s %s\" for %s", {v.Command(), parameter, v.Email});
      return WithSuffix(text, message);
    }
    case -116: return Fill("Error removing %s without group membership: %s", {v.LowMember, v.Detail});
    case -115: return Fill("Error forwarding message to mailing list: %s", {v.Detail});
    case -114:
      // Detail is the full path of the message file; only the file name is shown.
      return Fill("Sending of automated message%s failed because the message file could not be found: %s",
                  {v.To, ExtractFileName(v.Detail)});
    case -113: return Fill("Error unsubscribing %s from mailing list: %s", {v.LowMember, v.Detail});
    case -112: return Fill("Error subscribing %s to mailing list: %s", {v.LowMember, v.Detail});
    case -111: return Fill("Error sending double opt-in message schedule%s: %s", {v.To, v.Detail});
    case -110:
    // Both removals share a sentence; their titles in the table still tell an undeliverable member
    // from any other.
    case -103: return Fill("Error removing %s from the mailing list: %s", {v.LowMember, v.Detail});
    case -109: return Fill("Error removing send task%s: %s", {v.For, v.Detail});
    case -108: return Fill("Error processing response or read receipt%s: %s", {v.For, v.Detail});
    case -107: return Fill("Error processing delayed message schedule%s: %s", {v.For, v.Detail});
    case -106: return Fill("Error updating email address%s: %s", {v.For, v.Detail});
    case -105: return Fill("Error processing form message%s: %s", {v.For, v.Detail});
    case -104: return Fill("Error setting vacation status for %s: %s", {v.LowMember, v.Detail});
    case -102: return Fill("Error encountered forward message from POP account: %s", {v.Detail});
    case -101: return Fill("Error updating undeliverable message count%s: %s", {v.For, v.Detail});
    case -100: return Fill("Error adding message to Sending Tasks%s: %s", {v.For, v.Detail});
  }
  return QString();
}

}  // namespace

// The view points into the constant table, so it stays valid for the whole run of the program.
std::span<const THistoryCode> HistoryCodeTable() { return Codes; }

// The search stops at the first code that is not below the wanted one, so the match has to be
// checked: 1012 is not in the table and stops at 1999, which is rejected. A code above 14012 stops
// at the end, which must be tested before it is read. The result points into the table and is null
// for an unknown code.
const THistoryCode* FindHistoryCode(int Code) {
  const auto found =
      std::lower_bound(Codes.begin(), Codes.end(), Code, [](const THistoryCode& c, int code) { return c.Code < code; });
  return found != Codes.end() && found->Code == Code ? &*found : nullptr;
}

QString GetHistoryTitle(int Code) {
  const THistoryCode* code = FindHistoryCode(Code);
  return code ? QString::fromUtf8(code->Title) : QString();
}

// -1 stands for an unknown code, so a caller should test for it before using the number as an
// image index.
int GetHistoryIcon(int Code) {
  const THistoryCode* code = FindHistoryCode(Code);
  return code ? code->Icon : -1;
}

// Fills the shared pieces first and chooses the text function last. The functions take the pieces
// as const and rely on all of them being set, even those their code does not use.
QString GetHistoryItemText(const TSmtpAddress& Address, int HistoryCode, const QString& Detail, bool WithAddress,
                           int MessageID, int DetailID) {
  if (!FindHistoryCode(HistoryCode)) return QString();
  TItemValues v;
  // Filled in whatever WithAddress says, because some sentences, such as failed subscriptions,
  // make no sense without the address.
  v.Email = GetSmtpAddressEmail(Address);
  // An empty address is treated like an unwanted one, so the sentences say "Member" instead of
  // leaving a gap.
  const bool named = WithAddress && !v.Email.isEmpty();
  v.CapMember = named ? CapitalizeWords(v.Email, false) : QStringLiteral("Member");
  v.LowMember = named ? v.Email.toLower() : QStringLiteral("member");
  // When not named, the four pieces keep their empty default and vanish from the formats.
  if (named) {
    v.To = " to " + v.Email;
    v.For = " for " + v.Email;
    v.From = " from " + v.Email;
    v.Comma = ", " + v.Email + ",";
  }
  v.Detail = Detail;
  // Only the first "~" separates: "News~A~B" gives Head "News" and Tail "A~B", so a subject may
  // contain the character itself.
  const qsizetype cut = Detail.indexOf('~');
  v.Head = cut < 0 ? Detail : Detail.left(cut);
  v.Tail = cut < 0 ? QString() : Detail.mid(cut + 1);
  // Done after the split, so that "~Hello", whose group part is empty, also reads "All Groups"
  // while its Tail remains "Hello".
  if (v.Head.isEmpty() || IsAllGroupsName(v.Head.trimmed(), false)) v.Head = "All Groups";
  // DetailIsAllGroups reads v.Detail, so this has to follow its assignment above.
  v.GroupText = v.DetailIsAllGroups() ? QStringLiteral("All Groups") : Detail;
  v.DetailID = DetailID;
  v.MessageID = MessageID;

  // Tested before the division: -117 / 1000 is 0 in whole numbers, which matches no case below,
  // and the error text would be lost.
  if (HistoryCode < 0) return ErrorText(HistoryCode, v);
  // Whole-number division picks the range: 14012 gives 14 and 10500 gives 10.
  switch (HistoryCode / 1000) {
    case 1:
      // The two exceptions must come before the general call, since AdministratorText has no case
      // for either and would return an empty text.
      if (HistoryCode == hcOtherHistory) return ContactText(HistoryCode, v, WithAddress);
      if (HistoryCode == 1999) return UndeliverableText(HistoryCode, v);
      return AdministratorText(HistoryCode, v, WithAddress);
    case 2: return UndeliverableText(HistoryCode, v);
    case 3:
    case 4: return AutomatedText(HistoryCode, v);
    case 5: return ForwardingText(HistoryCode, v);
    case 6: return SendingText(HistoryCode, v);
    case 7:
    case 8: return TrackingText(HistoryCode, v);
    case 9: return SubscriptionText(HistoryCode, v);
    case 10: return UpdateText(HistoryCode, v);
    case 11: return UnsubscriptionText(HistoryCode, v);
    case 12: return VacationText(HistoryCode, v);
    case 13: return SynchronizationText(HistoryCode, v);
    case 14: return ContactText(HistoryCode, v, WithAddress);
  }
  // Thousands from 1 to 14 are covered above. A table row in a new range, such as 15000, ends up
  // here without a text until it gets a case.
  return QString();
}
