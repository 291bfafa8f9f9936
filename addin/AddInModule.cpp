#include "addin/AddInModule.h"

#include <QFileInfo>

#include "addin/AddInRoutines.h"
#include "addin/ToolbarSettings.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/HtmlRoutines.h"
#include "foundation/Hourglass.h"
#include "foundation/UserMessages.h"
#include "platform/MailClient.h"

namespace {

constexpr int kLaunchErrorCode = 969;

void ErrorBox(const QString& Text) { ShowUserMessage(TMessageKind::Error, Text); }
void InformationBox(const QString& Text) { ShowUserMessage(TMessageKind::Information, Text); }

bool CollectsItems(int Action) {
  return Action == aaAddToGroup || Action == aaSendToSelection || Action == aaForwardToGroup;
}

}  // namespace

// The state of one click.
struct TAddInModule::TClick {
  int Action = 0;
  QStringList EntryIDs;
  bool IsMail = true;  // the last item examined is a mail item
};

TAddInModule::TAddInModule(IAddInHost& Host, TAddInServices Services) : fHost(Host), fServices(std::move(Services)) {
  if (!fServices.StartProgram) fServices.StartProgram = RunProgramOnDesktop;
  if (!fServices.ShowOptionsDialog)
    fServices.ShowOptionsDialog = [](bool&, bool&) {
      AddToDebugLog(QStringLiteral("ShowToolbarOptions"), QStringLiteral("No options dialog is installed"));
      return false;
    };
  if (!fServices.Unregister) fServices.Unregister = [] { RunRegSvr32(GetModulePath(), false); };
}

void TAddInModule::VerboseError(const QString& Prefix, const std::exception& E) const {
  AddToDebugLog(QStringLiteral("AddIn"), Prefix + ExceptionMessage(E));
  if (fVerboseErrors) ErrorBox(Prefix + ExceptionMessage(E));
}

// ---------------------------------------------------------------- life cycle

void TAddInModule::Initialize() {
  try {
    const int code = GetOutlookVersionCode(fHost.Version());
    fHost.SetUseForRibbon(code >= 1 && code <= 4);
    const TToolbarSettings settings = LoadToolbarSettings();
    fToolbarInExplorer = settings.InExplorer;
    fToolbarInInspector = settings.InInspectors;
    fVerboseErrors = settings.ShowErrors;
    fToolbarVisibilityChanged = true;
    ShowExplorerToolbar(fToolbarInExplorer);
    ShowInspectorToolbar(fToolbarInInspector);
  } catch (const std::exception& E) {
    VerboseError(QStringLiteral("An error was encountered initializing the Quorvant toolbar: "), E);
  }
}

void TAddInModule::Finalize() {
  try {
    if (!fToolbarVisibilityChanged) return;
    fToolbarVisibilityChanged = false;
    TToolbarSettings settings;
    settings.InExplorer = fToolbarInExplorer;
    settings.InInspectors = fToolbarInInspector;
    SaveToolbarSettings(settings);
  } catch (const std::exception& E) {
    VerboseError(QStringLiteral("An error was encountered closing the Quorvant toolbar: "), E);
  }
}

void TAddInModule::AfterAddinRegister() {
  try {
    WriteToolbarRegistered(true);
  } catch (const std::exception& E) {
    VerboseError(QStringLiteral("An error was encountered registering the Quorvant toolbar: "), E);
  }
}

void TAddInModule::BeforeAddinUnregister() {
  try {
    WriteToolbarRegistered(false);
  } catch (const std::exception& E) {
    VerboseError(QStringLiteral("An error was encountered unregistering the Quorvant toolbar: "), E);
  }
}

// ---------------------------------------------------------------- actions

