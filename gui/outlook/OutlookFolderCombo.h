#pragma once

#include <QString>

#include "incoming/OutlookFolder.h"

class QComboBox;
class QPainter;
class QRect;
class QWidget;

// The combo boxes in which a mail-client folder is chosen: the recent
// folders (each item's text form kept as its Qt::UserRole data, shown by
// display name with its kind image), "Other Folder..." last, which opens the
// picker. ListFile is the full name of the combo's list file ('' for none);
// OutlookFolderListFile gives the two of the settings folder.

// "OutlookFolders.ddt" or (Contacts) "ContactFolders.ddt" in the settings folder.
QString OutlookFolderListFile(bool Contacts);

// Makes the combo draw its items with DrawOutlookFolderComboItem.
void SetUpOutlookFolderCombo(QComboBox* Combo);

// The items: those of ListFile when it exists (read errors ignored), Folder
// (or DefaultText) first and selected, at most ten others, "Other Folder...".
void FillOutlookFolderCombo(QComboBox* Combo, const TOutlookFolder& Folder, const QString& DefaultText, bool Contacts,
                            const QString& ListFile);
// With the default "Inbox" when asked / with "Outlook Contacts" when asked.
void SetOutlookFolderCombo(QComboBox* Combo, const TOutlookFolder& Folder, const QString& ListFile,
                           bool InboxAsDefault);
void SetOutlookContactsFolderCombo(QComboBox* Combo, const TOutlookFolder& Folder, const QString& ListFile,
                                   bool WithDefault);
// The combo holds only "Inbox", selected.
void ResetOutlookFolderComboToInbox(QComboBox* Combo);
// The folder of the current item (empty for "Other Folder..." or none).
TOutlookFolder GetOutlookFolderFromCombo(const QComboBox* Combo);

// Opens the picker on the combo's folder; a pick goes first into the combo,
// whose items are then saved to ListFile (write errors ignored).
bool SelectOutlookFolderForComboEx(QWidget* Owner, const QString& Heading, QComboBox* Combo, const QString& ListFile,
                                   bool AllowInbox, bool ContactsOnly);
bool SelectOutlookFolderForCombo(QWidget* Owner, const QString& Heading, QComboBox* Combo, const QString& ListFile);
bool SelectOutlookContactsFolderForCombo(QWidget* Owner, const QString& Heading, QComboBox* Combo,
                                         const QString& ListFile);

// The combos' change handlers: "Other Folder..." opens the picker over the
// active window; when nothing is picked the first item is selected again.
void CheckOtherFolderInCombo(QComboBox* Combo, const QString& ListFile, bool Contacts);
void CheckOtherMailFolderInCombo(QComboBox* Combo, const QString& ListFile);
void CheckOtherContactsFolderInCombo(QComboBox* Combo, const QString& ListFile);

// Draws item Index: "Other Folder..." as plain text, any other item as its
// folder's display name with the kind image.
void DrawOutlookFolderComboItem(QComboBox* Combo, QPainter* Canvas, int Index, const QRect& Rect, bool Selected);
