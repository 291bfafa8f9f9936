#include "outlook/export/DistListExport.h"

#include <QSet>

#include <memory>

#include "foundation/DebugLogHook.h"
#include "foundation/EmailSyntax.h"
#include "foundation/Exceptions.h"
#include "foundation/IniFile.h"
#include "foundation/MailRoutines.h"
#include "foundation/NumberRoutines.h"
#include "foundation/UserMessages.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/MemberFilters.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"
#include "outlook/OutlookRoutines.h"
#include "outlook/RedemptionObjects.h"
#include "outlook/export/DistListEntries.h"

namespace {

const QString kDistListTag = QStringLiteral("CreateDistributionList");

// The old list of the group, searched from the last item to the first.
void DeleteOldList(const PMailFolder& Folder, const QString& EntryID) {
  if (EntryID.isEmpty()) return;
  const QList<PMailItem> items = Folder->Items();
  for (qsizetype i = items.size() - 1; i >= 0; --i) {
    try {
      if (items.at(i)->EntryID() != EntryID) continue;
      AddToDebugLog(kDistListTag, QStringLiteral("Deleting old instance of the dist list"));
      items.at(i)->Delete();
      return;
    } catch (const std::exception& E) {
      ShowUserMessage(TMessageKind::Warning,
                      QStringLiteral("Error deleting old distribution list object: ") + ExceptionMessage(E));
    }
  }
}

// The recipient the store makes of the address text; raises when it holds
// no address the store can send to.
TMailRecipient ResolveRecipient(const QString& Email, const QString& FullName) {
  const QString text = CombineNameAndEmail(Email, FullName);
  const QString address = CleanEmailAddress(text);
  if (!IsValidEmailAddressSyntax(address)) throw EError(QStringLiteral("Address Resolution Error"));
  return TMailRecipient(FullName.isEmpty() ? address : FullName, address);
}

}  // namespace

bool TDistListExport::CreateDistributionList(const TOutlookFolder& Folder, const QString& GroupName,
                                             bool ShowEmptyGroupMessage) {
  AddToDebugLog(kDistListTag, QStringLiteral("Start: ") + GroupName);
  TLORNEXTable& members = *fDM.tblMain;
  bool progressShown = false;
  try {
    TMemIniFile ini(fSettingsFile);
    ini.SetHoldsSecrets(true);  // the settings file stays private to the user
    QSet<QString> added;
    FilterTblMainByGroups(fDM, GroupName, false, true);
    const int count = members.RecordCount();
    if (count > kDistListMemberLimit) {
      const QString question =
          QStringLiteral("The group, %1, contains %2 records.  Outlook does not function well with distribution "
                         "lists with more than %3 members.\r\n\r\nAre you sure you want to continue?")
              .arg(GroupName, IntToStrSep(count), IntToStrSep(kDistListMemberLimit));
      if (ShowUserMessage(TMessageKind::Information, question, TMessageButtons::YesNo) != TMessageAnswer::Yes)
        return true;
    }
    PMailClient app;
    PMailSession ns;
    GetOutlookAppAndNameSpace(app, ns);
    PMailFolder folder;
    if (!NavigateToOLFolder(*ns, Folder, folder, QString(), true, olFolderContacts)) return true;
    const bool lowLevel = ExtendedMAPISwitch();
    DeleteOldList(folder, ReadDistListEntryID(ini, GroupName));
    if (count == 0) {
      if (ShowEmptyGroupMessage)
        ShowUserMessage(TMessageKind::Information,
                        QStringLiteral("There are no members in the group, %1.  It will not be exported").arg(GroupName));
      return true;
    }
    const PMailItem item = folder->CreateItem(olDistributionListItem);
    std::unique_ptr<TSafeDistList> safeList;
    if (lowLevel) safeList = CreateRedemptionSafeDistList(item);
    if (safeList) safeList->SetDLName(GroupName);
    else item->SetProperty(QStringLiteral("DLName"), GroupName);
    QList<TMailRecipient> recipients;
    int position = 0;
    for (members.First(); !members.Eof(); members.Next()) {
      const QString email = members.FieldByName("Email")->AsString().trimmed();
      progressShown = true;
      if (!MainWindow::ShowProgress(QStringLiteral("Creating Distribution List"),
                                    QStringLiteral("Adding member to Distribution List: %1").arg(email), ++position,
                                    count, false, true)) {
        AddToDebugLog(kDistListTag, QStringLiteral("Cancelled"));
        MainWindow::HideProgress(false);
        return false;
      }
      const QString key = email.toUpper();
      if (added.contains(key)) continue;
      added.insert(key);
      try {
        const QString fullName = members.FieldByName("FullName")->AsString().trimmed();
        if (safeList) safeList->AddMemberEx(fullName.isEmpty() ? email : fullName, email, QStringLiteral("SMTP"));
        else recipients.append(ResolveRecipient(email, fullName));
      } catch (const std::exception& E) {
        MainWindow::ShowProgressError();
        ShowUserMessage(TMessageKind::Error,
                        QStringLiteral("An error was encountered adding a member to your distribution list: ") +
                            ExceptionMessage(E));
        AddToDebugLog(kDistListTag, QStringLiteral("Error1:") + ExceptionMessage(E));
      }
    }
    for (const TMailRecipient& r : recipients) item->AddMember({r.Name, r.Address});
    if (safeList) safeList->Save();
    else item->Save();
    WriteDistListEntryID(ini, GroupName, item->EntryID());
    ini.UpdateFile();
    MainWindow::HideProgress(count > kDistListBeepCount);
    AddToDebugLog(kDistListTag, QStringLiteral("End"));
  } catch (const std::exception& E) {
    if (progressShown) MainWindow::HideProgress(false);
    const QString text =
        QStringLiteral("An error was encountered creating your distribution list (%1)").arg(ExceptionMessage(E)) +
        QStringLiteral("\r\n\r\nTypically such errors occur when creating distribution lists larger than Outlook "
                       "will allow.");
    ShowUserMessage(TMessageKind::Error, text);
    AddToDebugLog(kDistListTag, text);
  }
  return true;
}

bool TDistListExport::ExportGroups(const TOutlookFolder& Folder, const QStringList& GroupNames) {
  for (const QString& group : GroupNames)
    if (!CreateDistributionList(Folder, group, true)) return false;
  return true;
}
