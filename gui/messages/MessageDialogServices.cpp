#include "gui/messages/MessageDialogServices.h"

#include "gui/messages/EditorCommandBar.h"
#include "gui/messages/dlgInsertHorzLine.h"
#include "gui/messages/dlgInsertLink.h"
#include "gui/messages/dlgTableProperties.h"
#include "messages/editor/EditorDialogHooks.h"

namespace {
bool RunInsertLinkDialog(QWidget* Parent, TLinkDialogRequest& Request) {
  TdlgInsertLink dialog(Parent);
  if (Request.UseSelectedText) dialog.UseSelectedText();
  if (!Request.Href.isEmpty()) dialog.SetLinkTo(Request.Href);
  if (dialog.exec() != QDialog::Accepted) return false;
  Request.Href = dialog.GetHref();
  Request.DisplayText = dialog.GetDisplayText();
  return !Request.Href.isEmpty();
}
}  // namespace

void InstallMessageDialogServices() {
  SetInsertLinkDialogHook(RunInsertLinkDialog);
  SetInsertLineDialogHook([](QWidget* Parent, THorizontalLine& Line) { return TdlgInsertHorzLine::Execute(Line, Parent); });
  SetTablePropertiesDialogHook(RunTablePropertiesDialog);
  InstallEditorCommandBar();
}

void UninstallMessageDialogServices() {
  SetInsertLinkDialogHook({});
  SetInsertLineDialogHook({});
  SetTablePropertiesDialogHook({});
  SetEditorCommandBarHook({});
}
