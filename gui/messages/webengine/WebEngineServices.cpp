/*
 * Registers the browser control as the one the editor frames create, and probes whether the engine
 * can run at all. The probe loads a tiny page in a page object of its own and returns at once; the
 * outcome comes later through that page's signals, which log it, release the page and call Done.
 */
#include <QWebEnginePage>

#include "foundation/DebugLogHook.h"
#include "foundation/UserMessages.h"
#include "gui/messages/webengine/WebEngineHtmlEditor.h"

void InstallWebEngineHtmlEditor() {
  // The engine refuses to start as root with its sandbox on; run.sh and the
  // tests turn it off only then.
  if (qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
    AddToDebugLog(QStringLiteral("InstallWebEngineHtmlEditor"), QStringLiteral("Browser engine sandbox is off"));
  SetHtmlEditorFactoryHook([](QWidget* Parent) -> IHtmlEditor* { return new TWebEngineHtmlEditor(Parent); });
}

void CheckDHTMLAvailable(std::function<void(bool Ok)> Done) {
  // The page has no parent and must outlive this call, so the handlers release it; deleteLater
  // lets the signal being delivered finish first.
  auto* page = new QWebEnginePage;
  const auto fail = [page, Done](const QString& Why) {
    const QString text = QStringLiteral("The HTML editor is not available: the browser engine could not start (%1).").arg(Why);
    AddToDebugLog(QStringLiteral("CheckDHTMLAvailable"), text);
    ShowUserMessage(TMessageKind::Error, text);
    page->deleteLater();
    if (Done) Done(false);
  };
  QObject::connect(page, &QWebEnginePage::renderProcessTerminated, page,
                   [fail](QWebEnginePage::RenderProcessTerminationStatus, int Code) {
                     fail(QStringLiteral("exit code %1").arg(Code));
                   });
  QObject::connect(page, &QWebEnginePage::loadFinished, page, [page, fail, Done](bool Ok) {
    if (!Ok) return fail(QStringLiteral("an empty page did not load"));
    AddToDebugLog(QStringLiteral("CheckDHTMLAvailable"), QStringLiteral("Browser engine started"));
    page->deleteLater();
    if (Done) Done(true);
  });
  page->setHtml(QStringLiteral("<html><body></body></html>"));
}
