#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "dialogs/DialogHost.h"
#include "foundation/IniFile.h"
#include "foundation/UserMessages.h"
#include "gui/controls/ExFontComboBox.h"
#include "gui/sending/options/dlgOptionsSending.h"

namespace {

// The records of "Settings.ini" in a temporary settings folder, saved and
// loaded by the settings routines.
class OtherSendingOptionsDialogTest : public ::testing::Test {
protected:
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

  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath("Stationery"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("ClipArt"));
    stationery = dir.filePath("Stationery/Blue.htm");
    QFile f(stationery);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("<html><body>Blue</body></html>") > 0);
    f.close();
    r.Editor.StationeryFolder = dir.filePath("Stationery");
    r.ClipArt.ClipArtFolder = dir.filePath("ClipArt");
    SetUserMessageHook([this](TMessageKind, const QString& Text, TMessageButtons, QWidget*) {
      messages << Text;
      return TMessageAnswer::OK;
    });
  }
  void TearDown() override { SetUserMessageHook({}); }

  QString Ini() const { return dir.filePath("Settings.ini"); }
  // Writes the records; with OtherTabOnly just those of the second tab.
  void Save(Records& R, const QString& File, bool OtherTabOnly = false) {
    QFile::remove(File);
    TMemIniFile ini(File);
    if (!OtherTabOnly) {
      WriteSettings(ini, R.Editor);
      WriteSettings(ini, R.UserDefaults);
      WriteSettings(ini, R.Images);
      WriteSettings(ini, R.ClipArt);
    }
    WriteSettings(ini, R.Delivery);
    WriteSettings(ini, R.Automated);
    WriteSettings(ini, R.Legacy);
    WriteSettings(ini, R.GeneralSending);
    ini.UpdateFile();
  }
  Records Load(const QString& File) {
    Records fresh;
    TMemIniFile ini(File);
    ReadSettings(ini, fresh.Editor);
    ReadSettings(ini, fresh.UserDefaults);
    ReadSettings(ini, fresh.Images);
    ReadSettings(ini, fresh.ClipArt);
    ReadSettings(ini, fresh.Delivery);
    ReadSettings(ini, fresh.Automated);
    ReadSettings(ini, fresh.Legacy);
    ReadSettings(ini, fresh.GeneralSending);
    return fresh;
  }
  static QByteArray Bytes(const QString& File) {
    QFile f(File);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  void Screenshot(QWidget& W, const QString& Name) {
    const QString out = QStringLiteral(QVT_BUILD_DIR "/screenshots");
    ASSERT_TRUE(QDir().mkpath(out));
    QCoreApplication::processEvents();
    EXPECT_TRUE(W.grab().save(out + "/" + Name));
  }

  QTemporaryDir dir;
  Records r;
  QString stationery;
  QStringList messages;
};

