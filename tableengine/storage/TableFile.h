#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "tableengine/storage/BufferedFile.h"
#include "tableengine/storage/TableFileHeader.h"

// The common ground of a table's data, index and BLOB files: a buffered file
// that begins with a 512-byte header (TTableFileHeader) and is named in
// errors by its table. The three files keep their headers themselves and
// read, write and check them through the routines here.
class TTableFile : public TBufferedFile {
public:
  // header: the derived file's own header, kept by it; only referred to here.
  TTableFile(TTableFileOwner* table, TTableFileHeader& header) : TBufferedFile(table), fTableHeader(header) {}

  // The table's display name when it has one, else the file name.
  std::string GetFileName() const override;
  // final: calls through a data, index or BLOB file are direct and inline.
  std::uint32_t ChangeCounter() const final { return fTableHeader.ChangeCounter(); }
  // Counts a change in the header and marks it dirty; the table's files count as written.
  void MarkHeaderDirty() override;
  // The header in memory has changes not yet written.
  bool HeaderDirty() const { return fHeaderDirty; }
  // The header as it stands in memory (512 bytes).
  const std::uint8_t* HeaderImage() const { return std::as_const(fTableHeader).Bytes(); }
  // The header's TTableFileHeader::Version.
  std::uint64_t HeaderVersion() const { return fTableHeader.Version(); }
  // Puts back an image taken with HeaderImage before a change that failed,
  // keeping the change counter, which only moves on; the next flush writes it.
  void RestoreHeaderImage(const std::uint8_t* image);
  // Cuts the file back to the units its header counts when a failed write
  // left it longer.
  void CutToUnits();

protected:
  // Raises 12035 for a known older format version, 12036 for an unknown one
  // or a signature digest that is neither the engine's nor the built-in one.
  void CheckHeaderIdentity(const TTableFileHeader& header) const;
  // Reads the header at offset 0, decrypted when asked; its modified mark
  // reads as 0.
  void ReadHeaderBytes(TTableFileHeader& header, bool decrypt);
  // Reads at most size bytes from offset 0 (the header and what follows it,
  // as an open takes them in one read): the count read, short at the end
  // of the file and on a failed read alike.
  std::size_t ReadOpeningBytes(std::uint8_t* data, std::size_t size);
  // Takes the header from the first 512 bytes of image (decrypted there when
  // asked) as ReadHeaderBytes reads it.
  void TakeHeaderBytes(TTableFileHeader& header, std::uint8_t* image, bool decrypt);
  // Counts a change in the header and writes it at offset 0 with the
  // modified mark of dirty, encrypted when asked (the header in memory stays
  // clear); the table's files count as written.
  void WriteHeaderBytes(TTableFileHeader& header, bool dirty, bool encrypt);
  // Cuts the file after the header and counts a change in it.
  void CutAfterHeader(TTableFileHeader& header);
  // Reads size bytes at offset, decrypted in place when asked.
  void ReadArea(std::int64_t offset, std::uint8_t* data, std::size_t size, bool decrypt);
  // Writes size bytes at offset, encrypting them in place first when asked
  // (and there are any); flushed when the session forces it, and the table's
  // files count as written.
  void WriteArea(std::int64_t offset, std::uint8_t* data, std::size_t size, bool encrypt);
  // Sets the end of the file at size; flushed and counted as for WriteArea.
  // In a transaction only noted (CutPending), for the commit.
  void CutFileAt(std::int64_t size);
  // The buffers a cache of maxBytes holds of perBuffer bytes each (at
  // least 1 byte), at most maxCount and at least 1.
  static std::int32_t LimitedBufferCount(std::int64_t perBuffer, std::int64_t maxBytes, std::int64_t maxCount);

  bool fHeaderDirty = false;

private:
  TTableFileHeader& fTableHeader;
};
