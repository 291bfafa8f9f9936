#include "mainwindow/FolderProcessingProgramServices.h"

#include <QPointer>

#include "foundation/DateRoutines.h"
#include "foundation/Exceptions.h"
#include "foundation/IniFile.h"
#include "gui/outlook/dlgGetOLFolder.h"
#include "incoming/RetrievalTasks.h"
#include "importexport/ImportRoutines.h"
#include "mainwindow/CheckDriverHooks.h"
#include "mainwindow/ImportProgramSettings.h"
#include "mainwindow/IncomingAdminProgramServices.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/StartupCommandHooks.h"
#include "mainwindow/frmmain.h"
#include "memberdb/GroupChecks.h"
#include "memberdb/HistoryDataModule.h"
#include "memberdb/dmML.h"
#include "outlook/OutlookRoutines.h"
#include "outlook/processing/FolderForwarding.h"
#include "outlook/processing/FolderProcessing.h"
#include "outlook/processing/FolderProcessingProgram.h"
#include "tasks/forward/MemberForwarding.h"

namespace {

QPointer<Tfrmmain> gFolderTaskWindow;

TdmML* FolderTaskDatabase() {
  TMailingListDataModule* dm = dmML();
  return gFolderTaskWindow && dm && dm->DatabaseOpen() ? dm->MemberDatabase() : nullptr;
}

TFolderProcessingProgram ProgramOf() {
  TFolderProcessingProgram p;
  p.ListAction = [](const QStringList& Addresses, const TFolderListAction& A) {
    TdmML* db = FolderTaskDatabase();
    if (!db) return 0;
    TImportContext context{*db, UnattendedImportSettingsOf(gFolderTaskWindow->Settings().Records()), {}};
    TImportFileOptions o;
    o.Action = A.Action;
    o.Group = A.Group;
    o.BounceKind = quint8(A.BounceKind);
    // A question would stop an unattended mail check; failures go to the history.
    o.AskOnError = false;
    o.ShowProgress = false;
    o.HistoryMode = 2;
    o.NewEntryMode = A.NewEntryMode;
    o.ProgressCaption = A.ProgressCaption;
    o.SendDoubleOptIn = A.SendOptIn;
    o.SendAcknowledgement = A.SendAcknowledgement;
    o.SummaryMode = 0;
    o.SourceTag = A.SourceTag;
    return ImportFile(context, Addresses, o);
  };
  p.ForwardToGroup = [](const TFolderForward& F) {
    TdmML* db = FolderTaskDatabase();
    return db && ForwardMessageToGroup(*db, ForwardingSettingsOf(gFolderTaskWindow->Settings().Records()), F.Groups, F.Message,
                                       &F.Attachments, true, F.Sender, true, F.AddressOption, F.AddressOption);
  };
  p.SupportedGroup = [](const QString& Group) {
    TdmML* db = FolderTaskDatabase();
    return db && SupportedGroup(*db, Group);
  };
  p.AddMemberHistory = [](const QString& Email, int Code, const QString& Detail) {
    if (TdmML* db = FolderTaskDatabase())
      AddToMemberHistory(*db, MakeSmtpAddressFromEmail(Email, false), Code, Detail, CurrentDateTime(), 0, 0);
  };
  p.UseSenderAddressForForwarding = [] {
    return gFolderTaskWindow && gFolderTaskWindow->Settings().Records().GeneralSending.UseSenderAddressForForwarding;
  };
  p.UseAdminAddressForForwarding = [] {
    return !gFolderTaskWindow || gFolderTaskWindow->Settings().Records().GeneralSending.UseAdminAddressForRetrievalTaskForwarding;
  };
  p.ProcessOnlyPrimaryAddress = [] { return !gFolderTaskWindow || gFolderTaskWindow->Settings().Records().Flags.ProcessOnlyPrimaryAddress; };
  return p;
}

bool RunTask(const TRetrievalTaskRun& Run) {
  TFolderProcessingRequest r;
  r.Folder = Run.Folder;
  r.MoveFolder = Run.MoveProcessed;
  r.Sources = {Run.Choices[0], Run.Choices[1], Run.Choices[2], Run.Choices[3]};
  r.Action = Run.Action;
  r.Group = Run.Group;
  r.BounceKind = Run.BounceType;
  r.AfterProcessing = Run.AfterMessageProcessing;
  r.SendOptIn = Run.SendOptIn;
  r.SendAcknowledgement = Run.SendAcknowledgement;
  r.WebFormSchema = Run.WebFormSchema;
  r.ExportFile = Run.ExportFileName;
  r.FieldSeparator = Run.WebFormFieldDelimiter;
  r.Caption = Run.Title;
  r.Message = Run.ProgressCaption;
  return ProcessOutlookFolder(r);
}

bool ForwardItem(const QString& EntryID, const QString& Groups) {
  PMailClient app;
  PMailSession ns;
  GetOutlookAppAndNameSpace(app, ns);
  PMailItem item;
  if (GetItemFromEntryID(*ns, EntryID, item, false) != 0 || !item) return false;
  return ForwardFolderMessage(item, Groups);
}

}  // namespace

void InstallFolderProcessingServices(Tfrmmain& Window) {
  gFolderTaskWindow = &Window;
  SetFolderProcessingProgram(ProgramOf());
  SetProcessOutlookFolderHook(RunTask);
  SetForwardMailClientItemHook(ForwardItem);
}

void RunFolderTaskOnPickedFolder(Tfrmmain& Window, QWidget* Owner, const QString& TaskFile, const QString& Section) {
  TMemIniFile ini(TaskFile);
  TOutlookFolder folder = StrToOutlookFolder(ReadRetrievalTask(ini, Section).ProcessFolder);
  if (!SelectOutlookFolder(Owner, QStringLiteral("Select the Outlook folder to process:"), folder)) return;
  Window.ProcessRetrievalTasks(Section, true, folder);
}
