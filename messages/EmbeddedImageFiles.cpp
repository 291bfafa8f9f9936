/*
 * Turns a picture file into the one a message will use: left as it is, copied, converted to JPEG
 * or resampled. A new file is first reserved empty by CreateImageFile and then filled or removed
 * by FillReservedFile. The two functions that write report failure with an empty string, while
 * ConvertImageIfNeeded and ResizeImageFile fall back to the path they were given.
 */
#include "messages/EmbeddedImageFiles.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

#include "foundation/DebugLogHook.h"
#include "foundation/FileNames.h"
#include "foundation/ProgramSettings.h"
#include "foundation/SettingsRoutines.h"
#include "messages/EmbeddedImageNames.h"
#include "messages/ImageResampler.h"

namespace {

// Fills the reserved file Target through Write; on failure the reserved
// file is removed and the answer is false.
bool FillReservedFile(const QString& Target, const std::function<bool(QSaveFile&)>& Write) {
  // QSaveFile renames its temporary file over Target on commit, so until then Target is the empty
  // reservation.
  QSaveFile out(Target);
  bool ok = out.open(QIODevice::WriteOnly) && Write(out) && out.commit();
  if (!ok) {
    out.cancelWriting();
    // The reservation is still on disk after a failed write and would keep the name taken.
    QFile::remove(Target);
  }
  return ok;
}

}  // namespace

bool CanReadImageType(const QString& File) {
  // mid(1) drops the dot and the lower case matches the reader's list: "Photo.PNG" gives "png".
  const QByteArray suffix = ExtractFileExt(File).mid(1).toLower().toLatin1();
  return !suffix.isEmpty() && QImageReader::supportedImageFormats().contains(suffix);
}

bool IsImageContent(const QString& File) {
  QImageReader reader(File);
  reader.setDecideFormatFromContent(true);
  // canRead can accept a file whose data is damaged further on, so the picture is decoded as well.
  return reader.canRead() && !reader.read().isNull();
}

QString SaveImageAsJpeg(const QImage& Image, const QString& Name, int Quality, bool Automated,
                        TImageSettings& Settings) {
  if (Image.isNull()) return QString();
  const QString target = CreateImageFile(ChangeFileExt(ExtractFileName(Name), QStringLiteral(".jpg")), Automated,
                                         Settings);
  if (target.isEmpty()) return QString();
  const bool ok = FillReservedFile(target, [&](QSaveFile& out) {
    QImageWriter writer(&out, "jpeg");
    writer.setQuality(Quality);
    return writer.write(Image);
  });
  if (!ok) AddToDebugLog(QStringLiteral("SaveImageAsJpeg"), QStringLiteral("Save Error: ") + target);
  return ok ? target : QString();
}

QString CopyImageToImagesFolder(const QString& File, bool Automated, TImageSettings& Settings) {
  // The source is opened before a name is reserved, so an unreadable one leaves no empty file.
  QFile in(File);
  if (!in.open(QIODevice::ReadOnly)) return QString();
  const QString target = CreateImageFile(File, Automated, Settings);
  if (target.isEmpty()) return QString();
  const bool ok = FillReservedFile(target, [&](QSaveFile& out) {
    char buffer[65536];
    for (;;) {
      const qint64 n = in.read(buffer, sizeof buffer);
      // A read error must not pass for the end of the file, or a cut-off copy would be committed.
      if (n < 0) return false;
      if (n == 0) return true;
      if (out.write(buffer, n) != n) return false;
    }
  });
  return ok ? target : QString();
}

QString ConvertImageIfNeeded(const QString& File, bool Automated, TImageSettings& Settings) {
  if (Settings.ConvertUnsupportedImages && CanReadImageType(File) && !IsSupportedImageFile(File, Settings)) {
    QImage image(File);
    if (!image.isNull()) {
      const QString converted = SaveImageAsJpeg(image, File, GetJPEGQuality(Settings), Automated, Settings);
      if (!converted.isEmpty()) return converted;
    }
    // A failed conversion ends here and does not go on to the copy step.
    return File;
  }
  if (Settings.CopyAllImages && !IsInImagesFolder(File, Settings)) {
    const QString copy = CopyImageToImagesFolder(File, Automated, Settings);
    if (!copy.isEmpty()) return copy;
  }
  return File;
}

QString ResizeImageFile(const QString& File, int Width, int Height, bool OnlyIfLarger, bool Automated,
                        TImageSettings& Settings) {
  if (Width < 2 || Height < 2) return ConvertImageIfNeeded(File, Automated, Settings);
  QImage loaded(File);
  if (loaded.isNull()) return File;
  // A picture that needs no resampling keeps its file: the conversion and copy settings are not
  // applied on this path.
  if (!ShouldResampleImage(loaded.width(), loaded.height(), Width, Height, OnlyIfLarger)) return File;
  // Transparent parts go on white, as a JPEG has no transparency.
  QImage flat(loaded.size(), QImage::Format_RGB32);
  flat.fill(Qt::white);
  {
    QPainter painter(&flat);
    painter.drawImage(0, 0, loaded);
  }
  const QString saved = SaveImageAsJpeg(ResampleLanczos3(flat, Width, Height), File, GetJPEGQuality(Settings),
                                        Automated, Settings);
  return saved.isEmpty() ? File : saved;
}
