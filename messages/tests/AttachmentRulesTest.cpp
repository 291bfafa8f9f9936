#include <gtest/gtest.h>

#include "foundation/tests/TempFolderTest.h"
#include "messages/AttachmentRules.h"

namespace {

TEST(AttachmentRules, PathsThatDifferOnlyInCaseAreTwoFiles) {
  const QStringList entries = {"/home/a/a.pdf"};
  EXPECT_TRUE(AttachmentListContains(entries, "/home/a/a.pdf"));
  EXPECT_FALSE(AttachmentListContains(entries, "/home/a/A.PDF"));
  EXPECT_FALSE(AttachmentListContains(entries, "/home/A/a.pdf"));
}

TEST(AttachmentRules, StoredTextsLoseTheirBlankLines) {
  EXPECT_EQ(AttachmentMemoLines("/a.pdf\r\n\r\nCID//img1///b.png\r\n"), QStringList({"/a.pdf", "CID//img1///b.png"}));
  EXPECT_EQ(AttachmentMemoLines("/a.pdf\n  \n/c.txt"), QStringList({"/a.pdf", "/c.txt"}));
  EXPECT_TRUE(AttachmentMemoLines("").isEmpty());
}

TEST(AttachmentRules, TheListIsOneToThreeRowsHigh) {
  const struct {
    int count, rows;
  } cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {5, 3}};
  for (const auto& c : cases) {
    EXPECT_EQ(AttachmentRows(c.count), c.rows) << c.count;
    EXPECT_EQ(AttachmentListHeight(c.count, 18, 2, true), c.rows * 18 + 6) << c.count;
    EXPECT_EQ(AttachmentListHeight(c.count, 18, 2, false), c.rows * 18 + 2) << c.count;
  }
}

TEST(AttachmentRules, ThePopupShowsTheAllItemsOnlyForSeveralEntries) {
  const struct {
    int count;
    bool selection, readOnly;
    bool allVisible, selectedEnabled, editVisible;
  } cases[] = {
      {0, false, false, false, false, true}, {1, true, false, false, true, true},
      {2, false, false, true, false, true},  {3, true, true, true, true, false},
  };
  for (const auto& c : cases) {
    const TAttachmentMenuState s = AttachmentMenuState(c.count, c.selection, c.readOnly);
    EXPECT_EQ(s.SelectAllVisible, c.allVisible) << c.count;
    EXPECT_EQ(s.DisplayAllVisible, c.allVisible) << c.count;
    EXPECT_EQ(s.RemoveEnabled, c.selectedEnabled) << c.count;
    EXPECT_EQ(s.DisplayEnabled, c.selectedEnabled) << c.count;
    EXPECT_EQ(s.AddVisible, c.editVisible) << c.count;
    EXPECT_EQ(s.RemoveVisible, c.editVisible) << c.count;
  }
}

using AttachmentLookTest = TempFolderTest;

TEST_F(AttachmentLookTest, EachKindOfEntryHasItsTextIconAndFont) {
  const QString file = Write("report.pdf", QByteArray(2048, 'x'));
  const QString image = Write("logo.png", QByteArray(10, 'x'));

  TAttachmentLook look = AttachmentLook(file, true);
  EXPECT_EQ(look.Text, "report.pdf");
  EXPECT_EQ(look.Suffix, " (2 KB)");
  EXPECT_EQ(look.Icon, TAttachmentIcon::ShellIcon);
  EXPECT_FALSE(look.BoldItalic);
  EXPECT_EQ(AttachmentLook(file, false).Icon, TAttachmentIcon::GenericFile);

  look = AttachmentLook("CID//img1///" + image, true);
  EXPECT_EQ(look.Text, "logo.png");
  EXPECT_EQ(look.Icon, TAttachmentIcon::Embedded);
  EXPECT_EQ(look.Path, image);

  look = AttachmentLook(Path("%Company%/offer.pdf"), true);
  EXPECT_EQ(look.Text, Path("%Company%/offer.pdf"));
  EXPECT_TRUE(look.Suffix.isEmpty());
  EXPECT_EQ(look.Icon, TAttachmentIcon::Personalized);
  EXPECT_FALSE(look.BoldItalic);

  look = AttachmentLook(Path("gone.doc"), true);
  EXPECT_EQ(look.Text, Path("gone.doc"));
  EXPECT_EQ(look.Icon, TAttachmentIcon::Missing);
  EXPECT_TRUE(look.BoldItalic);
}

}  // namespace
