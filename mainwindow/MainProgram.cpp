#include "mainwindow/MainProgram.h"

#include <QApplication>

#include "foundation/DebugLogHook.h"
#include "foundation/Termination.h"
#include "mainwindow/DataModuleEventServices.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/MessageServices.h"
#include "mainwindow/OneInstance.h"
#include "mainwindow/ProgramServices.h"
#include "mainwindow/Splash.h"
#include "mainwindow/frmmain.h"
#include "outlook/OutlookServices.h"
#include "platform/TerminationSignals.h"

namespace {

// Exceptions that leave an event handler reach the program's display of
// errors instead of ending the program.
class TQvtApplication : public QApplication {
public:
  using QApplication::QApplication;
  bool notify(QObject* Receiver, QEvent* Event) override {
    try {
      return QApplication::notify(Receiver, Event);
    } catch (const std::exception& E) {
      HandleApplicationException(E);
    }
    return false;
  }
};

// Either this process becomes the one listening copy, or the running copy
// takes the arguments. Two copies starting at once settle it between them:
// the one that cannot listen hands over to the one that could.
std::unique_ptr<TOneInstance> SingleInstanceStart(const QStringList& Args, bool& HandedOver) {
  HandedOver = false;
  const QStringList params = Args.mid(1);
  const bool newCopy = OneInstanceCheckInstances(Args);
  if (!newCopy && TOneInstance::HandOver(params)) {
    HandedOver = true;
    return nullptr;
  }
  auto instance = std::make_unique<TOneInstance>();
  if (instance->Listen()) return instance;
  if (!newCopy && TOneInstance::HandOver(params)) {
    HandedOver = true;
    return nullptr;
  }
  AddToDebugLog(QStringLiteral("RunMainProgram"), QStringLiteral("Running without the single-instance server"));
  return nullptr;
}

}  // namespace

int RunMainProgram(int argc, char** argv) {
  // The browser engine of the message editor shares the application's graphics contexts.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  TQvtApplication app(argc, argv);
  return RunProgram();
}

int RunProgram() {
  QApplication::setApplicationName(QStringLiteral("Quorvant"));
  QApplication::setApplicationDisplayName(QStringLiteral("Quorvant"));
  QApplication::setApplicationVersion(QStringLiteral(QVT_VERSION));
  QApplication::setOrganizationName(QStringLiteral("Vantrel"));
  // Hiding the window to the tray must not end the program; closing it does.
  QApplication::setQuitOnLastWindowClosed(false);
  const QStringList args = QCoreApplication::arguments();

  bool handedOver = false;
  std::unique_ptr<TOneInstance> instance = SingleInstanceStart(args, handedOver);
  if (handedOver) return 0;

  auto frmmain = std::make_unique<Tfrmmain>(instance.release(), &InstallProgramServices);
  QObject::connect(frmmain.get(), &Tfrmmain::Closed, QCoreApplication::instance(), &QCoreApplication::quit,
                   Qt::QueuedConnection);
  TTerminationSignals endRequests;
  QObject::connect(&endRequests, &TTerminationSignals::Received, frmmain.get(), &Tfrmmain::CloseOnSignal);
  if (SplashWanted(args)) ShowSplash();
  std::unique_ptr<TMailingListDataModule> dm = CreateMailingListDataModule();
  dm->dmMLCreate();
  InstallDataModuleEventServices(*frmmain);
  InstallMessageServices(*frmmain, *dm);
  frmmain->show();
  const int result = QApplication::exec();
  UninstallMessageServices(*dm);
  dm.reset();
  // The mail-client layer must not keep pointers into the settings of the
  // window about to go.
  SetOutlookProgramSettings(TOutlookProgramSettings());
  frmmain.reset();
  HideSplashWindow();
  return result;
}
