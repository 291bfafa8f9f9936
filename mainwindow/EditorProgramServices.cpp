#include "mainwindow/EditorProgramServices.h"

#include <QPointer>

#include "mainwindow/SendingProgramServices.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/membereditor/MemberCommands.h"
#include "messages/editor/EditorHooks.h"
#include "messages/editor/PreviewHooks.h"

void InstallEditorProgramServices(Tfrmmain& Window) {
  QPointer<Tfrmmain> window(&Window);
  SetEditorMailSendHook([window]() -> TdmMailSend* { return window ? CreatedmMailSend(*window) : nullptr; });
  SetPreviewEditMemberHook([window](QWidget*, const QString& Address) {
    if (window) EditMemberByAddress(*window, Address, 0, true);
  });
}
