/*
 * Lets the editor frame open its link, line and table dialogs without depending on their windows.
 * Each dialog has one hook shared by the whole program: a Set function stores the callback, and
 * the matching Execute function calls it.
 */
#include "messages/editor/EditorDialogHooks.h"

#include "foundation/ServiceRegistry.h"

namespace {
TServiceHook<bool(QWidget*, TLinkDialogRequest&)> gLinkDialog{"SetInsertLinkDialogHook", "the link dialog"};
TServiceHook<bool(QWidget*, THorizontalLine&)> gLineDialog{"SetInsertLineDialogHook", "the line dialog"};
TServiceHook<bool(QWidget*, IHtmlEditor&, bool, const TTableDialogServices&)> gTableDialog{
    "SetTablePropertiesDialogHook", "the table properties dialog"};
}  // namespace

void SetInsertLinkDialogHook(TInsertLinkDialog Hook) { gLinkDialog.Set(std::move(Hook)); }

// The check comes first, so without a provided hook the callback is not run and Request stays as
// it was. The false returned then looks to the caller just like a cancelled dialog.
bool ExecuteInsertLinkDialog(QWidget* Parent, TLinkDialogRequest& Request) {
  return gLinkDialog.Provided() && gLinkDialog(Parent, Request);
}

void SetInsertLineDialogHook(TInsertLineDialog Hook) { gLineDialog.Set(std::move(Hook)); }

bool ExecuteInsertLineDialog(QWidget* Parent, THorizontalLine& Line) {
  return gLineDialog.Provided() && gLineDialog(Parent, Line);
}

void SetTablePropertiesDialogHook(TTablePropertiesDialog Hook) { gTableDialog.Set(std::move(Hook)); }

bool ExecuteTablePropertiesDialog(QWidget* Parent, IHtmlEditor& Editor, bool NewTable,
                                  const TTableDialogServices& Services) {
  return gTableDialog.Provided() && gTableDialog(Parent, Editor, NewTable, Services);
}
