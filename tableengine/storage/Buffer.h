#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class TBufferedFile;

// One cached unit of a table file (a record, an index page or a BLOB block):
// its number in the file and its in-memory image. The file formats derive
// from it to decode, encode and initialise their units.
class TBuffer {
public:
  // Remembers the owner and sizes the image to the owner's usable buffer size.
  explicit TBuffer(TBufferedFile* owner);
  virtual ~TBuffer() = default;
  TBuffer(const TBuffer&) = delete;
  TBuffer& operator=(const TBuffer&) = delete;

  // Copies the dirty flag, the buffer number and as many bytes as both hold.
  virtual void Assign(const TBuffer& other);
  // Copies Size() bytes into the image and marks it dirty.
  virtual void Write(const std::uint8_t* source);
  // Copies Size() bytes out of the image.
  virtual void Read(std::uint8_t* target) const;
  // Zero-fills the image, resized to the owner's usable size, and clears
  // dirty; kind lets a file format initialise the unit.
  virtual void Clear(int kind);
  // As Clear, for a buffer whose image LoadFromDisk fills next: a format
  // whose load takes every byte of the image skips the zero-fill.
  virtual void ClearForLoad(int kind) { Clear(kind); }
  // Takes the owner's usable size of bytes from a disk image (which a format
  // may decode in place) and clears dirty.
  virtual void LoadFromDisk(std::uint8_t* image);
  // Puts the image into a disk image of the owner's physical buffer size
  // (which a format may encode in place) and clears dirty. Every byte of the
  // disk image is written, those past the unit's contents as zeros: the
  // cache saves into blocks it does not clear.
  virtual void SaveToDisk(std::uint8_t* image);
  // SaveToDisk for count buffers of this one's owner and class into
  // consecutive disk images from image on; a format may save them all
  // without a call each.
  virtual void SaveRunToDisk(TBuffer* const* buffers, std::size_t count, std::uint8_t* image);
  // True when the first Size() bytes equal the other buffer's or the bytes.
  virtual bool EqualsBuffer(const TBuffer& other) const;
  virtual bool EqualsData(const std::uint8_t* bytes) const;

  TBufferedFile* Owner() const { return fOwner; }
  bool Dirty() const { return fDirty; }
  void SetDirty(bool dirty) {
    fDirty = dirty;
    if (dirty) NoteDirty();
  }
  std::uint16_t PinCount() const { return fPinCount; }
  void Pin() { ++fPinCount; }
  // Unpinning an unpinned buffer leaves the count at 0.
  void Unpin() {
    if (fPinCount > 0) --fPinCount;
  }
  std::int32_t BufferNumber() const { return fNumber; }
  void SetBufferNumber(std::int32_t number) { fNumber = number; }
  std::uint8_t* Data() { return fBytes; }
  const std::uint8_t* Data() const { return fBytes; }
  std::uint32_t Size() const { return fSize; }
  // Resizes the image; new bytes are zero.
  void SetSize(std::uint32_t size);

protected:
  // An image of size bytes instead of the owner's usable size.
  TBuffer(TBufferedFile* owner, std::uint32_t size);
  // As TBuffer(owner), the image in the room bytes at place that the object
  // came with (allocated with it), as long as it fits there.
  TBuffer(TBufferedFile* owner, std::uint8_t* place, std::uint32_t room);
  // Copies the dirty flag, the buffer number and every byte, taking the
  // other buffer's size (without clearing the bytes first).
  void AssignWhole(const TBuffer& other);
  // Empties the image without clearing bytes, keeping room for that many,
  // and clears dirty.
  void Empty(std::uint32_t room);
  // Takes size bytes from source as the image, without zero-filling it first.
  void AssignBytes(const std::uint8_t* source, std::uint32_t size);
  // Sizes the image to size bytes, not cleared (they are to be written
  // over), and clears dirty.
  void EmptyTo(std::uint32_t size) {
    fSize = 0;
    if (size > fCapacity) Reserve(size);
    fSize = size;
    fDirty = false;
  }

private:
  friend class TBufferedFile;
  // Tells the owner that a buffer of its cache became dirty.
  void NoteDirty();
  // At least room bytes of storage, the first Size() kept.
  void Reserve(std::uint32_t room);

  TBufferedFile* fOwner;
  bool fDirty = false;
  bool fProtected = false;  // in the protected part of the cache's list
  bool fCached = false;     // in its owner's cache: its room counts in the cache's bytes
  std::uint16_t fPinCount = 0;
  std::int32_t fNumber = 0;
  std::uint32_t fHeadStamp = 0;  // its owner's head stamp when it last went to the head
  std::uint8_t* fBytes = nullptr;  // the image: in the object's own room or in fHeap
  std::uint32_t fSize = 0;
  std::uint32_t fCapacity = 0;
  std::unique_ptr<std::uint8_t[]> fHeap;  // storage once the image outgrew the room it came with
  TBuffer* fNext = nullptr;  // towards the least recently used
  TBuffer* fPrev = nullptr;  // towards the most recently used
};
