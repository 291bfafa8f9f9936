#include <gtest/gtest.h>

#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/EngineFile.h"
#include "tableengine/storage/tests/ProcessTestSupport.h"
#include "testsupport/TempDir.h"

using namespace qvt::test;

namespace {

// A child forked while the parent has a file open uses a file of its own:
// a lock it takes dies with it instead of living on in the parent's handle,
// and an exclusive open is decided by the system, not by the parent's list.
TEST(FileRegistryTest, AForkedChildSharesNoOpenFileWithItsParent) {
  TDataEngine engine;
  engine.Activate("x.lck");
  TDataEngine* const processEngine = SetDataEngine(&engine);
  TempDir dir;
  const std::string path = dir.file("shared.dat");
  TEngineFile parent;
  parent.SetFileName(path);
  parent.CreateFile();
  parent.Write("0123456789", 10);
  parent.Close();
  parent.Open();
  ASSERT_TRUE(parent.LockRange(1, 1));

  const pid_t child = Spawn([&] {
    TEngineFile mine;
    mine.SetFileName(path);
    mine.Open();
    if (mine.LockRange(1, 1)) return 1;   // the parent's lock holds here too
    if (!mine.LockRange(5, 1)) return 2;  // left held at exit
    return 0;
  });
  EXPECT_EQ(WaitFor(child), 0);
  EXPECT_FALSE(IsByteLocked(path, 5));  // gone with the child
  EXPECT_TRUE(parent.LockRange(5, 1));
  parent.Close();
  SetDataEngine(processEngine);
}

}  // namespace
