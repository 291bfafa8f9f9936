/*
 * Unpacks named entries of a zip through libzip, either streamed as a QIODevice or collected into
 * one byte array. Each constructor leaves an open read-only handle or raises EError. Read goes
 * through Open, so the bounds and damage checks in the device's readData apply on both paths. A
 * device adds to the archive's running total and records a failure there, so it depends on the
 * archive that opened it for as long as it lives.
 */
#include "importexport/zip/ZipArchive.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <zip.h>

#include "foundation/Exceptions.h"

// Keeps the libzip handle out of the header; Zip stays null until an open succeeds.
struct TZipArchive::TImpl {
  zip_t* Zip = nullptr;
};

namespace {

QString ZipErrorText(int Code) {
  zip_error_t error;
  zip_error_init_with_code(&error, Code);
  // The text belongs to the error object, so it is copied before zip_error_fini releases it.
  const QString text = QString::fromUtf8(zip_error_strerror(&error));
  zip_error_fini(&error);
  return text;
}

}  // namespace

// An entry read as it is unpacked, within the archive's bounds.
class TZipEntryDevice final : public QIODevice {
public:
  // Takes over File: it is closed by Fail or by the destructor, whichever comes first.
  TZipEntryDevice(TZipArchive& Archive, zip_file_t* File, QString Name)
      : fArchive(Archive), fFile(File), fName(std::move(Name)) {
    open(QIODevice::ReadOnly);
  }
  ~TZipEntryDevice() override {
    if (fFile) zip_fclose(fFile);
  }
  bool isSequential() const override { return true; }

protected:
  qint64 readData(char* Data, qint64 MaxSize) override {
    if (!fFile) return -1;
    const zip_int64_t n = zip_fread(fFile, Data, zip_uint64_t(MaxSize));
    if (n < 0) {
      // The text is built before Fail closes the file, because zip_file_strerror needs it still
      // open.
      Fail(fArchive.ErrorText(QStringLiteral("entry %1 is damaged (%2)")
                                  .arg(fName, QString::fromUtf8(zip_file_strerror(fFile)))));
      return -1;
    }
    fRead += n;
    fArchive.fTotalRead += n;
    // Counting what really comes out means that reading an entry twice adds to the archive total
    // twice. An entry of exactly 128 MB (134217728 bytes) still passes; one byte more fails the
    // read.
    if (fRead > TZipArchive::kMaxEntryBytes || fArchive.fTotalRead > TZipArchive::kMaxTotalBytes) {
      Fail(fArchive.ErrorText(QStringLiteral("it unpacks to more than %1 MB").arg(TZipArchive::kMaxEntryBytes >> 20)));
      return -1;
    }
    return n;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

private:
  void Fail(const QString& Text) {
    // The first failure in the archive is kept; later ones do not replace it.
    if (fArchive.fDeviceError.isEmpty()) fArchive.fDeviceError = Text;
    setErrorString(Text);
    zip_fclose(fFile);
    // The null pointer makes later reads return -1 and keeps the destructor from closing the file
    // a second time.
    fFile = nullptr;
  }

  TZipArchive& fArchive;
  zip_file_t* fFile;
  QString fName;
  qint64 fRead = 0;
};

TZipArchive::TZipArchive(const QString& FileName)
    : fImpl(std::make_unique<TImpl>()), fDisplayName(QFileInfo(FileName).fileName()) {
  int code = 0;
  fImpl->Zip = zip_open(QFile::encodeName(FileName).constData(), ZIP_RDONLY, &code);
  if (!fImpl->Zip) throw EError(ErrorText(ZipErrorText(code)));
}

TZipArchive::TZipArchive(const QByteArray& Bytes, const QString& DisplayName)
    : fImpl(std::make_unique<TImpl>()), fDisplayName(DisplayName) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 leaves the buffer with the caller: libzip reads Bytes in place and does not free it.
  zip_source_t* source = zip_source_buffer_create(Bytes.constData(), zip_uint64_t(Bytes.size()), 0, &error);
  if (source) {
    fImpl->Zip = zip_open_from_source(source, ZIP_RDONLY, &error);
    // libzip takes the source over only when the open succeeds; after a failure it has to be freed
    // here.
    if (!fImpl->Zip) zip_source_free(source);
  }
  const QString text = QString::fromUtf8(zip_error_strerror(&error));
  zip_error_fini(&error);
  if (!fImpl->Zip) throw EError(ErrorText(text));
}

TZipArchive::~TZipArchive() {
  // Nothing was changed, so the handle is dropped without the write step zip_close would bring.
  if (fImpl->Zip) zip_discard(fImpl->Zip);
}

QString TZipArchive::ErrorText(const QString& What) const {
  return QStringLiteral("The file %1 cannot be read: %2").arg(fDisplayName, What);
}

bool TZipArchive::Contains(const QString& EntryName) const {
  return zip_name_locate(fImpl->Zip, EntryName.toUtf8().constData(), 0) >= 0;
}

qint64 TZipArchive::IndexOf(const QString& EntryName) const {
  const zip_int64_t index = zip_name_locate(fImpl->Zip, EntryName.toUtf8().constData(), 0);
  if (index < 0) throw EError(ErrorText(QStringLiteral("it holds no %1").arg(EntryName)));
  return index;
}

std::unique_ptr<QIODevice> TZipArchive::Open(const QString& EntryName) {
  const zip_int64_t index = IndexOf(EntryName);
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(fImpl->Zip, zip_uint64_t(index), 0, &stat) != 0)
    throw EError(ErrorText(QString::fromUtf8(zip_strerror(fImpl->Zip))));
  // A declared size over the bound is refused before anything is unpacked;
  // the device checks what really comes out.
  if ((stat.valid & ZIP_STAT_SIZE) && stat.size > zip_uint64_t(kMaxEntryBytes))
    throw EError(ErrorText(QStringLiteral("it unpacks to more than %1 MB").arg(kMaxEntryBytes >> 20)));
  zip_file_t* file = zip_fopen_index(fImpl->Zip, zip_uint64_t(index), 0);
  if (!file) throw EError(ErrorText(QString::fromUtf8(zip_strerror(fImpl->Zip))));
  return std::make_unique<TZipEntryDevice>(*this, file, EntryName);
}

QByteArray TZipArchive::Read(const QString& EntryName) {
  std::unique_ptr<QIODevice> device = Open(EntryName);
  QByteArray bytes;
  char chunk[65536];
  while (true) {
    const qint64 n = device->read(chunk, sizeof chunk);
    // fDeviceError is already a full message, so only the device's own text is wrapped by
    // ErrorText. Raising here also drops the bytes gathered so far, so a caller gets no partial
    // entry.
    if (n < 0) throw EError(fDeviceError.isEmpty() ? ErrorText(device->errorString()) : fDeviceError);
    if (n == 0) break;
    bytes.append(chunk, n);
  }
  return bytes;
}
