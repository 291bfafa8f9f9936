#include "mainwindow/MainWindowUtilityServices.h"

#include <QInputDialog>
#include <QPointer>

#include <memory>

#include "dialogs/DialogHost.h"
#include "foundation/Exceptions.h"
#include "foundation/SmtpAddress.h"
#include "foundation/UserMessages.h"
#include "foundation/XMessage.h"
#include "gui/controls/DialogRoutines.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/ProgressServices.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/utilities/DatabaseActions.h"
#include "mainwindow/utilities/FolderSending.h"
#include "mainwindow/utilities/HelpTopics.h"
#include "mainwindow/utilities/LibraryRegistration.h"
#include "messages/editor/HtmlEditor.h"
#include "sending/SendingProfiles.h"
#include "tasks/automated/AutomatedMessageQueue.h"

namespace {

class TProgramRegistrar : public TLibraryRegistrar {
public:
  void RegisterMailClientFactories(bool Register) override { RegisterMailClientObjectFactories(Register); }
  void CheckHtmlEditing() override {
    std::unique_ptr<IHtmlEditor> editor(CreateHtmlEditor(nullptr));
    if (!editor) throw EError(QStringLiteral("The HTML editing component is not available"));
  }
};

}  // namespace

void InstallMainWindowUtilityServices(Tfrmmain& Window) {
  DialogHost().ShowHelpTopic = [](const QString& Topic) { ShowHelpTopic(Topic); };
  // Tests make and destroy windows while the hook stays installed.
  SetMainWindowDatabaseActionsHook([window = QPointer<Tfrmmain>(&Window)](bool Open) {
    if (!window) return;
    // An action without its work stays disabled with its hint.
    TActionList& list = window->ActionList();
    UpdateDatabaseActions(
        [&list](const QString& Name) { return list.Action(Name); }, Open);
    for (const QString& name : DatabaseActionNames())
      if (QAction* action = list.Action(name); action && !list.HasWork(name)) action->setEnabled(false);
    if (!Open) window->SelectMode(0, QString(), true);
    // A database opened other than by the window's own commands (a start-up
    // switch, a file dropped, a handed-over argument) is loaded the same way.
    else if (window->ShowCompleted() && !window->LoadingByCommand()) window->AfterLoading(true);
  });
}

void RunRegisterQVTDLLs() {
  TProgramRegistrar registrar;
  RegisterQVTDLLs(true, 7, true, registrar);
}

void RunSendFolderFiles(Tfrmmain& Window) {
  TFolderSendingHost host;
  host.ProfileName = [] {
    TSendingProfile profile;
    SendingProfiles().GetProfile(kAutomatedRole, profile);
    return profile.GetName();
  };
  host.Confirm = [&Window](const QString& Text) {
    return ShowUserMessage(TMessageKind::Information, Text, TMessageButtons::OKCancel, &Window) == TMessageAnswer::OK;
  };
  host.ChooseFolder = [](const QString& Caption) { return BrowseForFolder(Caption, QString(), QString(), false); };
  host.AskText = [&Window](const QString& Caption, const QString& Prompt, QString& Value) {
    bool ok = false;
    const QString text = QInputDialog::getText(&Window, Caption, Prompt, QLineEdit::Normal, Value, &ok);
    if (ok) Value = text;
    return ok;
  };
  host.ShowProgress = [&Window](const QString& Caption, const QString& Text, int Position, int Max) {
    return Window.Progress().ShowProgress(Caption, Text, Position, Max, true, true);
  };
  host.HideProgress = [&Window] { Window.Progress().HideProgress(false); };
  host.Queue = [](const TFolderFileMessage& M) {
    return SendMessageNoFile_ALT(M.TaskName, MakeXMessage(M.Subject, M.Body, M.Body, false, QString(), false),
                                 MakeSmtpAddress(M.Recipient, QString(), false), kAutomatedRoleProfileID, TSmtpAddress{},
                                 {M.Attachment}, false, {}, QString());
  };
  SendFolderFiles(host);
}
