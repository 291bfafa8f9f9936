#include "mainwindow/HistoryImportCommands.h"

#include "dialogs/DialogHost.h"
#include "foundation/Exceptions.h"
#include "foundation/SmtpAddress.h"
#include "foundation/UserMessages.h"
#include "gui/controls/DialogRoutines.h"
#include "gui/dialogs/dlgAskEmailList.h"
#include "importexport/ImportRoutines.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/HistoryGridsServices.h"
#include "mainwindow/ImportProgramSettings.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/loggrids/HistoryGrids.h"
#include "memberdb/HistoryImport.h"
#include "memberdb/HistoryTable.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/MembershipTags.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// The source tags of the address-list imports.
constexpr int stImportToRemovedList = 110;
constexpr int stImportVacations = 119;

TdmML* OpenDatabase() {
  TMailingListDataModule* dm = dmML();
  return dm && dm->DatabaseOpen() ? dm->MemberDatabase() : nullptr;
}

struct TAddressImport {
  const char* Action;     // the command
  const char* Code;       // its usage code
  const char* Prompt;
  int ImportAction;
  const char* Caption;
  int SourceTag;
};

const TAddressImport kAddressImports[] = {
    {"actImportUnsubscribers", "IU",
     "Specify the e-mail addresses to import into your unsubscribers list:\r\nNOTE: The addresses are NOT removed "
     "from your mailing list",
     iaRemovedNotUndeliverable, "Import Unsubscribers", stImportToRemovedList},
    {"actImportUndeliverables", "IB",
     "Specify e-mail addresses to import into your undeliverable addresses list:\r\nNOTE: The addresses are NOT "
     "removed from your mailing list",
     iaRemovedUndeliverable, "Import Undeliverable Addresses", stImportToRemovedList},
    {"actImportVacations", "IV", "Specify the e-mail addresses of members on vacation (delivery will be disabled):",
     iaVacation, "Import Vacation Addresses", stImportVacations},
};

void ImportAddressList(Tfrmmain& Window, TrfmHistoryGrids& Frame, TdmML& DM, const TAddressImport& Import) {
  QStringList addresses;
  if (!AskEmailAddressList(&Window, addresses, QString::fromUtf8(Import.Prompt), false, true, false, false) ||
      addresses.isEmpty())
    return;
  TImportContext context{DM, UnattendedImportSettingsOf(Window.Settings().Records()), {}};
  TImportFileOptions o;
  o.Action = Import.ImportAction;
  o.ShowProgress = true;
  o.ProgressCaption = QString::fromUtf8(Import.Caption);
  o.SummaryMode = 2;
  o.SourceTag = MakeTildeTag(Import.SourceTag);
  ImportFile(context, addresses, o);
  Frame.RefreshCurrentView();
}

// The history import asks the member table for the IDs of the addresses.
class TProgramHistoryImportHost : public THistoryImportHost {
public:
  explicit TProgramHistoryImportHost(TdmML& DM) : fDM(DM) {}
  int MemberIDOfEmail(const QString& Email) override {
    if (!fDM.tblMain_LookUp || !LocateLookupMemberByEmail(fDM, MakeSmtpAddressFromEmail(Email, false), elmEmailOnly, false)) return 0;
    return fDM.tblMain_LookUp->FieldByName(QStringLiteral("Index"))->AsInteger();
  }

private:
  TdmML& fDM;
};

void ImportHistory(Tfrmmain& Window, TrfmHistoryGrids& Frame, TdmML& DM) {
  const TMessageAnswer answer = ShowUserMessage(
      TMessageKind::Question,
      QStringLiteral("To import items into history you need to specify a CSV file in the format:\r\n\r\nDATE,EMAIL,"
                     "HISTORY\r\n\r\nDo you want to view further information?"),
      TMessageButtons::YesNoCancel, &Window);
  if (answer == TMessageAnswer::Cancel) return;
  if (answer == TMessageAnswer::Yes) DialogHostServices::ShowHelpTopic(QStringLiteral("index71.htm#History"));
  const QString file = SelectFileToOpen(QStringLiteral("Specify History Import Filename"),
                                        QStringLiteral("Comma Separated Text Files (*.csv)|*.csv"), QString(), QString());
  if (file.isEmpty()) return;
  if (!DM.tblHistory) return;
  THistoryDataTable history(*DM.tblHistory);
  TProgramHistoryImportHost host(DM);
  try {
    ImportHistoryFile(history, file, host);
  } catch (const std::exception& E) {
    Frame.RefreshHistoryView();
    Window.AppException(E);
    return;
  }
  Frame.RefreshHistoryView();
}

}  // namespace

void InstallHistoryImportCommands(Tfrmmain& Window) {
  TActionList& list = Window.ActionList();
  for (const TAddressImport& import : kAddressImports)
    list.SetHandler(QLatin1String(import.Action), [&Window, &import] {
      TrfmHistoryGrids* frame = HistoryGridsFrame(Window);
      TdmML* db = OpenDatabase();
      if (!frame || !db) return;
      ImportAddressList(Window, *frame, *db, import);
      Window.SetLastUsageTime(QLatin1String(import.Code));
    });
  list.SetHandler(QStringLiteral("actImportHistory"), [&Window] {
    TrfmHistoryGrids* frame = HistoryGridsFrame(Window);
    TdmML* db = OpenDatabase();
    if (!frame || !db) return;
    ImportHistory(Window, *frame, *db);
    Window.SetLastUsageTime(QStringLiteral("IH"));
  });
}
