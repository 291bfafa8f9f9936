#pragma once

#include <QStringList>

#include "importexport/ImportContext.h"
#include "importexport/ImportRoutines.h"
#include "memberdb/CustomFields.h"
#include "memberdb/MemberRecordServices.h"
#include "memberdb/tests/ListCommandsFixture.h"

namespace qvt::test {

// The options of a subscribing import into Group with a progress and the
// summary in SummaryMode.
inline TImportFileOptions SubscribeImportOptions(const QString& Group, int SummaryMode = 0) {
  TImportFileOptions o;
  o.Action = iaSubscribe;
  o.Group = Group;
  o.SummaryMode = SummaryMode;
  o.ShowProgress = true;
  o.ProgressCaption = "Importing Addresses";
  o.SourceTag = "tag";
  return o;
}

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
