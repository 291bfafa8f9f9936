#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVector>

// A fixed number of thumbnails, replaced in round-robin order (the oldest
// store first, whether or not a slot was read since). A key is the picture's
// path followed by the name of the background colour it was drawn on,
// stored upper-cased; look-ups ignore case.
class TThumbnailCache {
 public:
  explicit TThumbnailCache(int Capacity);

  // The slot holding Key, or -1 (always -1 before the first store).
  int Find(const QString& Key) const;
  // Copies the thumbnail stored under Key into Bitmap; false when none is.
  bool Lookup(QImage& Bitmap, const QString& Key) const;
  // Stores a copy of Bitmap under Key in the next slot, unless Key is
  // already stored. The slots are made on the first store.
  void Store(const QImage& Bitmap, const QString& Key);

  int Capacity() const { return SlotCount; }
  int NextSlot() const { return Next; }  // -1 until the slots exist

 private:
  int SlotCount;
  QStringList Keys;         // one per slot; kEmptyKey marks an empty slot
  QVector<QImage> Bitmaps;  // one per slot
  int Next = -1;
  bool Allocated = false;
};

// The cache key of a thumbnail of File drawn on the colour named ColorName.
QString ThumbnailKey(const QString& File, const QString& ColorName);
