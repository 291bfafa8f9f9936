#include "mainwindow/MainProgram.h"

#include <QApplication>

#include "dialogs/DialogServices.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Termination.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/OneInstance.h"
#include "mainwindow/Splash.h"
#include "mainwindow/frmmain.h"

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
  TQvtApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quorvant"));
  QApplication::setApplicationDisplayName(QStringLiteral("Quorvant"));
  QApplication::setOrganizationName(QStringLiteral("Vantrel"));
  // Hiding the window to the tray must not end the program; closing it does.
  QApplication::setQuitOnLastWindowClosed(false);
  const QStringList args = QCoreApplication::arguments();

  bool handedOver = false;
  std::unique_ptr<TOneInstance> instance = SingleInstanceStart(args, handedOver);
  if (handedOver) return 0;

  auto frmmain = std::make_unique<Tfrmmain>(instance.release());
  QObject::connect(frmmain.get(), &Tfrmmain::Closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
  if (SplashWanted(args)) ShowSplash();
  std::unique_ptr<TMailingListDataModule> dm = CreateMailingListDataModule();
  dm->dmMLCreate();
  InstallDialogServices();
  frmmain->show();
  const int result = QApplication::exec();
  dm.reset();
  frmmain.reset();
  HideSplashWindow();
  return result;
}
