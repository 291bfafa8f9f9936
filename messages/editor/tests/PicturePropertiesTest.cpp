#include <gtest/gtest.h>

#include "messages/editor/PictureMenus.h"
#include "messages/editor/PictureProperties.h"

namespace {

TEST(PictureProperties, AcceptedInputGivesTheProperties) {
  const TPicturePropertiesCheck check =
      ReadPictureProperties({" 640 ", "480", "A <b>cat</b>", "", PictureAlignTag("absmiddle")});
  ASSERT_TRUE(check.Properties);
  EXPECT_EQ(*check.Properties, (TPictureProperties{640, 480, "A <b>cat</b>", 0, "absmiddle"}));
  EXPECT_EQ(check.Field, TPicturePropertiesField::None);
  EXPECT_TRUE(check.Error.isEmpty());
  const auto limits = ReadPictureProperties({"1", "10000", "", "100", 0});
  ASSERT_TRUE(limits.Properties);
  EXPECT_EQ(limits.Properties->Border, 100);
  EXPECT_EQ(limits.Properties->Align, "") << "None sets no alignment";
}

TEST(PictureProperties, BadInputIsRefusedNamingItsField) {
  using F = TPicturePropertiesField;
  struct Case {
    TPicturePropertiesInput Input;
    F Field;
  };
  const QString longText(kMaxAlternateTextLength + 1, QLatin1Char('x'));
  const Case cases[] = {
      {{"0", "10", "", "", 0}, F::Width},
      {{"", "10", "", "", 0}, F::Width},
      {{"10001", "10", "", "", 0}, F::Width},
      {{"-5", "10", "", "", 0}, F::Width},
      {{"1.5", "10", "", "", 0}, F::Width},
      {{"99999999999999", "10", "", "", 0}, F::Width},
      {{"10", "abc", "", "", 0}, F::Height},
      {{"10", "0", "", "", 0}, F::Height},
      {{"10", "10", longText, "", 0}, F::AlternateText},
      {{"10", "10", "", "101", 0}, F::Border},
      {{"10", "10", "", "+2", 0}, F::Border},
  };
  for (const Case& c : cases) {
    const TPicturePropertiesCheck check = ReadPictureProperties(c.Input);
    SCOPED_TRACE(c.Input.Width.toStdString() + " " + c.Input.Height.toStdString() + " " +
                 c.Input.Border.toStdString());
    EXPECT_FALSE(check.Properties);
    EXPECT_EQ(check.Field, c.Field);
    EXPECT_FALSE(check.Error.isEmpty());
  }
  EXPECT_EQ(ReadPictureProperties({"0", "10", "", "", 0}).Error, "Please enter a width from 1 to 10000 pixels.");
}

}  // namespace
