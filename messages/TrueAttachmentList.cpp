/*
 * Merges attachments and embedded pictures into the one list that is sent, with a status line and
 * an optional total size. Attachments go in first, and each candidate is tested against the list
 * built so far, so repeats are dropped and a picture already attached as a file is not added
 * again. Counts and sizes cover only the entries that were added.
 */
#include "messages/TrueAttachmentList.h"

#include <QFileInfo>

#include "foundation/DebugLogHook.h"
#include "foundation/MailRoutines.h"
#include "messages/EmbeddedImageNames.h"

namespace {
const QString kTag = QStringLiteral("GetTrueAttachmentsList");

qint64 SizeOf(const QString& Path) {
  const QFileInfo info(Path);
  // A missing path or a folder counts as 0 bytes, so it does not stop the listing.
  return info.isFile() ? info.size() : 0;
}
}  // namespace

bool InAttachmentList(const QStringList& Out, const QString& File) {
  // The same file may be listed as a plain path or in either "CID//" form, so all three are looked
  // up. The comparison is case-sensitive.
  const bool result = Out.contains(File) || Out.contains(MakeAddressWithId(File, true, QString())) ||
                      Out.contains(MakeAddressWithId(File, true, MakeImageId(File)));
  AddToDebugLog(QStringLiteral("InAttachmentList"), QStringLiteral("%1 = %2").arg(File, result ? "True" : "False"));
  return result;
}

QString AttachmentStatusText(int Attachments, int EmbeddedImages) {
  QStringList parts;
  if (Attachments > 0) parts << QStringLiteral("%1 Attachment%2").arg(Attachments).arg(Attachments > 1 ? "s" : "");
  if (EmbeddedImages > 0)
    parts << QStringLiteral("%1 Embedded Image%2").arg(EmbeddedImages).arg(EmbeddedImages > 1 ? "s" : "");
  return parts.join(QStringLiteral(", "));
}

TTrueAttachments GetTrueAttachmentsList(const QStringList& Attachments, bool IncludeEmbedded, bool WantSize,
                                        const QStringList& EmbeddedImages) {
  AddToDebugLog(kTag, QStringLiteral("Start"));
  TTrueAttachments r;
  int attachments = 0, images = 0;
  for (const QString& file : Attachments) {
    if (file.isEmpty() || InAttachmentList(r.Files, file)) continue;
    AddToDebugLog(kTag, QStringLiteral("True Attachment: ") + file);
    r.Files << file;
    ++attachments;
    // An attachment may arrive with a "CID//" prefix; it stays in the entry, but only the bare
    // path can be measured. Embedded pictures are measured by the path they came with.
    if (WantSize) r.TotalSize += SizeOf(StripAddressId(file));
  }
  if (IncludeEmbedded) {
    for (const QString& image : EmbeddedImages) {
      if (image.isEmpty() || InAttachmentList(r.Files, image)) continue;
      const QString entry = MakeAddressWithId(image, true, MakeImageId(image));
      AddToDebugLog(kTag, QStringLiteral("True Attachment: ") + entry);
      r.Files << entry;
      ++images;
      if (WantSize) r.TotalSize += SizeOf(image);
    }
  }
  r.Status = AttachmentStatusText(attachments, images);
  if (r.Status.isEmpty()) r.TotalSize = 0;
  AddToDebugLog(kTag, r.Status.isEmpty() ? QStringLiteral("Status=No Attachments") : QStringLiteral("Status = ") + r.Status);
  AddToDebugLog(kTag, QStringLiteral("End, attachment count=%1").arg(r.Files.size()));
  return r;
}
