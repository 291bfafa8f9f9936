#include "mainwindow/MainWindowUtilityServices.h"

#include <memory>

#include "dialogs/DialogHost.h"
#include "foundation/Exceptions.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/utilities/DatabaseActions.h"
#include "mainwindow/utilities/HelpTopics.h"
#include "mainwindow/utilities/LibraryRegistration.h"
#include "messages/editor/HtmlEditor.h"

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
  SetMainWindowDatabaseActionsHook([&Window](bool Open) {
    UpdateDatabaseActions([&Window](const QString& Name) { return Window.ActionList().Action(Name); }, Open);
    if (!Open) Window.SelectMode(0, QString(), true);
  });
}

void RunRegisterQVTDLLs() {
  TProgramRegistrar registrar;
  RegisterQVTDLLs(true, 7, true, registrar);
}
