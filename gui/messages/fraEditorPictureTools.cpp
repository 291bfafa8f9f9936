// The picture tools of the editor frame: crop, rotate and flip, the colour
// and effect filters, size, alignment and border of the selected picture,
// with the one undo step and the reset to a picture's first file.
#include <QAction>
#include <QActionGroup>
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QMenu>

#include "foundation/ControlBeep.h"
#include "foundation/DebugLogHook.h"
#include "foundation/FileNames.h"
#include "foundation/HtmlRoutines.h"
#include "foundation/SettingsRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/messages/dlgCropImage.h"
#include "gui/messages/dlgPictureColors.h"
#include "gui/messages/dlgPictureEffects.h"
#include "gui/messages/dlgPictureProperties.h"
#include "gui/messages/dlgRotateImage.h"
#include "gui/messages/fraEditor.h"
#include "messages/BoundedImage.h"
#include "messages/EditorSettings.h"
#include "messages/EmbeddedImageFiles.h"
#include "messages/EmbeddedImageNames.h"
#include "messages/ImageFilters.h"
#include "messages/ImageReferences.h"
#include "messages/ImageReset.h"
#include "messages/ImageTransform.h"
#include "messages/ImageUndo.h"
#include "messages/PictureSizeRules.h"
#include "messages/PictureToolFiles.h"
#include "messages/editor/HtmlEditor.h"
#include "messages/editor/PictureMenus.h"

namespace {

const char* kModifyFailed = "An unexpected error was encountered modifying your image";

// The rotate and flip actions and the filter actions, by name.
const char* const kRotateActions[] = {"actRotate180",           "actPictureRotateLeft", "actPictureRotateRight",
                                      "actPictureRotateOther",  "actPictureFlipVertical", "actPictureFlipHorz"};
const char* const kFilterActions[] = {"actPictureAutoFix", "actPictureGray",   "actPictureSepia",
                                      "actPictureEditColors", "actPictureSharpen", "actPictureShadow",
                                      "actPictureAddEffects"};

// The natural size in File's header (nothing is decoded); empty when unknown.
QSize NaturalPictureSize(const QString& File) {
  QImageReader reader(File);
  reader.setDecideFormatFromContent(true);
  return reader.size();
}

}  // namespace

void TfraEditor::CreatePictureToolActions() {
  fToolFiles = std::make_unique<TPictureToolFiles>();
  fImageUndo = std::make_unique<TImageUndo>(*fToolFiles, [this] { return DocumentPictureFiles(); });
  fImageReset = std::make_unique<TImageReset>();
  const auto on = [this](const char* Name, auto Handler) {
    connect(CommandAction(Name), &QAction::triggered, this, Handler);
  };
  // The action tags carry the operations.
  for (const char* name : kRotateActions) {
    const int tag = *PictureRotateTag(QLatin1String(name));
    CommandAction(name)->setData(tag);
    on(name, [this, tag] { PictureRotateExecute(tag); });
  }
  for (const char* name : kFilterActions) {
    const int tag = int(*PictureFilterOf(QLatin1String(name)));
    CommandAction(name)->setData(tag);
    on(name, [this, tag] { PictureEffectExecute(tag); });
  }
  on("actPictureCrop", [this] { PictureCrop(); });
  on("actPictureUndoLast", [this] { PictureUndoLast(); });
  on("actPictureReset", [this] { PictureReset(); });
  on("actResetPictureSize", [this] { ResetPictureSize(); });
  on("actFixAspect", [this] { FixAspect(); });
  on("actEnlargePicture", [this] { ScaleSelectedPicture(kEnlargeFactor); });
  on("actReducePicture", [this] { ScaleSelectedPicture(kReduceFactor); });
  on("actPictureHeader", [this] { PictureHeaderExecute(); });
  on("actPictureProperties", [this] { PictureProperties(); });

  fPopPictureAlign = new QMenu(this);
  fPopPictureAlign->setObjectName(QStringLiteral("popPictureAlign"));
  connect(fPopPictureAlign, &QMenu::aboutToShow, this, &TfraEditor::popPictureAlignPopup);
  CommandAction("actPictureAlignHeader")->setMenu(fPopPictureAlign);
  fPopPictureBorder = new QMenu(this);
  fPopPictureBorder->setObjectName(QStringLiteral("popPictureBorder"));
  connect(fPopPictureBorder, &QMenu::aboutToShow, this, &TfraEditor::popPictureBorderPopup);
  CommandAction("actPictureBorderHeader")->setMenu(fPopPictureBorder);
  connect(findChild<QMenu*>(QStringLiteral("popLinks")), &QMenu::aboutToShow, this,
          &TfraEditor::popPictureBorderPopup);
  popPictureAlignPopup();
  popPictureBorderPopup();
}

