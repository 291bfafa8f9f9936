#include <gtest/gtest.h>

#include <cstring>

#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/ShortString.h"
#include "tableengine/storage/DataFileHeader.h"
#include "tableengine/storage/DataFileLayout.h"
#include "tableengine/storage/FieldDescriptor.h"

namespace {

TFieldDescriptor Field(std::uint8_t type, std::uint16_t length = 0, std::uint8_t subType = 0) {
  TFieldDescriptor f;
  f.SetDataType(type);
  f.SetSubType(subType);
  f.SetLength(length);
  f.ComputeStoredSize();
  return f;
}

}  // namespace

TEST(DataFileHeader, FieldsSitAtTheirFileOffsets) {
  TDataFileHeader h;
  h.SetChangeCounter(0x01020304);
  h.SetFormatVersion(6);
  h.SetFirstDeletedRecord(7);
  h.SetNextPhysicalRecord(11);
  h.SetLastRecordID(0xA1B2C3D4);
  h.SetLastAutoInc(99);
  h.SetRecordCount(-2);
  h.SetRecordLength(0x1234);
  h.SetFieldCount(1024);
  h.SetBlobFieldCount(3);
  h.SetBlobBlockSize(512);
  h.SetBlobStamp(5);
  h.SetIndexPageSize(4096);
  h.SetDescription("Members");
  h.SetEncrypted(true);
  h.SetLocale(1033);
  h.SetUserMajorVersion(2);
  h.SetUserMinorVersion(3);
  h.SetModifiedMark(1);
  const std::uint8_t* b = h.Bytes();
  EXPECT_EQ(b[0], 0x04);
  EXPECT_EQ(b[3], 0x01);
  EXPECT_EQ(b[8], 6);
  EXPECT_EQ(ReadUInt32LE(b + 25), 7u);
  EXPECT_EQ(static_cast<std::int32_t>(ReadUInt32LE(b + 29)), 11);
  EXPECT_EQ(ReadUInt32LE(b + 33), 0xA1B2C3D4u);
  EXPECT_EQ(ReadUInt32LE(b + 37), 99u);
  EXPECT_EQ(static_cast<std::int32_t>(ReadUInt32LE(b + 41)), -2);
  EXPECT_EQ(b[45], 0x34);
  EXPECT_EQ(b[46], 0x12);
  EXPECT_EQ(ReadUInt16LE(b + 47), 1024);
  EXPECT_EQ(ReadUInt16LE(b + 49), 3);
  EXPECT_EQ(ReadUInt32LE(b + 51), 512u);
  EXPECT_EQ(ReadUInt32LE(b + 55), 5u);
  EXPECT_EQ(ReadUInt32LE(b + 59), 4096u);
  EXPECT_EQ(b[71], 7);
  EXPECT_EQ(std::memcmp(b + 72, "Members", 7), 0);
  EXPECT_EQ(b[172], 1);
  EXPECT_EQ(ReadUInt32LE(b + 189), 1033u);
  EXPECT_EQ(ReadUInt16LE(b + 193), 2);
  EXPECT_EQ(ReadUInt16LE(b + 195), 3);
  EXPECT_EQ(b[197], 1);
  for (std::size_t i = 198; i < 512; ++i) ASSERT_EQ(b[i], 0) << i;
}

TEST(DataFileHeader, LastUpdateIsStoredLessTheDayNumberBias) {
  TDataFileHeader h;
  h.SetLastUpdate(45292.0);  // 2024-01-01 00:00
  EXPECT_EQ(ReadDoubleLE(h.Bytes() + 63), -648302.0);
  EXPECT_EQ(h.LastUpdate(), 45292.0);
}

TEST(DataFileHeader, DescriptionIsCutToOneHundredCharacters) {
  TDataFileHeader h;
  h.SetDescription(std::string(150, 'x'));
  EXPECT_EQ(h.Bytes()[71], 100);
  EXPECT_EQ(h.Description(), std::string(100, 'x'));
  EXPECT_EQ(h.Bytes()[172], 0);  // the encrypted flag after it is untouched
}

