/*
 * Drives the engine's whole-file copies between open files, named copy files and open streams, and
 * checks the bytes, errors, progress and locking that result. The fixture opens files through its
 * own engine, fills them with repeatable sample bytes, copies them at level 0 (plain) or above
 * (compressed), and compares what comes back. A stream's position is shared state: writing,
 * reading and skipping an entry start where the stream stands and leave it after that entry, so
 * tests seek before starting over. Failures come back either as negative results or as raised
 * engine errors, and the tests tell the two apart. The last test uses files on disk, with a
 * replaced file layer that watches a lock.
 */
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/LORNEXEngineError.h"
#include "tableengine/storage/MD5Routines.h"
#include "tableengine/storage/OSFileLayer.h"
#include "testsupport/TempDir.h"

namespace {

using TBytes = std::vector<std::uint8_t>;

// The generator is seeded, so the same arguments give the same bytes on each run. Compressible
// data draws on eight letters; the other kind takes the low byte of each generator value and
// hardly packs. The index is at most 7, so the literal's closing zero is never picked.
TBytes SampleBytes(std::size_t n, unsigned seed, bool compressible) {
  std::mt19937 gen(seed);
  TBytes bytes(n);
  for (std::size_t i = 0; i < n; ++i) bytes[i] = compressible ? std::uint8_t("abcdefgh"[gen() % 8]) : std::uint8_t(gen());
  return bytes;
}

// An open memory file of the engine and its handle.
struct TOpenFile {
  TBaseFile* File = nullptr;
  std::int32_t Handle = 0;
};

class CopyStreams : public ::testing::Test {
protected:
  void SetUp() override { engine.Activate("qvt_lock.lck"); }

  // Leaves the file positioned after the written content. Tests pass it on to CopyToFile and
  // CopyToStream without seeking back, so they also rely on those calls copying from the start of
  // the source.
  TOpenFile Create(const std::string& name, const TBytes& content = {}) {
    TOpenFile f;
    f.Handle = engine.CreateFile(name, true, false, false, f.File);
    EXPECT_GT(f.Handle, 0) << name;
    if (!content.empty()) {
      EXPECT_EQ(f.File->Write(f.Handle, content.data(), std::int32_t(content.size())), std::int32_t(content.size()));
    }
    return f;
  }
  TOpenFile Open(const std::string& name) {
    TOpenFile f;
    bool readOnly = false, attribute = false;
    f.Handle = engine.OpenFile(name, true, false, false, false, readOnly, attribute, f.File);
    EXPECT_GT(f.Handle, 0) << name;
    return f;
  }
  // Moves the file's position: it reads from byte 0 and ends at the end of the file. Code that
  // goes on using a stream afterwards has to seek first.
  static TBytes Content(const TOpenFile& f) {
    TBytes bytes(std::size_t(f.File->GetSize()));
    f.File->Seek(f.Handle, 0, 0);
    // An empty vector may have no storage to point at, so an empty file skips the read.
    if (!bytes.empty()) f.File->Read(f.Handle, bytes.data(), std::int32_t(bytes.size()));
    return bytes;
  }
  TBytes ContentOf(const std::string& name) {
    TOpenFile f = Open(name);
    TBytes bytes = Content(f);
    engine.CloseFile(f.File, true, f.Handle);
    return bytes;
  }
  void Close(const TOpenFile& f) { EXPECT_EQ(engine.CloseFile(f.File, true, f.Handle), 0); }
  // The engine error reading the stream's first entry of size bytes raises
  // from its start, 0 when it reads.
  std::uint16_t ReadEntryError(const TOpenFile& stream, std::int64_t size) {
    stream.File->Seek(stream.Handle, 0, 0);
    TOpenFile target = Create("Memory/out.dat");
    std::uint16_t code = 0;
    // Catching the error here lets the target be closed before the code is returned. Only a raised
    // error gives a code; the call's result is not looked at.
    try {
      engine.CopyFromStream(target.File, target.Handle, 0, nullptr, size, stream.File, stream.Handle);
    } catch (const ELORNEXEngineError& e) {
      code = e.ErrorCode();
    }
    Close(target);
    return code;
  }

