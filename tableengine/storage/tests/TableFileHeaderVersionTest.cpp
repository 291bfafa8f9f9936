/*
 * Checks when a file header takes a new version and when it keeps the one it has. The tests read
 * the version, make one change and compare: setters, raw byte writes, clearing and assignment must
 * move it, while the change counter and plain reads must not. The last test compares versions
 * between header objects, where even a copy with equal content has to differ from its source.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tableengine/storage/BlobFileHeader.h"
#include "tableengine/storage/DataFileHeader.h"
#include "tableengine/storage/IndexFileHeader.h"

namespace {

// A header's version stands for every byte but the change counter's: the
// edit journal puts back an image taken at a version as long as the header
// keeps it, so a change that leaves the version would be undone wrongly.
TEST(TableFileHeaderVersionTest, EveryChangeButTheCounterGivesANewVersion) {
  struct TCase {
    const char* Name;
    std::function<void(TDataFileHeader&)> Change;
  };
  // The array is 1, 2, 3 and then zeros. The cases that use it capture it by reference, so it has
  // to stay in scope until the loop below has run them.
  const std::uint8_t digest[TTableFileHeader::kDigestSize] = {1, 2, 3};
  const std::vector<TCase> cases = {
      {"record count", [](TDataFileHeader& h) { h.SetRecordCount(7); }},
      {"deleted chain", [](TDataFileHeader& h) { h.SetFirstDeletedRecord(3); }},
      {"next record", [](TDataFileHeader& h) { h.SetNextPhysicalRecord(9); }},
      {"record length", [](TDataFileHeader& h) { h.SetRecordLength(120); }},
      {"encrypted byte", [](TDataFileHeader& h) { h.SetEncrypted(true); }},
      {"last update", [](TDataFileHeader& h) { h.SetLastUpdate(45000.5); }},
      {"description", [](TDataFileHeader& h) { h.SetDescription("members"); }},
      {"password check", [&](TDataFileHeader& h) { h.SetPasswordCheckValue(digest); }},
      {"format version", [](TDataFileHeader& h) { h.SetFormatVersion(5); }},
      {"signature", [&](TDataFileHeader& h) { h.SetSignatureDigest(digest); }},
      {"modified mark", [](TDataFileHeader& h) { h.SetModifiedMark(1); }},
      {"cleared", [](TDataFileHeader& h) { h.Clear(); }},
      {"started anew", [&](TDataFileHeader& h) { h.StartNew(digest); }},
      {"bytes written", [](TDataFileHeader& h) { h.Bytes()[200] = 4; }},
      {"assigned", [](TDataFileHeader& h) { h = TDataFileHeader(); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TDataFileHeader header;
    header.SetRecordCount(2);
    // The version is read after the count was set to 2, so that earlier change cannot count for
    // the case: its own change has to move the version again.
    const std::uint64_t before = header.Version();
    c.Change(header);
    EXPECT_NE(header.Version(), before);
  }
}

TEST(TableFileHeaderVersionTest, IndexAndBlobFieldsGiveANewVersion) {
  TIndexFileHeader index;
  std::uint64_t before = index.Version();
  index.SetRootPage(2, 17);
  EXPECT_NE(index.Version(), before);
  // The version is read afresh before each setter. Measured against the first value alone, a
  // setter that left the version as it was would pass on the strength of the one before it.
  before = index.Version();
  index.SetSecondaryCount(3);
  EXPECT_NE(index.Version(), before);
  before = index.Version();
  index.SetNextPage(40);
  EXPECT_NE(index.Version(), before);
  TBlobFileHeader blob;
  before = blob.Version();
  blob.SetNextBlock(12);
  EXPECT_NE(blob.Version(), before);
}

TEST(TableFileHeaderVersionTest, TheChangeCounterAndReadsKeepTheVersion) {
  TDataFileHeader header;
  header.SetRecordCount(2);
  const std::uint64_t version = header.Version();
  header.CountChange();
  header.SetChangeCounter(header.ChangeCounter() + 5);
  // Reading through a const reference keeps out the writable access to Bytes() with which the
  // first test changes byte 200.
  const TDataFileHeader& view = header;
  EXPECT_EQ(view.RecordCount(), 2);
  EXPECT_EQ(view.Bytes()[0], 6);
  EXPECT_EQ(header.Version(), version);
}

TEST(TableFileHeaderVersionTest, NoTwoHeadersShareAVersion) {
  TDataFileHeader first;
  TDataFileHeader second;
  EXPECT_NE(first.Version(), second.Version());
  // Equal content is not enough for an equal version: a version seen on one header can then never
  // be taken for a state of another.
  const TDataFileHeader copy = first;
  EXPECT_NE(copy.Version(), first.Version());
  second = first;
  EXPECT_NE(second.Version(), first.Version());
}

}  // namespace
