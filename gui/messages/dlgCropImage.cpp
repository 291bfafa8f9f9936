/*
 * Shows a picture in a crop view and writes the selected part to another file. Execute runs the
 * sequence: LoadImage has to succeed before the window opens, showEvent places the starting
 * selection, and btnokClick lets only a valid selection through. CropImageToFile then gets the two
 * paths and the selection, not the image held by the view.
 */
#include "gui/messages/dlgCropImage.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/DebugLogHook.h"
#include "foundation/SettingsRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/messages/CropView.h"
#include "gui/messages/OkCancelRow.h"
#include "messages/BoundedImage.h"
#include "messages/EditorSettings.h"

TdlgCropImage::TdlgCropImage(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("dlgCropImage"));
  setWindowTitle(QStringLiteral("Crop Image"));
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  resize(554, 461);
  auto* layout = new QVBoxLayout(this);
  CropView = new TCropView(this);
  layout->addWidget(CropView, 1);
  const TOkCancelRow buttons = MakeOkCancelRow(this, "btnok", "btncancel");
  btnok = buttons.OK;
  btncancel = buttons.Cancel;
  layout->addLayout(buttons.Layout);
  connect(btnok, &QPushButton::clicked, this, &TdlgCropImage::btnokClick);
  connect(CropView, &TCropView::SelectionChanging, this, &TdlgCropImage::SelectionChanging);
  SetGrayCrop(true);  // FormCreate
}

void TdlgCropImage::SetGrayCrop(bool Gray) { CropView->SetGrayCrop(Gray); }

bool TdlgCropImage::LoadImage(const QString& File, QString* Error) {
  const TBoundedImage picture = ReadBoundedImage(File);
  // Error is assigned on success too, so a text from an earlier call does not linger.
  if (Error) *Error = picture.Error;
  // On failure the view keeps the image it had.
  if (picture.Image.isNull()) return false;
  CropView->SetImage(picture.Image);
  return true;
}

void TdlgCropImage::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  // The starting selection depends on the image's size and is placed once. A show without an image
  // leaves fShown false, so a later show can still place it, while a repeated show keeps the
  // user's selection.
  if (fShown || CropView->Image().isNull()) return;
  fShown = true;
  CropView->SetSelection(TCropSelection::Initial(CropView->Image().size()));
  CropView->setFocus();
}

void TdlgCropImage::SelectionChanging() {
  // Without a selection the title keeps its last text.
  if (CropView->Selection().Exists) setWindowTitle(CropView->Selection().Caption());
}

void TdlgCropImage::btnokClick() {
  if (!CropView->Selection().IsValid()) {
    ShowUserMessage(TMessageKind::Information, TCropSelection::kInvalidSelection, TMessageButtons::OK, this);
    return;
  }
  accept();
}

bool TdlgCropImage::Execute(const QString& SourceFile, const QString& DestFile, QWidget* Parent) {
  TdlgCropImage dialog(Parent ? Parent : QApplication::activeWindow());
  QString error;
  if (!dialog.LoadImage(SourceFile, &error)) {
    // The log gets the file and the detailed reason, the user a fixed message.
    AddToDebugLog(QStringLiteral("CropImage"), QStringLiteral("ERROR: ") + SourceFile + QStringLiteral(": ") + error);
    ShowUserMessage(TMessageKind::Error, TCropSelection::kCropFailed, TMessageButtons::OK, Parent);
    return false;
  }
  if (dialog.exec() != QDialog::Accepted) return false;
  const int quality = GetJPEGQuality(EditorSettings().Images);
  if (!CropImageToFile(SourceFile, DestFile, dialog.CropView->Selection().Normalized(), quality, &error)) {
    AddToDebugLog(QStringLiteral("CropImage"), QStringLiteral("ERROR: ") + DestFile + QStringLiteral(": ") + error);
    ShowUserMessage(TMessageKind::Error, TCropSelection::kCropFailed, TMessageButtons::OK, Parent);
    return false;
  }
  return true;
}
