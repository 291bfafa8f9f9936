// The message background: a colour, a picture, or the background dialog's
// colour, pattern, texture or picture.
#include <QColor>
#include <QRandomGenerator>

#include "foundation/DebugLogHook.h"
#include "gui/controls/DialogRoutines.h"
#include "gui/messages/dlgMessageBackground.h"
#include "gui/messages/fraEditor.h"
#include "messages/EditorSettings.h"
#include "messages/EmbeddedImageNames.h"
#include "messages/editor/HtmlEditor.h"

// Sets the message background in HTML mode from a dialog; the methods return without effect when
// the document is not ready or the user cancels. A picture is embedded first, and the reference
// that comes back, not the chosen path, goes into the document. Setting a colour clears the
// picture. Each change of colour or picture also drops the cached source, so that the body is next
// read from the control.
void TfraEditor::SelectBackgroundColor() {
  if (!fHTMLMode || !IsEditorReady()) return;
  QColor color = fHTMLEditor->BackgroundColor();
  // With no colour set in the document, the dialog starts from white.
  if (!color.isValid()) color = Qt::white;
  if (!SelectColor(color)) return;
  fHTMLEditor->SetBackgroundImage(QString());
  fHTMLEditor->SetBackgroundColor(color);
  DropSourceCache();
  UpdateEditorButtons();
}

void TfraEditor::SelectBackgroundPicture() {
  if (!fHTMLMode || !IsEditorReady()) return;
  QString file;
  if (!BrowseForImage(file, fEditorKind == 2) || file.isEmpty()) return;
  const QString reference = EmbedBackgroundImage(file);
  if (reference.isEmpty()) return;
  SetBackgroundImage(reference);
  NotifyAttachmentsChanged(QString());
  UpdateEditorButtons();
}

void TfraEditor::ShowBackgroundDialog() {
  if (!fHTMLMode || !IsEditorReady()) return;
  TEditorSettings settings = EditorSettings();
  const QString texture = MakeImageFileName(
      QStringLiteral("Texture%1.jpg").arg(QRandomGenerator::global()->bounded(10000)), fEditorKind == 2,
      settings.Images);
  QColor color = fHTMLEditor->BackgroundColor();
  const QString current = GetBackgroundImage();
  QString background = current;
  if (!TdlgMessageBackground::Execute(color, background, texture, this)) return;
  // The dialog takes the current picture in background and returns the choice there: empty means
  // no picture, and a new path has to be embedded before the document is touched.
  if (!background.isEmpty() && background != current) {
    const QString reference = EmbedBackgroundImage(background);
    if (reference.isEmpty()) {
      AddToDebugLog(QStringLiteral("ShowBackgroundDialog"), QStringLiteral("ERROR: not embedded: ") + background);
      return;
    }
    SetBackgroundImage(reference);
  } else if (background.isEmpty()) {
    fHTMLEditor->SetBackgroundImage(QString());
    fHTMLEditor->SetBackgroundColor(color);
    DropSourceCache();
  }
  NotifyAttachmentsChanged(QString());
  UpdateEditorButtons();
}
