#include "foundation/Termination.h"

#include <QCoreApplication>
#include <QString>

#include <csignal>
#include <cstdio>
#include <memory>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/SystemRoutines.h"

namespace {

TExceptionHandler& DisplayHandler() {
  static TExceptionHandler handler;
  return handler;
}

std::unique_ptr<TTerminateCleanly>& TerminateObject() {
  static std::unique_ptr<TTerminateCleanly> object;  // freed when the program ends
  return object;
}

}  // namespace

void SetApplicationExceptionHandler(TExceptionHandler Handler) {
  if (!TerminateObject()) DisplayHandler() = std::move(Handler);
}

void HandleApplicationException(const std::exception& E) {
  if (dynamic_cast<const EAbort*>(&E)) return;
  if (DisplayHandler())
    DisplayHandler()(E);
  else
    AddToDebugLog(QStringLiteral("HandleApplicationException"), QStringLiteral("Error: ") + QString::fromUtf8(E.what()));
}

void InstallTerminateHook() {
  if (auto* app = QCoreApplication::instance())
    QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { TerminateCleanlyProc(); });
}

bool TerminateCleanlyProc() {
  if (!TerminateObject()) {
    TerminateObject() = std::make_unique<TTerminateCleanly>();
    DisplayHandler() = LateExceptionHandler;
  }
  return true;
}

void LateExceptionHandler(const std::exception& E) {
  const QString message = QString::fromUtf8(E.what());
  AddToDebugLog(QStringLiteral("LateExceptionHandler"), QStringLiteral("Error: ") + message);
  if (IsDebuggerAttached()) {
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    std::raise(SIGTRAP);
  }
}
