#pragma once

#include <QString>
#include <QStringList>

#include "incoming/OutlookFolder.h"

// The item rules of the folder combos: recent folders in their text form
// (the defaults "Inbox" and "Outlook Contacts" plain), the chosen folder
// first, at most ten others, "Other Folder..." last. The combos keep their
// items in a list file of the settings folder.

extern const QString kOtherFolderItem;        // "Other Folder..."
extern const QString kMailFolderListFile;     // "OutlookFolders.ddt"
extern const QString kContactFolderListFile;  // "ContactFolders.ddt"
constexpr int kMaxRecentFolders = 10;         // besides the chosen one

// The text a combo keeps for a folder.
QString OutlookFolderComboText(const TOutlookFolder& Folder);

struct TOutlookFolderComboList {
  QStringList Items;
  int Selected = -1;  // the chosen folder's item; -1 when none was chosen
};

// The combo's new items from its old ones: empty items and "Other
// Folder..." dropped; "Outlook Contacts" (Contacts) or "Inbox" for none;
// an empty Folder replaced by DefaultText; the chosen folder's old item
// removed, ten items kept, the chosen folder first; "Other Folder..." last.
TOutlookFolderComboList OutlookFolderComboItems(const QStringList& Items, const TOutlookFolder& Folder,
                                                const QString& DefaultText, bool Contacts);
