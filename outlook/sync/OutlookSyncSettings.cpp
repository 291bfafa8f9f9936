/*
 * Keeps the synchronization settings in one section of the ini file and turns them into decisions
 * for a run: whether the open database is meant, which caption is shown and which action each
 * status gets. Loading and saving catch their own exceptions, whereas the caption and the plan
 * raise on an unknown kind and leave the handling to the caller. The special value "ALL" in place
 * of a folder stands for every database and survives saving.
 */
#include "outlook/sync/OutlookSyncSettings.h"

#include <QDir>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/IniRoutines.h"
#include "foundation/UserMessages.h"
#include "outlook/sync/SyncActionCodes.h"

const QString kOutlookSyncSection = QStringLiteral("Outlook_Synchronization");

namespace {
const QString kAllDatabases = QStringLiteral("ALL");

bool IsAllDatabases(const QString& Value) { return Value.compare(kAllDatabases, Qt::CaseInsensitive) == 0; }

QString WithoutTrailingSeparators(QString Folder) {
  Folder = QDir::fromNativeSeparators(Folder.trimmed());
  while (Folder.size() > 1 && Folder.endsWith(u'/')) Folder.chop(1);
  return Folder;
}
}  // namespace

// An exception is only logged. Fields read before it keep their new values and the rest keep what
// S held on entry, so callers should pass a freshly constructed struct.
void LoadOutlookSyncSettings(TOutlookSyncSettings& S, const QString& IniFileName, bool NewDatabase) {
  try {
    TMemIniFile ini(IniFileName);
    const QString& sec = kOutlookSyncSection;
    S.SyncAction = ReadIniInteger(ini, sec, QStringLiteral("SyncAction"), skImport);
    S.FirstSync = ReadIniBool(ini, sec, QStringLiteral("FirstSync"), true);
    // NewDatabase can only switch FirstSync on; a stored True stays True.
    if (!S.FirstSync) S.FirstSync = NewDatabase;
    // Without stored values, contacts missing on either side are added there, and a pair changed
    // on both sides is settled in favour of Outlook by updating the member.
    S.OutlookOnlyContactAction = ReadIniInteger(ini, sec, QStringLiteral("OutlookOnlyContactAction"), saAddMember);
    S.QvtOnlyContactAction = ReadIniInteger(ini, sec, QStringLiteral("QvtOnlyContactAction"), saAddContact);
    S.ContactChangedInBothAction =
        ReadIniInteger(ini, sec, QStringLiteral("ContactChangedInBothAction"), saUpdateMember);
    S.OutlookContactsFolder.FromString(ini.ReadString(sec, QStringLiteral("OutlookContactsFolder"), QString()));
    S.IncludeSubFolders = ReadIniBool(ini, sec, QStringLiteral("IncludeSubFolders"), false);
    S.QVTSyncDatabase = ini.ReadString(sec, QStringLiteral("QVTSyncDatabase"), QString());
    S.AddContactsToGroup = ini.ReadString(sec, QStringLiteral("AddContactsToGroup"), QString());
    S.SendAcknowledgements = ReadIniBool(ini, sec, QStringLiteral("SendAcknowledgements"), true);
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("LoadOutlookSyncSettings"), ExceptionMessage(E));
  }
}

