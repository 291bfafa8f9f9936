#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "outlook/harvest/HarvestSink.h"
#include "outlook/processing/FolderProcessing.h"

class TRegistryStore;

// The store files (".dbx") of an old mail program: a header, an index tree
// of nodes whose entries point at records, records of fields, and message
// bodies as chains of 528-byte blocks; little-endian integers, offsets into
// the same file. The files come from another system and are read as
// hostile input: every offset, count and size is checked against the file
// before it is used, a node, record or block is read at most once, the
// number of nodes and records is bounded, and damage ends the walk with what
// was read.

// Header fields.
constexpr qint64 kOE5RootOffsetAt = 48;
constexpr qint64 kOE5ItemCountAt = 196;
// Node: 24 bytes, then 12 per entry.
constexpr qint64 kOE5NodeBytes = 24;
constexpr qint64 kOE5NodeEntryBytes = 12;
// Record: 12 bytes, then 4 per index entry, then the data area.
constexpr qint64 kOE5RecordHeadBytes = 12;
// Body block: 16 bytes, then up to 512 data bytes.
constexpr qint64 kOE5BlockBytes = 528;
constexpr qint64 kOE5BlockDataBytes = 512;
// Bounds of one walk.
constexpr int kMaxOE5Nodes = 1 << 18;
constexpr int kMaxOE5Records = 1 << 18;
constexpr qint64 kMaxOE5Entries = 1 << 22;  // node entries taken over all nodes
constexpr qint64 kMaxOE5RecordBytes = 1 << 20;
constexpr qint64 kMaxOE5BodyBytes = 64LL * 1024 * 1024;

// The folder list's file.
inline const QString kOE5FolderFile = QStringLiteral("folders.dbx");

// Field codes of the records.
enum TOE5Field : quint8 {
  oe5FolderName = 2,
  oe5FolderFile = 3,
  oe5BodyOffset = 4,
  oe5FolderFileAlt = 6,
  oe5SenderName = 13,
  oe5SenderAddress = 14,
  oe5Recipients = 19,
  oe5FolderID = 128,
  oe5ParentID = 129,
  oe5BodyOffsetValue = 132,
};

struct TOE5FolderInfo {
  qint64 Offset = 0;
  quint32 ID = 0, ParentID = 0;
  bool HasID = false, HasParent = false;
  QString Name;
  QString FileName;  // a plain base name in the store folder, or ''
};

struct TOE5MessageInfo {
  qint64 Offset = 0;
  QString SenderName, SenderAddress;
  QString Recipients;  // separated by ";"
  qint64 BodyOffset = 0;
};

struct TOE5Records {
  QList<TOE5FolderInfo> Folders;    // "folders.dbx"
  QList<TOE5MessageInfo> Messages;  // any other file
  bool Damaged = false;             // the walk ended early on damage
};

// The store folder from the registry (the store root of the program, else
// that of the default identity), environment variables ("%NAME%") expanded
// and "\" taken as "/"; '' when none is set.
QString GetOE5StoreFolder(const TRegistryStore& Store);

// The records of FileName in StoreFolder: folder records for "folders.dbx"
// (only those naming a file), message records for any other file. False
// when the file cannot be opened or is not a store file; a damaged file
// gives what was read before the damage (Damaged set).
bool ReadOE5Records(const QString& StoreFolder, const QString& FileName, TOE5Records& Records);
// Appends the body whose first block is at BodyOffset; nothing for an
// offset of 0 or less or a file without items. The chain ends at a block
// whose own offset is wrong, at a block read before and at the end of the
// file. False when the file cannot be opened.
bool ReadOE5MessageBody(const QString& StoreFolder, const QString& FileName, qint64 BodyOffset, QByteArray& Body);

// Where each folder of the list goes in the folder tree: the first folder is
// the root and stands for the parent ID of the second; a later one goes
// under its parent once that is placed, under the root when no folder has
// its parent ID, at the top without a parent ID. At most 51 passes.
struct TOE5TreePlace {
  int Folder = -1;  // index in the folder list
  int Parent = -1;  // index in the folder list, -1 at the top
  int Image = 4;    // by the upper-cased name
};
QList<TOE5TreePlace> PlaceOE5Folders(const QList<TOE5FolderInfo>& Folders);
int OE5FolderImage(const QString& Name);

// The addresses of the messages of one folder: sender, recipients (split at
// ";") and the addresses in the body, by Sources, each into Sink; progress
// "Retrieving addresses from <name>". False when the user cancelled.
bool ProcessOutlookExpressDBXFolder(const QString& StoreFolder, const TOE5FolderInfo& Folder,
                                    const TAddressSources& Sources, const THarvestSink& Sink);
