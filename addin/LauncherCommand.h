#pragma once

#include <QString>
#include <QStringList>

// The launcher's command line:
//   qvtotbr <action> [--inspector] [EntryID ...]   a toolbar action (110 to 180)
//   qvtotbr --options                              the toolbar options (action 160)
//   qvtotbr --register | --unregister              the registration marks
enum class TLauncherKind { Action, Register, Unregister, Usage };

struct TLauncherCommand {
  TLauncherKind Kind = TLauncherKind::Usage;
  int Action = 0;
  bool FromInspector = false;  // the first EntryID is the open item's
  QStringList EntryIDs;
};

// The most EntryIDs taken from a command line; the rest are ignored.
constexpr int kMaxLauncherEntryIDs = 10000;

// The command of the arguments (without the program's name); Usage for
// anything else.
TLauncherCommand ParseLauncherArguments(const QStringList& Args);
// The text the launcher prints for Usage.
QString LauncherUsage();
