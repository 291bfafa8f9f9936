#include "mainwindow/HelpWebCommands.h"

#include <QPointer>
#include <QUrl>

#include "dialogs/DialogHost.h"
#include "foundation/DebugLogHook.h"
#include "foundation/DesktopOpener.h"
#include "foundation/UpdateCheck.h"
#include "foundation/UserMessages.h"
#include "gui/dialogs/dlgXCheckForUpdates.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/MainWindowHooks.h"
#include "mainwindow/MakerAddresses.h"
#include "mainwindow/frmmain.h"
#include "messages/editor/LogMessageViewerHooks.h"

namespace {

// A web command: the page of its setting, or the information that it is not set.
void OpenMakerPage(Tfrmmain& Window, TMakerAddress Which) {
  const QString url = MakerAddress(Which);
  if (url.isEmpty()) {
    ShowUserMessage(TMessageKind::Information, MakerAddressNotSetText(Which), TMessageButtons::OK, &Window);
    return;
  }
  OpenWebPage(Window, url);
}

}  // namespace

void OpenWebPage(Tfrmmain& Window, const QString& Url) {
  const QUrl url(Url.trimmed(), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  const bool allowed = url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                                         scheme == QLatin1String("mailto"));
  if (!allowed || !OpenWithDesktop(url))
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered opening the following site: \r\n\r\n") + Url,
                    TMessageButtons::OK, &Window);
  Window.SetLastUsageTime(QStringLiteral("WB"));
}

void CheckForUpdates(Tfrmmain& Window, bool Manual) {
  const QString tag = QStringLiteral("CheckForUpdates");
  AddToDebugLog(tag, QStringLiteral("Start"));
  TUpdateCheckOptions o;
  o.ServiceUrl = MakerAddress(TMakerAddress::UpdateService);
  o.ServiceUrlSetting = QStringLiteral("the value \"%1\" of the registry key \"%2\"")
                            .arg(MakerAddressValueName(TMakerAddress::UpdateService), ProgramRegistryKey());
  QPointer<Tfrmmain> window(&Window);
  o.ShowUpdateAvailable = [window](const QString& Reply, int& Frequency) {
    ShowUpdateAvailable(window.data(), Reply, Frequency);
  };
  QueryUpdateService(QStringLiteral("QVT"), ProgramRegistryKey(), Manual, o);
  AddToDebugLog(tag, QStringLiteral("End"));
}

void InstallHelpWebCommands(Tfrmmain& Window) {
  TActionList& list = Window.ActionList();
  list.SetHandler(QStringLiteral("actQuickStartGuide"), [&Window] {
    Window.SetLastUsageTime(QStringLiteral("QS"));
    DialogHostServices::ShowHelpTopic(QStringLiteral("index4.htm"));
  });
  list.SetHandler(QStringLiteral("actFAQ"), [&Window] { OpenMakerPage(Window, TMakerAddress::SupportPage); });
  list.SetHandler(QStringLiteral("actSupportPage"), [&Window] { OpenMakerPage(Window, TMakerAddress::ForumPage); });
  list.SetHandler(QStringLiteral("actVantrelWebSite"), [&Window] { OpenMakerPage(Window, TMakerAddress::HomePage); });
  list.SetHandler(QStringLiteral("actEmailSupport"), [&Window] {
    Window.SetLastUsageTime(QStringLiteral("ES"));
    SendSupportRequest(&Window, QString());
  });
  list.SetHandler(QStringLiteral("actCheckForUpdates"), [&Window] { CheckForUpdates(Window, true); });
  // The idle handler's check runs at most once per run.
  QPointer<Tfrmmain> window(&Window);
  MainWindowHooks().CheckForUpdates = [window](bool Manual) {
    if (!window || (!Manual && UpdateCheckDone())) return;
    CheckForUpdates(*window, Manual);
  };
}
