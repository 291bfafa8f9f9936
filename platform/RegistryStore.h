#pragma once

#include <QString>
#include <QStringList>

// The registry roots the program uses. All live in the user's own store.
enum class TRegRoot { CurrentUser, LocalMachine, ClassesRoot };

// "HKEY_CURRENT_USER" / "HKEY_LOCAL_MACHINE" / "HKEY_CLASSES_ROOT".
QString RegRootName(TRegRoot Root);

// A file-backed registry: a tree of keys ("SOFTWARE\Vantrel\Quorvant\...",
// names compared without case) holding string values. Reads take the file as
// it is and never create anything; every change is a read-modify-write under
// an exclusive lock on "<file>.lock" (an open-file-description lock), written
// to a temporary file and renamed over the store (mode 0600), so processes
// writing at once lose nothing and readers never see a part-written store.
// The file: a "QVT-REGISTRY 1" line, then per key a "[root\path]" line and
// its values as "name"="value" lines, with \\, \", \n, \r and \t escapes.
class TRegistryStore {
public:
  explicit TRegistryStore(const QString& FileName);
  // The user's store: "Registry.txt" in the program's configuration folder.
  static TRegistryStore& Default();

  const QString& FileName() const { return fFileName; }

  // Whether the key exists.
  bool KeyExists(TRegRoot Root, const QString& Key) const;
  // The value Name of the key into Value; false when the key or value is missing.
  bool ReadValue(TRegRoot Root, const QString& Key, const QString& Name, QString& Value) const;
  // The value names / the names of the direct subkeys of the key, in order.
  QStringList ValueNames(TRegRoot Root, const QString& Key) const;
  QStringList SubKeyNames(TRegRoot Root, const QString& Key) const;

  // Makes the key (and its parents) when missing; false when the store cannot
  // be written.
  bool CreateKey(TRegRoot Root, const QString& Key);
  // Stores Value under Name, making the key when missing; false on failure.
  bool WriteValue(TRegRoot Root, const QString& Key, const QString& Name, const QString& Value);
  // Removes the value; false when it was missing or the store cannot be written.
  bool DeleteValue(TRegRoot Root, const QString& Key, const QString& Name);
  // Removes the key with its values and subkeys; false when it was missing or
  // the store cannot be written.
  bool DeleteKey(TRegRoot Root, const QString& Key);

private:
  QString fFileName;
};
