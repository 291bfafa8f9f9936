#pragma once

#include <QString>
#include <QStringList>

#include "foundation/DateRoutines.h"
#include "foundation/QVTAddress.h"
#include "foundation/SmtpAddress.h"
#include "memberdb/MemberAddressChange.h"
#include "memberdb/MemberGroupChanges.h"
#include "memberdb/SubscribeCommand.h"
#include "memberdb/UnsubscribeCommand.h"

class TdmML;

// The list commands as one entry for every subsystem that adds, removes or
// updates members by request: the subscribe and unsubscribe dispatcher
// (list mail, web forms) and the modify command (web forms, imports). They
// share the text of the last outcome.

// A subscribe or unsubscribe command found in list mail.
struct TListMailCommand {
  QString Group;
  TSmtpAddress Address;
  TQVTAddress Details;
  QString Language;
  QStringList CustomFields;
  QString InsertionInfo;  // the source tag
  TDateTime Date = 0;
};

// One modify request.
struct TModifyRequest {
  bool UpdateGroups = false;
  bool UpdateDetails = false;
  QString Groups;  // the member's groups, exactly; "-" counts as none
  TSmtpAddress Address;
  TSmtpAddress NewAddress;  // used when it is a valid address
  TQVTAddress Details;
  QString InsertionInfo;
  TDateTime Date = 0;
  bool SkipChecks = false;
  bool SendAcknowledgement = false;
  bool DoubleOptIn = false;
  int HistoryMode = 2;
  QString SubscribeMessageFile;
  bool AllowLockedGroup = false;
  int WrongGroupAction = -1;  // 3 creates missing groups
  int InitialBounceCount = 0;
  QString Language;
  QStringList CustomFields;
  QString Notes;
  bool SubscribeIfNotFound = false;
  bool Reraise = false;  // an error is raised again instead of ending in the result text
};

class TListCommands {
public:
  TListCommands(TdmML& DM, TListCommandSettings Settings);
  TListCommands(const TListCommands&) = delete;
  TListCommands& operator=(const TListCommands&) = delete;

  // Subscribe: ProcessSubscribe with ByAdministrator and FollowUpGroup off.
  // Unsubscribe: ProcessUnsubscribe with the group, address, details,
  // language, InsertionInfo as the source tag, the date and the flags as
  // given, member ID 0, not as the administrator.
  bool ProcessSubscribeOrUnsubscribe(bool Subscribe, const TSubscribeRequest& Request);
  // A command of list mail: the dispatcher with the fixed values of list
  // mail (group actions from the settings, no locked group, every outcome
  // in history, not direct, checks on) and one flag that asks for both the
  // acknowledgement and the double opt-in (opt-out) confirmation.
  bool ProcessListMailCommand(bool Subscribe, const TListMailCommand& Command, bool AcknowledgeAndConfirm);
  // Updates an existing member: a new address, details written without
  // overwriting with empty values, the groups set exactly; falls back to a
  // subscribe (SubscribeIfNotFound) or, for an empty groups text, to an
  // unsubscribe from all groups.
  bool ProcessModifyUserEntry(const TModifyRequest& Request);

  bool ProcessSubscribe(const TSubscribeRequest& Request);
  bool ProcessUnsubscribe(const TUnsubscribeRequest& Request);

  const QString& LastProcessingResult() const { return fLastProcessingResult; }
  TSubscribeCommand& Subscribe() { return fSubscribe; }
  TUnsubscribeCommand& Unsubscribe() { return fUnsubscribe; }
  TMemberAddressChange& AddressChange() { return fAddressChange; }

private:
  bool Modify(const TModifyRequest& Request);

  TdmML& fDM;
  TListCommandSettings fSettings;
  TSubscribeCommand fSubscribe;
  TUnsubscribeCommand fUnsubscribe;
  TMemberAddressChange fAddressChange;
  QString fLastProcessingResult;
};
