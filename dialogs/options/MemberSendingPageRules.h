#pragma once

#include <QString>

#include <functional>

#include "foundation/SmtpAddress.h"

// The plain rules of the "Member Sending" page and of the advanced member
// sending options: which controls the page's choices enable, and how the
// sender options of forwarded messages are read, shown and stored.

// "Who can send:", by item index (the stored value).
enum class TForwardingRights { Anyone, ListWithRights, GroupWithRights, SpecifiedAddresses, SpecificGroups };
// "Which messages to send:" (the stored value).
enum class TMemberMessageDetermination { ForwardAll, Subject, EmailStem };
// "How is the destination group determined?", by item index.
enum class TDestinationGroupRule { FromSubject, FromEmailStem, SenderGroups, WholeList };

// The page's choices the enabling rules read.
struct TMemberSendingChoices {
  bool Allow = false;       // "Allow members to send to the mailing list"
  bool NewAccount = false;  // "Retrieve From:" shows "New Account"
  int Rights = 2;           // TForwardingRights
  int Determination = 1;    // TMemberMessageDetermination
  int Destination = 0;      // TDestinationGroupRule
  bool DefaultGroupChecked = false;
  bool AllowSubGroups = false;  // the Groups page's sub-grouping
};

// What the choices enable and show.
struct TMemberSendingControlStates {
  bool Main = false;             // account, messages, destination, rights, group boxes, advanced
  bool AccountSettings = false;  // "Settings"
  bool ForwardAll = false;       // "All messages in folder"
  int Determination = 1;         // the choice, the subject rule in place of a refused "All messages"
  bool Addresses = false;        // permitted-address label, edit and "Edit..."
  bool SendingGroup = false;     // sending-group label and combo
  bool SendingGroupShown = false;  // the group controls shown in the address controls' place
  bool DontSendByDefault = false;
  bool DefaultGroupBox = false;
  bool DefaultGroupCombo = false;
  bool SubGroups = false;
};
TMemberSendingControlStates MemberSendingControlStatesOf(const TMemberSendingChoices& Choices);

// The text beside "Retrieve From:": the accounts' summary for "All
// Accounts", the member account's name for "New Account", "None" when empty.
QString MemberSendingAccountText(bool NewAccount, const QString& Summary, const QString& AccountName);

// The items of the sender combos of the advanced options, by index.
enum class TSenderAddressChoice { Default, Sender, Custom };
enum class TSenderNameChoice { Group, Default, Sender, Custom };

// A sender option as the combos and fields show it.
struct TSenderChoices {
  TSenderAddressChoice Address = TSenderAddressChoice::Default;
  QString CustomAddress;
  TSenderNameChoice Name = TSenderNameChoice::Group;
  QString CustomName;
};

// The stored options read: a one-character option is upper-cased; an
// address without "@" or beginning with it, and a name of fewer than two
// characters, read as the default.
TSenderChoices SenderChoicesOf(const QString& AddressOption, const QString& NameOption);
// The options stored: "D", "S", "G" or the custom text trimmed.
QString SenderAddressOptionOf(const TSenderChoices& Choices);
QString SenderNameOptionOf(const TSenderChoices& Choices);
// The example can be computed: a custom address holds "@" after its first
// character, a custom name has two characters or more.
bool SenderChoicesShowable(const TSenderChoices& Choices);
// The field pre-fills: "%Group%@" and the capitalised domain of the
// automated profile's sender (empty when that is not set); "%Group%".
QString CustomAddressPrefill(const QString& AutomatedSenderEmail);
QString CustomNamePrefill();

// The example line: "Invalid values specified", or the display form of the
// sender Sender computes for the stored options.
using TForwardedSenderOf = std::function<TSmtpAddress(const QString& AddressOption, const QString& NameOption)>;
QString SenderExampleText(const TSenderChoices& Choices, const TForwardedSenderOf& Sender);
// The sample message of the example: its sender and its group.
TSmtpAddress SenderExampleMember();
QString SenderExampleGroup();

// OK's checks: the failure message, empty when the choices may be stored.
// The custom address is checked with every "%" removed.
QString SenderChoicesFailure(const TSenderChoices& Choices);

// A header or footer flag as stored: cleared when both its texts are empty.
bool StoredTextFlag(bool Checked, const QString& Plain, const QString& Html);
