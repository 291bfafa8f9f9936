#include "mainwindow/HelpPanelProgramServices.h"

#include <QPointer>

#include "foundation/DesktopOpener.h"
#include "foundation/SettingsRoutines.h"
#include "gui/controls/HelpKey.h"
#include "gui/dialogs/help/frmHelp.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/ModeTree.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/SidePanelHooks.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/utilities/HelpTopics.h"

namespace {

QString ActionOf(THelpTaskAction Action, int EmailSoftware) {
  switch (Action) {
    case THelpTaskAction::CheckForNew: return QStringLiteral("actCheckForNew");
    case THelpTaskAction::AddressBook:
      return EmailSoftware == kEmailSoftwareOutlook ? QStringLiteral("actSyncWithOutlook")
                                                    : QStringLiteral("actAddFromAddressBook");
    case THelpTaskAction::AddFromOutlook: return QStringLiteral("actAddFromOutlook");
    case THelpTaskAction::ImportMembers: return QStringLiteral("actImportFromFile");
    case THelpTaskAction::NewEmail: return QStringLiteral("actNewEmail");
    case THelpTaskAction::ValidateAddresses: return QStringLiteral("actValidate");
    case THelpTaskAction::None: break;
  }
  return QString();
}

// The services of the window the panel belongs to; a window that is gone
// (the hook outlives it) answers nothing and runs nothing.
THelpPanelServices PanelServices(const QPointer<Tfrmmain>& Window) {
  THelpPanelServices s;
  s.RunTask = [Window](THelpTaskAction Action) {
    if (!Window) return;
    const QString name = ActionOf(Action, Window->EmailSoftware());
    if (!name.isEmpty()) Window->ActionList().Execute(name);
  };
  s.ShowSettings = [Window](int Page) {
    if (Window) Window->DisplayOptions(true, Page, false);
  };
  s.ShowTopic = [](const QString& Topic) { ShowHelpTopic(Topic); };
  s.OpenWebPage = [](const QUrl& Address) { OpenWithDesktop(Address); };
  s.SwitchMode = [Window](int Mode) {
    if (Window) Window->GoToMode(Mode);
  };
  s.ContentInput = [Window] {
    THelpContentInput input;
    if (!Window) return input;
    const TSettingsRecords& r = Window->Settings().Records();
    input.EmailSoftware = Window->EmailSoftware();
    input.ArchivedTasks = Window->ModeTree() && FindModeNode(*Window->ModeTree(), 11);
    input.DoubleOptIn = IsDoubleOptEnabled(r.OptIn);
    input.StatisticsDisabled = r.Database.DisableStatistics;
    return input;
  };
  s.WebAddress = [Window](const QString& Setting) {
    if (!Window) return QString();
    const auto& f = Window->Settings().Records().Flags;
    if (Setting == QLatin1String("HelpFAQAddress")) return f.HelpFAQAddress;
    if (Setting == QLatin1String("HelpSupportAddress")) return f.HelpSupportAddress;
    if (Setting == QLatin1String("HelpForumAddress")) return f.HelpForumAddress;
    return QString();
  };
  return s;
}

}  // namespace

void InstallHelpPanelServices(Tfrmmain& Window) {
  InstallHelpKey();
  const QPointer<Tfrmmain> window(&Window);
  SetHelpPanelHook([window](QWidget* Parent) {
    auto* panel = new TfrmHelp(PanelServices(window), Parent);
    const QPointer<TfrmHelp> guard(panel);
    TSidePanelContent content;
    content.Widget = panel;
    content.SetPage = [guard](int Page) {
      if (guard) guard->SetPage(Page);
    };
    content.Refresh = [guard] {
      if (guard) guard->UpdateContent();
    };
    return content;
  });
}
