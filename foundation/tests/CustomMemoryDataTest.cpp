#include <gtest/gtest.h>

#include <QFile>

#include "foundation/CustomMemoryData.h"
#include "foundation/IniFile.h"
#include "foundation/tests/TempFolderTest.h"

namespace {

// A store over one file, as the group information cache sets it up.
class TFileMemoryData : public TXCustomMemoryData {
public:
  explicit TFileMemoryData(const QString& FileName) {
    SetFileName(FileName);
    OpenStore();
  }
};

}  // namespace

class CustomMemoryData : public TempFolderTest {};

TEST_F(CustomMemoryData, KeysIgnoreCaseAndChangesReachTheFileWhenClosed) {
  const QString file = Path("cache.ini");
  {
    TFileMemoryData data(file);
    EXPECT_TRUE(data.IsStoreOpen());
    data.WriteString("Count", "Group_5", "12");
    EXPECT_EQ(data.ReadString("count", "GROUP_5"), "12");
    EXPECT_EQ(data.EntryCount(), 1);
    data.WriteInteger("COUNT", "group_5", 13);
    EXPECT_EQ(data.EntryCount(), 1);
    data.WriteString("Plain", "", "p");
    EXPECT_EQ(TXCustomMemoryData::MakeKey("Plain", ""), "PLAIN");
    EXPECT_EQ(TXCustomMemoryData::MakeKey("Count", "Group_5"), "COUNT~GROUP_5");
  }
  TMemIniFile ini(file);
  EXPECT_EQ(ini.ReadString("Group_5", "Count", "-"), "13");
  EXPECT_EQ(ini.ReadString("XData", "Plain", "-"), "p");
}

TEST_F(CustomMemoryData, EmptyValueRemovesTheEntryAndTheKey) {
  const QString file = Path("cache.ini");
  {
    TFileMemoryData data(file);
    data.WriteString("A", "S", "1");
    data.WriteString("B", "S", "2");
    data.WriteString("A", "S", "");
    EXPECT_EQ(data.EntryCount(), 1);
    data.ClearCache();
    EXPECT_EQ(data.ReadString("A", "S"), "");
    EXPECT_EQ(data.ReadString("B", "S"), "2");
  }
  TMemIniFile ini(file);
  EXPECT_FALSE(ini.ValueExists("S", "A"));
  EXPECT_EQ(ini.ReadString("S", "B", "-"), "2");
}

TEST_F(CustomMemoryData, ValueOnlyInTheFileIsRememberedAsTheLastValueAlone) {
  const QString file = Write("cache.ini", "[S]\nOnDisk=7\nOther=8\n");
  TFileMemoryData data(file);
  EXPECT_EQ(data.ReadInteger("ondisk", "s", -1), 7);
  EXPECT_EQ(data.EntryCount(), 0);
  // The second read is answered from the last value, not from the file.
  data.DeleteFromStore("OnDisk", "S");
  EXPECT_EQ(data.ReadString("OnDisk", "S"), "7");
  EXPECT_EQ(data.ReadString("Other", "S"), "8");
  EXPECT_EQ(data.ReadString("OnDisk", "S"), "");
  EXPECT_EQ(data.ReadInteger("Other", "S", -1), 8);
  EXPECT_EQ(data.ReadInteger("Missing", "S", -1), -1);
}

TEST_F(CustomMemoryData, ReloadEmptiesCacheAndFile) {
  const QString file = Path("cache.ini");
  TFileMemoryData data(file);
  data.WriteDateTime("When", "S", 45000.5);
  EXPECT_DOUBLE_EQ(data.ReadDateTime("When", "S", 0), 45000.5);
  data.CloseStore();
  EXPECT_TRUE(QFile::exists(file));
  data.OpenStore();
  data.Reload();
  EXPECT_EQ(data.EntryCount(), 0);
  EXPECT_DOUBLE_EQ(data.ReadDateTime("When", "S", -1), -1);
  EXPECT_TRUE(data.IsStoreOpen());
  data.CloseStore();
  EXPECT_FALSE(QFile::exists(file));  // deleted, and nothing written since
}

TEST_F(CustomMemoryData, WithoutAFileNameValuesLiveInMemoryOnly) {
  TXCustomMemoryData data;
  data.OpenStore();
  EXPECT_FALSE(data.IsStoreOpen());
  data.WriteString("", "S", "ignored");
  EXPECT_EQ(data.EntryCount(), 0);
  data.WriteString("K", "", "v");
  EXPECT_EQ(data.ReadString("k", ""), "v");
  data.Reload();
  EXPECT_EQ(data.ReadString("K", ""), "");
}
