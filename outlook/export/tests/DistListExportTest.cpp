#include "outlook/export/tests/ExportFixture.h"

#include "foundation/IniFile.h"
#include "outlook/OutlookServices.h"
#include "outlook/export/DistListEntries.h"
#include "outlook/export/DistListExport.h"

using namespace qvt::test;

namespace {

class DistListExport : public ExportTest {
protected:
  QString IniName() const { return Folder() + "/Settings.ini"; }
  TDistListExport Export() { return TDistListExport(*dm, IniName()); }
  // "name: member addresses" of each list of the folder, sorted.
  QStringList Lists() {
    QStringList r;
    for (const PMailItem& l : StoreItems(olDistributionList)) {
      QStringList members;
      for (const TMailListMember& m : l->Members()) members << m.Name + " <" + m.Address + ">";
      r << l->Property("DLName") + ": " + members.join(", ");
    }
    r.sort();
    return r;
  }
};

TEST_F(DistListExport, TheSameGroupTwiceLeavesOneListWithEachAddressOnce) {
  NamedMember("pat@example.org", "Pat Doe", {sports});
  NamedMember("PAT@EXAMPLE.ORG", "Pat Again", {sports});
  NamedMember("lee@example.org", "", {sports});
  for (bool lowLevel : {true, false}) {
    World.Settings.UseExtendedMAPI = lowLevel;
    ResetOutlookModule();
    EXPECT_TRUE(Export().CreateDistributionList(TOutlookFolder(), "Sports", true));
    ASSERT_EQ(Lists().size(), 1) << lowLevel;
    const QString list = Lists().first();
    EXPECT_EQ(list.count("pat@example.org", Qt::CaseInsensitive), 1) << list.toStdString();
    EXPECT_TRUE(list.contains("lee@example.org <lee@example.org>")) << list.toStdString();
  }
  TMemIniFile ini(IniName());
  EXPECT_EQ(ReadDistListEntryID(ini, "Sports"), StoreItems(olDistributionList).first()->EntryID());
  EXPECT_TRUE(World.Logged("Deleting old instance of the dist list"));
  EXPECT_EQ(progress.first(), "Creating Distribution List|Adding member to Distribution List: pat@example.org|1/3");
  EXPECT_EQ(hidden, (QList<bool>{false, false}));
}

TEST_F(DistListExport, AnEmptyGroupIsNotExported) {
  EXPECT_TRUE(Export().CreateDistributionList(TOutlookFolder(), "Art", true));
  EXPECT_EQ(Boxes(), QStringList{"There are no members in the group, Art.  It will not be exported"});
  EXPECT_TRUE(Lists().isEmpty());
}

TEST_F(DistListExport, ALargeGroupAsksFirstAndNoGoesOnWithTheNext) {
  for (int i = 0; i < 601; ++i) Member(QString("big%1@example.org").arg(i), {sports});
  NamedMember("art@example.org", "Art Fan", {art});
  World.Answer(TMessageAnswer::No);
  EXPECT_TRUE(Export().ExportGroups(TOutlookFolder(), {"Sports", "Art"}));
  ASSERT_EQ(Boxes().size(), 1);
  EXPECT_TRUE(Boxes().first().startsWith(QString("The group, Sports, contains %1 records.").arg(QLocale().toString(601))));
  EXPECT_TRUE(Boxes().first().contains(QString("more than %1 members.").arg(QLocale().toString(600))));
  EXPECT_EQ(Lists(), QStringList{"Art: Art Fan <art@example.org>"});
}

TEST_F(DistListExport, ACancelInTheSecondGroupLeavesTheThirdUntouched) {
  NamedMember("s@example.org", "S", {sports});
  NamedMember("a1@example.org", "A1", {art});
  NamedMember("a2@example.org", "A2", {art});
  NamedMember("c@example.org", "C", {chess});
  CancelAt = 2;  // the second member of Art
  EXPECT_FALSE(Export().ExportGroups(TOutlookFolder(), {"Sports", "Art", "Chess"}));
  EXPECT_EQ(Lists(), QStringList{"Sports: S <s@example.org>"});
  EXPECT_TRUE(World.Logged("Cancelled"));
  TMemIniFile ini(IniName());
  EXPECT_TRUE(ReadDistListEntryID(ini, "Chess").isEmpty());
}

TEST_F(DistListExport, AnUnresolvableAddressIsReportedAndTheRestSaved) {
  World.Settings.UseExtendedMAPI = false;
  NamedMember("good@example.org", "Good", {sports});
  const int bad = NamedMember("bad@example.org", "Bad", {sports});
  ASSERT_TRUE(Position(bad));
  dm->tblMain->Edit();
  dm->tblMain->FieldByName("Email")->SetAsString("not an address");
  dm->tblMain->Post();
  EXPECT_TRUE(Export().CreateDistributionList(TOutlookFolder(), "Sports", true));
  EXPECT_EQ(Boxes(), QStringList{"An error was encountered adding a member to your distribution list: "
                                 "Address Resolution Error"});
  EXPECT_EQ(progressErrors, 1);
  EXPECT_TRUE(World.Logged("Error1:Address Resolution Error"));
  EXPECT_EQ(Lists(), QStringList{"Sports: Good <good@example.org>"});
}

TEST_F(DistListExport, GroupNamesBecomeKeysOfTheirOwn) {
  TMemIniFile ini(IniName());
  const QStringList names = {"A=B [x]", "A_B _x_", "semi;colon", "line\nbreak", "#hash", " blank ", "100%"};
  for (int i = 0; i < names.size(); ++i) WriteDistListEntryID(ini, names.at(i), QString("ID%1").arg(i));
  ini.UpdateFile();
  TMemIniFile again(IniName());
  for (int i = 0; i < names.size(); ++i)
    EXPECT_EQ(ReadDistListEntryID(again, names.at(i)), QString("ID%1").arg(i)) << names.at(i).toStdString();
  EXPECT_EQ(again.ReadSections(), QStringList{"DistributionLists"});
  EXPECT_EQ(again.ReadSection("DistributionLists").size(), names.size());
}

TEST_F(DistListExport, AGroupWithAnUnsafeNameIsReplacedOnTheNextExport) {
  const int odd = Group("A=B [x]");
  NamedMember("o@example.org", "O", {odd});
  for (int run = 0; run < 2; ++run) EXPECT_TRUE(Export().CreateDistributionList(TOutlookFolder(), "A=B [x]", true));
  EXPECT_EQ(Lists(), QStringList{"A=B [x]: O <o@example.org>"});
}

}  // namespace
