#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "foundation/XMessage.h"
#include "tasks/forward/MemberForwarding.h"

class TdmML;
struct TMessageState;

// Members' messages to a group: which fetched messages are member messages,
// their destination groups, the sender's right to send with the
// administrator's confirmation, and the forward.

// The administrator's confirmation of a member message; the window may
// change subject, bodies and attachments.
struct TMemberMessageConfirmation {
  QString Heading;   // "All Recipients of " + the groups
  QString Question;
  TXMessage Message;
  QStringList Attachments;
};
// The confirmation window; Yes (true), No (false), or no answer (nullopt)
// when it cannot ask. Without a provider nothing is asked (logged) and the
// message stays for an attended check.
using TMemberMessageConfirmationHook = std::function<std::optional<bool>(TMemberMessageConfirmation& Confirmation)>;
void SetMemberMessageConfirmationHook(TMemberMessageConfirmationHook Hook);
std::optional<bool> ConfirmMemberMessage(TMemberMessageConfirmation& Confirmation);

// What the members' messages read of the program, copied at each message.
struct TMembersMessageSettings {
  TForwardingSettings Forwarding;  // with the member-sending options
  // Subscribes an unknown sender whom the administrator accepted (unset: not available).
  std::function<bool(const TSmtpAddress& Sender, const QString& Groups)> SubscribeSender;
};

// The groups named by the user parts of the To addresses.
QString GetGroupsFromToRecipients(TdmML& DM, const QStringList& ToList);
bool IsMembersMessage(TdmML& DM, const TMessageState& State, const TMembersMessageSettings& Settings);
// The destination groups ('' for all); GivenText the group text the
// message named. True when found.
bool GetDestGroupForMembersMessage(TdmML& DM, const TMessageState& State, const TMembersMessageSettings& Settings,
                                   QString& Groups, QString& GivenText);
// Forwarded, or a warning was sent: True.
bool ForwardMailMessage(TdmML& DM, TMessageState& State, const TMembersMessageSettings& Settings);

// What the try needs of the running program.
class TMembersMessageProgram {
public:
  virtual ~TMembersMessageProgram() = default;
  virtual TdmML* Database() = 0;
  virtual TMembersMessageSettings Settings() = 0;
};
// Installs Program (not owned; nullptr uninstalls) as the members'-message
// try of the retrieval pipeline.
void InstallMembersMessageServices(TMembersMessageProgram* Program);