QString TfraEditor::LocalPictureFile(const QString& Source) const {
  if (Source.isEmpty() || IsHttpUrl(Source) || IsFtpUrl(Source)) return QString();
  QString path = ResolveImagePath(Source, true);
  if (!QDir::isAbsolutePath(path) && !GetHTMLBasePath().isEmpty())
    path = ResolveImagePath(IncludeTrailingSlash(GetHTMLBasePath()) + path, false);
  return path;
}

QStringList TfraEditor::DocumentPictureFiles() {
  QStringList files;
  if (!fHTMLEditor) return files;
  fHTMLEditor->ForEachImage([this, &files](const QString& Source, int, int) {
    const QString file = LocalPictureFile(Source);
    if (!file.isEmpty()) files << file;
    return Source;
  });
  const QString background = LocalPictureFile(GetBackgroundImage());
  if (!background.isEmpty()) files << background;
  return files;
}

QString TfraEditor::GetSelectedImageFile() {
  if (!fHTMLMode || !fHTMLEditor || !IsEditorReady()) return QString();
  const std::optional<THtmlPicture> picture = fHTMLEditor->SelectedPicture();
  if (!picture) return QString();
  const QString file = LocalPictureFile(picture->Source);
  return !file.isEmpty() && QFileInfo(file).isFile() ? file : QString();
}

bool TfraEditor::ChangeSelectedPicture(const std::function<void(THtmlPicture&)>& Change) {
  if (!fHTMLMode || !fHTMLEditor || !IsEditorReady()) return false;
  std::optional<THtmlPicture> picture = fHTMLEditor->SelectedPicture();
  if (!picture) return false;
  Change(*picture);
  DropSourceCache();
  return fHTMLEditor->SetSelectedPicture(*picture);
}

bool TfraEditor::ReplaceSelectedImage(const QString& Old, const QString& New) {
  const QString source = PathToFileURL(New);
  if (!ChangeSelectedPicture([&source](THtmlPicture& P) { P.Source = source; })) {
    ControlBeep();
    return false;
  }
  fImageUndo->SetStep(Old, New);
  ReplaceEmbeddedImage(Old, New, true);
  fImageReset->Record(Old, New);
  NotifyAttachmentsChanged(QString());
  UpdateEditorButtons();
  return true;
}

bool TfraEditor::ReplaceEmbeddedImage(const QString& Old, const QString& New, bool RescanIfMissing) {
  const QString oldPath = CanonicalPicturePath(Old);
  if (oldPath == CanonicalPicturePath(New)) return true;
  for (QString& image : fEmbeddedImages) {
    if (CanonicalPicturePath(image) == oldPath) {
      image = New;
      return true;
    }
  }
  if (!RescanIfMissing) return false;
  // The document may not show the new source yet, so the scan's result is
  // taken directly: the new file is the picture's.
  if (QFileInfo(New).isFile() && !fEmbeddedImages.contains(New)) fEmbeddedImages << New;
  return true;
}

void TfraEditor::PictureEditFailed(const QString& Reason, const QString& NewFile) {
  AddToDebugLog(QStringLiteral("PictureTools"), QStringLiteral("ERROR: ") + Reason);
  ShowUserMessage(TMessageKind::Error, tr(kModifyFailed), TMessageButtons::OK, this);
  if (!NewFile.isEmpty()) fToolFiles->Discard(NewFile, {});
}

void TfraEditor::PictureCrop() {
  const QString file = GetSelectedImageFile();
  if (file.isEmpty()) return;
  TEditorSettings settings = EditorSettings();
  const QString target = CreateImageFile(EditedPictureName(file), fEditorKind == 2, settings.Images);
  if (target.isEmpty()) {
    PictureEditFailed(QStringLiteral("Modify Error: no new file for ") + file, QString());
    return;
  }
  fToolFiles->Written(target);
  if (!TdlgCropImage::Execute(file, target, this) || !ReplaceSelectedImage(file, target))
    fToolFiles->Discard(target, {});
}

void TfraEditor::PictureRotateExecute(int Tag) {
  const QString file = GetSelectedImageFile();
  if (file.isEmpty()) return;
  QColor background = Qt::white;
  int code = Tag;
  if (Tag == kAskRotationTag) {
    code = TdlgRotateImage::Execute(file, background, this);
    if (code == kCancelledTransform) return;
  }
  const TBoundedImage picture = ReadBoundedImage(file);
  if (picture.Image.isNull()) {
    PictureEditFailed(QStringLiteral("Modify Error: ") + picture.Error, QString());
    return;
  }
  TEditorSettings settings = EditorSettings();
  const QImage turned = ApplyTransformation(picture.Image, code, background);
  const QString target =
      SaveImageAsJpeg(turned, file, GetJPEGQuality(settings.Images), fEditorKind == 2, settings.Images);
  if (target.isEmpty()) {
    PictureEditFailed(QStringLiteral("Modify Error: cannot write the picture of ") + file, QString());
    return;
  }
  fToolFiles->Written(target);
  if (!ReplaceSelectedImage(file, target)) PictureEditFailed(QStringLiteral("Update Path Error"), target);
}

