#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// Settings files in the INI form: "[Section]" lines, "Key=Value" lines, ";"
// comment lines. Section and key names compare without ASCII case. Reading a
// value strips blanks (codes up to 32) around it and then one pair of matching
// quotes ('...' or "...") that encloses it. Files are read as UTF-8 (or
// Windows-1252) with CR LF accepted, and written as UTF-8 with LF, atomically.
// A file that holds a protected value or a password key is written with mode
// 0600; otherwise an existing file keeps its mode. Comments and lines that are
// no entries are kept when the file is rewritten.
class TFileLock;

class TCustomIniFile {
public:
  explicit TCustomIniFile(const QString& FileName);
  virtual ~TCustomIniFile();
  TCustomIniFile(const TCustomIniFile&) = delete;
  TCustomIniFile& operator=(const TCustomIniFile&) = delete;

  const QString& FileName() const { return fFileName; }

  // The stored value, Default when the key is missing.
  QString ReadString(const QString& Section, const QString& Ident, const QString& Default);
  // Stores Value under the key, adding the section and key when missing. CR
  // and LF, which the form cannot hold, become blanks; in names they and the
  // characters that would end a name become "_".
  void WriteString(const QString& Section, const QString& Ident, const QString& Value);
  // The key names of Section in file order.
  QStringList ReadSection(const QString& Section);
  // The section names in file order.
  QStringList ReadSections();
  // "name=value" for each key of Section in file order.
  QStringList ReadSectionValues(const QString& Section);
  bool SectionExists(const QString& Section);
  bool ValueExists(const QString& Section, const QString& Ident);
  // Removes Section with all its keys.
  void EraseSection(const QString& Section);
  // Removes one key.
  void DeleteKey(const QString& Section, const QString& Ident);
  // Makes the file be written with mode 0600 whatever it holds.
  void SetHoldsSecrets(bool Value);
  // Writes pending changes to the file; raises EError when that fails.
  virtual void UpdateFile() = 0;

protected:
  struct TData;
  // The document to read: a direct file reloads it first.
  virtual TData& DataForReading() = 0;
  // Called after every change of the document.
  virtual void Changed() = 0;
  // Bracket every change, from the reading of the document to Changed.
  virtual void BeginChange() {}
  virtual void EndChange() {}
  TData& Data() { return *fData; }
  void Load();
  void Save();

private:
  struct TChangeScope;
  QString fFileName;
  std::unique_ptr<TData> fData;
};

// An INI file loaded whole when made; changes stay in memory until UpdateFile.
class TMemIniFile : public TCustomIniFile {
public:
  explicit TMemIniFile(const QString& FileName);
  void UpdateFile() override;
  // Changes not yet written.
  bool Modified() const { return fModified; }

protected:
  TData& DataForReading() override { return Data(); }
  void Changed() override { fModified = true; }

private:
  bool fModified = false;
};

// An INI file read on every call and written on every change. A change holds
// the file's lock (TFileLock) from reading to writing, so that changes by
// other processes and threads are not lost; raises EError when the lock
// cannot be taken.
class TIniFile : public TCustomIniFile {
public:
  explicit TIniFile(const QString& FileName);
  ~TIniFile() override;
  void UpdateFile() override {}

protected:
  TData& DataForReading() override;
  void Changed() override { Save(); }
  void BeginChange() override;
  void EndChange() override;

private:
  std::unique_ptr<TFileLock> fLock;
};
