/*
 * Checks the group cloud page: how names are sized, coloured, faded and escaped, and when the page
 * is written at all. The fixture pins the clock so that ages are repeatable, points the settings
 * at the test folder, and fills both the tables and the group information cache with matching
 * groups. Parse then reads the page back as XML, so a badly escaped name surfaces as a parse error
 * or as wrong text.
 */
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include "foundation/IniFile.h"
#include "foundation/SettingsFolder.h"
#include "memberdb/GroupCloud.h"
#include "memberdb/GroupInformationCache.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/tests/MemberListFixture.h"
#include "testsupport/FixedClock.h"

namespace qvt::test {
namespace {

const QDateTime kNow(QDate(2026, 6, 1), QTime(12, 0));

// What the page says of one name in the cloud or the legend.
struct TCloudItem {
  QString Text, Title;
  int Size = 0;
  QString Color;
};

class GroupCloudTest : public MemberListTest {
protected:
  void SetUp() override {
    MemberListTest::SetUp();
    clock = std::make_unique<ScopedFixedClock>(kNow);
    SetDatabaseSettings(Folder() + "/", true);
    dm->DatabaseOpen = true;
    dm->DatabaseProperties.DatabaseName = "Tom & Jerry's <List>";
    RefreshGroupInformationCache(GroupInformationCache());
  }
  void TearDown() override {
    // The cache is reached through a free function rather than through dm, so it is refreshed at
    // both ends to keep one test's groups out of the next.
    RefreshGroupInformationCache(GroupInformationCache());
    SetDatabaseSettings(QString(), false);
    clock.reset();
    MemberListTest::TearDown();
  }
  // A group of Count members whose cached information says Movement and LastJoin.
  int Group(const QString& Name, int Count, int Movement, TDateTime LastJoin, bool Locked = false) {
    // next runs on across groups: a first group of ten is Tmp0 with c0 to c9, and the extra step
    // after the loop makes the next one Tmp11. Without that step a group of no members would leave
    // its number to be reused.
    const int g = AddGroup("Tmp" + QString::number(next));
    for (int i = 0; i < Count; ++i) {
      const int m = AddMember(QStringLiteral("c%1@example.com").arg(next++));
      EXPECT_EQ(AddUserToGroup(*dm, true, m, g, 0, "", false, true, false, "", true, true), 0);
    }
    ++next;
    // ModifyGroup takes no id, so this locate selects the row that gets the final name and lock.
    EXPECT_TRUE(LocateGroupByIDForTest(g));
    TGroupProperties p;
    p.Locked = Locked;
    ModifyGroup(*dm, Name, p);
    GroupsChanged(*dm, false);
    TGroupDisplayInfo info;
    info.MemberCount = Count;
    info.Glyph = Locked ? 99 : 95;
    info.Recent.Movement = Movement;
    info.LastJoinDate = LastJoin;
    SetGroupDisplayInfo(GroupInformationCache(), Name, info);
    return g;
  }
  bool LocateGroupByIDForTest(int g) {
    dm->tblGroups->SetFiltered(false);
    return dm->tblGroups->Locate("Index", g, 0);
  }
  // Parses the page as XML: the cloud's links, then the legend's sized samples.
  void Parse(const QString& File, QList<TCloudItem>& Links, QList<TCloudItem>& Samples, QString& Title) {
    // A failed ASSERT returns from Parse alone, which is why it is void and fills reference
    // parameters; the caller carries on with whatever the lists hold.
    QFile f(File);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&f);
    while (!xml.atEnd()) {
      xml.readNext();
      if (!xml.isStartElement()) continue;
      const QString style = xml.attributes().value("style").toString();
      TCloudItem item;
      const QRegularExpressionMatch size = QRegularExpression("font-size: (\\d+)px").match(style);
      const QRegularExpressionMatch color = QRegularExpression("color: (#[0-9A-F]{6})").match(style);
      item.Size = size.hasMatch() ? size.captured(1).toInt() : 0;
      item.Color = color.hasMatch() ? color.captured(1) : QString();
      if (xml.name() == QLatin1String("TITLE")) {
        Title = xml.readElementText();
      } else if (xml.name() == QLatin1String("a")) {
        // Attributes must be read before readElementText, which moves the reader on to the closing
        // tag. That call also raises an error on a child element, so unescaped markup in a name is
        // caught.
        item.Title = xml.attributes().value("title").toString();
        item.Text = xml.readElementText();
        Links << item;
      } else if (xml.name() == QLatin1String("span") && item.Color.isEmpty() && item.Size > 0 && item.Size < 100) {
        item.Text = xml.readElementText();
        Samples << item;
      }
    }
    // atEnd is also true after an error, so the loop may have stopped early; this check tells the
    // two cases apart.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " at line " << xml.lineNumber();
  }

