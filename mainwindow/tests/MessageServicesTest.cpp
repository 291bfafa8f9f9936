/*
 * Checks that the message code gets its settings and member data through services which exist only
 * while the program runs. The fixture writes the settings, Start brings the services up and Stop
 * takes them down. A second Start in the same test stands for the next run of the program.
 */
#include <gtest/gtest.h>

#include "mainwindow/tests/MainWindowFixture.h"
#include "messages/EditorSettings.h"
#include "messages/MessageSettings.h"
#include "messages/RecipientServices.h"

TEST_F(MainWindowTest, TheMessageCodeReadsTheLoadedSettingsAndTheOpenMemberDatabase) {
  ReturningUser(
      "[Settings]\nEmailSoftware=1\n[Sending]\nPersonalizationCustomDateFormat=d mmm\n"
      "PersonalizationSkipCountry=France\n");
  Start();
  ASSERT_TRUE(MessageSettingsInstalled());
  ASSERT_TRUE(RecipientMemberServicesInstalled());
  EXPECT_EQ(MessageSettings().Personalization.PersonalizationCustomDateFormat, "d mmm");
  EXPECT_EQ(MessageSettings().Personalization.PersonalizationSkipCountry, "France");
  // The member table of the open database answers: its fields are known.
  QString value = "stale";
  // The current member is the new database's example member.
  EXPECT_TRUE(RecipientMemberServices().CurrentMemberFieldValue("Company", false, value, false));
  // The text set beforehand must have been overwritten, so a call that returns true without
  // filling the value would fail here.
  EXPECT_EQ(value, "Example Company");
  EXPECT_FALSE(RecipientMemberServices().CurrentMemberFieldValue("No Such Field", false, value, false));

  Stop();
  EXPECT_FALSE(MessageSettingsInstalled());
  EXPECT_FALSE(RecipientMemberServicesInstalled());
}

TEST_F(MainWindowTest, TheEditorSettingsAreKeptWithTheProgramSettingsFromRunToRun) {
  ReturningUser();
  Start();
  TEditorSettings settings = EditorSettings();
  // The defaults are checked first and then both flags are flipped, so the second run cannot pass
  // on defaults alone.
  EXPECT_FALSE(settings.UseLiveSpellChecking);
  EXPECT_TRUE(settings.UseLiveAutoCorrect);
  settings.DefaultAttachmentFolder = Path("attachments") + "/";
  settings.UseLiveSpellChecking = true;
  settings.UseLiveAutoCorrect = false;
  StoreEditorSettings(settings);
  EXPECT_EQ(window->Settings().Records().UserDefaults.DefaultAttachmentFolder, Path("attachments") + "/");
  // Storing changes only the records in memory; they are written out here, before Stop ends the
  // run.
  window->Settings().SaveEntries();
  Stop();

  Start();
  const TEditorSettings again = EditorSettings();
  EXPECT_EQ(again.DefaultAttachmentFolder, Path("attachments") + "/");
  EXPECT_TRUE(again.UseLiveSpellChecking);
  EXPECT_FALSE(again.UseLiveAutoCorrect);
}
