#pragma once

#include <QString>
#include <QStringList>

#include "incoming/OutlookFolder.h"
#include "platform/MailClient.h"

// The walk over the items of one mail-client folder (or a list of items by
// entry ID) that does one thing with each: collect its addresses, apply a
// list action to them, forward it, process it as a web form or write it as
// a CSV row; mail items may then be marked read, moved or deleted.

// Action codes beside the list actions of the import.
constexpr int kCollectAddressesOnly = -999;
constexpr int kForwardMessages = 69;
constexpr int kExportMessagesToCsv = 77;
constexpr int kProcessWebForms = 79;
// The source tag code of addresses found by a folder task.
constexpr int kFolderTaskSourceCode = 109;
// Attached messages are searched at most this deep.
constexpr int kMaxAttachedMessageDepth = 8;
// History of a forward to a group that does not exist.
constexpr int kHistoryInvalidForwardGroup = 5000;

// Where the addresses of a mail item are taken from.
struct TAddressSources {
  bool Sender = true;
  bool Recipients = true;
  bool Body = false;
  bool Attachments = false;
};

// The parameters of ProcessMessageFolder.
struct TFolderProcessingRequest {
  QStringList* Addresses = nullptr;  // the collected addresses; a list of the walk's own when null
  TOutlookFolder Folder;             // ignored with EntryIDs
  const QStringList* EntryIDs = nullptr;  // a line that looks like an address stands for itself
  QString FieldSeparator;  // CSV export: between a field name and its value
  QString ExportFile;
  QString WebFormSchema;
  bool PrimaryAddressOnly = true;  // contacts give their first address only
  bool SendOptIn = false;
  bool SendAcknowledgement = false;
  QString MoveFolder;  // text form
  int AfterProcessing = 0;  // 0 nothing, 1 mark read, 2 move, 3 delete
  int BounceKind = 0;
  QString Group;  // list actions; the target address or group of forwarding
  int NewEntryMode = 0;
  int Action = kCollectAddressesOnly;
  QString Message, Caption;  // progress texts; defaults when empty
  bool ClearFirst = false;
  TAddressSources Sources;
};

// Walks the folder from its last item to its first (the progress counting
// up), or the entry IDs in order. False when the user cancelled or an
// item's action said stop; an error while processing one item is logged and
// the walk goes on.
bool ProcessMessageFolder(const TFolderProcessingRequest& Request);
// A folder walk: primary-address-only from the program, new-entry mode 0.
bool ProcessOutlookFolder(TFolderProcessingRequest Request);
// The addresses of the items of an entry-ID list (primary addresses only,
// collecting only, new-entry mode 1).
bool ProcessOutlookItemList(QStringList& Addresses, const QStringList& EntryIDs, const TAddressSources& Sources,
                            const QString& Message = QString(), const QString& Caption = QString(),
                            bool ClearFirst = false);

// The addresses of one mail item, by the sources, into List.
void ExtractAddressesFromMessage(const PMailItem& Item, const TAddressSources& Sources, QStringList& List);
