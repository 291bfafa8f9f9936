/*
 * Builds the item list of a folder combo from its old texts and the chosen folder, turning texts
 * back into folders only to compare them.
 */
#include "outlook/OutlookFolderComboList.h"

const QString kOtherFolderItem = QStringLiteral("Other Folder...");
const QString kMailFolderListFile = QStringLiteral("OutlookFolders.ddt");
const QString kContactFolderListFile = QStringLiteral("ContactFolders.ddt");

QString OutlookFolderComboText(const TOutlookFolder& Folder) {
  // A default folder without an entry ID keeps its plain path; ToString writes the text of the
  // others.
  if (Folder.EntryID.isEmpty() && (Folder.IsInbox() || Folder.IsOutlookContacts())) return Folder.Path;
  return Folder.ToString();
}

TOutlookFolderComboList OutlookFolderComboItems(const QStringList& Items, const TOutlookFolder& Folder,
                                                const QString& DefaultText, bool Contacts) {
  TOutlookFolderComboList r;
  for (const QString& item : Items)
    if (!item.trimmed().isEmpty() && item != kOtherFolderItem) r.Items.append(item);
  if (r.Items.isEmpty()) r.Items.append(Contacts ? QStringLiteral("Outlook Contacts") : QStringLiteral("Inbox"));
  const TOutlookFolder folder = Folder.IsEmpty() ? StrToOutlookFolder(DefaultText) : Folder;
  if (!folder.IsEmpty())
    for (qsizetype i = 0; i < r.Items.size(); ++i)
      if (TOutlookFolder::SameAs(StrToOutlookFolder(r.Items[i]), folder)) {
        // The old entry goes before the cut to kMaxRecentFolders, so it takes none of the ten
        // places: of 11 old items with the chosen one among them, the 10 others stay, and the
        // combo ends with 12 lines.
        r.Items.removeAt(i);
        break;
      }
  while (r.Items.size() > kMaxRecentFolders) r.Items.removeLast();
  if (!folder.IsEmpty()) {
    r.Items.prepend(OutlookFolderComboText(folder));
    r.Selected = 0;
  }
  r.Items.append(kOtherFolderItem);
  return r;
}
