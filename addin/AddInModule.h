#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "addin/AddInHost.h"

// The toolbar's action codes (the buttons' tags).
enum TAddInAction : int {
  aaShowProgram = 110,      // "/M"
  aaAddToGroup = 120,       // "/A" for mail items, else "/B"; the items
  aaSendToSelection = 130,  // "/S"; the items
  aaForwardToGroup = 140,   // "/F"; the first valid item
  aaCheckForNew = 150,      // "/C"
  aaOptions = 160,          // the toolbar options; nothing started
  aaSyncContacts = 170,     // "/X"
  aaOpenMessage = 180,      // the open message saved as HTML, its path alone
};

// What the module uses outside the host: starting the desktop program, the
// options dialog and the add-in's unregistration.
struct TAddInServices {
  // Starts Program with Arguments in Folder without waiting; raises with the
  // reason on failure. Default: RunProgramOnDesktop.
  std::function<void(const QString& Program, const QStringList& Arguments, const QString& Folder)> StartProgram;
  // Shows the options dialog over the two choices; true for OK (the choices
  // changed in place). Default: none, logged and answered Cancel.
  std::function<bool(bool& InExplorer, bool& InInspectors)> ShowOptionsDialog;
  // Unregisters the add-in and waits for it. Default: RunRegSvr32 on
  // GetModulePath.
  std::function<void()> Unregister;
};

// The add-in: the toolbar's actions over a host, which start the desktop
// program with the hand-over command lines, and the toolbar options with
// the rules that keep the bars and the stored preferences in step. Message
// boxes go through the user-message routine. Each action is independent:
// nothing of a click remains after PerformAction returns.
class TAddInModule {
public:
  explicit TAddInModule(IAddInHost& Host, TAddInServices Services = {});
  TAddInModule(const TAddInModule&) = delete;
  TAddInModule& operator=(const TAddInModule&) = delete;

  // The host loaded the add-in: version, ribbon use, the stored preferences,
  // then the bars shown or hidden by them. No main window ends it at once.
  void Initialize();
  // The host unloads it: the preferences written when they were marked changed.
  void Finalize();
  // Registration ("True" and the version written) and unregistration ("False").
  void AfterAddinRegister();
  void BeforeAddinUnregister();

  // A button's action from the main window (FromExplorer) or an item window.
  void PerformAction(int Action, bool FromExplorer);

  // The visibility rules of the bars and the preferences.
  void ShowExplorerToolbar(bool Value);
  void ShowInspectorToolbar(bool Value);
  void CheckExplorerToolbarVisibility();
  void CheckInspectorToolbarVisibility();
  void SetToolbarInExplorer(bool Value);
  void SetToolbarInInspector(bool Value);
  bool GetExplorerToolbarVisible() const;
  bool GetInspectorToolbarVisible() const;

  bool ToolbarInExplorer() const { return fToolbarInExplorer; }
  bool ToolbarInInspector() const { return fToolbarInInspector; }
  bool ToolbarVisibilityChanged() const { return fToolbarVisibilityChanged; }
  bool VerboseErrors() const { return fVerboseErrors; }

private:
  struct TClick;
  void CollectExplorerSelection(TClick& Click);
  bool CollectInspectorItem(TClick& Click);
  void OpenCurrentMessage();
  void RunSwitch(QChar Switch, const QStringList* EntryIDs);
  void LaunchProgram(const QString& Param1, const QString& Param2);
  void ShowToolbarOptions();
  void VerboseError(const QString& Prefix, const std::exception& E) const;

  IAddInHost& fHost;
  TAddInServices fServices;
  bool fToolbarInExplorer = false;
  bool fToolbarInInspector = false;
  bool fToolbarVisibilityChanged = false;  // the preferences are written at Finalize
  bool fVerboseErrors = false;
  bool fExpectedExplorerCommandBarVisibility = false;
  bool fExpectedInspectorCommandBarVisibility = false;
};
