#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "tableengine/cursor/tests/CursorTestSupport.h"
#include "tableengine/sql/DataQuery.h"
#include "tableengine/sql/QueryStatement.h"
#include "tableengine/storage/tests/ExpressionTestSupport.h"

namespace qvt::test {

using exptest::CatchError;
using exptest::TRaisedError;

// A database on a temporary folder with statements made in it.
class SqlTest : public CursorTest {
protected:
  void TearDown() override {
    fStatements.clear();
    CursorTest::TearDown();
  }

  TQueryStatement& NewStatement() {
    fStatements.push_back(std::make_unique<TQueryStatement>(fDatabase));
    return *fStatements.back();
  }
  TQueryStatement& Parsed(const std::string& sql) {
    TQueryStatement& statement = NewStatement();
    statement.Parse(sql);
    return statement;
  }
  TQueryStatement& Prepared(const std::string& sql) {
    TQueryStatement& statement = NewStatement();
    statement.Prepare(sql);
    return statement;
  }
  // Executes without parameters and answers the plan text.
  std::string Plan(TQueryStatement& statement) {
    TDataCursor* result = nullptr;
    std::string plan;
    statement.Execute(result, 0, plan, true, nullptr, 0, nullptr);
    return plan;
  }

  std::vector<std::unique_ptr<TQueryStatement>> fStatements;
};

}  // namespace qvt::test