void TAddInModule::PerformAction(int Action, bool FromExplorer) {
  const THourglass hourglass = ShowHourglass();
  TClick click;
  click.Action = Action;
  try {
    if (CollectsItems(Action)) {
      if (FromExplorer)
        CollectExplorerSelection(click);
      else if (!CollectInspectorItem(click))
        return;
      if (click.EntryIDs.isEmpty()) return;
    }
    switch (Action) {
      case aaShowProgram: RunSwitch(u'M', nullptr); break;
      case aaAddToGroup: RunSwitch(click.IsMail ? u'A' : u'B', &click.EntryIDs); break;
      case aaSendToSelection: RunSwitch(u'S', &click.EntryIDs); break;
      case aaForwardToGroup: RunSwitch(u'F', &click.EntryIDs); break;
      case aaCheckForNew: RunSwitch(u'C', nullptr); break;
      case aaOptions: ShowToolbarOptions(); break;
      case aaSyncContacts: RunSwitch(u'X', nullptr); break;
      case aaOpenMessage: OpenCurrentMessage(); break;
      default: throw EError(QStringLiteral("Unknown action"));
    }
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("PerformAction"), ExceptionMessage(E));
    InformationBox(fVerboseErrors ? ExceptionMessage(E) : QStringLiteral("You have not made a valid selection."));
  }
}

void TAddInModule::CollectExplorerSelection(TClick& Click) {
  const QList<TAddInItem> items = fHost.ExplorerSelection();
  if (items.isEmpty()) throw EError(QStringLiteral("No e-mail is selected"));
  for (const TAddInItem& item : items) {
    Click.IsMail = item.Class == olMail;
    if (HasNonNumericChars(item.EntryID)) Click.EntryIDs.append(item.EntryID);
    if (Click.Action == aaForwardToGroup && Click.EntryIDs.size() == 1) break;
  }
  if (Click.EntryIDs.isEmpty()) throw EError(QStringLiteral("No valid EntryIDs"));
}

bool TAddInModule::CollectInspectorItem(TClick& Click) {
  TAddInItem item;
  if (fHost.InspectorItem(item)) {
    Click.IsMail = item.Class == olMail;
    if (HasNonNumericChars(item.EntryID)) {
      Click.EntryIDs.append(item.EntryID);
      return true;
    }
  }
  InformationBox(QStringLiteral("This message cannot be accessed.  You will need to save it before proceeding."));
  return false;
}

void TAddInModule::OpenCurrentMessage() {
  try {
    TAddInItem item;
    if (!fHost.InspectorItem(item)) throw EError(QStringLiteral("No message is open"));
    // The item's own HTML stands in for the word editor's filtered HTML.
    QString html = item.HTMLBody;
    if (html.isEmpty() && !item.Body.isEmpty()) html = WrapHtmlDocument(TextToHtml(item.Body));
    if (html.isEmpty()) throw EError(QStringLiteral("Unexpected editor"));
    LaunchProgram(SaveMessageHtmlFile(html), QString());
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("OpenCurrentMessage"), ExceptionMessage(E));
    InformationBox(QStringLiteral("You have not selected a valid message."));
  }
}

void TAddInModule::RunSwitch(QChar Switch, const QStringList* EntryIDs) {
  const QString param1 = QStringLiteral("/") + Switch;
  QString param2;
  if (EntryIDs && EntryIDs->size() == 1)
    param2 = EntryIDs->first();
  else if (EntryIDs)
    param2 = SaveEntryIDListFile(*EntryIDs);
  LaunchProgram(param1, param2);
}

void TAddInModule::LaunchProgram(const QString& Param1, const QString& Param2) {
  // The program starts from an argument vector: no command line is built
  // for a shell, so a path with blanks never runs another program.
  try {
    const QString path = GetProgramPath();
    if (path.isEmpty()) throw EError(QStringLiteral("Quorvant not found"));
    QStringList args;
    if (!Param1.isEmpty()) args.append(Param1);
    if (!Param2.isEmpty()) args.append(Param2);
    fServices.StartProgram(path, args, QFileInfo(path).absolutePath());
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("LaunchProgram"), ExceptionMessage(E));
    ErrorBox(QStringLiteral("An error was encountered launching Quorvant: %1 (%2)")
                 .arg(ExceptionMessage(E))
                 .arg(kLaunchErrorCode));
  }
}