  TDataEngine engine;
  std::vector<std::uint16_t> reports;
  // Captures the fixture, so the percentages of successive copies pile up in reports until a test
  // clears it.
  TCopyProgress record = [this](const std::string&, std::uint16_t percent) { reports.push_back(percent); };
};

TEST_F(CopyStreams, CopyFilesRoundTripPlainAndCompressed) {
  const struct {
    const char* what;
    std::size_t size;
    // 0 makes a plain copy; a higher level compresses and is also stored in the copy's header.
    std::uint8_t level;
    bool compressible;
  } cases[] = {
      {"empty plain", 0, 0, true},           {"empty compressed", 0, 6, true},
      {"small plain", 1000, 0, false},       {"two chunks", 131072, 9, true},
      {"three chunks, random", 150000, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TBytes data = SampleBytes(c.size, unsigned(c.size), c.compressible);
    TOpenFile source = Create("Memory/source.dat", data);
    ASSERT_EQ(engine.CopyToFile(source.File, source.Handle, 0, nullptr, c.level, "Memory/source.dbk", true), 0);
    Close(source);
    TBytes copy = ContentOf("Memory/source.dbk");
    if (c.level == 0) {
      EXPECT_EQ(copy, data) << "a plain copy is the file's bytes";
    } else {
      // A compressed copy opens with 17 bytes: the 16-byte digest of this string, then the level.
      // An empty file compresses to that header with no chunk after it.
      TMD5Digest magic;
      CalcMD5DigestOfString("LORNEX_COMP", magic);
      ASSERT_GE(copy.size(), 17u);
      EXPECT_TRUE(std::equal(magic.begin(), magic.end(), copy.begin()));
      EXPECT_EQ(copy[16], c.level);
      std::size_t chunks = 0;
      // A chunk is a 4-byte little-endian length followed by that many packed bytes, so the step
      // to the next one is 4 plus the length.
      for (std::size_t at = 17; at < copy.size(); at += 4 + ReadUInt32LE(&copy[at])) ++chunks;
      // Chunks hold up to 65536 file bytes, and the division rounds up: 0 bytes give 0 chunks,
      // 131072 give 2 and 150000 give 3.
      EXPECT_EQ(chunks, (c.size + 65535) / 65536);
    }
    TOpenFile target = Create("Memory/restored.dat");
    ASSERT_EQ(engine.CopyFromFile(target.File, target.Handle, 0, nullptr, "Memory/source.dbk", true), 0);
    EXPECT_EQ(Content(target), data);
    Close(target);
    EXPECT_EQ(engine.DeleteFile("Memory/source.dbk", true), 0) << "the copy is left without handles";
  }
}

TEST_F(CopyStreams, CopyingBackReplacesTheWholeTarget) {
  TBytes shortData = SampleBytes(1000, 1, true);
  // Both kinds are tried because the target has to be cut to the restored length, 1000 of its
  // 200000 bytes, whether or not the copy is packed.
  for (std::uint8_t level : {0, 5}) {
    TOpenFile source = Create("Memory/a.dat", shortData);
    ASSERT_EQ(engine.CopyToFile(source.File, source.Handle, 0, nullptr, level, "Memory/a.dbk", true), 0);
    Close(source);
    TOpenFile target = Create("Memory/b.dat", SampleBytes(200000, 2, false));
    ASSERT_EQ(engine.CopyFromFile(target.File, target.Handle, 0, nullptr, "Memory/a.dbk", true), 0);
    EXPECT_EQ(Content(target), shortData) << "no stale tail of the longer old file, level " << int(level);
    Close(target);
  }
  TOpenFile target = Create("Memory/c.dat");
  // A missing copy file is reported through the result, not raised.
  EXPECT_EQ(engine.CopyFromFile(target.File, target.Handle, 0, nullptr, "Memory/missing.dbk", true), -11010);
  Close(target);
}

// The stream holds the first entry at bytes 0 to 69999, the second at 70000 to 70009 and the
// compressed third from 70010 to the end. Plain entries carry no header, so a reader has to know
// each entry's file size.
TEST_F(CopyStreams, StreamsHoldEntriesOneAfterAnother) {
  TBytes first = SampleBytes(70000, 3, false), second = SampleBytes(10, 4, false);
  TBytes third = SampleBytes(140000, 5, true);
  TOpenFile stream = Create("Memory/backup.bkp");
  for (auto [data, level] : {std::pair{&first, 0}, std::pair{&second, 0}, std::pair{&third, 7}}) {
    TOpenFile source = Create("Memory/src.dat", *data);
    ASSERT_EQ(engine.CopyToStream(source.File, source.Handle, 0, nullptr, std::uint8_t(level), stream.File, stream.Handle), 0);
    Close(source);
  }
  stream.File->Seek(stream.Handle, 0, 0);
  ASSERT_EQ(engine.SkipStream(stream.File, stream.Handle, 70000), 0);
  // Moving by 0 from the current position (origin 1) returns that position without changing it.
  EXPECT_EQ(stream.File->Seek(stream.Handle, 1, 0), 70000) << "at the first byte of the second entry";
  TOpenFile target = Create("Memory/out.dat", SampleBytes(500, 6, false));
  ASSERT_EQ(engine.CopyFromStream(target.File, target.Handle, 0, nullptr, 10, stream.File, stream.Handle), 0);
  EXPECT_EQ(Content(target), second) << "restored and cut to the entry's length";
  // No seek comes before this call: reading the second entry left the stream at the first byte of
  // the third. The same target, just cut to 10 bytes, now has to grow to 140000.
  ASSERT_EQ(engine.CopyFromStream(target.File, target.Handle, 0, nullptr, 140000, stream.File, stream.Handle), 0);
  EXPECT_EQ(Content(target), third);
  EXPECT_EQ(stream.File->Seek(stream.Handle, 1, 0), stream.File->GetSize());

  // 70010 is 70000 + 10, the start of the third entry. The skip is given the unpacked size,
  // 140000, although the entry takes fewer bytes in the stream.
  stream.File->Seek(stream.Handle, 0, 70010);
  ASSERT_EQ(engine.SkipStream(stream.File, stream.Handle, 140000), 0) << "a compressed entry is skipped whole";
  EXPECT_EQ(stream.File->Seek(stream.Handle, 1, 0), stream.File->GetSize());
  Close(target);
  Close(stream);
}

TEST_F(CopyStreams, AStreamThatEndsEarlyIsAnError) {
  // 100000 bytes make one full chunk of 65536 and a second of 34464, so one cut can fall inside a
  // chunk and the other exactly between two.
  TBytes data = SampleBytes(100000, 7, true);
  for (std::uint8_t level : {0, 6}) {
    SCOPED_TRACE(int(level));
    TOpenFile stream = Create("Memory/cut.bkp");
    TOpenFile source = Create("Memory/src.dat", data);
    ASSERT_EQ(engine.CopyToStream(source.File, source.Handle, 0, nullptr, level, stream.File, stream.Handle), 0);
    Close(source);
    // Cut the stream inside its last chunk, and once right after a whole chunk.
    for (std::int64_t cut : {stream.File->GetSize() - 3, level ? std::int64_t(17 + 4) + ReadUInt32LE(&Content(stream)[17]) : 65536}) {
      // Both cut positions were worked out from the whole stream before the first pass, and the
      // larger comes first because the stream only shrinks. At level 0 they are 99997 and 65536.
      stream.File->Seek(stream.Handle, 0, cut);
      // Writing zero bytes ends the file at the current position; the test depends on this to
      // shorten the stream.
      stream.File->Write(stream.Handle, nullptr, 0);
      stream.File->Seek(stream.Handle, 0, 0);
      TOpenFile target = Create("Memory/out.dat");
      EXPECT_EQ(engine.CopyFromStream(target.File, target.Handle, 0, nullptr, 100000, stream.File, stream.Handle), -9217)
          << "cut at " << cut;
      stream.File->Seek(stream.Handle, 0, 0);
      // Skipping has to notice the early end as well, not just move the position past it.
      EXPECT_EQ(engine.SkipStream(stream.File, stream.Handle, 100000), -9217);
      Close(target);
    }
    Close(stream);
  }
}

TEST_F(CopyStreams, ADamagedChunkRaisesTheDecompressionError) {
  TBytes data = SampleBytes(10000, 9, true);
  TOpenFile stream = Create("Memory/damaged.bkp");
  TOpenFile source = Create("Memory/src.dat", data);
  ASSERT_EQ(engine.CopyToStream(source.File, source.Handle, 0, nullptr, 6, stream.File, stream.Handle), 0);
  Close(source);
  // The first length reaches far beyond the stream; the second leaves 3 bytes, too few to unpack.
  // Both have to raise the same error instead of returning the early-end result.
  for (std::uint32_t badLength : {0x7FFFFFFFu, 3u}) {
    std::uint8_t length[4];
    WriteUInt32LE(length, badLength);
    // Byte 17 is where the first chunk's length stands, right after the header. The packed bytes
    // behind it stay as they were.
    stream.File->Seek(stream.Handle, 0, 17);
    stream.File->Write(stream.Handle, length, 4);
    stream.File->Seek(stream.Handle, 0, 0);
    EXPECT_EQ(ReadEntryError(stream, 10000), 15002) << badLength;
  }
  Close(stream);
}

// No writer's chunk holds more than 64 KB of file bytes: one that expands
// further is damaged, however small it is packed.
TEST_F(CopyStreams, AChunkExpandingBeyondTheWritersChunkRaisesTheDecompressionError) {
  TOpenFile stream = Create("Memory/bomb.bkp");
  TOpenFile source = Create("Memory/src.dat", SampleBytes(10000, 9, true));
  ASSERT_EQ(engine.CopyToStream(source.File, source.Handle, 0, nullptr, 6, stream.File, stream.Handle), 0);
  Close(source);
  // Zeros for three full chunks, 196608 bytes, pack into very little. The length written below is
  // the true one, so only the unpacked size can give the chunk away.
  const TBytes run(3 * 65536, 0);
  const TByteBuffer packed = engine.CompressBuffer(run.data(), run.size(), 9);
  std::uint8_t length[4];
  WriteUInt32LE(length, std::uint32_t(packed.size()));
  stream.File->Seek(stream.Handle, 0, 17);
  stream.File->Write(stream.Handle, length, 4);
  stream.File->Write(stream.Handle, packed.data(), std::int32_t(packed.size()));
  stream.File->Seek(stream.Handle, 0, 0);
  EXPECT_EQ(ReadEntryError(stream, 10000), 15002);
  Close(stream);
}

TEST_F(CopyStreams, ProgressRisesByTheStepFromZeroToHundred) {
  // 1 << 20 bytes are 16 chunks of 65536, each 6.25 percent of the file.
  TBytes data = SampleBytes(1 << 20, 8, true);
  for (std::uint8_t level : {0, 6}) {
    reports.clear();
    TOpenFile source = Create("Memory/big.dat", data);
    ASSERT_EQ(engine.CopyToFile(source.File, source.Handle, 10, record, level, "Memory/big.dbk", true), 0);
    Close(source);
    ASSERT_GE(reports.size(), 3u);
    EXPECT_EQ(reports.front(), 0);
    EXPECT_EQ(reports.back(), 100);
    // The last report is left out of the check: 100 is sent at the end even when it follows the
    // previous report by less than 10.
    for (std::size_t i = 1; i + 1 < reports.size(); ++i) EXPECT_GE(reports[i], reports[i - 1] + 10) << i;

    reports.clear();
    TOpenFile target = Create("Memory/big.dat");
    ASSERT_EQ(engine.CopyFromFile(target.File, target.Handle, 0, record, "Memory/big.dbk", true), 0);
    // One report at the start, one for each of the 16 chunks and one at the end make 18.
    EXPECT_EQ(reports.size(), 2u + 16u) << "step 0 reports after every chunk";
    EXPECT_EQ(reports.back(), 100);
    EXPECT_EQ(Content(target), data);
    Close(target);
  }
}

// A file layer that notes, whenever a system file is created or opened,
// whether the watched file's handle lock is free for another thread.
struct TLockProbeLayer : TOSFileLayer {
  // Null switches the probe off, so files opened during the set-up are not noted.
  TBaseFile* Watched = nullptr;
  std::vector<bool> FreeAtOpen;

  void Probe() {
    if (!Watched) return;
    // The lock is tried on another thread because the calling thread may hold it itself, and an
    // attempt from there would not show what others see. try_lock is needed: a blocking lock would
    // wait for the caller, which is itself waiting in get().
    FreeAtOpen.push_back(std::async(std::launch::async, [this] {
                           if (!Watched->HandleLock().try_lock()) return false;
                           Watched->HandleLock().unlock();
                           return true;
                         }).get());
  }
  std::int32_t Create(const std::string& name, bool temporary, bool hidden, bool createNew) override {
    Probe();
    return TOSFileLayer::Create(name, temporary, hidden, createNew);
  }
  std::int32_t Open(const std::string& name, bool readOnly, bool exclusive, bool temporary, bool hidden) override {
    Probe();
    return TOSFileLayer::Open(name, readOnly, exclusive, temporary, hidden);
  }
};

// The copy file is made or opened before the copied file's lock is taken, so
// that a registry's lock is never wanted while a file's own lock is held.
TEST_F(CopyStreams, TheCopyIsOpenedBeforeAnyFileLockIsTaken) {
  qvt::test::TempDir dir;
  auto probe = std::make_shared<TLockProbeLayer>();
  // The layer has to be in place before the source is created, so that the later opens pass
  // through it.
  engine.Files(false).SetFileLayer(probe);
  TBaseFile* source = nullptr;
  const std::int32_t handle = engine.CreateFile(dir.file("source.dat"), false, false, false, source);
  ASSERT_GT(handle, 0);
  const TBytes content = SampleBytes(70000, 3, false);
  ASSERT_EQ(source->Write(handle, content.data(), std::int32_t(content.size())), std::int32_t(content.size()));
  // Set after the source exists, so its own creation adds no entry to the list.
  probe->Watched = source;
  EXPECT_EQ(engine.CopyToFile(source, handle, 0, {}, 6, dir.file("copy.bak"), false), 0);
  EXPECT_EQ(engine.CopyFromFile(source, handle, 0, {}, dir.file("copy.bak"), false), 0);
  // One entry comes from creating copy.bak in the first copy, the other from opening it in the
  // second.
  EXPECT_EQ(probe->FreeAtOpen, (std::vector<bool>{true, true}));
  // Cleared before the close, so that no later probe follows a pointer to a closed file.
  probe->Watched = nullptr;
  engine.CloseFile(source, false, handle);
}

}  // namespace
