#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <memory>

#include "foundation/FileRoutines.h"
#include "gui/memberdb/BlockedListAutoImport.h"
#include "memberdb/dmML.h"
#include "memberdb/tests/NewDatabaseFixture.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

using qvt::test::NewDatabaseTest;

class BlockedListAutoImportTest : public NewDatabaseTest {
protected:
  void SetUp() override {
    NewDatabaseTest::SetUp();
    QDir().mkpath(Folder("files"));
  }
  QString Write(const QString& name, const QByteArray& text, const QDateTime& modified) {
    QFile f(Folder("files") + name);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    EXPECT_TRUE(f.open(QIODevice::ReadWrite));
    EXPECT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
    return f.fileName();
  }
  bool Has(const QString& entry) {
    db->tblBlockedAddresses->SetFiltered(false);
    return db->tblBlockedAddresses->Locate("Email", entry, 0);
  }
  void Remove(const QString& entry) {
    ASSERT_TRUE(Has(entry));
    db->tblBlockedAddresses->Delete();
  }
  TDateTime Stored() const { return db->DatabaseProperties.LastAutoImportBlocking; }

  const QDateTime monday{QDate(2026, 6, 1), QTime(10, 0)}, tuesday{QDate(2026, 6, 2), QTime(10, 0)};
};

TEST_F(BlockedListAutoImportTest, ATextFileIsImportedOnceUntilItsDateChanges) {
  // A line that makes no entry does not stop the lines after it.
  const QString file = Write("Global.txt", "one@spam.example\r\nnot an entry\r\nspam2.example\r\n", monday);
  EXPECT_TRUE(AutoImportBlockingFile(*db, file, false));
  EXPECT_TRUE(Has("one@spam.example"));
  EXPECT_TRUE(Has("*@spam2.example"));
  EXPECT_EQ(Stored(), GetFileDate(file, false));
  EXPECT_FALSE(log.filter("AutoImportBlockingFile: sFilename: " + file).isEmpty());

  Remove("one@spam.example");
  EXPECT_TRUE(AutoImportBlockingFile(*db, file, false));  // unchanged: not again
  EXPECT_FALSE(Has("one@spam.example"));

  Write("Global.txt", "one@spam.example\r\n", tuesday);
  EXPECT_TRUE(AutoImportBlockingFile(*db, file, false));
  EXPECT_TRUE(Has("one@spam.example"));
  EXPECT_TRUE(Has("*@spam2.example"));  // only ever adds
  EXPECT_EQ(Stored(), GetFileDate(file, false));
  EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(BlockedListAutoImportTest, AFileThatGivesNothingLeavesTheListAndTheDate) {
  const QString good = Write("Global.txt", "one@spam.example\r\n", monday);
  ASSERT_TRUE(AutoImportBlockingFile(*db, good, false));
  const TDateTime stored = Stored();
  const int rows = db->tblBlockedAddresses->RecordCount();
  struct Case {
    const char* Name;
    QByteArray Text;
  } cases[] = {
      {"empty.txt", ""},
      {"words.txt", "no entries here\r\nnone\r\n"},
      {"sheet.csv", "Email\r\nann@spam.example\r\n"},  // no reader of formatted files installed here
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    log.clear();
    EXPECT_FALSE(AutoImportBlockingFile(*db, Write(c.Name, c.Text, tuesday), false));
    EXPECT_EQ(Stored(), stored);
    EXPECT_EQ(db->tblBlockedAddresses->RecordCount(), rows);
    EXPECT_FALSE(log.filter("AutoImportBlockingFile: Error: ").isEmpty());
  }
  // A missing file and an empty name do nothing.
  EXPECT_TRUE(AutoImportBlockingFile(*db, Folder("files") + "missing.txt", false));
  EXPECT_TRUE(AutoImportBlockingFile(*db, QString(), false));
  EXPECT_EQ(Stored(), stored);
  EXPECT_TRUE(boxes.texts.isEmpty());  // without ShowMessages no box
}

}  // namespace
