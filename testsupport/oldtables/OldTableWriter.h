/*
 * Builds a table's files in memory from lists that a test fills in, then writes them: ".dat" with
 * header, field descriptors and records, ".idx" with the index descriptions, and ".blb" with BLOB
 * contents. Write() computes the field offsets first, because records and descriptors share them.
 * BLOB values are cut into chained blocks while the records are built, so the headers that hold
 * the next block and the last stamp are filled in afterwards. Version decides widths, positions
 * and the form of references; Encrypted decides whether the bytes are scrambled.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "tableengine/cursor/LegacyTable.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/FieldDescriptor.h"
#include "tableengine/storage/TextIndexParams.h"

// Tables of the engine's older file format versions (0 to 5), written byte by
// byte, for the tests of the upgrade to the current format.

namespace qvt::test {

// A table of an older format version written byte by byte from its layout.
struct TOldField {
  std::string Name;
  // An engine constant such as dtInteger or dtBlob. dtInteger with the subtype stAutoInc is laid
  // out differently from other integers: it has no leading flag byte.
  std::uint8_t Type = 0;
  std::uint8_t SubType = 0;
  std::uint8_t Size = 0;
  std::uint8_t Scale = 0;
  // Stored as a length byte and the text. Up to version 2 the descriptor has room for 70
  // characters here.
  std::string Default;
  std::string Minimum;
  bool Required = false;
};

inline TOldField OldField(const std::string& name, std::uint8_t type, std::uint8_t subType = 0, std::uint8_t size = 0,
                   std::uint8_t scale = 0, const std::string& defaultText = {}, const std::string& minimum = {}) {
  TOldField field;
  field.Name = name;
  field.Type = type;
  field.SubType = subType;
  field.Size = size;
  field.Scale = scale;
  field.Default = defaultText;
  field.Minimum = minimum;
  return field;
}

struct TOldIndex {
  std::string Name;
  std::vector<std::uint16_t> Fields;  // field numbers
  bool Unique = false;
  bool CaseInsensitive = false;
  bool Descending = false;
};

struct TOldRecord {
  std::uint32_t RecordID = 0;
  bool Deleted = false;
  // Positions start at 1. A position left out keeps zero bytes, its flag byte included. A value
  // must fit the width that Layout() gives its field, and an auto-increment value must have
  // exactly 4 bytes.
  std::map<int, std::string> Values;  // by field position: the value bytes, a BLOB's contents
};

class TOldTableWriter {
public:
  // Thresholds in the code: up to 2 the descriptors and index header are the small ones, from 4
  // BLOBs carry a stamp, and at 5 references are block numbers and a text index can be described.
  std::uint8_t Version = 3;
  bool Encrypted = false;
  std::string Password;
  std::string Description = "from long ago";
  // Must be larger than 18, the header of each BLOB block; 64 leaves 46 bytes for contents.
  std::uint32_t BlockSize = 64;
  std::vector<TOldField> Fields;
  std::vector<TOldRecord> Records;
  bool WithIndexFile = true;
  std::vector<TOldIndex> Indexes;  // primary first
  // This list and StopWords are used only in version 5. Without stop words no parameter page is
  // written.
  std::vector<std::uint16_t> TextFields;
  std::vector<std::string> StopWords;
  // Version 5: the parameter pages are written at these page numbers in chain order.
  std::vector<std::uint32_t> ParameterPageNumbers = {3, 1, 2};

  // Takes the path without its extension and replaces existing files of the names it writes.
  // Throws std::runtime_error when a file cannot be written.
  void Write(const std::string& base) {
    Layout();
    // Room for the BLOB file's header, filled in at the end when the next block number is known.
    std::string blob(512, '\0');
    std::string data(TLegacyTable::kHeaderSize, '\0');
    // Blocks are numbered from 1, which leaves 0 to mean "no block" in the chain links.
    std::uint32_t nextBlock = 1;
    // Goes up by one for each BLOB value across all records. From version 4 the record and every
    // block of its chain hold the same stamp, and the table header holds the last one.
    std::uint32_t stamp = 0;
    std::string records;
    for (const TOldRecord& old : Records) {
      std::string record(fRecordLength, '\0');
      record[0] = old.Deleted ? 1 : 0;
      Put32(record, 5, old.RecordID);
      for (std::size_t i = 0; i < Fields.size(); ++i) {
        const auto value = old.Values.find(static_cast<int>(i + 1));
        if (value == old.Values.end()) continue;
        const std::size_t at = fOffsets[i];
        if (IsAutoInc(Fields[i])) {
          record.replace(at, 4, value->second);
          continue;
        }
        // The flag byte marks the field as having a value; the value's bytes start right after it.
        record[at] = 1;
        if (Fields[i].Type != dtBlob) {
          // Replaces as many bytes as the value has, so the record keeps its length and a shorter
          // value is followed by zeros.
          record.replace(at + 1, value->second.size(), value->second);
          continue;
        }
        const std::uint32_t first = WriteChain(blob, nextBlock, ++stamp, value->second);
        Put32(record, at + 1, Reference(first));
        if (Version >= 4) Put32(record, at + 5, stamp);
      }
      // Each record is scrambled by itself, not the record area as a whole.
      Scramble(record);
      records += record;
    }
    // Header.
    Put32(data, 4, BlockSize);
    data[8] = static_cast<char>(Version);
    // With 3 records, deleted ones included, bytes 13 and 17 get 4 and 3.
    Put32(data, 13, static_cast<std::uint32_t>(Records.size() + 1));
    Put32(data, 17, static_cast<std::uint32_t>(Records.size()));
    Put16(data, 21, static_cast<std::uint16_t>(fRecordLength));
    Put16(data, 23, static_cast<std::uint16_t>(Fields.size()));
    std::uint16_t blobs = 0;
    for (const TOldField& field : Fields) blobs += field.Type == dtBlob ? 1 : 0;
    Put16(data, 25, blobs);
    // The description has 50 bytes before the flag at 86, and the password 19 before the number at
    // 107. Only these two texts are scrambled in this header; the rest stays plain.
    PutText(data, 35, Description, true);
    data[86] = Encrypted ? 1 : 0;
    if (Encrypted) PutText(data, 87, Password, true);
    Put16(data, 107, 7);
    Put16(data, 109, 3);
    if (Version >= 4) Put32(data, 112, stamp);
    data += Descriptors();
    data += records;
    WriteFile(base + ".dat", data);
    if (WithIndexFile) WriteFile(base + ".idx", IndexFile());
    if (blobs > 0) {
      std::string header = blob.substr(0, 512);
      // The reference just past the last block. After 3 blocks of 64 bytes nextBlock is 4, stored
      // as 512 + 3 * 64 = 704 before version 5 and as 4 in version 5.
      Put32(header, 9, Reference(nextBlock));
      // Only the header is scrambled here, since WriteChain() has already scrambled the blocks.
      Scramble(header);
      WriteFile(base + ".blb", header + blob.substr(512));
    }
  }

  // Valid only after Write(), for positions from 1 to the number of fields.
  std::uint16_t OldOffset(int position) const { return fOffsets[static_cast<std::size_t>(position - 1)]; }

private:
  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Closing before the test lets an error in the last flush show up in the stream state.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path);
  }
  static bool IsAutoInc(const TOldField& field) { return field.Type == dtInteger && field.SubType == stAutoInc; }
  static void Put16(std::string& s, std::size_t at, std::uint16_t v) { WriteUInt16LE(s.data() + at, v); }
  static void Put32(std::string& s, std::size_t at, std::uint32_t v) { WriteUInt32LE(s.data() + at, v); }
  // Writes a length byte and then the characters. The length stays plain even when the text is
  // scrambled. The text must fit its slot, as nothing is cut off.
  void PutText(std::string& s, std::size_t at, const std::string& text, bool secret) const {
    std::string chars = text;
    if (secret && Encrypted)
      TLegacyTable::Scramble(reinterpret_cast<std::uint8_t*>(chars.data()), chars.size(), TLegacyTable::kTextSeedHigh,
                             TLegacyTable::kTextSeedLow);
    s[at] = static_cast<char>(chars.size());
    s.replace(at + 1, chars.size(), chars);
  }
  // Works in place on a range that is cut at the buffer's end, by default the whole buffer. Does
  // nothing for an unencrypted table.
  void Scramble(std::string& buffer, std::size_t from = 0, std::size_t length = std::string::npos) const {
    if (!Encrypted) return;
    length = std::min(length, buffer.size() - from);
    TLegacyTable::Scramble(reinterpret_cast<std::uint8_t*>(buffer.data() + from), length,
                           TLegacyTable::kContentSeedHigh, TLegacyTable::kContentSeedLow);
  }
  // Version 5 refers to a block by number, older versions by its byte offset behind the 512-byte
  // header: block 3 of size 64 is at 512 + 2 * 64 = 640. 0 stays 0 in all versions.
  std::uint32_t Reference(std::uint32_t block) const {
    return Version >= 5 || block == 0 ? block : 512 + (block - 1) * BlockSize;
  }

  void Layout() {
    // A record starts with the deleted flag at 0 and the record ID at 5 to 8, so fields begin at
    // 9. An auto-increment field followed by a BLOB gets the offsets 9 and 13 and a record length
    // of 22.
    std::size_t offset = 9;
    fOffsets.clear();
    for (const TOldField& old : Fields) {
      fOffsets.push_back(static_cast<std::uint16_t>(offset));
      std::size_t width = 0;
      if (IsAutoInc(old)) {
        width = 4;
      } else if (old.Type == dtBlob) {
        // Flag byte, 4-byte reference and 4-byte stamp. The width is the same before version 4,
        // where the stamp bytes stay zero.
        width = 9;
      } else if (old.Type == dtBCD && Version <= 4) {
        width = 9;
      } else {
        TFieldDescriptor field;
        field.SetName(old.Name);
        field.SetDataType(old.Type);
        field.SetSubType(old.SubType);
        field.SetLength(old.Size);
        field.SetScale(old.Scale);
        field.ComputeStoredSize();
        // The engine's own descriptor works out the size; the extra byte is the flag in front of
        // the value.
        width = field.StoredSize() + 1u;
      }
      offset += width;
    }
    fRecordLength = offset;
  }

  // One fixed-size descriptor per field, in field order. From version 3 the scale is stored a
  // second time, and what follows it sits two bytes further on than in the small form.
  std::string Descriptors() const {
    const bool small = Version <= 2;
    const std::size_t size = small ? 265 : 768;
    std::string area(Fields.size() * size, '\0');
    for (std::size_t i = 0; i < Fields.size(); ++i) {
      const TOldField& field = Fields[i];
      std::string d(size, '\0');
      Put16(d, 0, static_cast<std::uint16_t>(i + 1));
      PutText(d, 2, field.Name, false);
      d[84] = static_cast<char>(field.Type);
      d[85] = static_cast<char>(field.SubType);
      d[86] = static_cast<char>(field.Size);
      d[87] = static_cast<char>(field.Scale);
      if (!small) d[89] = static_cast<char>(field.Scale);
      Put16(d, small ? 88 : 90, fOffsets[i]);
      d[small ? 90 : 92] = field.Required ? 1 : 0;
      PutText(d, small ? 92 : 94, field.Minimum, false);
      PutText(d, small ? 194 : 196, field.Default, false);
      area.replace(i * size, size, d);
    }
    // Up to version 3 only the size modulo 65536 is scrambled. In version 3, 85 fields take 65280
    // bytes and are scrambled whole, while 86 take 66048, of which only the first 512 are.
    if (Encrypted) Scramble(area, 0, Version <= 3 ? area.size() % 65536 : area.size());
    return area;
  }

  // Appends the value to blob as linked blocks, moves nextBlock past them and returns the first
  // one's number. With 64-byte blocks a value of 100 bytes takes (100 + 45) / 46 = 3 blocks,
  // holding 46, 46 and 8 bytes.
  std::uint32_t WriteChain(std::string& blob, std::uint32_t& nextBlock, std::uint32_t stamp,
                           const std::string& value) {
    const std::size_t usable = BlockSize - 18;
    const std::uint32_t first = nextBlock;
    const std::size_t count = (value.size() + usable - 1) / usable;
    for (std::size_t k = 0; k < count; ++k) {
      std::string block(BlockSize, '\0');
      const std::uint32_t number = nextBlock++;
      // Links to the previous and next block; 0 marks either end of the chain.
      Put32(block, 0, k == 0 ? 0 : Reference(number - 1));
      Put32(block, 4, k + 1 < count ? Reference(number + 1) : 0);
      const std::string part = value.substr(k * usable, usable);
      Put16(block, 8, static_cast<std::uint16_t>(part.size()));
      if (Version >= 4) Put32(block, 10, stamp);
      // Only the first block holds the length of the whole value; bytes 8 and 9 hold each block's
      // own share.
      if (k == 0) Put32(block, 14, static_cast<std::uint32_t>(value.size()));
      block.replace(18, part.size(), part);
      // Block header and contents are scrambled in two separate runs, each beginning with the same
      // seeds. The contents run takes in the zero padding.
      Scramble(block, 0, 18);
      Scramble(block, 18);
      blob += block;
    }
    return first;
  }

  std::string IndexFile() const {
    const bool small = Version <= 2;
    std::string header(small ? 2560 : 4096, '\0');
    const std::size_t size = small ? 76 : 120;
    // The primary index is not counted: 3 indexes give 1 less, 2. No index and a lone primary both
    // give 0.
    header[13] = static_cast<char>(Indexes.empty() ? 0 : Indexes.size() - 1);
    // Fills one index description at the given position. A null index, used for the text index,
    // leaves the three option bytes zero.
    auto describe = [&](std::size_t at, const std::string& name, const std::vector<std::uint16_t>& fields,
                        const TOldIndex* index) {
      PutText(header, at, name, false);
      if (index) {
        header[at + (small ? 32 : 33)] = index->Descending ? 1 : 0;
        header[at + (small ? 33 : 34)] = index->CaseInsensitive ? 1 : 0;
        header[at + (small ? 34 : 35)] = index->Unique ? 1 : 0;
      }
      header[at + (small ? 35 : 37)] = static_cast<char>(fields.size());
      for (std::size_t k = 0; k < fields.size(); ++k) Put16(header, at + (small ? 36 : 54) + 2 * k, fields[k]);
    };
    for (std::size_t slot = 0; slot < Indexes.size(); ++slot)
      describe(14 + slot * size, Indexes[slot].Name, Indexes[slot].Fields, &Indexes[slot]);
    std::map<std::uint32_t, std::string> pages;
    if (Version == 5) {
      // In this version the 120-byte slots begin at 14, so 32 of them end exactly at 3854, where
      // the text index has its place.
      describe(3854, "Text", TextFields, nullptr);
      if (!StopWords.empty()) {
        std::vector<std::string> items;
        auto word = [](std::uint32_t v) {
          std::string s(4, '\0');
          WriteUInt32LE(s.data(), v);
          return s;
        };
        // The parameters are a run of items: the number of stop words, a length and the bytes for
        // each word, then a length of 32 and a bitmap for each of the two character sets.
        items.push_back(word(static_cast<std::uint32_t>(StopWords.size())));
        for (const std::string& w : StopWords) {
          items.push_back(word(static_cast<std::uint32_t>(w.size())));
          items.push_back(w);
        }
        for (const TTextIndexCharSet& set : {DefaultTextIndexSpaceChars(), DefaultTextIndexIncludeChars()}) {
          items.push_back(word(32));
          std::string bytes(32, '\0');
          // Character c is bit c % 8 of byte c / 8, so "A" (65) is bit 1 of byte 8.
          for (std::size_t c = 0; c < 256; ++c)
            if (set.test(c)) bytes[c / 8] = static_cast<char>(bytes[c / 8] | (1 << (c % 8)));
          items.push_back(bytes);
        }
        // Items never straddle a page: one that does not fit starts the next.
        std::vector<std::string> contents(1);
        for (const std::string& item : items) {
          // Each page keeps 13 bytes for its own header, leaving 4083. A length and its word are
          // separate items, so a page may end between them.
          if (contents.back().size() + item.size() > 4096 - 13) contents.emplace_back();
          contents.back() += item;
        }
        if (contents.size() > ParameterPageNumbers.size())
          throw std::runtime_error("more parameter pages than page numbers");
        for (std::size_t k = 0; k < contents.size(); ++k) {
          std::string page(4096, '\0');
          page[0] = 4;
          // Each page names the next one in the chain, and 0 ends it. With the default numbers and
          // two pages filled, page 3 points to page 1, which holds 0.
          Put32(page, 7, k + 1 < contents.size() ? ParameterPageNumbers[k + 1] : 0);
          page.replace(13, contents[k].size(), contents[k]);
          pages[ParameterPageNumbers[k]] = page;
        }
        Put32(header, 3854 + 96, ParameterPageNumbers[0]);
      }
    }
    // Must come after every write into the header, the first parameter page's number included.
    Scramble(header);
    std::string file = header;
    if (!pages.empty()) {
      // The header is page 0 and page n starts at n * 4096, so page numbers must be distinct and
      // at least 1. The highest one sets the file size: page 3 alone gives 16384 bytes, with pages
      // 1 and 2 left as plain zeros.
      file.resize(static_cast<std::size_t>(pages.rbegin()->first + 1) * 4096, '\0');
      for (auto& [number, page] : pages) {
        Scramble(page);
        file.replace(number * 4096, 4096, page);
      }
    }
    return file;
  }

  std::vector<std::uint16_t> fOffsets;
  std::size_t fRecordLength = 0;
};

// Little-endian two's complement, so -2 gives the bytes FE FF FF FF. The 4 bytes also suit an
// auto-increment value.
inline std::string Int32Bytes(std::int32_t value) {
  std::string s(4, '\0');
  WriteUInt32LE(s.data(), static_cast<std::uint32_t>(value));
  return s;
}

// Appends a terminating zero byte, so "ab" takes 3 bytes of its field.
inline std::string TextBytes(const std::string& text) { return text + std::string(1, '\0'); }

inline std::string Int64Bytes(std::int64_t value) {
  std::string s(8, '\0');
  std::memcpy(s.data(), &value, 8);
  return s;
}

}  // namespace qvt::test