  std::unique_ptr<ScopedFixedClock> clock;
  int next = 0;
};

TEST(GroupCloudRules, SizesLegendAndAge) {
  EXPECT_EQ(GroupCloudLegendBase(4321), 4000);
  EXPECT_EQ(GroupCloudLegendBase(99), 90);
  EXPECT_EQ(GroupCloudLegendBase(7), 7);
  // The legend of 4,321: 4,000, 2,000 and 400, sized against the largest group.
  EXPECT_EQ(GroupCloudFontSize(4000, 4321), 56);
  // The expected sizes fit 8 + 52 * count / largest, rounded: 2000 of 4321 adds 24.07 and gives
  // 32. A largest group of zero can't be divided by and yields the smallest size, 8.
  EXPECT_EQ(GroupCloudFontSize(2000, 4321), 32);
  EXPECT_EQ(GroupCloudFontSize(400, 4321), 13);
  EXPECT_EQ(GroupCloudFontSize(3, 0), 8);
  const QColor base(0xFF, 0x1C, 0x1C);
  EXPECT_EQ(LightenByAge(base, 0), base);
  EXPECT_EQ(LightenByAge(base, 1095), QColor(0xFF, 0xDD, 0xDD));  // 85% lighter
  // 1095 days is three years of 365, and beyond that the colour fades no further. Green and blue
  // go from 28 to 221, which is 85% of the way to 255.
  EXPECT_EQ(LightenByAge(base, 5000), QColor(0xFF, 0xDD, 0xDD));
  EXPECT_EQ(GroupCloudEscape("a&b<c>\"d\"'e'"), "a&amp;b&lt;c&gt;&quot;d&quot;&#39;e&#39;");
}

TEST_F(GroupCloudTest, PageShowsGroupsSizedAndColouredAndEscaped) {
  const TDateTime today = CurrentDateTime();
  Group("Growing", 10, 3, today);
  Group("Shrinking", 5, -2, today - 1200);
  Group("Closed", 2, 0, today - 365, true);
  const QString markup = "<i>R&D's \"best\"</i>";
  Group(markup, 1, 0, today);
  Group("Empty", 0, 0, 0);
  const QString file = Folder() + "/cloud.html";
  ASSERT_TRUE(BuildGroupCloudHTML(*dm, file, true));
  QList<TCloudItem> links, samples;
  QString title;
  Parse(file, links, samples, title);
  EXPECT_EQ(title, "Tom & Jerry's <List> Group Cloud");
  // Name order; the empty group is left out.
  ASSERT_EQ(links.size(), 4);
  // The opening angle bracket sorts ahead of the letters, and the parser decodes entities, so the
  // text must equal the raw name.
  EXPECT_EQ(links[0].Text, markup);
  EXPECT_EQ(links[0].Size, 13);
  EXPECT_EQ(links[0].Color, "#F28E08");
  // XML turns a bare line break in an attribute into a space, so finding one here means it was
  // written as a character reference.
  EXPECT_TRUE(links[0].Title.startsWith("Group: " + markup + "\nMembership: 1")) << links[0].Title.toStdString();
  EXPECT_EQ(links[1].Text, "Closed");
  EXPECT_EQ(links[1].Size, 18);
  EXPECT_EQ(links[1].Color, "#888888");  // locked colour, a third lighter after a year
  EXPECT_EQ(links[2].Text, "Growing");
  EXPECT_EQ(links[2].Size, 60);
  EXPECT_EQ(links[2].Color, "#17A200");
  EXPECT_EQ(links[3].Text, "Shrinking");
  EXPECT_EQ(links[3].Size, 34);
  EXPECT_EQ(links[3].Color, "#FFDDDD");
  // Legend of a largest group of 10: the one sample.
  ASSERT_GE(samples.size(), 1);
  EXPECT_EQ(samples[0].Text, "10");
  EXPECT_EQ(samples[0].Size, 60);
  // The raw text is read as well, because the parser decodes entities and turns CRLF into a plain
  // line feed.
  const QString page = [&] {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }();
  EXPECT_TRUE(page.contains("Locked&#160;"));
  EXPECT_FALSE(page.contains("<i>"));
  EXPECT_TRUE(page.contains("\r\n"));

  // The stamp and the style values are stored.
  TMemIniFile ini(GetSettingsIniFilename());
  EXPECT_EQ(ini.ReadString("Style", "GroupCloudLastCreatedDate", ""),
            QStringLiteral("%1 (Tom & Jerry's <List>, %2)").arg(DateToShortText(CurrentDate())).arg(dm->DatabaseProperties.UniqueRecords));
  EXPECT_EQ(ini.ReadString("Style", "GroupCloudBigIncreaseColor", ""), "#17A200");

  // Unchanged database, same day: nothing written.
  ASSERT_TRUE(QFile::remove(file));
  EXPECT_FALSE(BuildGroupCloudHTML(*dm, file, true));
  EXPECT_FALSE(QFileInfo::exists(file));
  // Without the rule it is written again.
  EXPECT_TRUE(BuildGroupCloudHTML(*dm, file, false));
  EXPECT_TRUE(QFileInfo::exists(file));
}

}  // namespace
}  // namespace qvt::test
