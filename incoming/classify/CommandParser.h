#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "foundation/ListOptions.h"

// Turns one line of list mail (a subject or a body line, or a line of a
// command script) into a list command. Plain text work: the member lookups
// it needs are handed in.

// Command types.
constexpr int ctNone = 0;
constexpr int ctSubscribe = 1;
constexpr int ctUnsubscribe = 2;
constexpr int ctModify = 3;
constexpr int ctRemoteAdmin = 4;
constexpr int ctSubscriptionInfo = 5;
constexpr int ctGroupInfo = 6;
constexpr int ctVacation = 7;
constexpr int ctBounce = 8;
constexpr int ctResponse = 9;
constexpr int ctRead = 10;

// What the parser reads besides the line.
struct TCommandWords {
  TMailingListCommandOptions Commands;  // synonyms, ignored words, AddAddress, RemoveAddress, switches
  bool AllowRemoteAdminCommands = false;  // [Remote_Admin_Commands]
  // The group is one the database supports; unset: none is.
  std::function<bool(const QString& Group)> IsSupportedGroup;
  // The e-mail of the member with the ID; '' when there is none (unset: none).
  std::function<QString(int MemberID)> MemberEmailOfID;
};

// The parsed command.
struct TParsedCommand {
  int Type = ctNone;
  QString Password;
  int RemoteAdminNumber = 0;
  quint8 BounceKind = 0;  // bkSoft, bkHard, bkRemove
  bool Silent = false;
  QString Parameter;  // group list, vacation argument, response text or the new address
  QString Address;    // the target address named in the line
};

// Word is one of the ";"-separated keywords of List or an entry of Synonyms
// (may be null), ignoring case; also with blanks, "!", ",", "." and "?"
// stripped from its ends.
bool CheckForCommand(const QString& Word, const QString& List, const TSortedStringList* Synonyms);

// The words of a command line after the splitting and joining rules; sets
// Silent and Password of Out.
QStringList SplitCommandWords(const QString& Line, const TCommandWords& Words, TParsedCommand& Out);

// True when Line is a command; Out describes it. Recipient is the address
// the message was sent to (for AddAddress and RemoveAddress).
bool ParseCommandLine(const QString& Line, const QString& Recipient, const TCommandWords& Words,
                      TParsedCommand& Out);

// The remote-administration command number of Word (exact, ignoring case),
// 0 for any other word; and the word of a number ('' when none).
int GetRemoteAdminCommandIndex(const QString& Word);
QString GetRemoteAdminCommandName(int Number);

// Text with what follows "PW:" or "PASSWORD:" (up to the next blank) masked,
// for the debug log.
QString MaskCommandPasswords(const QString& Text);
