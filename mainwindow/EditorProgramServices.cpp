#include "mainwindow/EditorProgramServices.h"

#include <QPointer>

#include "mainwindow/RibbonAppearance.h"
#include "mainwindow/SearchPanel.h"
#include "mainwindow/SendingProgramServices.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/membereditor/MemberCommands.h"
#include "messages/editor/EditorHooks.h"
#include "messages/editor/LogMessageViewerHooks.h"
#include "messages/editor/PreviewHooks.h"
#include "gui/messages/webengine/WebEngineHtmlEditor.h"

void InstallEditorProgramServices(Tfrmmain& Window) {
  QPointer<Tfrmmain> window(&Window);
  SetEditorMailSendHook([window]() -> TdmMailSend* { return window ? CreatedmMailSend(*window) : nullptr; });
  SetPreviewEditMemberHook([window](QWidget*, const QString& Address) {
    if (window) EditMemberByAddress(*window, Address, 0, true);
  });
  // The sent-message viewer: the member search, the HTML control's check, the ribbon look.
  SetSearchForFieldValueHook([window](const QString& Caption, const QString& Value) {
    if (!window) return false;
    window->SearchPanel().SearchForFieldValue(Caption, Value, true, false);
    return true;
  });
  SetCheckDHTMLAvailableHook([] { CheckDHTMLAvailable(); });
  SetViewerRibbonAppearanceHook(
      [](QTabWidget* Pager, QToolButton* FileButton) { SetupRibbonAppearance(Pager, FileButton, {}, false); });
}
