#include <gtest/gtest.h>

#include "tableengine/storage/DataEngine.h"

namespace {

// The process's engine is activated once before any test runs, as the
// program does before it uses the engine; tests that need settings of their
// own install an engine of their own.
class ProcessEngineEnvironment : public ::testing::Environment {
public:
  void SetUp() override { GetDataEngine()->Activate("qvt_lock.lck"); }
};

::testing::Environment* const kProcessEngine = ::testing::AddGlobalTestEnvironment(new ProcessEngineEnvironment);

}  // namespace
