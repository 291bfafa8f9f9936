#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/OSFiles.h"
#include "tableengine/storage/tests/FaultFileLayer.h"
#include "testsupport/TempDir.h"

using namespace qvt::test;

namespace {

// The fault layer, counting the moves of the system file pointer: a
// physical file finds a size it does not keep by moving to the end.
class TSeekCountingLayer : public TFaultFileLayer {
public:
  std::int64_t Seek(std::int32_t handle, TSeekOrigin origin, std::int64_t distance) override {
    ++fSeeks;
    return TFaultFileLayer::Seek(handle, origin, distance);
  }
  int fSeeks = 0;
};

class PhysicalFileSize : public ::testing::Test {
protected:
  void SetUp() override {
    engine.Activate("qvt_lock.lck");
    engine.Files(false).SetFileLayer(layer);
  }

  static std::string DiskFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static bool WriteText(TBaseFile* file, std::int32_t handle, std::int64_t at, const std::string& text) {
    return file->Seek(handle, 0, at) == at &&
           file->Write(handle, text.data(), std::int32_t(text.size())) == std::int32_t(text.size());
  }

  TempDir dir;
  TDataEngine engine;
  std::shared_ptr<TSeekCountingLayer> layer = std::make_shared<TSeekCountingLayer>();
};

// A file that only its own object can change keeps its size through writes,
// cuts and torn writes (asking the system once at most); a shared one asks
// at every write. Either way the size, the position and the bytes are what
// the system has.
TEST_F(PhysicalFileSize, AFileOfItsOwnKeepsItsSizeWithoutAskingTheSystem) {
  enum TOpen { oCreated, oExclusive, oShared };
  const struct {
    TOpen open;
    const char* name;
    int mostSeeks;  // during the steps
  } cases[] = {{oCreated, "created", 0}, {oExclusive, "opened exclusively", 1}, {oShared, "opened shared", 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file(std::string(c.name).substr(0, 6) + ".dat");
    TBaseFile* file = nullptr;
    std::int32_t handle = 0;
    if (c.open == oCreated) {
      handle = engine.CreateFile(path, false, false, false, file);
    } else {
      std::ofstream(path, std::ios::binary) << "";
      bool readOnly = false, attribute = false;
      handle = engine.OpenFile(path, false, c.open == oExclusive, false, false, readOnly, attribute, file);
    }
    ASSERT_GT(handle, 0);
    layer->fSeeks = 0;
    std::string expected;
    const auto write = [&](std::int64_t at, const std::string& text) {
      ASSERT_TRUE(WriteText(file, handle, at, text));
      expected.resize(std::max(expected.size(), std::size_t(at) + text.size()), '\0');
      expected.replace(std::size_t(at), text.size(), text);
      EXPECT_EQ(file->Seek(handle, 1, 0), at + std::int64_t(text.size())) << "the position after the write";
    };
    write(0, std::string(100, 'a'));
    write(100, std::string(50, 'b'));
    write(20, std::string(10, 'c'));
    EXPECT_EQ(file->GetSize(), 150);
    EXPECT_EQ(file->Seek(handle, 1, 0), 150) << "finding the size leaves the position at the end";
    EXPECT_EQ(file->Seek(handle, 2, -10), 140);
    ASSERT_EQ(file->Seek(handle, 0, 120), 120);
    ASSERT_EQ(file->Write(handle, nullptr, 0), 0);
    expected.resize(120);
    EXPECT_EQ(file->GetSize(), 120) << "the cut";
    write(120, std::string(30, 'd'));
    write(200, std::string(5, 'e'));
    EXPECT_EQ(file->GetSize(), 205) << "the write past the end";
    // A torn write past the end is taken back to the size the file had.
    layer->FailWrite(1, TFaultFileLayer::wfShort);
    ASSERT_EQ(file->Seek(handle, 0, 190), 190);
    EXPECT_EQ(file->Write(handle, std::string(40, 'f').data(), 40), 20);
    expected.replace(190, 15, std::string(15, 'f'));  // the torn write's bytes within the file stay
    EXPECT_EQ(file->Seek(handle, 1, 0), 205) << "the position at the end kept";
    EXPECT_EQ(file->GetSize(), 205);
    EXPECT_EQ(DiskFile(path), expected);
    write(205, std::string(3, 'g'));
    EXPECT_EQ(file->GetSize(), 208);
    // A failed write within the file changes nothing of its size.
    layer->FailWrite(1, TFaultFileLayer::wfFail);
    ASSERT_EQ(file->Seek(handle, 0, 10), 10);
    EXPECT_EQ(file->Write(handle, "xy", 2), -1);
    EXPECT_EQ(file->GetSize(), 208);
    EXPECT_LT(file->Seek(handle, 0, -1), 0) << "a move before the start is refused";
    EXPECT_EQ(file->Seek(handle, 1, 0), 208) << "and leaves the position";
    EXPECT_LE(layer->fSeeks, c.mostSeeks);
    if (c.open == oShared) {
      EXPECT_GE(layer->fSeeks, 8) << "a shared file asks at every write";
    }
    EXPECT_EQ(engine.CloseFile(file, false, handle), 0);
    EXPECT_EQ(DiskFile(path), expected);
  }
}

// Another handle (of this or another process) may change a shared file: its
// writes and sizes see what that handle made, and a torn write past the end
// keeps what the other handle wrote there.
TEST_F(PhysicalFileSize, ASharedFileSeesTheSizeAnotherHandleMade) {
  const std::string path = dir.file("shared.dat");
  std::ofstream(path, std::ios::binary) << "0123456789";
  TBaseFile* file = nullptr;
  bool readOnly = false, attribute = false;
  const std::int32_t handle = engine.OpenFile(path, false, false, false, false, readOnly, attribute, file);
  ASSERT_GT(handle, 0);
  ASSERT_TRUE(WriteText(file, handle, 0, "ab"));
  EXPECT_EQ(file->GetSize(), 10);
  const int other = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(other, 0);
  const std::string more(90, 'm');
  ASSERT_EQ(::pwrite(other, more.data(), more.size(), 10), ssize_t(more.size()));
  EXPECT_EQ(file->GetSize(), 100);
  layer->FailWrite(1, TFaultFileLayer::wfShort);
  ASSERT_EQ(file->Seek(handle, 0, 95), 95);
  EXPECT_EQ(file->Write(handle, std::string(20, 'w').data(), 20), 10);
  EXPECT_EQ(file->GetSize(), 100) << "taken back to the size the other handle made";
  ::close(other);
  EXPECT_EQ(engine.CloseFile(file, false, handle), 0);
  EXPECT_EQ(DiskFile(path), "ab23456789" + more.substr(0, 85) + std::string(5, 'w'));
}

}  // namespace
