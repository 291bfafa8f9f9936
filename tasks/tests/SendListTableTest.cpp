#include <QFileInfo>

#include "tableengine/sql/LORNEXFieldDefs.h"
#include "tasks/SendListTable.h"
#include "tasks/tests/TaskTablesFixture.h"

namespace qvt::test {
namespace {

class SendListTableTest : public TaskTablesTest {
protected:
  TLORNEXTable& List(int which = 0) { return GetSendListTable(*dm, which); }
  void AddRow(const QString& email, int status, int which = 0) {
    TLORNEXTable& t = List(which);
    t.Append();
    t.FieldByName("Email")->SetAsString(email);
    t.FieldByName("SendStatus")->SetAsInteger(status);
    t.Post();
  }
  // "email=status" of every row in Index order.
  QStringList Rows(int which = 0) {
    QStringList rows;
    TLORNEXTable& t = List(which);
    for (t.First(); !t.Eof(); t.Next())
      rows << t.FieldByName("Email")->AsString() + "=" + t.FieldByName("SendStatus")->AsString();
    return rows;
  }
  // A list in the layout of an older version: no BatchID and no Date.
  QString MakeOldList(std::uint16_t version, const QList<QPair<QString, int>>& rows) {
    const QString path = Folder() + "/qvt_send_task_old.dat";
    TLORNEXTable t;
    t.SetTableName(path);
    t.FieldDefs().Add("Index", ftAutoInc);
    t.FieldDefs().Add("Email", ftString, 80);
    t.FieldDefs().Add("FullName", ftString, 50);
    t.FieldDefs().Add("PersonalizedFields", ftMemo);
    t.FieldDefs().Add("SendStatus", ftInteger);
    t.FieldDefs().Add("UserID", ftInteger);
    t.IndexDefs().Add(QString(), "Index", ixPrimary | ixUnique);
    t.CreateTable(0, version);
    t.Open();
    for (const auto& [email, status] : rows) {
      t.Append();
      t.FieldByName("Email")->SetAsString(email);
      t.FieldByName("SendStatus")->SetAsInteger(status);
      t.Post();
    }
    t.Close();
    return path;
  }
};

TEST_F(SendListTableTest, ANewListIsCreatedWithAFreeNameAndReopenedWithItsRows) {
  const QString first = CreateOrLoadSendMailTable(*dm, 0, QString(), false);
  EXPECT_EQ(first, Folder() + "/qvt_send_task.dat");
  EXPECT_TRUE(List().Active());
  EXPECT_EQ(List().GetUserMajorVersion(), kSendListUserVersion);
  for (const char* field : {"Index", "Email", "FullName", "PersonalizedFields", "SendStatus", "BatchID", "UserID",
                            "Date"})
    EXPECT_NE(List().FindField(field), nullptr) << field;
  AddRow("a@example.com", ssDelivered);
  // The sending copy gets a list of its own, exclusively.
  const QString second = CreateOrLoadSendMailTable(*dm, 1, QString(), true);
  EXPECT_NE(second, first);
  EXPECT_TRUE(QFileInfo(second).fileName().startsWith("qvt_send_task"));
  EXPECT_TRUE(List(1).Exclusive());
  EXPECT_TRUE(List(1).IsEmpty());
  CloseSendListTable(*dm, 0, false);
  EXPECT_EQ(CreateOrLoadSendMailTable(*dm, 0, first, false), first);
  EXPECT_EQ(Rows(), QStringList({"a@example.com=5"}));
  CloseSendListTable(*dm, 1, true);
  EXPECT_FALSE(QFileInfo::exists(second));
  // A path that names no file yet makes the list there.
  const QString named = Folder() + "/qvt_send_task_named.dat";
  EXPECT_EQ(CreateOrLoadSendMailTable(*dm, 1, named, true), named);
  EXPECT_TRUE(QFileInfo::exists(named));
}

TEST_F(SendListTableTest, AListOfAnOldVersionIsUpgradedAndItsStatusCodesConverted) {
  const QString path = MakeOldList(1400, {{"undeliverable@example.com", 6}, {"failed@example.com", 9},
                                          {"delivered@example.com", 5}});
  ASSERT_EQ(CreateOrLoadSendMailTable(*dm, 0, path, false), path);
  EXPECT_EQ(List().GetUserMajorVersion(), kSendListUserVersion);
  EXPECT_NE(List().FindField("BatchID"), nullptr);
  EXPECT_EQ(Rows(), QStringList({"undeliverable@example.com=4", "failed@example.com=2", "delivered@example.com=5"}));
  // A second open leaves the converted codes alone.
  CloseSendListTable(*dm, 0, false);
  ASSERT_EQ(CreateOrLoadSendMailTable(*dm, 0, path, false), path);
  EXPECT_EQ(Rows(), QStringList({"undeliverable@example.com=4", "failed@example.com=2", "delivered@example.com=5"}));
}

TEST_F(SendListTableTest, AListOfANewerOldVersionIsUpgradedWithItsCodesKept) {
  const QString path = MakeOldList(1600, {{"removed@example.com", 9}, {"pending@example.com", 0}});
  ASSERT_EQ(CreateOrLoadSendMailTable(*dm, 0, path, false), path);
  EXPECT_EQ(List().GetUserMajorVersion(), kSendListUserVersion);
  EXPECT_EQ(Rows(), QStringList({"removed@example.com=9", "pending@example.com=0"}));
  AddRow("new@example.com", ssPending);
  TLORNEXTable& t = List();
  ASSERT_TRUE(t.Locate("Email", "new@example.com", 0));
  EXPECT_EQ(t.FieldByName("BatchID")->AsInteger(), 0);
}

TEST_F(SendListTableTest, ClearingEmptiesTheListAndAnUnopenableOneReportsFailure) {
  ASSERT_FALSE(CreateOrLoadSendMailTable(*dm, 0, QString(), false).isEmpty());
  for (int i = 0; i < 20; ++i) AddRow(QStringLiteral("m%1@example.com").arg(i), ssPending);
  EXPECT_TRUE(ClearSendListTable(*dm, 0, true));
  EXPECT_TRUE(List().IsEmpty());
  EXPECT_TRUE(messages.isEmpty());
  // A folder that does not exist: no list, a warning.
  EXPECT_EQ(CreateOrLoadSendMailTable(*dm, 1, Folder() + "/missing/list.dat", false), "");
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("An error was encountered creating your temporary tables: "));
}

}  // namespace
}  // namespace qvt::test
