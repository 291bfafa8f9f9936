#include <QApplication>

#include <cstdio>

#include "addin/AddInModule.h"
#include "addin/LauncherCommand.h"
#include "addin/MailStoreAddInHost.h"
#include "gui/addin/dlgToolbarOptions.h"
#include "gui/controls/ControlServices.h"
#include "outlook/FolderMailStore.h"

// The mail-client toolbar as a command: each run is one click of a toolbar
// button over the items named, which starts the desktop program with the
// toolbar's hand-over command line.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("Quorvant"));
  const TLauncherCommand command = ParseLauncherArguments(QApplication::arguments().mid(1));
  if (command.Kind == TLauncherKind::Usage) {
    std::fputs(qUtf8Printable(LauncherUsage()), stderr);
    return 2;
  }
  InstallControlServices();

  // Only the actions read the store; the registration marks leave it alone.
  const bool action = command.Kind == TLauncherKind::Action;
  TMailStoreAddInHost host(action ? OpenFolderMailClient(QString()) : nullptr, command.EntryIDs,
                           command.FromInspector);
  TAddInServices services;
  services.ShowOptionsDialog = [](bool& InExplorer, bool& InInspectors) {
    return ShowToolbarOptionsDialog(InExplorer, InInspectors);
  };
  TAddInModule module(host, services);
  switch (command.Kind) {
    case TLauncherKind::Register:
      module.AfterAddinRegister();
      break;
    case TLauncherKind::Unregister:
      module.BeforeAddinUnregister();
      break;
    case TLauncherKind::Action:
      module.Initialize();
      module.PerformAction(command.Action, !command.FromInspector);
      module.Finalize();
      break;
    case TLauncherKind::Usage:
      break;
  }
  return 0;
}
