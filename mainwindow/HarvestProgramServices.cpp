#include "mainwindow/HarvestProgramServices.h"

#include <QApplication>
#include <QPointer>

#include "dialogs/AddressPickerHooks.h"
#include "foundation/IniFile.h"
#include "foundation/SettingsFolder.h"
#include "gui/dialogs/addresses/dlgProcessAddresses.h"
#include "gui/outlook/harvest/dlgProcessFolders.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/MemberDialogProgramServices.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/StartupCommandHooks.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/membereditor/MemberCommandHooks.h"
#include "memberdb/dmML.h"
#include "outlook/OutlookServices.h"
#include "outlook/harvest/EudoraAddressBooks.h"
#include "outlook/harvest/OE5Store.h"
#include "outlook/harvest/WindowsContacts.h"
#include "platform/RegistryStore.h"

namespace {

QPointer<Tfrmmain> gHarvestWindow;

// The contact files' folder: [Settings] WindowsContactsFolder, else the
// home folder's "Contacts".
QString ContactsFolder() {
  TMemIniFile ini(GetSettingsIniFilename());
  const QString folder =
      ini.ReadString(QStringLiteral("Settings"), QStringLiteral("WindowsContactsFolder"), QString()).trimmed();
  return folder.isEmpty() ? DefaultWindowsContactsFolder() : folder;
}

QWidget* Owner(QWidget* Given) {
  if (Given) return Given;
  return QApplication::activeWindow() ? QApplication::activeWindow() : gHarvestWindow.data();
}

struct THarvestRequest {
  THarvestMode Mode = THarvestMode::OutlookFolder;
  QStringList EntryIDs;     // the item list's
  bool SecondPage = true;   // false: the addresses go to Lines
  QWidget* Owner = nullptr;
  QStringList* Lines = nullptr;
};

// The wizard, or for the address-book modes their reading and then
// "Add/Remove Addresses" with the list; true when it ended with OK.
bool RunHarvest(const THarvestRequest& Request) {
  TMailingListDataModule* dm = dmML();
  if (!gHarvestWindow || !dm || !dm->DatabaseOpen()) return false;
  Tfrmmain& window = *gHarvestWindow;
  TSettingsRecords& r = window.Settings().Records();
  const TProcessAddressesHost addresses = ProcessAddressesHostOf(window, *dm->MemberDatabase());
  THarvestWizardHost host;
  host.EmailSoftware = r.Flags.EmailSoftware;
  host.DefaultAddressRetrievalFields = &r.UserDefaults.DefaultAddressRetrievalFields;
  host.ProcessOnlyPrimaryAddress = &r.Flags.ProcessOnlyPrimaryAddress;
  host.OE5StoreFolder = GetOE5StoreFolder(TRegistryStore::Default());
  host.EudoraDataFolder = GetEudoraDataFolder(TRegistryStore::Default());
  host.ContactsFolder = ContactsFolder();
  const TOutlookProgramSettings& mail = OutlookProgramSettings();
  host.ProfileName = mail.Legacy ? mail.Legacy->ProfileName : QString();
  host.ProfilePassword = mail.ProfilePassword ? *mail.ProfilePassword : QString();
  host.Addresses = &addresses;
  host.SaveDatabase = [] {
    if (TMailingListDataModule* m = dmML(); m && m->DatabaseOpen()) m->SaveDatabase(false);
  };
  QWidget* owner = Owner(Request.Owner);
  TdlgProcessFolders dlg(host, owner);
  dlg.SetMode(Request.Mode);
  dlg.SetEntryIDs(Request.EntryIDs);
  dlg.SetSecondPage(Request.SecondPage);
  if (!IsHarvestModeShown(Request.Mode)) {
    dlg.StartRetrieval();
    if (dlg.Addresses().isEmpty()) return false;
    const TAddressDetailLists& d = dlg.Details();
    TProcessAddressesCall call;
    call.Heading = HarvestedHeading(int(dlg.Addresses().size()));
    call.Addresses = dlg.Addresses();
    if (!d.Keys.isEmpty()) {
      call.EntryKeys = &d.Keys;
      call.EntryDetails = &d.Details;
      call.EntryGroups = d.CategoriesGiven ? &d.Categories : nullptr;
      call.CategoriesMode = d.CategoriesGiven;
    }
    return ProcessAddresses(addresses, call, owner);
  }
  if (dlg.exec() != QDialog::Accepted) return false;
  if (Request.Lines) *Request.Lines += dlg.Addresses();
  return true;
}

}  // namespace

void InstallHarvestServices(Tfrmmain& Window) {
  gHarvestWindow = &Window;
  SetMailClientAddressesHook([](bool AddressBook) {
    THarvestRequest r;
    r.Mode = HarvestModeFor(gHarvestWindow ? gHarvestWindow->Settings().Records().Flags.EmailSoftware : 0, AddressBook);
    return RunHarvest(r);
  });
  SetMailFolderAddressesHook([](QWidget* Owner, bool, QStringList& Lines) {
    THarvestRequest r;
    r.Mode = HarvestModeFor(gHarvestWindow ? gHarvestWindow->Settings().Records().Flags.EmailSoftware : 0, false);
    r.SecondPage = false;
    r.Owner = Owner;
    r.Lines = &Lines;
    return RunHarvest(r);
  });
  SetAddMailClientItemsHook([](const QStringList& EntryIDs, bool) {
    THarvestRequest r;
    r.Mode = THarvestMode::ItemList;
    r.EntryIDs = EntryIDs;
    return RunHarvest(r);
  });
}
