#include <gtest/gtest.h>

#include <QStringList>
#include <memory>

#include "tableengine/sql/LORNEXQuery.h"
#include "tableengine/sql/tests/TableTestSupport.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/tests/FaultFileLayer.h"

namespace qvt::test {
namespace {

// SQL commits under the power-cut model (what was not synced is lost): a
// plain COMMIT and an autocommitted change are synced while the engine's
// SyncCommits is on; with it off only COMMIT FLUSH is.
class SqlCommitSyncTest : public TableTest {
protected:
  // Runs the script on a new empty Members table, cuts the power once the
  // engine is shut down, and answers the names the table holds then.
  QStringList NamesAfterPowerCut(bool syncCommits, const QString& script) {
    CreateMembers();
    auto layer = std::make_shared<TFaultFileLayer>();
    fEngine->Core().Files(false).SetFileLayer(layer);
    layer->Watch(Folder());
    fEngine->Core().SyncCommits = syncCommits;
    {
      auto query = std::make_unique<TLORNEXQuery>();
      query->SetDatabaseName(FolderName());
      query->SetSQLText(script);
      query->ExecSQL();
    }
    ShutdownEngine();
    layer->Crash();
    fEngine = GetEngine();
    auto table = NewTable();
    table->Open();
    const QStringList names = Names(*table);
    table->Close();
    return names;
  }
};

TEST_F(SqlCommitSyncTest, CommitsSurviveAPowerCutAsTheSyncSettingPromises) {
  const QString insertTwo = QStringLiteral(
      "INSERT INTO Members (ID, Name) VALUES (1, 'Ann');\n"
      "INSERT INTO Members (ID, Name) VALUES (2, 'Bob');\n");
  const struct {
    const char* Name;
    bool SyncCommits;
    QString Script;
    QStringList Expected;
  } cases[] = {
      {"autocommitted inserts", true, insertTwo, {QStringLiteral("Ann"), QStringLiteral("Bob")}},
      {"plain COMMIT", true, QStringLiteral("START TRANSACTION;\n") + insertTwo + QStringLiteral("COMMIT;\n"),
       {QStringLiteral("Ann"), QStringLiteral("Bob")}},
      {"COMMIT FLUSH without the setting", false,
       QStringLiteral("START TRANSACTION;\n") + insertTwo + QStringLiteral("COMMIT FLUSH;\n"),
       {QStringLiteral("Ann"), QStringLiteral("Bob")}},
      {"plain COMMIT without the setting", false,
       QStringLiteral("START TRANSACTION;\n") + insertTwo + QStringLiteral("COMMIT;\n"), {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NamesAfterPowerCut(c.SyncCommits, c.Script), c.Expected) << c.Name;
    ShutdownEngine();
    std::filesystem::remove_all(Folder());
    std::filesystem::create_directories(PrivateFolder());
    fEngine = GetEngine();
    GetDefaultSession()->SetPrivateDir(QString::fromStdString(PrivateFolder()));
  }
}

}  // namespace
}  // namespace qvt::test
