#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "sending/OtherSendingOptions.h"

namespace {

// The records of a fresh settings file, viewed as the dialog edits them.
struct Records {
  TMessageEditorSettings Editor;
  TUserDefaults UserDefaults;
  TImageSettings Images;
  TClipArtSettings ClipArt;
  TDeliverySettings Delivery;
  TAutomatedMessages Automated;
  TLegacyOptions Legacy;
  TGeneralSendingOptions GeneralSending;
  TOtherSendingRecords View() {
    return {Editor, UserDefaults, Images, ClipArt, Delivery, Automated, Legacy, GeneralSending};
  }
};

TOtherSendingOptions Loaded(Records& R, TOtherSendingContext C = {}) {
  TOtherSendingOptions o;
  o.Load(R.View(), C);
  return o;
}

TEST(OtherSendingOptionsTest, ReminderFrequencyPacksItsUnit) {
  struct Case {
    int stored;
    int count;
    bool weeks;
  };
  for (const Case& c : {Case{10003, 3, true}, Case{3, 3, false}, Case{12, 12, false}, Case{10000, 0, true},
                        Case{10002, 2, true}}) {
    Records r;
    r.Automated.SendReminderFrequency = c.stored;
    TOtherSendingOptions o = Loaded(r);
    EXPECT_EQ(o.ReminderCount, c.count) << c.stored;
    EXPECT_EQ(o.ReminderInWeeks, c.weeks) << c.stored;
    r.Automated.SendReminderFrequency = -1;
    o.Store(r.View(), true);
    EXPECT_EQ(r.Automated.SendReminderFrequency, c.stored);
  }
  // Choosing the other unit: Months with 3 stores 3, Weeks with 2 stores 10002.
  Records r;
  r.Automated.SendReminderFrequency = 10003;
  TOtherSendingOptions o = Loaded(r);
  o.ReminderInWeeks = false;
  o.Store(r.View(), true);
  EXPECT_EQ(r.Automated.SendReminderFrequency, 3);
  o.ReminderCount = 2;
  o.ReminderInWeeks = true;
  o.Store(r.View(), true);
  EXPECT_EQ(r.Automated.SendReminderFrequency, 10002);
}

TEST(OtherSendingOptionsTest, CustomHeaderIsSplitAtTheFirstColonOrRefused) {
  struct Case {
    QString text;
    bool refused;
    QString field, value;  // what is stored (the old values when nothing is)
  };
  const QString nul = QStringLiteral("X-A: b") + QChar(0);
  for (const Case& c : {Case{"X-Campaign: spring", false, "X-Campaign", "spring"},
                        Case{"  X-Url :  http://a.example/x  ", false, "X-Url", "http://a.example/x"},
                        Case{"X-Tag", false, "X-Tag", "X-Tag"},
                        Case{"Custom-Field: Field Value", false, "Old", "old value"},
                        Case{"custom-field: field value", false, "Old", "old value"},
                        Case{"Bad Name: x", true, "Old", "old value"},
                        Case{": x", true, "Old", "old value"},
                        Case{"X-A: b\r\nBcc: c@example.com", true, "Old", "old value"},
                        Case{nul, true, "Old", "old value"}}) {
    Records r;
    r.Delivery.CustomHeaderField = "Old";
    r.Delivery.CustomHeaderValue = "old value";
    TOtherSendingOptions o = Loaded(r);
    EXPECT_EQ(o.CustomHeaderText, "Old: old value");
    o.CustomHeaderText = c.text;
    EXPECT_EQ(o.Check().isEmpty(), !c.refused) << c.text.toStdString();
    if (!c.refused) o.Store(r.View(), true);
    EXPECT_EQ(r.Delivery.CustomHeaderField, c.field) << c.text.toStdString();
    EXPECT_EQ(r.Delivery.CustomHeaderValue, c.value) << c.text.toStdString();
  }
  Records r;
  r.Delivery.CustomHeaderField.clear();
  EXPECT_EQ(Loaded(r).CustomHeaderText, "Custom-Field: Field Value");
}

TEST(OtherSendingOptionsTest, ProgressWindowIsStoredOnlyWhenToggled) {
  struct Case {
    int stored;
    bool shown;
  };
  for (const Case& c : {Case{0, true}, Case{1, false}, Case{2, true}}) {
    Records r;
    r.GeneralSending.DisableSendProgress = c.stored;
    TOtherSendingOptions o = Loaded(r);
    EXPECT_EQ(o.ShowProgress, c.shown) << c.stored;
    o.Store(r.View(), true);
    EXPECT_EQ(r.GeneralSending.DisableSendProgress, c.stored) << "untouched " << c.stored;
    o.ShowProgress = !c.shown;
    o.Store(r.View(), true);
    EXPECT_EQ(r.GeneralSending.DisableSendProgress, c.shown ? 1 : 0) << "toggled " << c.stored;
  }
}

TEST(OtherSendingOptionsTest, MailerIdentificationShowsAndStores) {
  struct Case {
    QString stored, shown;
  };
  for (const Case& c : {Case{"-", "< None >"}, Case{"", "Quorvant %VERSION%"}, Case{"MyMailer 2", "MyMailer 2"}})
    EXPECT_EQ(TOtherSendingOptions::MailerTextOf(c.stored), c.shown) << c.stored.toStdString();
  struct Typed {
    QString text, stored;
  };
  for (const Typed& c : {Typed{"", "< None >"}, Typed{"< none >", "< None >"}, Typed{"< None >", "< None >"},
                         Typed{"Club Mailer 1.0", "Club Mailer 1.0"},
                         Typed{"Evil\r\nBcc: x@example.com", "EvilBcc: x@example.com"}})
    EXPECT_EQ(TOtherSendingOptions::MailerToStore(c.text), c.stored) << c.text.toStdString();
  // Only an enabled combo is stored.
  for (bool enabled : {false, true}) {
    Records r;
    r.Delivery.SMTPXMailerApp = "Old";
    TOtherSendingOptions o = Loaded(r, {false, enabled});
    EXPECT_EQ(o.MailerEnabled, enabled);
    o.MailerText = "New";
    o.Store(r.View(), true);
    EXPECT_EQ(r.Delivery.SMTPXMailerApp, enabled ? "New" : "Old");
  }
  EXPECT_TRUE(TOtherSendingOptions::SendsThroughSmtp(4));
  EXPECT_TRUE(TOtherSendingOptions::SendsThroughSmtp(5));
  EXPECT_FALSE(TOtherSendingOptions::SendsThroughSmtp(6));
  EXPECT_FALSE(TOtherSendingOptions::SendsThroughSmtp(1));
}

TEST(OtherSendingOptionsTest, DisplayRulesOfNumbersAndSwitches) {
  Records r;
  r.Images.JPEGQuality = 5;
  r.Delivery.PreventSleepMinutes = 0;
  r.Delivery.MinutesDelayBetweenAutomatedResendAttempts = 0;
  r.Delivery.MaxSendAttempts = 0;
  TOtherSendingOptions o = Loaded(r);
  EXPECT_EQ(o.JPEGQuality, 90);
  EXPECT_FALSE(o.PreventSleep);
  EXPECT_EQ(o.PreventSleepMinutes, 60);
  EXPECT_EQ(o.ResendDelayMinutes, 1);
  EXPECT_FALSE(o.ResendDelayEnabled());
  EXPECT_FALSE(o.RemindersEnabled);
  o.Store(r.View(), true);
  EXPECT_EQ(r.Delivery.PreventSleepMinutes, 0);
  EXPECT_EQ(r.Images.JPEGQuality, 90);
  o.PreventSleep = true;
  o.PreventSleepMinutes = 45;
  o.Store(r.View(), true);
  EXPECT_EQ(r.Delivery.PreventSleepMinutes, 45);
  EXPECT_EQ(Loaded(r).PreventSleepMinutes, 45);
  // Reminders: the setting or a group in use.
  EXPECT_TRUE(Loaded(r, {true, false}).RemindersEnabled);
  r.Automated.SendReminderForUnassignedGroups = true;
  EXPECT_TRUE(Loaded(r).RemindersEnabled);
  // The method is shown only with both switches on, and stored only then.
  r.Legacy.UseApiForAmazonSending = true;
  EXPECT_FALSE(Loaded(r).AmazonMethodShown);
  r.Legacy.AmazonSendingShowApiOption = true;
  o = Loaded(r);
  EXPECT_TRUE(o.AmazonMethodShown);
  o.AmazonUseWebApi = false;
  o.Store(r.View(), true);
  EXPECT_FALSE(r.Legacy.UseApiForAmazonSending);
  o = Loaded(r);
  EXPECT_FALSE(o.AmazonMethodShown);
  o.AmazonUseWebApi = true;
  o.Store(r.View(), true);
  EXPECT_FALSE(r.Legacy.UseApiForAmazonSending);
  // Errors show inverted; the font size is a number or 0.
  r.Delivery.NeverShowSendingErrors = true;
  EXPECT_FALSE(Loaded(r).ShowSendingErrors);
  for (auto [text, size] : {std::pair{"12", 12}, std::pair{" 8 ", 8}, std::pair{"big", 0}, std::pair{"", 0}})
    EXPECT_EQ(TOtherSendingOptions::FontSizeOf(text), size) << text;
}

TEST(OtherSendingOptionsTest, DefaultStationeryIsKeptOnlyWhenItExists) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath("Blue.htm");
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("<html></html>") > 0);
  f.close();
  Records r;
  r.Editor.StationeryFolder = dir.path();
  EXPECT_EQ(Loaded(r).StationeryFileText, "< None >");
  r.Editor.StationeryFile = file;
  TOtherSendingOptions o = Loaded(r);
  EXPECT_EQ(o.StationeryFileText, file);
  EXPECT_TRUE(o.StationeryFileEnabled());
  o.Store(r.View(), true);
  EXPECT_EQ(r.Editor.StationeryFile, file);
  r.Editor.StationeryFile = dir.filePath("Gone.htm");
  o = Loaded(r);
  o.Store(r.View(), true);
  EXPECT_EQ(r.Editor.StationeryFile, "");
  // A field disabled by an empty folder stores nothing.
  EXPECT_EQ(TOtherSendingOptions::StationeryFileToStore(file, false), "");
  EXPECT_EQ(TOtherSendingOptions::StationeryFileToStore("< None >", true), "");
  // The picker's choice turns the HTML format on.
  r.Editor.MessageFormatHTML = false;
  o.StationeryFileText = file;
  o.TurnOnHtmlFormat = true;
  o.Store(r.View(), false);
  EXPECT_TRUE(r.Editor.MessageFormatHTML);
  EXPECT_EQ(r.Editor.StationeryFile, file);
}

TEST(OtherSendingOptionsTest, TheEditorTabAloneLeavesTheOtherSettingsAsTheyWere) {
  Records r;
  r.Delivery.SMTPXMailerApp = "";
  r.Delivery.MinutesDelayBetweenAutomatedResendAttempts = 0;
  r.Delivery.CustomHeaderField = "";
  r.Automated.SendReminderFrequency = 10004;
  TOtherSendingOptions o = Loaded(r, {false, true});
  o.OneClickSending = false;
  o.MaxSendAttempts = 9;
  o.Store(r.View(), false);
  EXPECT_FALSE(r.Editor.OneClickSending);
  EXPECT_EQ(r.Delivery.MaxSendAttempts, 3);
  EXPECT_EQ(r.Delivery.SMTPXMailerApp, "");
  EXPECT_EQ(r.Delivery.MinutesDelayBetweenAutomatedResendAttempts, 0);
  EXPECT_EQ(r.Delivery.CustomHeaderField, "");
  EXPECT_EQ(r.Automated.SendReminderFrequency, 10004);
  EXPECT_EQ(r.Images.TemporaryImagesFolder, "%SETTINGS%\\Images");
}

}  // namespace
