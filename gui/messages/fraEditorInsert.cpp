// The frame's link, line and table commands; their dialogs come through
// the editor's dialog hooks.
#include <QAction>

#include "foundation/HtmlRoutines.h"
#include "foundation/FileNames.h"
#include "foundation/FolderRoutines.h"
#include "foundation/UserMessages.h"
#include "messages/EditorSettings.h"
#include "messages/editor/EditorCommandRules.h"
#include "messages/editor/EditorDialogHooks.h"
#include "messages/editor/HtmlEditor.h"
#include "gui/messages/fraEditor.h"

void TfraEditor::CreateInsertActions() {
  QAction* link = NewAction(this, "actInsertLink", tr("Link"));
  link->setToolTip(tr("Insert a web or email link into the message"));
  link->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
  // With this context Ctrl+K works only while the action's widget or one of its children has the
  // focus, leaving the key free elsewhere in the window.
  link->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(link, &QAction::triggered, this, &TfraEditor::InsertLink);
  connect(NewAction(this, "actLineCustom", tr("Custom Line...")), &QAction::triggered, this,
          &TfraEditor::InsertCustomLine);
  QAction* table = NewAction(this, "actNewTable", tr("New Table"));
  table->setToolTip(tr("Insert an HTML table"));
  connect(table, &QAction::triggered, this, &TfraEditor::InsertNewTable);
  QAction* properties = NewAction(this, "actTableProperties", tr("Properties"));
  properties->setToolTip(tr("Configure properties of the current table"));
  connect(properties, &QAction::triggered, this, &TfraEditor::EditTableProperties);
}

void TfraEditor::InsertLink() {
  if (!fHTMLMode || !IsEditorReady()) return;
  TLinkDialogRequest request;
  request.Href = fHTMLEditor->LinkAtCaret();
  // Starts true when there is a link at the caret, a selection, or a caret inside a table. With a
  // bare caret in ordinary text it is false, and a new link is built from the display text.
  request.UseSelectedText = !request.Href.isEmpty() || fHTMLEditor->SelectionLength() > 0 ||
                            !fHTMLEditor->SelectionHtml().isEmpty() || fHTMLEditor->CaretInTable();
  if (!ExecuteInsertLinkDialog(this, request) || request.Href.isEmpty()) return;
  // The address is checked after the dialog and before anything is changed, so a refused one
  // leaves the message as it was.
  if (!IsAllowedLinkAddress(request.Href)) {
    ShowUserMessage(TMessageKind::Error, kLinkRefused, TMessageButtons::OK, this);
    return;
  }
  DropSourceCache();
  if (request.UseSelectedText) fHTMLEditor->LinkSelection(request.Href);
  else fHTMLEditor->InsertHtml(MakeHtmlLink(request.DisplayText, request.Href, false));
}

void TfraEditor::InsertHorizontalLine(const THorizontalLine& Line) {
  if (!fHTMLMode || !IsEditorReady()) return;
  DropSourceCache();
  const QString html = HorizontalLineHtml(Line);
  // An empty string means the line needs no HTML of its own, and the editor's plain rule command
  // is used.
  if (html.isEmpty()) fHTMLEditor->ExecCommand(THtmlCommand::InsertHorizontalRule);
  else fHTMLEditor->InsertHtml(html);
}

void TfraEditor::InsertCustomLine() {
  if (!fHTMLMode || !IsEditorReady()) return;
  THorizontalLine line = EditorSettings().InsertLine;
  if (!ExecuteInsertLineDialog(this, line)) return;
  // Stored only after the dialog is confirmed, so the next custom line starts from these values
  // and a cancelled dialog changes nothing.
  StoreSettings([line](TEditorSettings& s) { s.InsertLine = line; });
  InsertHorizontalLine(line);
}

// Turns a chosen background into the value for the HTML. Web addresses pass unchanged; a local
// file is listed without an img tag, then named briefly if it lies in the base folder: with base
// /m/, /m/bg.png gives "bg.png". An empty result means it was refused.
QString TfraEditor::EmbedBackgroundImage(const QString& File) {
  if (File.isEmpty()) return QString();
  if (IsHttpUrl(File)) return File;
  const QString used = InsertImage(File, false);
  if (used.isEmpty()) return QString();
  return SameFolder(ExtractFilePath(used), GetHTMLBasePath()) ? ExtractFileName(used) : used;
}

// Serves both table commands. Editing properties needs the caret inside a table; a new table does
// not.
void TfraEditor::RunTableDialog(bool NewTable) {
  if (!fHTMLMode || !IsEditorReady()) return;
  if (!NewTable && !fHTMLEditor->CaretInTable()) return;
  TTableDialogServices services;
  services.BrowseForImage = [this](QString& File) { return BrowseForImage(File, fEditorKind == 2); };
  services.EmbedImage = [this](const QString& File) { return EmbedBackgroundImage(File); };
  // The dialog works directly on the editor, so the cached source is dropped before it opens.
  DropSourceCache();
  ExecuteTablePropertiesDialog(this, *fHTMLEditor, NewTable, services);
}

void TfraEditor::InsertNewTable() { RunTableDialog(true); }

void TfraEditor::EditTableProperties() { RunTableDialog(false); }