void TAddInModule::ShowToolbarOptions() {
  try {
    CheckExplorerToolbarVisibility();
    bool inExplorer = fToolbarInExplorer;
    bool inInspectors = fToolbarInInspector;
    if (!fServices.ShowOptionsDialog(inExplorer, inInspectors)) return;
    fToolbarVisibilityChanged = true;
    SetToolbarInExplorer(inExplorer);
    SetToolbarInInspector(inInspectors);
    if (!inExplorer && !inInspectors) fServices.Unregister();
    InformationBox(QStringLiteral("Your changes will take effect when you restart Outlook"));
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("ShowToolbarOptions"), ExceptionMessage(E));
    ErrorBox(QStringLiteral("An error was encountered setting your toolbar display options."));
  }
}

// ---------------------------------------------------------------- visibility

void TAddInModule::ShowExplorerToolbar(bool Value) {
  try {
    fExpectedExplorerCommandBarVisibility = Value;
    fHost.SetBarVisible(TAddInBar::ExplorerCommandBar, Value);
    fHost.SetBarVisible(TAddInBar::ExplorerRibbonGroups, Value);
  } catch (const std::exception& E) {
    VerboseError(QStringLiteral("Error encountered showing the Quorvant main toolbar: "), E);
  }
}

void TAddInModule::ShowInspectorToolbar(bool Value) {
  try {
    fExpectedInspectorCommandBarVisibility = Value;
    fHost.SetBarVisible(TAddInBar::InspectorCommandBar, Value);
    if (!Value) fHost.SetBarVisible(TAddInBar::InspectorRibbonGroups, false);
  } catch (const std::exception& E) {
    VerboseError(QStringLiteral("An error was encountered showing the Quorvant email toolbar: "), E);
  }
}

void TAddInModule::CheckExplorerToolbarVisibility() {
  try {
    int itemType = -1;
    try {
      itemType = fHost.CurrentFolderItemType();
    } catch (const std::exception&) {
      itemType = -1;  // neither kind
    }
    const bool visible = GetExplorerToolbarVisible();
    if ((itemType == olMailItem || itemType == olContactItem || visible) &&
        visible != fExpectedExplorerCommandBarVisibility) {
      SetToolbarInExplorer(visible);
      fExpectedExplorerCommandBarVisibility = visible;
    }
  } catch (const std::exception& E) {
    VerboseError(QStringLiteral("An error was encountered updating the main Quorvant toolbar: "), E);
  }
}

void TAddInModule::CheckInspectorToolbarVisibility() {
  try {
    const bool visible = GetInspectorToolbarVisible();
    if (visible != fExpectedInspectorCommandBarVisibility) {
      SetToolbarInInspector(visible);
      fExpectedInspectorCommandBarVisibility = visible;
    }
  } catch (const std::exception& E) {
    VerboseError(QStringLiteral("An error was encountered updating the Quorvant toolbar: "), E);
  }
}

void TAddInModule::SetToolbarInExplorer(bool Value) {
  if (Value == fToolbarInExplorer) return;
  fToolbarInExplorer = Value;
  fToolbarVisibilityChanged = true;
}

void TAddInModule::SetToolbarInInspector(bool Value) {
  if (Value == fToolbarInInspector) return;
  fToolbarInInspector = Value;
  fToolbarVisibilityChanged = true;
}

bool TAddInModule::GetExplorerToolbarVisible() const { return fHost.BarVisible(TAddInBar::ExplorerCommandBar); }

bool TAddInModule::GetInspectorToolbarVisible() const { return fHost.BarVisible(TAddInBar::InspectorCommandBar); }
