#include <gtest/gtest.h>

#include "tableengine/storage/DataEngine.h"

namespace {

// The process's engine is installed and activated once before any test
// runs, as the program does before it uses the engine; tests that need
// settings of their own install an engine of their own and put this one back.
class ProcessEngineEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    fEngine.LoadLocales();
    fEngine.Activate("qvt_lock.lck");
    SetDataEngine(&fEngine);
  }
  void TearDown() override { SetDataEngine(nullptr); }

private:
  TDataEngine fEngine;
};

::testing::Environment* const kProcessEngine = ::testing::AddGlobalTestEnvironment(new ProcessEngineEnvironment);

}  // namespace
