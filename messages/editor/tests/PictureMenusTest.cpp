#include <gtest/gtest.h>

#include <QStringList>

#include "messages/editor/PictureMenus.h"

namespace {

QStringList Captions(const std::vector<TPictureMenuItem>& Items) {
  QStringList result;
  for (const TPictureMenuItem& i : Items) result << (i.IsSeparator() ? QStringLiteral("-") : i.Caption);
  return result;
}

TEST(PictureMenus, AlignItemsListUppercaseTextBottomOnlyForBaseline) {
  const QStringList usual = {"Top", "Text Top", "-", "Left", "Middle", "Text Middle", "Right", "-",
                             "Bottom", "Text Bottom", "-", "None"};
  EXPECT_EQ(Captions(PictureAlignItems("left")), usual);
  EXPECT_EQ(Captions(PictureAlignItems("")), usual);
  QStringList withBaseline = usual;
  withBaseline.insert(10, "Uppercase Text Bottom");
  EXPECT_EQ(Captions(PictureAlignItems("BaseLine")), withBaseline);
}

TEST(PictureMenus, AlignTagsAndValues) {
  struct Case {
    const char* Value;
    int Tag;
  };
  const Case cases[] = {{"top", 9}, {"texttop", 8}, {"left", 5}, {"middle", 6}, {"absmiddle", 2}, {"right", 7},
                        {"bottom", 4}, {"absbottom", 1}, {"baseline", 3}};
  for (const Case& c : cases) {
    EXPECT_EQ(PictureAlignTag(QString(c.Value).toUpper()), c.Tag) << c.Value;
    EXPECT_EQ(PictureAlignValue(c.Tag), c.Value);
  }
  EXPECT_EQ(PictureAlignTag("center"), 0);
  EXPECT_EQ(PictureAlignValue(0), "");
  EXPECT_EQ(PictureAlignValue(12), "");
}

TEST(PictureMenus, BorderMenuChecksOnlyListedWidths) {
  EXPECT_EQ(Captions(PictureBorderItems()), QStringList({"1", "2", "4", "6", "8", "10", "-", "Custom...", "-", "None"}));
  EXPECT_EQ(PictureBorderItems()[7].Tag, kCustomBorderTag);
  EXPECT_EQ(CheckedBorderTag(0), 0);
  EXPECT_EQ(CheckedBorderTag(6), 6);
  EXPECT_EQ(CheckedBorderTag(3), std::nullopt) << "a border of 3 checks nothing";
  EXPECT_EQ(CheckedBorderTag(12), std::nullopt);
}

TEST(PictureMenus, ActionTags) {
  EXPECT_EQ(PictureRotateTag("actPictureRotateLeft"), 90);
  EXPECT_EQ(PictureRotateTag("actPictureRotateRight"), 270);
  EXPECT_EQ(PictureRotateTag("actRotate180"), 180);
  EXPECT_EQ(PictureRotateTag("actPictureRotateOther"), kAskRotationTag);
  EXPECT_EQ(PictureRotateTag("actPictureFlipVertical"), kFlipVerticalTag);
  EXPECT_EQ(PictureRotateTag("actPictureFlipHorz"), kFlipHorizontalTag);
  EXPECT_EQ(PictureRotateTag("actPictureCrop"), std::nullopt);
  EXPECT_EQ(PictureFilterOf("actPictureSepia"), TPictureFilter::Sepia);
  EXPECT_EQ(PictureFilterOf("actPictureAddEffects"), TPictureFilter::AddEffects);
  EXPECT_EQ(PictureFilterOf("actPictureRotateLeft"), std::nullopt);
}

}  // namespace
