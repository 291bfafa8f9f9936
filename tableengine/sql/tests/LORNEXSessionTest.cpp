#include <gtest/gtest.h>

#include "tableengine/sql/tests/ComponentTestSupport.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/DataSession.h"
#include "tableengine/storage/EnginePaths.h"
#include "tableengine/storage/OSSystem.h"

namespace qvt::test {
namespace {

using SessionComponent = ComponentTest;

TEST_F(SessionComponent, ActivatingANamedSessionActivatesTheEngineAndTheDefaultSessionFirst) {
  std::vector<QString> order;
  fEngine->OnStartup = [&](TComponent*) { order.push_back(QStringLiteral("engine")); };
  GetDefaultSession()->OnStartup = [&](TComponent*) { order.push_back(QStringLiteral("Default")); };
  TLORNEXSession audit;
  audit.SetSessionName(QStringLiteral("Audit"));
  audit.OnStartup = [&](TComponent*) { order.push_back(QStringLiteral("Audit")); };
  audit.SetActive(true);
  EXPECT_EQ(order, (std::vector<QString>{"engine", "Audit", "Default"}));
  EXPECT_TRUE(GetDefaultSession()->Active());
  ASSERT_TRUE(audit.Active());
  EXPECT_NE(audit.Core(), GetDefaultSession()->Core());
  EXPECT_EQ(fEngine->Core().SessionCount(), 2u);
  EXPECT_EQ(DatabaseErrorOf([&] { audit.SetSessionName(QStringLiteral("Other")); }),
            "Cannot perform this operation on an active session");
  audit.SetActive(false);
  EXPECT_EQ(fEngine->Core().SessionCount(), 1u);
}

TEST_F(SessionComponent, NamesAreUniqueWithoutRegardToCaseAndRequired) {
  TLORNEXSession session;
  EXPECT_EQ(DatabaseErrorOf([&] { session.SetSessionName(QStringLiteral("default")); }),
            "Session name 'default' already exists");
  EXPECT_EQ(DatabaseErrorOf([&] { session.SetActive(true); }), "Session name is missing");
  EXPECT_FALSE(session.Active());
}

TEST_F(SessionComponent, AutomaticNamesComeFromTheComponentNameAndNumber) {
  TComponent form;
  auto* session = new TLORNEXSession(&form);
  session->SetName(QStringLiteral("Session1"));
  session->SetAutoSessionName(true);
  EXPECT_EQ(session->SessionName(), "Session1_1");
  EXPECT_EQ(DatabaseErrorOf([&] { session->SetSessionName(QStringLiteral("X")); }),
            "Cannot perform this operation on the active auto-session");
  session->SetName(QStringLiteral("Lists"));
  EXPECT_EQ(session->SessionName(), "Lists_1");
  EXPECT_EQ(DatabaseErrorOf([&] { new TLORNEXSession(&form); }), "This auto-session already exists");
  auto* database = new TLORNEXDatabase(&form);
  EXPECT_EQ(database->Session(), GetDefaultSession());
  session->SetName(QStringLiteral("Other"));
  EXPECT_EQ(database->SessionName(), "Other_1");
  EXPECT_EQ(database->Session(), session);
}

TEST_F(SessionComponent, SettingsReachAnActiveCoreSessionAtOnce) {
  TLORNEXSession* session = GetDefaultSession();
  session->SetProgressSteps(150);
  EXPECT_EQ(session->ProgressSteps(), 20);
  session->SetLockRetryCount(3);
  session->SetActive(true);
  TDataSession* core = session->Core();
  EXPECT_EQ(core->LockRetryCount(), 3);
  session->SetProgressSteps(0);
  EXPECT_EQ(core->GetProgressStep(), 100);
  session->SetLockProtocol(lpOptimistic);
  EXPECT_EQ(core->LockProtocol(), 1);
  session->SetStrictChangeDetection(true);
  session->SetForceBufferFlush(true);
  session->SetLockWaitTime(7);
  EXPECT_TRUE(core->StrictChangeDetection());
  EXPECT_TRUE(core->ForceBufferFlush());
  EXPECT_EQ(core->LockWaitTime(), 7);
  session->SetPrivateDir(QString::fromStdString(Folder()));
  EXPECT_EQ(core->GetPrivateDirectory(), Folder() + "/");
}

// Temporary tables never land in the current folder: an empty PrivateDir
// means the engine's per-user folder, at activation and when set later.
TEST_F(SessionComponent, AnEmptyPrivateDirKeepsThePerUserFolder) {
  const std::string perUser = AddTrailingDelimiter(GetTempDir());
  ASSERT_NE(perUser, AddTrailingDelimiter(GetCurrentDir()));
  TLORNEXSession audit;
  audit.SetSessionName(QStringLiteral("Audit"));
  audit.SetActive(true);
  EXPECT_EQ(audit.Core()->GetPrivateDirectory(), perUser);
  audit.SetPrivateDir(QString::fromStdString(Folder()));
  EXPECT_EQ(audit.Core()->GetPrivateDirectory(), Folder() + "/");
  audit.SetPrivateDir(QString());
  EXPECT_EQ(audit.Core()->GetPrivateDirectory(), perUser);
  audit.SetActive(false);
}

TEST_F(SessionComponent, PasswordsNeedAnActiveSessionAndAreKeptOnce) {
  TLORNEXSession* session = GetDefaultSession();
  EXPECT_EQ(DatabaseErrorOf([&] { session->AddPassword(QStringLiteral("x")); }),
            "Cannot perform this operation on an inactive session");
  session->SetActive(true);
  session->AddPassword(QStringLiteral("secret"));
  session->AddPassword(QStringLiteral("secret"));
  EXPECT_EQ(session->Core()->ActivePasswordCount(), 1u);
  session->RemovePassword(QStringLiteral("secret"));
  EXPECT_EQ(session->Core()->ActivePasswordCount(), 0u);
}

TEST_F(SessionComponent, AnUnansweredPasswordRequestFailsTheOpen) {
  TLORNEXDatabase* database = Database();
  TLORNEXSession* session = GetDefaultSession();
  {
    auto* cursor = new TDataCursor(database->Core());
    cursor->SetTableName("Secret");
    cursor->Exclusive = true;
    std::vector<TFieldDescriptor> fields(1);
    fields[0].SetFieldNumber(1);
    fields[0].SetName("ID");
    fields[0].SetDataType(dtInteger);
    TIndexDescriptors indexes{};
    TNewTableValues values;
    values.Encrypted = true;
    values.Password = "pw";
    cursor->CreateTable(indexes, 0, fields, values);
    delete cursor;
  }
  session->RemoveAllPasswords();
  auto open = [&] {
    auto* cursor = new TDataCursor(database->Core());
    cursor->SetTableName("Secret");
    try {
      cursor->OpenCursor();
    } catch (...) {
      delete cursor;
      throw;
    }
    delete cursor;
  };
  EXPECT_EQ(EngineCodeOf(open), LORNEX_NOTSUFFTABLERIGHTS);
  int asked = 0;
  session->OnPassword = [&](TLORNEXSession* sender, bool& again) {
    ++asked;
    sender->AddPassword(QStringLiteral("pw"));
    again = true;
  };
  EXPECT_EQ(EngineCodeOf(open), 0);
  EXPECT_EQ(asked, 1);
}

TEST_F(SessionComponent, DatasetsNamingTheInMemoryDatabaseShareOneDatabase) {
  TLORNEXSession* session = GetDefaultSession();
  TLORNEXDatabase* first = session->OpenDatabase(QStringLiteral("Memory"));
  TLORNEXDatabase* second = session->OpenDatabase(QStringLiteral("memory"));
  EXPECT_EQ(first, second);
  EXPECT_TRUE(first->MadeBySession());
  EXPECT_TRUE(first->Core()->IsMemory());
  EXPECT_EQ(first->UseCount(), 2);
  session->SetKeepConnections(false);
  first->SetKeepConnection(false);
  session->CloseDatabase(first);
  EXPECT_TRUE(first->Connected());
  EXPECT_EQ(session->Databases().size(), 1u);
  session->CloseDatabase(second);
  EXPECT_TRUE(session->Databases().empty());
}

TEST_F(SessionComponent, AKeptConnectionStaysOpenAfterItsLastDataset) {
  TLORNEXSession* session = GetDefaultSession();
  const QString path = QString::fromStdString(Folder());
  TLORNEXDatabase* database = session->OpenDatabase(path);
  EXPECT_EQ(database->Directory(), path);
  session->CloseDatabase(database);
  ASSERT_EQ(session->Databases().size(), 1u);
  EXPECT_TRUE(database->Connected());
  EXPECT_EQ(database->UseCount(), 0);
}

}  // namespace
}  // namespace qvt::test