bool SaveOutlookSyncSettings(const TOutlookSyncSettings& S, const QString& IniFileName,
                             const QString& DatabaseFolder) {
  try {
    TMemIniFile ini(IniFileName);
    const QString& sec = kOutlookSyncSection;
    WriteIniInteger(ini, sec, QStringLiteral("SyncAction"), S.SyncAction);
    WriteIniBool(ini, sec, QStringLiteral("FirstSync"), S.FirstSync);
    WriteIniInteger(ini, sec, QStringLiteral("OutlookOnlyContactAction"), S.OutlookOnlyContactAction);
    WriteIniInteger(ini, sec, QStringLiteral("QvtOnlyContactAction"), S.QvtOnlyContactAction);
    WriteIniInteger(ini, sec, QStringLiteral("ContactChangedInBothAction"), S.ContactChangedInBothAction);
    ini.WriteString(sec, QStringLiteral("OutlookContactsFolder"), S.OutlookContactsFolder.ToString());
    WriteIniBool(ini, sec, QStringLiteral("IncludeSubFolders"), S.IncludeSubFolders);
    // Any spelling of "all" is kept and written in capitals. Otherwise the folder passed in
    // replaces the one in S, so saving ties the settings to that database.
    ini.WriteString(sec, QStringLiteral("QVTSyncDatabase"),
                    IsAllDatabases(S.QVTSyncDatabase) ? kAllDatabases : DatabaseFolder);
    ini.WriteString(sec, QStringLiteral("AddContactsToGroup"), S.AddContactsToGroup);
    WriteIniBool(ini, sec, QStringLiteral("SendAcknowledgements"), S.SendAcknowledgements);
    // The values are held in memory until this call writes them out; an exception before it leaves
    // the file as it was.
    ini.UpdateFile();
    return true;
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("SaveOutlookSyncSettings"), ExceptionMessage(E));
    ShowUserMessage(TMessageKind::Error, QStringLiteral("Error encountered saving your Outlook Synchronization settings"));
    return false;
  }
}

// Folders are compared without regard to case or trailing separators: "D:/Lists/" serves
// "d:/lists". An empty setting matches nothing.
bool OutlookSyncServesDatabase(const QString& QVTSyncDatabase, const QString& DatabaseFolder) {
  if (IsAllDatabases(QVTSyncDatabase)) return true;
  if (QVTSyncDatabase.trimmed().isEmpty()) return false;
  return WithoutTrailingSeparators(QVTSyncDatabase)
             .compare(WithoutTrailingSeparators(DatabaseFolder), Qt::CaseInsensitive) == 0;
}

QString OutlookSyncTaskCaption(int SyncAction) {
  switch (SyncAction) {
    case skImport: return QStringLiteral("Importing Outlook Contacts");
    case skExport: return QStringLiteral("Exporting Members to Outlook");
    case skSynchronize: return QStringLiteral("Synchronizing Contacts with Outlook");
  }
  throw EError(QStringLiteral("Unknown Action"));
}

TSyncActionPlan OutlookSyncActionPlan(const TOutlookSyncSettings& S, bool Interactive, bool AllowDeletion) {
  TSyncActionPlan p;
  const int kind = S.FirstSync ? int(skImport) : S.SyncAction;
  // Set ahead of the switch because each case replaces the whole plan and has to pass this value
  // back in as its first member.
  p.RetrieveUnchanged = Interactive && (S.SyncAction == skImport || S.SyncAction == skExport);
  switch (kind) {
    case skImport:
      // The values go by position, in the declaration order of TSyncActionPlan, so reordering its
      // fields would silently swap actions. An import changes members only; the export below
      // mirrors it and changes contacts only.
      p = {p.RetrieveUnchanged, saSkip, saAddMember, saSkip, saUpdateMember, saUpdateMember, false};
      break;
    case skExport:
      p = {p.RetrieveUnchanged, saAddContact, saSkip, saUpdateContact, saSkip, saUpdateContact, false};
      break;
    case skSynchronize:
      // A change on one side is carried to the other regardless of settings. Only one-sided
      // contacts and conflicts follow the user's choice.
      p = {p.RetrieveUnchanged,     S.QvtOnlyContactAction, S.OutlookOnlyContactAction, saUpdateContact,
           saUpdateMember,          S.ContactChangedInBothAction, false};
      break;
    default: throw EError(QStringLiteral("Unknown Action"));
  }
  // With nobody to ask and deletion not allowed, deletions become skips, and so do conflicts, even
  // where the choice was a mere update. With the default choices a synchronization still adds on
  // both sides but leaves a pair changed in both untouched.
  if (!Interactive && !AllowDeletion) {
    if (p.QvtOnlyAction == saDeleteMember) p.QvtOnlyAction = saSkip;
    if (p.OutlookOnlyAction == saDeleteContact) p.OutlookOnlyAction = saSkip;
    p.ChangedInBothAction = saSkip;
  }
  // Must come after the reductions above, since it depends on the final action. An automated run
  // that adds Outlook-only contacts as members gets False; one allowed to delete them gets True.
  p.CheckBlocked = Interactive || (AllowDeletion && p.OutlookOnlyAction == saDeleteContact);
  return p;
}
