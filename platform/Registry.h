#pragma once

#include <QString>
#include <QStringList>

#include "platform/RegistryStore.h"

// A registry object in the manner of the class library's: it opens one key of
// a root at a time, for full access or for reading only, and reads and writes
// the key's string values in a registry store (the user's own by default).
class TRegistry {
public:
  explicit TRegistry(TRegRoot Root = TRegRoot::CurrentUser, TRegistryStore* Store = nullptr);

  TRegRoot RootKey() const { return fRoot; }
  void SetRootKey(TRegRoot Root) { fRoot = Root; CloseKey(); }
  // Opens Key for full access, making it when missing and CanCreate is set;
  // false when it is missing (and not made).
  bool OpenKey(const QString& Key, bool CanCreate);
  // Opens an existing Key for reading; never makes it.
  bool OpenKeyReadOnly(const QString& Key);
  void CloseKey();
  // The open key's path, '' when none is open.
  const QString& CurrentPath() const { return fPath; }
  bool KeyExists(const QString& Key) const;

  // Reads of the open key: whether the value exists / its text ('' when
  // missing or when no key is open) / the value names.
  bool ValueExists(const QString& Name) const;
  QString ReadString(const QString& Name) const;
  QStringList GetValueNames() const;
  // Writes of the open key (opened for full access); false on failure.
  bool WriteString(const QString& Name, const QString& Value);
  // False when the value was missing or cannot be removed.
  bool DeleteValue(const QString& Name);

private:
  TRegistryStore& Store() const { return fStore ? *fStore : TRegistryStore::Default(); }

  TRegRoot fRoot;
  TRegistryStore* fStore;  // null: the user's own store
  QString fPath;
  bool fOpen = false;
  bool fWritable = false;
};
