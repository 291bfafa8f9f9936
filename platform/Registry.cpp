/*
 * Holds a root, one open path and two flags, and hands reads and writes on to the store with them.
 * No value is cached here, so each read asks the store again.
 */
#include "platform/Registry.h"

TRegistry::TRegistry(TRegRoot Root, TRegistryStore* Store) : fRoot(Root), fStore(Store) {}

bool TRegistry::OpenKey(const QString& Key, bool CanCreate) {
  // Closing first means that a failed open leaves no key open, not the previous one.
  CloseKey();
  if (!Store().KeyExists(fRoot, Key) && !(CanCreate && Store().CreateKey(fRoot, Key))) return false;
  fPath = Key;
  fOpen = fWritable = true;
  return true;
}

bool TRegistry::OpenKeyReadOnly(const QString& Key) {
  CloseKey();
  if (!Store().KeyExists(fRoot, Key)) return false;
  fPath = Key;
  fOpen = true;
  return true;
}

void TRegistry::CloseKey() {
  fPath.clear();
  fOpen = fWritable = false;
}

// Key counts from the root, not from the open key.
bool TRegistry::KeyExists(const QString& Key) const { return Store().KeyExists(fRoot, Key); }

bool TRegistry::ValueExists(const QString& Name) const {
  QString v;
  return fOpen && Store().ReadValue(fRoot, fPath, Name, v);
}

QString TRegistry::ReadString(const QString& Name) const {
  QString v;
  if (!fOpen || !Store().ReadValue(fRoot, fPath, Name, v)) return QString();
  return v;
}

QStringList TRegistry::GetValueNames() const { return fOpen ? Store().ValueNames(fRoot, fPath) : QStringList(); }

bool TRegistry::WriteString(const QString& Name, const QString& Value) {
  // Only OpenKey sets fWritable, together with fOpen, so this one flag covers both conditions.
  return fWritable && Store().WriteValue(fRoot, fPath, Name, Value);
}

bool TRegistry::DeleteValue(const QString& Name) { return fWritable && Store().DeleteValue(fRoot, fPath, Name); }
