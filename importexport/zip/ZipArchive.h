#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <memory>

class QIODevice;

// A zip file (the container of workbooks and documents) read without
// trusting it: entries are found by name only (nothing is unpacked to disk),
// every entry and the sum of all entries read are bounded, and a size the
// directory declares is not believed: reading stops at the bound whatever
// the header says. Raises EError for a file that is no zip, is cut or
// damaged, or unpacks to more than the bounds.
class TZipArchive {
public:
  static constexpr qint64 kMaxEntryBytes = qint64(128) << 20;  // one entry unpacked
  static constexpr qint64 kMaxTotalBytes = qint64(512) << 20;  // all entries read, passes counted

  // Opens FileName; DisplayName names the file in error texts.
  explicit TZipArchive(const QString& FileName);
  // Opens a zip held in memory (Bytes must outlive the archive).
  TZipArchive(const QByteArray& Bytes, const QString& DisplayName);
  ~TZipArchive();
  TZipArchive(const TZipArchive&) = delete;
  TZipArchive& operator=(const TZipArchive&) = delete;

  bool Contains(const QString& EntryName) const;
  // The whole unpacked entry (bounded as above).
  QByteArray Read(const QString& EntryName);
  // The entry as a sequential device read while unpacking, so a big sheet
  // is never held whole. A read past the bounds or of damaged data fails
  // the device (it then reads as ended) and sets DeviceError(); the device
  // must not outlive the archive.
  std::unique_ptr<QIODevice> Open(const QString& EntryName);
  // The error text of the first device that failed; '' while none has.
  QString DeviceError() const { return fDeviceError; }
  QString DisplayName() const { return fDisplayName; }

  // The text of an error in this archive.
  QString ErrorText(const QString& What) const;

private:
  friend class TZipEntryDevice;
  struct TImpl;
  // The entry's index; raises when it is missing.
  qint64 IndexOf(const QString& EntryName) const;

  std::unique_ptr<TImpl> fImpl;
  QString fDisplayName;
  qint64 fTotalRead = 0;
  QString fDeviceError;
};
