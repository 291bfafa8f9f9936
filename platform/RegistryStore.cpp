/*
 * Keeps the registry in one text file that is parsed anew for each read and rewritten whole for
 * each change. Reads go through Load, which turns the file into a map of keys sorted by
 * case-folded path, and take no lock. Changes go through Modify, which locks, loads, runs a small
 * function on the tree and writes it back only when that function reports a change. Callers that
 * must tell "nothing to do" from "done" look at the separate Changed flag.
 */
#include "platform/RegistryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <functional>

#include "platform/AtomicFile.h"
#include "platform/ConfigFolder.h"
#include "platform/FileLock.h"

namespace {

const QByteArray kSignature = "QVT-REGISTRY 1";

struct TKey {
  QString Path;  // "ROOT\path" as first written
  // Kept in the order written; names are matched without case by FindValue, so a value keeps its
  // first spelling.
  QList<std::pair<QString, QString>> Values;
};

// Keys by their folded path.
using TTree = QMap<QString, TKey>;

QString Fold(const QString& S) { return S.toCaseFolded(); }

// "ROOT\a\b" from a key path: separators at the ends and doubled ones dropped.
QString FullPath(TRegRoot Root, const QString& Key) {
  QStringList parts{RegRootName(Root)};
  for (const QString& p : Key.split(u'\\', Qt::SkipEmptyParts)) parts.append(p);
  return parts.join(u'\\');
}

// Line breaks must not reach the file as they are, because Parse splits it into lines before it
// looks at quotes. ReadQuoted undoes these escapes.
QString Escape(const QString& S) {
  QString r;
  for (QChar c : S) {
    switch (c.unicode()) {
      case '\\': r += QStringLiteral("\\\\"); break;
      case '"': r += QStringLiteral("\\\""); break;
      case '\n': r += QStringLiteral("\\n"); break;
      case '\r': r += QStringLiteral("\\r"); break;
      case '\t': r += QStringLiteral("\\t"); break;
      default: r += c;
    }
  }
  return r;
}

// Reads a quoted, escaped text starting at Line[At]; At moves past it.
bool ReadQuoted(const QString& Line, qsizetype& At, QString& Out) {
  if (At >= Line.size() || Line[At] != u'"') return false;
  Out.clear();
  for (++At; At < Line.size(); ++At) {
    QChar c = Line[At];
    if (c == u'"') {
      // Stepping past the closing quote lets Parse test for the equals sign at At. For "a\"b"= the
      // text is a"b and At ends at 6.
      ++At;
      return true;
    }
    if (c == u'\\' && At + 1 < Line.size()) {
      // An escaped character other than n, r or t stands for itself, which covers the backslash
      // and the quote.
      c = Line[++At];
      if (c == u'n') c = u'\n';
      else if (c == u'r') c = u'\r';
      else if (c == u't') c = u'\t';
    }
    Out += c;
  }
  return false;
}

QString Unescape(const QString& S) {
  // Key paths are stored escaped but without quotes, so quotes are put around them to reuse
  // ReadQuoted.
  QString quoted = u'"' + S + u'"', out;
  qsizetype at = 0;
  return ReadQuoted(quoted, at, out) ? out : S;
}

TTree Parse(const QByteArray& Bytes) {
  TTree tree;
  TKey* current = nullptr;
  for (const QByteArray& raw : Bytes.split('\n')) {
    // The signature line is neither a key nor a value line and comes before the first key, so it
    // is passed over.
    const QString line = QString::fromUtf8(raw);
    if (line.size() >= 2 && line.front() == u'[' && line.back() == u']') {
      const QString path = Unescape(line.mid(1, line.size() - 2));
      // A path met twice, even in other case, continues the same key. The pointer is set again at
      // each key line, before any value is added through it.
      current = &tree[Fold(path)];
      if (current->Path.isEmpty()) current->Path = path;
      continue;
    }
    qsizetype at = 0;
    QString name, value;
    if (current && ReadQuoted(line, at, name) && at < line.size() && line[at] == u'=' &&
        ReadQuoted(line, ++at, value))
      current->Values.append({name, value});
  }
  return tree;
}

QByteArray Serialize(const TTree& Tree) {
  // The map's order puts a parent before its subkeys, since a path sorts ahead of the longer paths
  // that begin with it.
  QString out = QString::fromLatin1(kSignature) + u'\n';
  for (const TKey& k : Tree) {
    out += u'[' + Escape(k.Path) + QStringLiteral("]\n");
    for (const auto& [name, value] : k.Values)
      out += u'"' + Escape(name) + QStringLiteral("\"=\"") + Escape(value) + QStringLiteral("\"\n");
  }
  return out.toUtf8();
}

TTree Load(const QString& FileName) {
  QFile f(FileName);
  // A store that cannot be opened reads as an empty tree, so lookups simply find nothing.
  if (!f.open(QIODevice::ReadOnly)) return {};
  return Parse(f.readAll());
}

qsizetype FindValue(const TKey& K, const QString& Name) {
  const QString folded = Fold(Name);
  for (qsizetype i = 0; i < K.Values.size(); ++i)
    if (Fold(K.Values[i].first) == folded) return i;
  return -1;
}

// Adds the key and every missing parent below the root.
void AddKey(TTree& Tree, const QString& Path) {
  const QStringList parts = Path.split(u'\\');
  QString p;
  for (qsizetype i = 0; i < parts.size(); ++i) {
    // For HKEY_CURRENT_USER\A\B this visits the root, then A, then B. SubKeyNames relies on the
    // parents being stored, as it lists only direct children.
    p += (i ? QStringLiteral("\\") : QString()) + parts[i];
    TKey& k = Tree[Fold(p)];
    // An empty Path marks an entry that the lookup has just made; existing keys keep their
    // spelling.
    if (k.Path.isEmpty()) k.Path = p;
  }
}

// Runs Change on the stored tree under the store's lock and writes the tree
// back when Change reports a change. False when the lock or the write fails.
bool Modify(const QString& FileName, const std::function<bool(TTree&)>& Change, bool& Changed) {
  Changed = false;
  if (FileName.isEmpty()) return false;
  const QFileInfo info(FileName);
  if (!info.dir().exists()) {
    if (!QDir().mkpath(info.path())) return false;
    // Only a folder made here is narrowed to its owner; one that was there keeps its permissions.
    QFile::setPermissions(info.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  // The lock comes before Load, so that Change works on what the last writer left. Loading first
  // could write back an outdated tree and drop that writer's values.
  const TFileLock lock(FileName);
  if (!lock.Locked()) return false;
  TTree tree = Load(FileName);
  Changed = Change(tree);
  // No change counts as success, and the file is left as it is.
  return !Changed || WriteFileAtomically(FileName, Serialize(tree), true);
}

}  // namespace

QString RegRootName(TRegRoot Root) {
  switch (Root) {
    case TRegRoot::LocalMachine: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case TRegRoot::ClassesRoot: return QStringLiteral("HKEY_CLASSES_ROOT");
    case TRegRoot::CurrentUser: break;
  }
  return QStringLiteral("HKEY_CURRENT_USER");
}

TRegistryStore::TRegistryStore(const QString& FileName) : fFileName(FileName) {}

// Each thread has its own object, because the file name is set again on every call. Without a
// configuration folder the name is empty: reads find nothing and Modify refuses.
TRegistryStore& TRegistryStore::Default() {
  // The folder is looked up on every call so that it follows the environment.
  static thread_local TRegistryStore store{QString()};
  const QString folder = ProgramConfigFolder(false);
  store.fFileName = folder.isEmpty() ? QString() : folder + QStringLiteral("Registry.txt");
  return store;
}

bool TRegistryStore::KeyExists(TRegRoot Root, const QString& Key) const {
  return Load(fFileName).contains(Fold(FullPath(Root, Key)));
}

// Value is left untouched when false is returned.
bool TRegistryStore::ReadValue(TRegRoot Root, const QString& Key, const QString& Name, QString& Value) const {
  const TTree tree = Load(fFileName);
  const auto k = tree.constFind(Fold(FullPath(Root, Key)));
  if (k == tree.cend()) return false;
  const qsizetype i = FindValue(*k, Name);
  if (i < 0) return false;
  Value = k->Values[i].second;
  return true;
}

QStringList TRegistryStore::ValueNames(TRegRoot Root, const QString& Key) const {
  const TTree tree = Load(fFileName);
  QStringList r;
  const auto k = tree.constFind(Fold(FullPath(Root, Key)));
  if (k != tree.cend())
    for (const auto& v : k->Values) r.append(v.first);
  return r;
}

QStringList TRegistryStore::SubKeyNames(TRegRoot Root, const QString& Key) const {
  // The closing separator keeps AB from counting as a subkey of A. Below A, A\B gives B, while
  // A\B\C leaves B\C and is skipped for its separator.
  const QString prefix = Fold(FullPath(Root, Key)) + u'\\';
  QStringList r;
  for (const TKey& k : Load(fFileName))
    if (Fold(k.Path).startsWith(prefix) && !k.Path.mid(prefix.size()).contains(u'\\'))
      r.append(k.Path.mid(prefix.size()));
  return r;
}

bool TRegistryStore::CreateKey(TRegRoot Root, const QString& Key) {
  const QString path = FullPath(Root, Key);
  bool changed;
  return Modify(fFileName, [&](TTree& tree) {
    if (tree.contains(Fold(path))) return false;
    AddKey(tree, path);
    return true;
  }, changed);
}

bool TRegistryStore::WriteValue(TRegRoot Root, const QString& Key, const QString& Name, const QString& Value) {
  const QString path = FullPath(Root, Key);
  bool changed;
  return Modify(fFileName, [&](TTree& tree) {
    AddKey(tree, path);
    TKey& k = tree[Fold(path)];
    const qsizetype i = FindValue(k, Name);
    if (i >= 0) {
      // Storing an equal text again succeeds without rewriting the file.
      if (k.Values[i].second == Value) return false;
      k.Values[i].second = Value;
    } else {
      k.Values.append({Name, Value});
    }
    return true;
  }, changed);
}

bool TRegistryStore::DeleteValue(TRegRoot Root, const QString& Key, const QString& Name) {
  const QString folded = Fold(FullPath(Root, Key));
  if (!KeyExists(Root, Key)) return false;  // nothing to remove: no lock file made
  bool changed;
  const bool ok = Modify(fFileName, [&](TTree& tree) {
    const auto k = tree.find(folded);
    // Looked up again because another process may have removed the key between the check above and
    // the lock.
    if (k == tree.end()) return false;
    const qsizetype i = FindValue(*k, Name);
    if (i < 0) return false;
    k->Values.removeAt(i);
    return true;
  }, changed);
  return ok && changed;
}

bool TRegistryStore::DeleteKey(TRegRoot Root, const QString& Key) {
  const QString folded = Fold(FullPath(Root, Key));
  // A path with no parts would mean the root itself, which is refused.
  if (Key.split(u'\\', Qt::SkipEmptyParts).isEmpty() || !KeyExists(Root, Key)) return false;
  bool changed;
  const bool ok = Modify(fFileName, [&](TTree& tree) {
    bool removed = false;
    for (auto it = tree.begin(); it != tree.end();) {
      // The separator spares siblings: deleting A takes A\B along but leaves AB.
      if (it.key() == folded || it.key().startsWith(folded + u'\\')) {
        it = tree.erase(it);
        removed = true;
      } else {
        ++it;
      }
    }
    return removed;
  }, changed);
  return ok && changed;
}
