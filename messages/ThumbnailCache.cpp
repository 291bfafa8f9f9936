/*
 * Keeps thumbnails in parallel lists of keys and images, where one index names a slot in both.
 * Store creates the slots on first use and fills them in turn through Next; with a capacity of 0
 * they are never made and each look-up misses.
 */
#include "messages/ThumbnailCache.h"

namespace {
const QString kEmptyKey = QStringLiteral("nil");
}

TThumbnailCache::TThumbnailCache(int Capacity) : SlotCount(Capacity) {}

int TThumbnailCache::Find(const QString& Key) const {
  if (!Allocated) return -1;
  const QString key = Key.toUpper();
  for (int i = 0; i < Keys.size(); ++i)
    if (Keys[i].compare(key, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

bool TThumbnailCache::Lookup(QImage& Bitmap, const QString& Key) const {
  const int slot = Find(Key);
  // Unused slots carry a placeholder key that Find can match; their null image makes that a miss.
  if (slot < 0 || Bitmaps[slot].isNull()) return false;
  Bitmap = Bitmaps[slot];
  return true;
}

void TThumbnailCache::Store(const QImage& Bitmap, const QString& Key) {
  if (!Allocated && SlotCount > 0) {
    for (int i = 0; i < SlotCount; ++i) {
      Keys.append(kEmptyKey);
      Bitmaps.append(QImage());
    }
    Allocated = true;
    Next = 0;
  }
  if (!Allocated) return;
  // With 3 slots, Next is 3 after the third store, so the fourth wraps to slot 0.
  if (Next >= SlotCount) Next = 0;
  if (Find(Key) >= 0) return;
  Bitmaps[Next] = Bitmap.copy();
  Keys[Next] = Key.toUpper();
  ++Next;
}

QString ThumbnailKey(const QString& File, const QString& ColorName) { return File + ColorName; }
