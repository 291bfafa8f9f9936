#include <gtest/gtest.h>

#include "outlook/harvest/HarvestWizardRules.h"

namespace {

TEST(HarvestWizardRules, ModesFollowTheMailSoftware) {
  const struct {
    int software;
    bool addressBook;
    THarvestMode mode;
    bool shown;
  } cases[] = {
      {1, false, THarvestMode::OutlookFolder, true}, {3, false, THarvestMode::OE5Folder, true},
      {2, false, THarvestMode::Inbox, true},         {5, false, THarvestMode::Inbox, true},
      {2, true, THarvestMode::WindowsContacts, false}, {3, true, THarvestMode::WindowsAddressBook, false},
      {4, true, THarvestMode::Eudora, false},        {1, true, THarvestMode::OutlookContacts, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HarvestModeFor(c.software, c.addressBook), c.mode) << c.software << c.addressBook;
    EXPECT_EQ(IsHarvestModeShown(c.mode), c.shown) << c.software << c.addressBook;
  }
  EXPECT_TRUE(IsHarvestModeShown(THarvestMode::ItemList));
}

TEST(HarvestWizardRules, RetrievalFieldsShorterThanFourAreSenderAndRecipients) {
  const struct {
    const char* text;
    const char* back;
  } cases[] = {{"10", "1100"}, {"", "1100"}, {"0011", "0011"}, {"1010x", "1010"}, {"0000", "0000"}};
  for (const auto& c : cases) EXPECT_EQ(RetrievalFieldsToText(RetrievalFieldsFromText(c.text)), c.back) << c.text;
  EXPECT_FALSE(AnyRetrievalField(RetrievalFieldsFromText("0000")));
}

TEST(HarvestWizardRules, CaptionsAndHeadings) {
  EXPECT_EQ(HarvestCaption(THarvestMode::OutlookFolder, 1, true), "Retrieve Addresses from Outlook (Step 1 of 2)");
  EXPECT_EQ(HarvestCaption(THarvestMode::OE5Folder, 2, true), "Retrieve Addresses from Outlook Express (Step 2 of 2)");
  EXPECT_EQ(HarvestCaption(THarvestMode::ItemList, 1, false), "Retrieve addresses from Outlook Folders");
  EXPECT_EQ(HarvestCaption(THarvestMode::Inbox, 1, false), "Retrieve Addresses from Windows Mail");
  EXPECT_EQ(HarvestPageTextsFor(THarvestMode::Inbox, 2).RootText, "Windows Mail");
  EXPECT_EQ(HarvestPageTextsFor(THarvestMode::Inbox, 5).FolderLabel, "Retrieve addresses from messages in your Inbox:");
  EXPECT_FALSE(HarvestPageTextsFor(THarvestMode::OE5Folder, 3).AttachmentsEnabled);
  EXPECT_FALSE(HarvestPageTextsFor(THarvestMode::ItemList, 1).SubfoldersVisible);
}

}  // namespace
