#include "incoming/setup/PopConnectionTest.h"

#include <QLocale>

#include <memory>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/Hourglass.h"
#include "foundation/ProgressWindow.h"
#include "foundation/UserMessages.h"
#include "incoming/Pop3Client.h"
#include "incoming/setup/PopSettingsRules.h"

namespace {
const QString kTag = QStringLiteral("TestPopConnection");

// The error text a failed session gives the user.
QString ErrorShownText(const QString& Error) {
  if (Error.toUpper().contains(QStringLiteral("GRACEFULLY")))
    return QStringLiteral("An unexpected error was encountered connecting to your POP Server");
  return QStringLiteral("An error was encountered accessing your POP Server: ") + Error;
}
}  // namespace

TPopTestResult TestPopConnection(QWidget* Owner, const TPopSettings& Settings, int TimeOutSeconds) {
  TPop3Client client;
  return TestPopConnection(Owner, Settings, TimeOutSeconds, client);
}

TPopTestResult TestPopConnection(QWidget* Owner, const TPopSettings& Settings, int TimeOutSeconds,
                                 TPop3Client& Client) {
  AddToDebugLog(kTag, QStringLiteral("Start"));
  TPopTestResult result;
  const THourglass hourglass = ShowHourglass();
  bool cancelled = false;
  std::unique_ptr<TProgressWindow> progress = CreateInstalledProgressWindow();
  if (progress) {
    progress->Prepare(true);
    progress->SetTitle(QStringLiteral("Testing Connection"));
    progress->SetText(QStringLiteral("Connecting to POP Server"));
    progress->OnCancel = [&] {
      cancelled = true;
      Client.Cancel();
    };
    progress->Show();
  }
  try {
    TPopSettings settings = Settings;
    settings.Host = settings.Host.trimmed();
    if (PopEncryptionOf(settings.SSLMethod) == TPopEncryption::None && PopHostNeedsEncryption(settings.Host))
      throw EError(PlainLoginRefusal(settings.Host));
    Pop_Connect(Client, settings, EffectivePopTimeOut(TimeOutSeconds) * 1000);
    if (progress) progress->SetText(QStringLiteral("Checking Messages"));
    qint64 size = 0;
    Client.Stat(result.MessageCount, size);
    progress.reset();
    result.Outcome = TPopTestOutcome::Connected;
    result.ShownText = QStringLiteral("Quorvant successfully connected to your POP Server account.\r\n\r\nIt contains %1 "
                                      "messages.")
                           .arg(QLocale().toString(result.MessageCount));
    ShowUserMessage(TMessageKind::Information, result.ShownText, TMessageButtons::OK, Owner);
    AddToDebugLog(kTag, QStringLiteral("All messages processed"));
  } catch (const std::exception& E) {
    progress.reset();
    result.ErrorText = QString::fromUtf8(E.what());
    if (const auto* error = dynamic_cast<const EError*>(&E)) result.ErrorText = error->MessageText();
    if (cancelled) {
      result.Outcome = TPopTestOutcome::Cancelled;
    } else {
      AddToDebugLog(kTag, QStringLiteral("ERROR: ") + result.ErrorText);
      result.ShownText = ErrorShownText(result.ErrorText);
      ShowUserMessage(TMessageKind::Error, result.ShownText, TMessageButtons::OK, Owner);
    }
  }
  Pop_Disconnect(Client);
  AddToDebugLog(kTag, QStringLiteral("End"));
  return result;
}
