#include "outlook/harvest/OE5Store.h"

#include <QFile>
#include <QHash>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>

#include <vector>

#include "foundation/DebugLogHook.h"
#include "foundation/HtmlRegExprRoutines.h"
#include "foundation/TextFiles.h"
#include "memberdb/MainWindowServices.h"
#include "platform/MailClient.h"
#include "platform/RegistryStore.h"

namespace {

const QString kProcessTag = QStringLiteral("ProcessOutlookExpressDBXFolder");
constexpr int kMaxExpandedChars = 1024;
constexpr int kMaxPlacementPasses = 51;

// One store file, mapped; every read is checked against its size.
class TStoreFile {
public:
  TStoreFile(const TStoreFile&) = delete;
  TStoreFile& operator=(const TStoreFile&) = delete;
  TStoreFile() = default;

  bool Open(const QString& Path) {
    fFile.setFileName(Path);
    if (!fFile.open(QIODevice::ReadOnly)) return false;
    fSize = fFile.size();
    if (fSize < kOE5ItemCountAt + 4) return false;
    fData = fFile.map(0, fSize);
    return fData != nullptr;
  }
  qint64 Size() const { return fSize; }
  // [Offset, Offset + Length) lies inside the file.
  bool Has(qint64 Offset, qint64 Length) const {
    return Offset >= 0 && Length >= 0 && Offset <= fSize && Length <= fSize - Offset;
  }
  // REQUIRES: Has(Offset, 4).
  quint32 U32(qint64 Offset) const {
    const uchar* p = fData + Offset;
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
  }
  quint8 U8(qint64 Offset) const { return fData[Offset]; }
  const uchar* At(qint64 Offset) const { return fData + Offset; }
  qint32 ItemCount() const { return qint32(U32(kOE5ItemCountAt)); }

private:
  QFile fFile;
  qint64 fSize = 0;
  uchar* fData = nullptr;
};

// The fields of one record: code -> value (codes of 128 and above) or
// position in the data area.
struct TRecordFields {
  QHash<quint8, quint32> Values;
  qint64 Data = 0, End = 0;  // the data area in the file
};

bool ReadRecord(const TStoreFile& F, qint64 Offset, TRecordFields& R) {
  if (!F.Has(Offset, kOE5RecordHeadBytes) || F.U32(Offset) != quint32(Offset)) return false;
  const qint64 size = F.U32(Offset + 4);
  const int entries = F.U8(Offset + 10);
  if (size > kMaxOE5RecordBytes || size < 4LL * entries || !F.Has(Offset + kOE5RecordHeadBytes, size)) return false;
  R.Data = Offset + kOE5RecordHeadBytes + 4LL * entries;
  R.End = Offset + kOE5RecordHeadBytes + size;
  for (int i = 0; i < entries; ++i) {
    const quint32 e = F.U32(Offset + kOE5RecordHeadBytes + 4LL * i);
    R.Values.insert(quint8(e & 0xFF), e >> 8);
  }
  return true;
}

// The zero-ended text of a field, '' when missing or outside the record.
QString Text(const TStoreFile& F, const TRecordFields& R, quint8 Code) {
  const auto it = R.Values.find(Code);
  if (it == R.Values.end()) return QString();
  const qint64 start = R.Data + it.value();
  if (start >= R.End) return QString();
  const uchar* p = F.At(start);
  qint64 n = 0;
  while (start + n < R.End && p[n] != 0) ++n;
  return DecodeText(QByteArray(reinterpret_cast<const char*>(p), n));
}

// The 4-byte value a field's position holds in the data area.
bool DataValue(const TStoreFile& F, const TRecordFields& R, quint8 Code, quint32& Value) {
  const auto it = R.Values.find(Code);
  if (it == R.Values.end()) return false;
  const qint64 at = R.Data + it.value();
  if (at + 4 > R.End) return false;
  Value = F.U32(at);
  return true;
}

void AddFolderRecord(const TStoreFile& F, qint64 Offset, TOE5Records& Records) {
  TRecordFields r;
  if (!ReadRecord(F, Offset, r)) return;
  if (!r.Values.contains(oe5FolderFile) && !r.Values.contains(oe5FolderFileAlt)) return;
  TOE5FolderInfo f;
  f.Offset = Offset;
  f.HasID = r.Values.contains(oe5FolderID);
  f.ID = r.Values.value(oe5FolderID);
  f.HasParent = r.Values.contains(oe5ParentID);
  f.ParentID = r.Values.value(oe5ParentID);
  f.Name = Text(F, r, oe5FolderName);
  const QString file = Text(F, r, oe5FolderFile);
  // A name from the file becomes a file name only as a plain base name.
  if (IsPlainStoreName(file)) f.FileName = file;
  Records.Folders.append(f);
}

void AddMessageRecord(const TStoreFile& F, qint64 Offset, TOE5Records& Records) {
  TRecordFields r;
  if (!ReadRecord(F, Offset, r)) return;
  TOE5MessageInfo m;
  m.Offset = Offset;
  m.SenderName = Text(F, r, oe5SenderName);
  m.SenderAddress = Text(F, r, oe5SenderAddress);
  m.Recipients = Text(F, r, oe5Recipients);
  quint32 body = 0;
  if (DataValue(F, r, oe5BodyOffset, body)) m.BodyOffset = body;
  else if (r.Values.contains(oe5BodyOffsetValue)) m.BodyOffset = r.Values.value(oe5BodyOffsetValue);
  Records.Messages.append(m);
}

QString StorePath(const QString& StoreFolder, const QString& FileName) {
  return StoreFolder.endsWith(u'/') ? StoreFolder + FileName : StoreFolder + u'/' + FileName;
}

// "%NAME%" replaced by the environment's value; the text as it was when a
// name is unknown or the result grows past the limit.
QString ExpandEnvironmentText(const QString& Text) {
  static const QRegularExpression variable(QStringLiteral("%([^%]+)%"));
  const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  QString r;
  qsizetype last = 0;
  for (auto it = variable.globalMatch(Text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    r += Text.mid(last, m.capturedStart() - last);
    r += env.contains(m.captured(1)) ? env.value(m.captured(1)) : m.captured(0);
    last = m.capturedEnd();
  }
  r += Text.mid(last);
  return r.size() > kMaxExpandedChars ? Text : r;
}

}  // namespace

QString GetOE5StoreFolder(const TRegistryStore& Store) {
  QString root;
  Store.ReadValue(TRegRoot::CurrentUser, QStringLiteral("Software\\Microsoft\\Outlook Express"),
                  QStringLiteral("Store Root"), root);
  if (root.isEmpty()) {
    QString id;
    if (Store.ReadValue(TRegRoot::CurrentUser, QStringLiteral("Identities"), QStringLiteral("Default User ID"), id) &&
        !id.isEmpty())
      Store.ReadValue(TRegRoot::CurrentUser,
                      QStringLiteral("Identities\\") + id + QStringLiteral("\\Software\\Microsoft\\Outlook Express\\5.0"),
                      QStringLiteral("Store Root"), root);
  }
  return ExpandEnvironmentText(root).replace(u'\\', u'/');
}

bool ReadOE5Records(const QString& StoreFolder, const QString& FileName, TOE5Records& Records) {
  if (!IsPlainStoreName(FileName)) return false;
  TStoreFile f;
  if (!f.Open(StorePath(StoreFolder, FileName))) return false;
  if (f.ItemCount() <= 0) return true;
  const bool folders = FileName == kOE5FolderFile;
  // Depth first without recursion: a node's further nodes (offset 12, then
  // 8), then per entry its record and its child node. The visited sets make
  // every node and record count once, whatever the file points back to.
  struct TWork {
    qint64 Offset;
    bool Record;
  };
  std::vector<TWork> stack{{qint64(f.U32(kOE5RootOffsetAt)), false}};
  QSet<qint64> nodes, records;
  qint64 takenEntries = 0;  // nodes may share their entries' bytes
  while (!stack.empty()) {
    const TWork w = stack.back();
    stack.pop_back();
    if (w.Offset <= 0) continue;
    if (w.Record) {
      if (records.contains(w.Offset)) continue;
      if (records.size() >= kMaxOE5Records) {
        Records.Damaged = true;
        break;
      }
      records.insert(w.Offset);
      folders ? AddFolderRecord(f, w.Offset, Records) : AddMessageRecord(f, w.Offset, Records);
      continue;
    }
    if (nodes.contains(w.Offset)) continue;
    if (nodes.size() >= kMaxOE5Nodes || !f.Has(w.Offset, kOE5NodeBytes)) {
      Records.Damaged = true;
      break;
    }
    nodes.insert(w.Offset);
    if (f.U32(w.Offset) != quint32(w.Offset)) continue;  // not a node where it was looked for
    const qint64 entries = f.U32(w.Offset + 16) >> 8;
    takenEntries += entries;
    if (!f.Has(w.Offset + kOE5NodeBytes, entries * kOE5NodeEntryBytes) || takenEntries > kMaxOE5Entries) {
      Records.Damaged = true;
      break;
    }
    for (qint64 i = entries - 1; i >= 0; --i) {
      const qint64 e = w.Offset + kOE5NodeBytes + i * kOE5NodeEntryBytes;
      stack.push_back({qint64(f.U32(e + 4)), false});
      stack.push_back({qint64(f.U32(e)), true});
    }
    stack.push_back({qint64(f.U32(w.Offset + 8)), false});
    stack.push_back({qint64(f.U32(w.Offset + 12)), false});
  }
  return true;
}

bool ReadOE5MessageBody(const QString& StoreFolder, const QString& FileName, qint64 BodyOffset, QByteArray& Body) {
  if (!IsPlainStoreName(FileName)) return false;
  TStoreFile f;
  if (!f.Open(StorePath(StoreFolder, FileName))) return false;
  if (BodyOffset <= 0 || f.ItemCount() <= 0) return true;
  QSet<qint64> seen;
  qint64 total = 0;
  for (qint64 block = BodyOffset; block > 0 && !seen.contains(block);) {
    seen.insert(block);
    if (!f.Has(block, 16) || f.U32(block) != quint32(block)) break;
    const qint64 count = f.U32(block + 8);
    if (count > kOE5BlockDataBytes || !f.Has(block + 16, count) || total + count > kMaxOE5BodyBytes) break;
    Body.append(reinterpret_cast<const char*>(f.At(block + 16)), count);
    total += count;
    block = f.U32(block + 12);
  }
  return true;
}

int OE5FolderImage(const QString& Name) {
  static const QHash<QString, int> images{{QStringLiteral("OUTLOOK EXPRESS"), 16}, {QStringLiteral("LOCAL FOLDERS"), 12},
                                          {QStringLiteral("INBOX"), 8},           {QStringLiteral("OUTBOX"), 9},
                                          {QStringLiteral("SENT ITEMS"), 10},     {QStringLiteral("DRAFTS"), 11}};
  return images.value(Name.toUpper(), 4);
}

QList<TOE5TreePlace> PlaceOE5Folders(const QList<TOE5FolderInfo>& Folders) {
  QList<TOE5TreePlace> r;
  if (Folders.isEmpty()) return r;
  r.append({0, -1, OE5FolderImage(Folders[0].Name)});
  QSet<quint32> ids;
  for (const TOE5FolderInfo& f : Folders)
    if (f.HasID) ids.insert(f.ID);
  QHash<quint32, int> placed;  // folder ID -> folder index
  if (Folders.size() > 1 && Folders[1].HasParent) placed.insert(Folders[1].ParentID, 0);
  std::vector<bool> done(Folders.size(), false);
  done[0] = true;
  int left = int(Folders.size()) - 1;
  for (int pass = 0; pass < kMaxPlacementPasses && left > 0; ++pass) {
    for (int i = 1; i < Folders.size(); ++i) {
      if (done[i]) continue;
      const TOE5FolderInfo& f = Folders[i];
      int parent;
      if (!f.HasParent) parent = -1;
      else if (placed.contains(f.ParentID)) parent = placed.value(f.ParentID);
      else if (!ids.contains(f.ParentID)) parent = 0;
      else continue;  // its parent comes in a later pass
      r.append({i, parent, OE5FolderImage(f.Name)});
      done[i] = true;
      --left;
      if (f.HasID && !placed.contains(f.ID)) placed.insert(f.ID, i);
    }
  }
  return r;
}

bool ProcessOutlookExpressDBXFolder(const QString& StoreFolder, const TOE5FolderInfo& Folder,
                                    const TAddressSources& Sources, const THarvestSink& Sink) {
  TOE5Records records;
  if (!Folder.FileName.isEmpty()) ReadOE5Records(StoreFolder, Folder.FileName, records);
  const int count = int(records.Messages.size());
  const QString text = QStringLiteral("Retrieving addresses from %1").arg(Folder.Name);
  bool result = true;
  for (int i = 0; i < count; ++i) {
    if (!MainWindow::ShowProgress(QStringLiteral("Retrieving Addresses"), text, i + 1, count, false, true)) {
      AddToDebugLog(kProcessTag, QStringLiteral("sendbulkmailcancelled triggered"));
      result = false;
      break;
    }
    const TOE5MessageInfo& m = records.Messages[i];
    if (Sources.Sender) Sink(m.SenderAddress, m.SenderName, QString(), QString());
    if (Sources.Recipients) {
      if (m.Recipients.contains(u';')) SinkAddressList(Sink, m.Recipients, u';', QString());
      else Sink(m.Recipients, QString(), QString(), QString());
    }
    if (Sources.Body) {
      QByteArray body;
      ReadOE5MessageBody(StoreFolder, Folder.FileName, m.BodyOffset, body);
      QStringList found;
      ExtractEmailAddresses(DecodeText(body), found);
      for (const QString& a : found) Sink(a, QString(), QString(), QString());
    }
  }
  MainWindow::HideProgress(false);
  return result;
}