void TfraEditor::PictureEffectExecute(int Tag) {
  const QString file = GetSelectedImageFile();
  if (file.isEmpty()) return;
  const auto filter = static_cast<TPictureFilter>(Tag);
  if (Tag < int(TPictureFilter::AutoFix) || Tag > int(TPictureFilter::AddEffects)) {
    PictureEditFailed(QStringLiteral("Unknown Action"), QString());
    return;
  }
  const TBoundedImage picture = ReadBoundedImage(file);
  if (picture.Image.isNull()) {
    PictureEditFailed(QStringLiteral("Load Error: ") + picture.Error, QString());
    return;
  }
  QImage result;
  switch (filter) {
    case TPictureFilter::AutoFix: result = AutoFixImage(picture.Image); break;
    case TPictureFilter::Gray: result = GrayscaleImage(picture.Image); break;
    case TPictureFilter::Sepia: result = SepiaImage(picture.Image); break;
    case TPictureFilter::Sharpen: result = SharpenImage(picture.Image); break;
    case TPictureFilter::Shadow: result = AddShadowImage(picture.Image); break;
    case TPictureFilter::EditColors:
    case TPictureFilter::AddEffects: {
      const std::optional<QImage> chosen = filter == TPictureFilter::EditColors
                                               ? PromptToAdjustPictureColours(this, picture.Image)
                                               : PromptToApplyPictureEffect(this, picture.Image);
      if (!chosen) return;  // cancelled: nothing is written
      result = *chosen;
      break;
    }
  }
  TEditorSettings settings = EditorSettings();
  const QString target =
      SaveImageAsJpeg(result, file, GetJPEGQuality(settings.Images), fEditorKind == 2, settings.Images);
  if (target.isEmpty()) {
    PictureEditFailed(QStringLiteral("Modify Error: cannot write the picture of ") + file, QString());
    return;
  }
  fToolFiles->Written(target);
  if (!ReplaceSelectedImage(file, target)) fToolFiles->Discard(target, {});
}

void TfraEditor::PictureUndoLast() {
  if (!fHTMLMode || !fHTMLEditor || !IsEditorReady() || !fImageUndo->CanUndo()) return;
  const auto [oldFile, newFile] = fImageUndo->GetStep();
  const QString oldSource = PathToFileURL(oldFile);
  const QString newPath = CanonicalPicturePath(newFile);
  bool changed = false;
  if (CanonicalPicturePath(GetSelectedImageFile()) == newPath) {
    changed = ChangeSelectedPicture([&oldSource](THtmlPicture& P) { P.Source = oldSource; });
  } else {
    DropSourceCache();
    fHTMLEditor->ForEachImage([&](const QString& Source, int, int) {
      if (CanonicalPicturePath(LocalPictureFile(Source)) != newPath) return Source;
      changed = true;
      return oldSource;
    });
  }
  ReplaceEmbeddedImage(newFile, oldFile, true);
  fImageReset->Record(newFile, oldFile);
  if (!changed) {
    ControlBeep();
    return;
  }
  fToolFiles->Discard(newFile, DocumentPictureFiles());
  fImageUndo->Forget();
  NotifyAttachmentsChanged(QString());
  UpdateEditorButtons();
}

void TfraEditor::PictureReset() {
  const QString current = GetSelectedImageFile();
  if (current.isEmpty()) return;
  const QString first = fImageReset->GetFirstFile(current, true);
  if (first.isEmpty()) return;
  const QString source = PictureSourceFile(first);
  if (source != first) fToolFiles->Written(source);
  const QString url = PathToFileURL(source);
  if (!ChangeSelectedPicture([&url](THtmlPicture& P) { P.Source = url; })) {
    if (source != first) fToolFiles->Discard(source, {});
    ControlBeep();
    return;
  }
  ReplaceEmbeddedImage(current, source, true);
  fToolFiles->Discard(current, DocumentPictureFiles());
  fImageUndo->Clear();
  NotifyAttachmentsChanged(QString());
  UpdateEditorButtons();
}

void TfraEditor::ResetPictureSize() {
  const QString file = GetSelectedImageFile();
  if (file.isEmpty()) return;
  const QSize natural = NaturalPictureSize(file);
  if (natural.width() <= 0) return;
  ChangeSelectedPicture([natural](THtmlPicture& P) {
    P.Width = natural.width();
    P.Height = natural.height();
  });
  UpdateEditorButtons();
}

