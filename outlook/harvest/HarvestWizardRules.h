#pragma once

#include <QString>

#include "outlook/processing/FolderProcessing.h"

// The harvesting wizard's rules apart from its widgets: which source a
// mode reads, its texts, and the retrieve-from boxes' setting.

enum class THarvestMode {
  OutlookFolder = 1,       // a folder of the store's tree, optionally with subfolders
  OE5Folder = 2,           // a folder of an old mail store's files
  Inbox = 3,               // the store's Inbox through the Simple MAPI walk
  OutlookContacts = 4,     // the default contacts folder
  WindowsAddressBook = 5,  // refused: its format is not published
  Eudora = 6,              // the nickname files' address books
  ItemList = 7,            // items given by entry ID
  WindowsContacts = 8,     // a folder of contact files
};

// The mode of [Settings] EmailSoftware: messages 1 gives 1, 3 gives 2,
// others 3; address books 2 gives 8, 3 gives 5, 4 gives 6, others 4.
THarvestMode HarvestModeFor(int EmailSoftware, bool AddressBook);
// The address-book modes are read without showing the wizard.
bool IsHarvestModeShown(THarvestMode Mode);

// [Defaults] DefaultAddressRetrievalFields: four "0"/"1" for sender,
// recipients, body and attachments; a shorter value counts as "1100".
TAddressSources RetrievalFieldsFromText(const QString& Text);
QString RetrievalFieldsToText(const TAddressSources& Sources);
// Whether any box is checked.
bool AnyRetrievalField(const TAddressSources& Sources);

// The first page's texts of a mode (EmailSoftware decides the Inbox's).
struct THarvestPageTexts {
  QString Heading, FolderLabel;
  QString RootText;           // the Inbox tree's root ('' when not that tree)
  bool AttachmentsEnabled = true;
  bool SubfoldersVisible = true;
  bool TreeEnabled = true;
};
THarvestPageTexts HarvestPageTextsFor(THarvestMode Mode, int EmailSoftware);
// "Retrieve Addresses from ..." and, with the second page, " (Step n of 2)".
QString HarvestCaption(THarvestMode Mode, int Page, bool SecondPage);
// "N addresses were retrieved from the specified folder:", N with
// thousands separators.
QString HarvestedHeading(int Count);
// The help topic of the wizard.
inline const QString kHarvestHelpTopic = QStringLiteral("index7.htm");
