#include "mainwindow/ProgramServices.h"

#include "dialogs/DialogServices.h"
#include "foundation/controls/ControlServices.h"
#include "mainwindow/ServiceProviders.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/frmmain.h"
#include "memberdb/MemberDatabaseServices.h"
#include "outlook/OutlookServices.h"

void InstallProgramServices(Tfrmmain& Window) {
  InstallControlServices();           // message boxes, the desktop beep
  InstallDialogServices();            // progress window, removal record, custom field list
  InstallMemberDatabaseServices();    // member address lookup, group messages
  InstallMainWindowServices(Window);  // settings, open database, splash
  InstallOutlookServices(TOutlookProgramSettings::Of(Window.Settings().Records()));  // mail-client store
}
