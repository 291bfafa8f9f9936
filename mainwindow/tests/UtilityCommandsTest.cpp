#include <gtest/gtest.h>

#include "mainwindow/EmailSoftware.h"
#include "mainwindow/UtilityCommands.h"
#include "mainwindow/tests/SettingsStoreFixture.h"
#include "outlook/FolderMailStore.h"
#include "platform/RegistryStore.h"

namespace {

TEST(QuickButtonFlags, AShortValueTurnsOnlyItsOnesOnAndAnEmptyOneKeepsTheFlags) {
  TQuickButtonFlags flags{};
  flags.fill(true);
  SetQuickButtonFlags(flags, "101");
  EXPECT_EQ(GetQuickButtonFlags(flags), "101000000000000000000");
  EXPECT_TRUE(flags[0]);
  EXPECT_FALSE(flags[1]);
  EXPECT_TRUE(flags[2]);
  for (std::size_t i = 3; i < flags.size(); ++i) EXPECT_FALSE(flags[i]) << i;
  SetQuickButtonFlags(flags, "");
  EXPECT_EQ(GetQuickButtonFlags(flags), "101000000000000000000");
  // Only "1" counts as on; characters past the 21st are ignored.
  SetQuickButtonFlags(flags, "1x1 11111111111111111111111");
  EXPECT_EQ(GetQuickButtonFlags(flags), "101011111111111111111");
}

TEST(ColumnFieldTag, NamesBecomeColumnFieldsWithUnderscores) {
  const struct {
    QString Name, Tag;
  } cases[] = {
      {"", ""},
      {"First Name", "%Column:First_Name%"},
      {"  ZIP ", "%Column:ZIP%"},
      {"Member Since Date", "%Column:Member_Since_Date%"},
  };
  for (const auto& c : cases) EXPECT_EQ(MakeColumnFieldTag(c.Name), c.Tag) << c.Name.toStdString();
}

TEST(EmailSoftware, TheClientNameGivesTheCode) {
  const struct {
    QString Client;
    int Code;
  } cases[] = {{"", 0},
               {"Eudora", 4},
               {"Outlook Express", 3},
               {"Microsoft Outlook", 1},
               {"Windows Mail", 2},
               {"windows live mail", 2},
               {"Mozilla Thunderbird", 5}};
  for (const auto& c : cases) EXPECT_EQ(EmailSoftwareOfClientName(c.Client), c.Code) << c.Client.toStdString();
}

TEST(EmailSoftware, EachChoiceCaptionsAndShowsItsCommands) {
  struct TCase {
    int Kind;
    bool BookVisible;
    QString BookCaption;  // '' : not set
    bool Sync, MailVisible;
    QString MailCaption, MailHintPart;
    bool OutlookOnly;
  };
  const TCase cases[] = {
      {0, false, "", false, false, "", "", false},
      {1, false, "Add from Outlook Contacts...", true, true, "Add from Outlook", "your Outlook folders", true},
      {2, true, "Add from Windows Contacts...", false, true, "Add from Windows Mail", "your Windows Mail Inbox", false},
      {3, true, "Add from Windows Address Book...", false, true, "Add from OE", "your Outlook Express folders", false},
      {4, true, "Add from Eudora Address Book...", false, true, "Add from Email", "of your email software", false},
      {5, false, "", false, true, "Add from Email", "of your email software", false},
      {6, false, "", false, true, "Add from Email", "of your email software", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Kind);
    const TActionChanges r = EmailSoftwareRules(c.Kind);
    EXPECT_EQ(r.at("actAddFromAddressBook").Visible, c.BookVisible);
    EXPECT_EQ(r.at("actAddFromAddressBook").Caption.value_or(""), c.BookCaption);
    EXPECT_EQ(r.at("actSyncWithOutlook").Visible, c.Sync);
    EXPECT_EQ(r.at("actAddFromOutlook").Visible, c.MailVisible);
    EXPECT_EQ(r.at("actAddFromOutlook").Caption.value_or(""), c.MailCaption);
    EXPECT_TRUE(r.at("actAddFromOutlook").Hint.value_or("").contains(c.MailHintPart));
    EXPECT_EQ(r.at("actAddMemberToContacts").Visible, c.OutlookOnly);
    EXPECT_EQ(r.at("actFindMemberInOutlook").Visible, c.OutlookOnly);
  }
}

// The machine's registry and mail store are the test's own.
class DetectEmailSoftwareTest : public SettingsStoreTest {
protected:
  void TearDown() override {
    TRegistryStore::Default().DeleteKey(TRegRoot::LocalMachine, "Software\\Clients\\Mail");
    SettingsStoreTest::TearDown();
  }
};

TEST_F(DetectEmailSoftwareTest, NothingFoundIsNoneAndTheFolderStoreCountsAsOutlook) {
  const QString root = Path("store");
  EXPECT_EQ(DetectEmailSoftware(root), 0);
  EXPECT_FALSE(QFileInfo::exists(root)) << "detecting made a store";
  OpenFolderMailClient(root);
  EXPECT_EQ(DetectEmailSoftware(root), 1);
  // A default client named in the registry wins.
  ASSERT_TRUE(TRegistryStore::Default().WriteValue(TRegRoot::LocalMachine, "Software\\Clients\\Mail", "",
                                                   "Mozilla Thunderbird"));
  EXPECT_EQ(DetectEmailSoftware(root), 5);
  EXPECT_EQ(DetectEmailSoftware(Path("nowhere")), 5);
}

TEST(SearchPanelLayout, TheFieldComboKeepsItsBoundsAndTheRangeSplitsTheValues) {
  TSearchPanelMetrics m;
  m.PanelWidth = 1000;
  m.ComboLeft = 10;
  m.ValueLeft = 10;
  m.SearchWidth = 75;
  m.ClearWidth = 75;
  m.ResultsLeft = 10;
  TSearchPanelLayout l = SearchPanelLayout(m);
  EXPECT_EQ(l.ComboWidth, 350);  // at most 350
  EXPECT_EQ(l.ValueWidth, 350);
  EXPECT_EQ(l.SearchLeft, 368);
  EXPECT_EQ(l.ClearLeft, 449);
  EXPECT_TRUE(l.ClearVisible);
  EXPECT_EQ(l.ResultsWidth, 974);
  m.PanelWidth = 300;  // 300 - 150 - 10 - 24 = 116: at least 200
  l = SearchPanelLayout(m);
  EXPECT_EQ(l.ComboWidth, 200);
  EXPECT_FALSE(l.ClearVisible);  // 218 + 75 + 6 + 75 > 300
  m.Range = true;  // at least 294 with a range
  m.AndLabelWidth = 30;
  l = SearchPanelLayout(m);
  EXPECT_EQ(l.ComboWidth, 294);
  EXPECT_EQ(l.ValueWidth, (294 - 30 - 16) / 2);
  EXPECT_EQ(l.AndLabelLeft, 10 + l.ValueWidth + 8);
  EXPECT_EQ(l.SecondValueLeft + l.ValueWidth, 304);  // ends at the combo's right edge
}

TEST(GroupPanelLayout, TheDisplayAndButtonFollowThePanelsPlace) {
  TGroupPanelMetrics m;
  m.PanelWidth = 300;
  m.PanelHeight = 500;
  m.Heading = QRect(8, 6, 100, 20);
  m.ButtonWidth = 90;
  m.ButtonHeight = 25;
  m.OnLeft = true;
  TGroupPanelLayout l = GroupPanelLayout(m);
  EXPECT_EQ(l.Display, QRect(8, 34, 288, 500 - 25 - 8 - 34));
  EXPECT_EQ(l.Button, QPoint(206, 475));
  m.ButtonVisible = false;
  EXPECT_EQ(GroupPanelLayout(m).Display.bottom() + 1, 500);

  m.OnLeft = false;
  m.ButtonVisible = true;
  m.PanelWidth = 1200;
  m.PanelHeight = 180;
  m.TreeBottom = 150;
  l = GroupPanelLayout(m);
  EXPECT_EQ(l.Display, QRect(116, 6, 400, 168));  // at most 400 wide
  EXPECT_EQ(l.Button, QPoint(524, 6 + 150 + 1 - 25));
  m.PanelWidth = 500;
  EXPECT_EQ(GroupPanelLayout(m).Display.width(), 500 - 116 - 98);
}

}  // namespace