TEST_F(OtherSendingOptionsDialogTest, OkWritesEverySettingIntoSettingsIni) {
  r.Legacy.AmazonSendingShowApiOption = true;
  r.Legacy.UseApiForAmazonSending = true;
  TdlgOptionsSending w(r.View(), {true, true}, 0);
  w.show();
  ASSERT_EQ(w.pgcOptions->count(), 2);
  EXPECT_EQ(w.pgcOptions->tabText(0), "Message Editor");
  EXPECT_EQ(w.pgcOptions->tabText(1), " Other Sending Options ");
  EXPECT_EQ(w.pgcOptions->currentIndex(), 0);
  Screenshot(w, "dlgOptionsSending-editor.png");
  w.pgcOptions->setCurrentIndex(1);
  Screenshot(w, "dlgOptionsSending-other.png");

  w.chkOneClickSending->setChecked(false);
  w.chkShowPreviewBeforeSending->setChecked(true);
  w.chkCheckSpellingBeforeSending->setChecked(true);
  ASSERT_GT(w.cmbDefaultFont->count(), 0);
  const QString font = w.cmbDefaultFont->itemText(w.cmbDefaultFont->count() - 1);
  w.cmbDefaultFont->SetFontName(font);
  w.cmbDefaultFontSize->setCurrentText("14");
  w.edtDefaultStationery->setText(stationery);
  w.edtJPEGQuality->setValue(75);
  w.chkResizeLargeImages->setChecked(true);
  w.edtImagesFolder->setText(dir.filePath("Images"));
  w.edtMaxSendAttempts->setValue(6);
  w.edtResendDelay->setValue(9);
  w.edtReminderFrequency->setValue(3);
  w.cmbReminderUnits->setCurrentText("Weeks");
  w.cmbReminderAnniversary->setCurrentText("Any Message");
  w.chkLogAutomatedMessages->setChecked(true);
  w.chkPreventSleep->setChecked(true);
  w.edtPreventSleepMinutes->setValue(120);
  w.chkShowSendingErrors->setChecked(false);
  w.chkAddUserIDToHeader->setChecked(true);
  w.cmbSendTasksOrder->setCurrentText("In turn");
  w.cmbXMailer->setCurrentText("Club Mailer 2");
  w.edtCheckStopConditions->setValue(14);
  ASSERT_TRUE(w.cmbAmazonMethod->isVisibleTo(&w));
  w.cmbAmazonMethod->setCurrentText("SMTP");
  w.edtCustomHeader->setText("X-Campaign: spring");
  w.chkShowProgress->setChecked(false);
  w.btnOK->click();
  EXPECT_EQ(w.result(), QDialog::Accepted);
  Save(r, Ini());

  Records back = Load(Ini());
  EXPECT_FALSE(back.Editor.OneClickSending);
  EXPECT_TRUE(back.Editor.ShowPreviewBeforeSending);
  EXPECT_TRUE(back.Editor.CheckSpellingBeforeSending);
  EXPECT_EQ(back.UserDefaults.DefaultFontName, font);
  EXPECT_EQ(back.UserDefaults.DefaultFontSize, 14);
  EXPECT_EQ(back.Editor.StationeryFolder, dir.filePath("Stationery"));
  EXPECT_EQ(back.Editor.StationeryFile, stationery);
  EXPECT_EQ(back.ClipArt.ClipArtFolder, dir.filePath("ClipArt"));
  EXPECT_EQ(back.Images.JPEGQuality, 75);
  EXPECT_TRUE(back.Images.ResizeLargeImages);
  EXPECT_EQ(back.Images.TemporaryImagesFolder, dir.filePath("Images"));
  EXPECT_EQ(back.Delivery.MaxSendAttempts, 6);
  EXPECT_EQ(back.Delivery.MinutesDelayBetweenAutomatedResendAttempts, 9);
  EXPECT_EQ(back.Automated.SendReminderFrequency, 10003);
  EXPECT_TRUE(back.Automated.UpdateReminderDateOnAnySend);
  EXPECT_TRUE(back.Automated.LogAutomatedMessages);
  EXPECT_EQ(back.Delivery.PreventSleepMinutes, 120);
  EXPECT_TRUE(back.Delivery.NeverShowSendingErrors);
  EXPECT_TRUE(back.Delivery.AddUserIDToHeader);
  EXPECT_FALSE(back.Delivery.SendTasksFIFO);
  EXPECT_EQ(back.Delivery.SMTPXMailerApp, "Club Mailer 2");
  EXPECT_EQ(back.Delivery.CheckStopConditionsFrequency, 14);
  EXPECT_FALSE(back.Legacy.UseApiForAmazonSending);
  EXPECT_EQ(back.Delivery.CustomHeaderField, "X-Campaign");
  EXPECT_EQ(back.Delivery.CustomHeaderValue, "spring");
  EXPECT_EQ(back.GeneralSending.DisableSendProgress, 1);
}

