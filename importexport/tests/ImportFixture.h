#pragma once

#include <QStringList>

#include "importexport/ImportContext.h"
#include "memberdb/CustomFields.h"
#include "memberdb/MemberRecordServices.h"
#include "memberdb/tests/ListCommandsFixture.h"

namespace qvt::test {

// A real member database with groups Sports, Art and Chess, and an import
// context over it that records each transaction step with the number of
// member rows and removed-list rows at that moment. The list commands store
// custom values through the member database's service, as in the program.
class ImportTest : public ListCommandsTest {
protected:
  void SetUp() override {
    ListCommandsTest::SetUp();
    MemberRecordServices().SetCustomFieldsOfCurrentUser = &StoreCustomFieldsOfCurrentUser;
    context = std::make_unique<TImportContext>(TImportContext{*dm, {}, {}});
    context->TransactionObserver = [this](const QString& Step) {
      steps << QStringLiteral("%1:%2:%3").arg(Step).arg(dm->tblMain->RecordCount()).arg(dm->tblRemoved->RecordCount());
    };
  }
  void TearDown() override {
    context.reset();
    MemberRecordServices().SetCustomFieldsOfCurrentUser = {};
    ListCommandsTest::TearDown();
  }
  QString Email(int id) { return MemberText(id, "Email"); }

  std::unique_ptr<TImportContext> context;
  QStringList steps;
};

}  // namespace qvt::test
