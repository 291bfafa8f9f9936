#pragma once

#include <QApplication>
#include <QDir>
#include <QWidget>

#include <functional>

#include "gui/sending/profiles/SendingProfileEditorServices.h"
#include "messages/editor/EditorHooks.h"
#include "messages/editor/HtmlEditor.h"
#include "gui/messages/testsupport/TextEditHtmlEditor.h"
#include "sending/SendingHooks.h"
#include "sending/SendingProfiles.h"
#include "sending/mailsend/tests/MailSendFixture.h"
#include "testsupport/ModalDialogs.h"

// The profile and signature windows over a profiles file of the test's
// folder, a sending module of the test, settings kept in StoredSettings,
// and the test's HTML control.
class ProfileWindowsFixture : public MailSendFixture {
protected:
  void SetUp() override {
    MailSendFixture::SetUp();
    SendingProfiles() = TSendingProfiles();
    SendingProfiles().FileName = File(QStringLiteral("Accounts.ini"));
    SetEmailSoftwareHook({});
    SetUseExtendedMapiHook({});
    SetAskEmailAddressHook([this](const QString&, QString& Address) {
      Address = testAddress;
      return true;
    });
    SetHtmlEditorFactoryHook([](QWidget* Parent) { return new TTextEditHtmlEditor(Parent); });
    TProfileEditorServices services;
    services.LoadSettings = [this] { return loadedSettings; };
    services.StoreSettings = [this](const TProfileEditorSettings& S) {
      storedSettings = S;
      ++stores;
    };
    services.MailSend = [this] { return module.get(); };
    InstallSendingProfileEditorServices(std::move(services));
  }
  void TearDown() override {
    InstallSendingProfileEditorServices({});
    SetEditSendingProfileHook({});
    SetEditSendingSignatureHook({});
    SetShowSignatureListHook({});
    SetAskEmailAddressHook({});
    SetHtmlEditorFactoryHook({});
    SendingProfiles() = TSendingProfiles();
    MailSendFixture::TearDown();
  }

  // Saves Window's picture as Name in the build folder's screenshots.
  static void Screenshot(QWidget& Window, const QString& Name) {
    const QString folder = QStringLiteral(QVT_BUILD_DIR "/screenshots/profiles");
    QDir().mkpath(folder);
    EXPECT_TRUE(Window.grab().save(folder + QLatin1Char('/') + Name + QStringLiteral(".png"))) << Name.toStdString();
  }

  QString testAddress = QStringLiteral("rcpt@example.net");
  TProfileEditorSettings loadedSettings;
  TProfileEditorSettings storedSettings;
  int stores = 0;
};