TEST_F(OtherSendingOptionsDialogTest, ControlsAreEnabledByTheirRules) {
  r.Delivery.MaxSendAttempts = 0;
  r.Legacy.UseApiForAmazonSending = true;  // shown only with the option switch as well
  TdlgOptionsSending w(r.View(), {}, 0);
  w.show();
  EXPECT_EQ(w.edtDefaultStationery->text(), "< None >");
  EXPECT_TRUE(w.edtDefaultStationery->isEnabled());
  w.edtStationeryFolder->clear();
  EXPECT_FALSE(w.edtDefaultStationery->isEnabled());
  EXPECT_FALSE(w.btnDefaultStationery->isEnabled());
  EXPECT_FALSE(w.lblDefaultStationery->isEnabled());
  EXPECT_FALSE(w.edtResendDelay->isEnabled());
  w.edtMaxSendAttempts->setValue(2);
  EXPECT_TRUE(w.edtResendDelay->isEnabled());
  EXPECT_FALSE(w.chkPreventSleep->isChecked());
  EXPECT_EQ(w.edtPreventSleepMinutes->value(), 60);
  EXPECT_FALSE(w.edtPreventSleepMinutes->isEnabled());
  w.chkPreventSleep->setChecked(true);
  EXPECT_TRUE(w.edtPreventSleepMinutes->isEnabled());
  EXPECT_FALSE(w.edtReminderFrequency->isEnabled());
  EXPECT_FALSE(w.cmbReminderAnniversary->isEnabled());
  EXPECT_FALSE(w.cmbXMailer->isEnabled());
  EXPECT_EQ(w.cmbXMailer->currentText(), "Quorvant %VERSION%");
  EXPECT_EQ(w.cmbXMailer->count(), 4);
  EXPECT_FALSE(w.cmbAmazonMethod->isVisibleTo(&w));
  EXPECT_FALSE(w.lblAmazonMethod->isVisibleTo(&w));
  EXPECT_EQ(w.edtCustomHeader->text(), "Feedback-ID: ");
  EXPECT_TRUE(w.chkShowProgress->isChecked());
  // Help opens the dialog's topic and stores nothing.
  QString topic;
  DialogHost().ShowHelpTopic = [&topic](const QString& Topic) { topic = Topic; };
  w.btnHelp->click();
  DialogHost().ShowHelpTopic = {};
  EXPECT_EQ(topic, "other_sending_options.htm");
  EXPECT_TRUE(w.isVisible());
  // With reminders in use and an SMTP profile.
  TdlgOptionsSending on(r.View(), {true, true}, 0);
  EXPECT_TRUE(on.edtReminderFrequency->isEnabled());
  EXPECT_TRUE(on.cmbXMailer->isEnabled());
}

TEST_F(OtherSendingOptionsDialogTest, FromTheSendWindowOnlyTheEditorTabShowsAndTheRestStaysAsItWas) {
  r.Delivery.SMTPXMailerApp = "";
  r.Delivery.MinutesDelayBetweenAutomatedResendAttempts = 0;
  r.Delivery.CustomHeaderField = "";
  r.GeneralSending.DisableSendProgress = 2;
  Save(r, dir.filePath("before.ini"), true);
  TdlgOptionsSending w(r.View(), {true, true}, 1);
  w.show();
  ASSERT_EQ(w.pgcOptions->count(), 1);
  EXPECT_EQ(w.pgcOptions->tabText(0), "Message Editor");
  EXPECT_FALSE(w.tsOtherOptions->isVisibleTo(&w));
  w.chkOneClickSending->setChecked(false);
  w.btnOK->click();
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_FALSE(r.Editor.OneClickSending);
  Save(r, dir.filePath("after.ini"), true);
  EXPECT_EQ(Bytes(dir.filePath("after.ini")), Bytes(dir.filePath("before.ini")));
}

TEST_F(OtherSendingOptionsDialogTest, CancelAndEscapeStoreNothing) {
  Save(r, dir.filePath("before.ini"));
  for (bool escape : {false, true}) {
    TdlgOptionsSending w(r.View(), {true, true}, 0);
    w.show();
    w.chkOneClickSending->setChecked(false);
    w.edtMaxSendAttempts->setValue(50);
    w.edtCustomHeader->setText("X-Other: y");
    if (escape)
      QTest::keyClick(&w, Qt::Key_Escape);
    else
      w.btnCancel->click();
    EXPECT_EQ(w.result(), QDialog::Rejected);
    Save(r, Ini());
    EXPECT_EQ(Bytes(Ini()), Bytes(dir.filePath("before.ini"))) << escape;
  }
}

TEST_F(OtherSendingOptionsDialogTest, AnInvalidHeaderIsRefusedAndTheDialogStaysOpen) {
  for (const QString& text : {QStringLiteral("Bad Name: x"), QStringLiteral(": value only")}) {
    Save(r, dir.filePath("before.ini"));
    messages.clear();
    TdlgOptionsSending w(r.View(), {}, 0);
    w.show();
    w.edtCustomHeader->setText(text);
    w.btnOK->click();
    EXPECT_TRUE(w.isVisible()) << text.toStdString();
    EXPECT_EQ(w.result(), 0);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("not a valid message header field")) << messages[0].toStdString();
    EXPECT_EQ(w.pgcOptions->currentWidget(), w.tsOtherOptions);
    Save(r, Ini());
    EXPECT_EQ(Bytes(Ini()), Bytes(dir.filePath("before.ini")));
    // The placeholder and a text without a colon pass.
    w.edtCustomHeader->setText("X-Tag");
    w.btnOK->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(r.Delivery.CustomHeaderField, "X-Tag");
    EXPECT_EQ(r.Delivery.CustomHeaderValue, "X-Tag");
  }
}

}  // namespace
