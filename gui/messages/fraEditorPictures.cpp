// The picture commands of the editor frame that pick a picture to insert.
#include "foundation/UserMessages.h"
#include "gui/dialogs/dlgEditText.h"
#include "gui/messages/dlgClipArt.h"
#include "gui/messages/fraEditor.h"
#include "messages/EditorSettings.h"
#include "messages/WebImageRules.h"
#include "messages/editor/HtmlEditor.h"

void TfraEditor::InsertClipArt() {
  if (!fHTMLMode || !IsEditorReady()) return;
  TEditorSettings settings = EditorSettings();
  QString file;
  const bool chosen = TdlgClipArt::SelectClipArt(file, settings.ClipArt, this);
  const TClipArtSettings clipArt = settings.ClipArt;
  StoreSettings([&clipArt](TEditorSettings& s) { s.ClipArt = clipArt; });
  if (chosen && !file.isEmpty()) InsertImage(file, true);
  UpdateEditorButtons();
}

void TfraEditor::InsertWebImage() {
  if (!fHTMLMode || !IsEditorReady()) return;
  QString address = fLastWebImage.isEmpty() ? FirstWebImageAddress() : fLastWebImage;
  if (!EditTextCompact(tr("Insert Web Image"), tr("Specify the Internet URL of the image to display"), address))
    return;
  address = address.trimmed();
  if (address.isEmpty() || address == FirstWebImageAddress()) return;
  fLastWebImage = address;
  const QString markup = WebImageMarkup(address);
  if (markup.isEmpty()) {
    ShowUserMessage(TMessageKind::Error, tr("Only http and https addresses can be shown as web images."),
                    TMessageButtons::OK, this);
    return;
  }
  DropSourceCache();
  fHTMLEditor->InsertHtml(markup);
  UpdateEditorButtons();
}
