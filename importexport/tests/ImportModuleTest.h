#pragma once

#include <QStringList>

#include <gtest/gtest.h>

#include "foundation/UserMessages.h"
#include "importexport/dmImportWithSM.h"
#include "memberdb/MainWindowServices.h"
#include "tableengine/sql/LORNEXEngine.h"

namespace qvt::test {

// Tests of the import data module: the user messages are recorded (and
// answered OK), the module's program-wide values start empty, and the
// engine's in-memory table is dropped at the end.
class ImportModuleTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetUserMessageHook([this](TMessageKind, const QString& text, TMessageButtons, QWidget*) {
      messages << text;
      return TMessageAnswer::OK;
    });
    ImportModuleSettings() = {};
  }
  void TearDown() override {
    SetUserMessageHook({});
    ImportModuleSettings() = {};
    MainWindowServices() = {};
    ShutdownEngine();
  }

  QStringList messages;
};

}  // namespace qvt::test