TEST(FieldDescriptor, FieldsSitAtTheirOffsets) {
  TFieldDescriptor f;
  f.SetFieldNumber(3);
  f.SetName("Email");
  f.SetDescription("Address");
  f.SetDataType(1);
  f.SetSubType(31);
  f.SetLength(80);
  f.SetScale(0);
  f.SetStoredSize(81);
  f.SetValueScale(2);
  f.SetOffset(25);
  f.SetRequired(true);
  f.SetCharCase(2);
  f.SetMinValue("a");
  f.SetMaxValue("z");
  f.SetDefaultValue("x@y");
  f.SetCompression(6);
  const std::uint8_t* b = f.Bytes();
  EXPECT_EQ(ReadUInt16LE(b + 0), 3);
  EXPECT_EQ(b[2], 5);
  EXPECT_EQ(std::memcmp(b + 3, "Email", 5), 0);
  EXPECT_EQ(b[63], 7);
  EXPECT_EQ(b[164], 1);
  EXPECT_EQ(b[165], 31);
  EXPECT_EQ(ReadUInt16LE(b + 166), 80);
  EXPECT_EQ(ReadUInt16LE(b + 169), 81);
  EXPECT_EQ(b[171], 2);
  EXPECT_EQ(ReadUInt16LE(b + 172), 25);
  EXPECT_EQ(b[174], 1);
  EXPECT_EQ(b[175], 2);
  EXPECT_EQ(b[176], 1);
  EXPECT_EQ(b[177], 'a');
  EXPECT_EQ(b[277], 1);
  EXPECT_EQ(b[278], 'z');
  EXPECT_EQ(b[378], 3);
  EXPECT_EQ(b[479], 6);
  EXPECT_EQ(b[480], 0);
  f.SetName(std::string(70, 'n'));
  EXPECT_EQ(b[2], 60);
  EXPECT_EQ(b[63], 7);  // the description's length byte survives a long name
}

TEST(DataFileLayout, OneIntegerFieldGivesRecordsOfThirtyTwoBytesAfterOneDescriptor) {
  const auto layout = DataFileLayout::ComputeRecordLayout({Field(6)});
  EXPECT_EQ(layout.ErrorCode, 0);
  EXPECT_EQ(layout.RecordLength, 32u);  // 25 + 5 = 30, rounded to 32
  EXPECT_EQ(DataFileLayout::FirstRecordOffset(1), 1280u);
}

TEST(DataFileLayout, RecordLengthLimit) {
  // 127 strings of 512 characters (513 bytes and a has-value byte each), then
  // a bytes field that fills the record exactly up to the limit.
  std::vector<TFieldDescriptor> fields(127, Field(1, 512));
  const std::uint32_t used = 25 + 127 * 514;
  fields.push_back(Field(9, static_cast<std::uint16_t>(65528 - used - 1)));
  auto layout = DataFileLayout::ComputeRecordLayout(fields);
  EXPECT_EQ(layout.ErrorCode, 0);
  EXPECT_EQ(layout.RecordLength, 65528u);  // the largest multiple of 8 within 65534
  fields.back() = Field(9, static_cast<std::uint16_t>(65528 - used));
  layout = DataFileLayout::ComputeRecordLayout(fields);
  EXPECT_EQ(layout.ErrorCode, 9477);
}

TEST(DataFileLayout, CalculatedFieldsTakeNoPlace) {
  TFieldDescriptor calc = Field(7);
  calc.SetCalculated(true);
  EXPECT_EQ(DataFileLayout::ComputeRecordLayout({Field(6), calc}).RecordLength, 32u);
}

TEST(DataFileLayout, AtMostOneHundredTwentyEightBlobFields) {
  std::vector<TFieldDescriptor> fields(128, Field(3));
  auto layout = DataFileLayout::ComputeRecordLayout(fields);
  EXPECT_EQ(layout.ErrorCode, 0);
  EXPECT_EQ(layout.BlobFieldCount, 128);
  fields.push_back(Field(3));
  EXPECT_EQ(DataFileLayout::ComputeRecordLayout(fields).ErrorCode, 9498);
}
