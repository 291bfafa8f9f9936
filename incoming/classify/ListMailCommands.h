#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "foundation/DateRoutines.h"
#include "foundation/SmtpAddress.h"
#include "incoming/classify/CommandParser.h"
#include "incoming/classify/ListMailClassifier.h"
#include "memberdb/UnsubscribeCommand.h"

class TdmML;
struct TMessageState;

// The settings of list-mail processing as the program loaded them.
struct TListMailProgramSettings {
  TListMailSettings Classify;
  TMailingListCommandOptions Commands;
  bool AllowRemoteAdminCommands = false;
  bool FixNameCasing = true;
  bool DoNotSupportSenderAddress = false;
  bool OnlyInsertEmailEntries = true;
  TListCommandSettings Lists;  // the subscribe and unsubscribe commands
};

// One line to carry out and whom it comes from.
struct TCommandContext {
  TSmtpAddress ProcessAddress;  // the sender; the address acted on unless the line names one
  QString Recipient;            // the address the message went to
  bool FromAdministrator = false;  // a command script of the user
  QString MessageFile;
  TDateTime Date = 0;
  bool MayAnswer = true;  // acknowledgements and information replies may be queued
  QStringList BodyLines;
  const TMessageState* Message = nullptr;  // the message of the line, while it is processed
};

// A remote-administration command handed on.
struct TRemoteAdminRequest {
  bool FromAdministrator = false;
  int Number = 0;
  QString Parameter;
  bool Silent = false;
  TSmtpAddress ProcessAddress;
  QStringList BodyLines;
  QString Address;
  QString Password;
  bool MayAnswer = true;  // a reply may be queued
  const TMessageState* Message = nullptr;  // the message of the command; none from a script
};
// The remote administration; without a provider a command is refused
// (logged) and not processed.
void SetRemoteAdminCommandHook(std::function<bool(const TRemoteAdminRequest&)> Hook);
// The installed remote administration's result; false (logged) without one.
bool PerformRemoteAdminCommand(const TRemoteAdminRequest& Request);

// Commands in list mail and in command scripts, over the open database.
class TListMailCommands {
public:
  TListMailCommands(TdmML& DM, TListMailProgramSettings Settings);
  TListMailCommands(const TListMailCommands&) = delete;
  TListMailCommands& operator=(const TListMailCommands&) = delete;

  // Parses and carries out Line.
  TCommandOutcome ProcessCommandLineEx(const QString& Line, const TCommandContext& Context);
  // A line of a command script, on behalf of the administrator; the processed flag.
  bool ProcessCommandLine(const QString& Line, const TSmtpAddress& Address, bool FromAdministrator, TDateTime Date);

  const TCommandWords& Words() const { return fWords; }

private:
  bool SubscribeOrUnsubscribe(const TParsedCommand& C, const TSmtpAddress& Address, const TCommandContext& X, bool Own);
  bool Modify(const TParsedCommand& C, const TCommandContext& X, bool Own);

  TdmML& fDM;
  TListMailProgramSettings fSettings;
  TCommandWords fWords;
};

// The parser's settings and member lookups over the database.
TCommandWords CommandWordsOf(TdmML& DM, const TListMailProgramSettings& Settings);