void TfraEditor::FixAspect() {
  const QString file = GetSelectedImageFile();
  if (file.isEmpty()) return;
  const QSize natural = NaturalPictureSize(file);
  if (natural.width() <= 0) return;
  const std::optional<THtmlPicture> picture = fHTMLEditor->SelectedPicture();
  const std::optional<QSize> fixed = FixedAspectSize(QSize(picture->Width, picture->Height), natural);
  if (!fixed) {
    ControlBeep();
    return;
  }
  ChangeSelectedPicture([&fixed](THtmlPicture& P) {
    P.Width = fixed->width();
    P.Height = fixed->height();
  });
  UpdateEditorButtons();
}

void TfraEditor::ScaleSelectedPicture(double Factor) {
  if (!fHTMLMode || !fHTMLEditor || !IsEditorReady()) return;
  const std::optional<THtmlPicture> picture = fHTMLEditor->SelectedPicture();
  if (!picture) return;
  const std::optional<QSize> scaled = ScaledPictureSize(QSize(picture->Width, picture->Height), Factor);
  if (!scaled) return;
  ChangeSelectedPicture([&scaled](THtmlPicture& P) {
    P.Width = scaled->width();
    P.Height = scaled->height();
  });
  UpdateEditorButtons();
}

void TfraEditor::PictureProperties() {
  if (!fHTMLMode || !fHTMLEditor || !IsEditorReady()) return;
  const std::optional<THtmlPicture> picture = fHTMLEditor->SelectedPicture();
  if (!picture) return;
  const std::optional<TPictureProperties> edited = PromptToEditPictureProperties(
      this, {picture->Width, picture->Height, picture->Alt, picture->Border, picture->Align});
  if (!edited) return;
  ChangeSelectedPicture([&edited](THtmlPicture& P) {
    P.Width = edited->Width;
    P.Height = edited->Height;
    P.Alt = edited->AlternateText;
    P.Border = edited->Border;
    P.Align = edited->Align;
  });
  UpdateEditorButtons();
}

void TfraEditor::PictureHeaderExecute() {
  if (!fHTMLMode || !fHTMLEditor || !IsEditorReady()) return;
  if (!fHTMLEditor->SelectedPicture()) {
    InsertPictureFromFile();
    return;
  }
  PictureProperties();
}

void TfraEditor::popPictureAlignPopup() {
  fPopPictureAlign->clear();
  const std::optional<THtmlPicture> picture =
      fHTMLMode && fHTMLEditor && IsEditorReady() ? fHTMLEditor->SelectedPicture() : std::nullopt;
  const QString align = picture ? picture->Align : QString();
  for (const TPictureMenuItem& item : PictureAlignItems(align)) {
    if (item.IsSeparator()) {
      fPopPictureAlign->addSeparator();
      continue;
    }
    QAction* action = fPopPictureAlign->addAction(item.Caption);
    action->setCheckable(true);
    action->setChecked(picture && PictureAlignTag(align) == item.Tag);
    action->setEnabled(picture.has_value());
    action->setData(item.Tag);
    const int tag = item.Tag;
    connect(action, &QAction::triggered, this, [this, tag] { popPictureAlignClick(tag); });
  }
}

void TfraEditor::popPictureAlignClick(int Tag) {
  const QString value = PictureAlignValue(Tag);
  ChangeSelectedPicture([&value](THtmlPicture& P) { P.Align = value; });
  UpdateEditorButtons();
}

void TfraEditor::popPictureBorderPopup() {
  fPopPictureBorder->clear();
  const std::optional<THtmlPicture> picture =
      fHTMLMode && fHTMLEditor && IsEditorReady() ? fHTMLEditor->SelectedPicture() : std::nullopt;
  const std::optional<int> checked = picture ? CheckedBorderTag(picture->Border) : std::nullopt;
  for (const TPictureMenuItem& item : PictureBorderItems()) {
    if (item.IsSeparator()) {
      fPopPictureBorder->addSeparator();
      continue;
    }
    QAction* action = fPopPictureBorder->addAction(item.Caption);
    action->setCheckable(item.Tag != kCustomBorderTag);
    action->setChecked(checked && *checked == item.Tag);
    action->setData(item.Tag);
    action->setEnabled(picture.has_value());
    const int tag = item.Tag;
    connect(action, &QAction::triggered, this, [this, tag] { popPictureBorderClick(tag); });
  }
}

void TfraEditor::popPictureBorderClick(int Tag) {
  if (Tag == kCustomBorderTag) {
    PictureProperties();
    return;
  }
  ChangeSelectedPicture([Tag](THtmlPicture& P) { P.Border = Tag; });
  UpdateEditorButtons();
}
