#include "outlook/export/ContactsExport.h"

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/UserMessages.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/dmML.h"
#include "outlook/OutlookFolderTables.h"
#include "outlook/OutlookRoutines.h"
#include "outlook/sync/OutlookContacts.h"

namespace {

const QString kContactsTag = QStringLiteral("OutlookContactsExport");

void ShowProcessingError(const QString& Text) {
  ShowUserMessage(TMessageKind::Warning, QStringLiteral("The following error was encountered: ") + Text);
  AddToDebugLog(kContactsTag, QStringLiteral("Processing Error: ") + Text);
}

}  // namespace

PMailFolder TContactsExport::OpenFolder(const TOutlookFolder& Folder) {
  PMailClient app;
  PMailSession ns;
  GetOutlookAppAndNameSpace(app, ns);
  PMailFolder folder;
  if (!NavigateToOLFolder(*ns, Folder, folder, QString(), true, olFolderContacts)) return nullptr;
  return folder;
}

void TContactsExport::WriteCurrentMember(const PMailFolder& Folder, const TContactsExportOptions& Options) {
  const TContactMember member = CurrentContactMember(fDM);
  PMailItem contact;
  if (Options.NoDuplicates) {
    const bool exists = LocateOutlookContactByEmail(Folder, member.Address.Email, contact);
    AddToDebugLog(kContactsTag, member.Address.Email + QStringLiteral(" Exists: ") +
                            (exists ? QStringLiteral("True") : QStringLiteral("False")));
  }
  if (!contact) contact = Folder->CreateItem(olContactItem);
  WriteMemberToOutlookContact(contact, member, Options.GroupsAsCategories);
}

void TContactsExport::AddCurrentMember(const TOutlookFolder& Folder, const TContactsExportOptions& Options) {
  AddToDebugLog(kContactsTag, QStringLiteral("Start: ") + Folder.ToString());
  try {
    const PMailFolder folder = OpenFolder(Folder);
    if (folder) WriteCurrentMember(folder, Options);
  } catch (const std::exception& E) {
    ShowProcessingError(ExceptionMessage(E));
  }
}

void TContactsExport::AddMembers(const TOutlookFolder& Folder, const QList<int>& MemberIDs,
                                 const TContactsExportOptions& Options) {
  AddToDebugLog(kContactsTag, QStringLiteral("Start: ") + Folder.GetDisplayName());
  const int count = int(MemberIDs.size());
  bool progressShown = false;
  try {
    const PMailFolder folder = OpenFolder(Folder);
    if (folder) {
      for (int i = 0; i < count; ++i) {
        if (!LocateMemberID(fDM, MemberIDs.at(i), false)) continue;
        const QString email = CurrentContactMember(fDM).Address.Email;
        progressShown = true;
        if (!MainWindow::ShowProgress(QStringLiteral("Adding to Contacts"),
                                      QStringLiteral("Adding member to Outlook Contacts: %1").arg(email), i + 1,
                                      count, false, true))
          break;
        try {
          WriteCurrentMember(folder, Options);
        } catch (const std::exception& E) {
          const QString text =
              QStringLiteral("An error was encountered creating your contacts: %1").arg(ExceptionMessage(E)) +
              QStringLiteral("\r\n\r\nDo you want to continue processing?");
          if (ShowUserMessage(TMessageKind::Error, text, TMessageButtons::YesNo) != TMessageAnswer::Yes) break;
        }
      }
    }
    if (progressShown) MainWindow::HideProgress(count > kContactsExportBeepCount);
  } catch (const std::exception& E) {
    MainWindow::ShowProgressError();
    ShowProcessingError(ExceptionMessage(E));
    if (progressShown) MainWindow::HideProgress(false);
  }
  AddToDebugLog(kContactsTag, QStringLiteral("End"));
}
