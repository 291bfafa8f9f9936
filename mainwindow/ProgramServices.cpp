#include "mainwindow/ProgramServices.h"

#include "dialogs/DialogServices.h"
#include "foundation/controls/ControlServices.h"
#include "mainwindow/ServiceProviders.h"
#include "mainwindow/DatabaseCommands.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/frmmain.h"
#include "memberdb/MemberDatabaseServices.h"
#include "memberdb/forms/DatabaseDialogServices.h"
#include "messages/editor/webengine/WebEngineHtmlEditor.h"
#include "outlook/OutlookServices.h"

void InstallProgramServices(Tfrmmain& Window) {
  InstallControlServices();           // message boxes, the desktop beep
  InstallDialogServices();            // progress window, removal record, custom field list
  InstallMemberDatabaseServices();    // member address lookup, group messages
  InstallMainWindowServices(Window);  // settings, open database, splash
  // Folder chooser, new database, password prompt, encryption.
  InstallDatabaseDialogServices([]() -> TdmML* { return dmML() ? dmML()->MemberDatabase() : nullptr; });
  InstallDatabaseCommands(Window);  // Ctrl+N, Ctrl+O, Alt+Return
  InstallOutlookServices(TOutlookProgramSettings::Of(Window.Settings().Records()));  // mail-client store
  InstallWebEngineHtmlEditor();  // the message editor's HTML control
}
