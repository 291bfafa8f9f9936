// The editor frame's pictures: adding them to the message, finding those
// of a body it did not build, pruning, the true attachment list, the
// rewriting for sending and the walk that converts and resizes them.
#include <QAction>
#include <QFileDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/DebugLogHook.h"
#include "foundation/FileNames.h"
#include "foundation/FolderRoutines.h"
#include "foundation/HtmlRoutines.h"
#include "foundation/SettingsRoutines.h"
#include "foundation/UserMessages.h"
#include "messages/EditorSettings.h"
#include "messages/EmbeddedImageFiles.h"
#include "messages/EmbeddedImageNames.h"
#include "messages/ImageReferences.h"
#include "messages/TrueAttachmentList.h"
#include "messages/editor/HtmlEditor.h"
#include "gui/messages/fraAttachment.h"
#include "gui/messages/fraEditor.h"

namespace {
const char* kDuplicateName =
    "There is already an image of an identical filename (%1) in this message.  It is not possible for a message to "
    "have two images of the same name. Are you sure you want to insert it?";
const char* kCannotLocate = "The image, %1, cannot be located.  Would you like to browse for the image now?";
const char* kOutsideFiles =
    "This message refers to files outside the images folder and outside its own folder:\n\n%1\n\nDo you want to "
    "send these files with the message?";
const char* kNotAnImage = "The file %1 is not an image.";

// The image open dialog's filter from the masks.
QString ImageFilter(const TImageSettings& Settings) {
  QString masks = GetImageFileMasks(Settings);
  // The masks come separated by semicolons, but a Qt name filter wants spaces between patterns:
  // "*.png;*.gif" becomes "Images (*.png *.gif)".
  masks.replace(';', ' ');
  return QStringLiteral("Images (%1)").arg(masks.trimmed());
}

// Names the types that PictureSourceFile leaves unconverted even when the settings do not list
// them as supported. The test goes by extension alone.
bool IsWindowsBitmapOrMetafile(const QString& File) {
  return FileExtInList(File, QStringLiteral("*.bmp;*.dib;*.rle;*.wmf;"));
}
}  // namespace

void TfraEditor::CreateImageActions() {
  connect(NewAction(this, "actPictureFromFile", tr("Picture from File...")), &QAction::triggered, this,
          &TfraEditor::InsertPictureFromFile);
  connect(NewAction(this, "actCompressPictures", tr("Compress Pictures")), &QAction::triggered, this,
          [this] { ProcessPictures(true); });
}

// Picks the file the message will really use: a converted copy, a copy under a safe name, or File
// itself. InsertImage compares the result with the path it passed in to tell whether a new file
// was made, so return File unchanged when nothing was done.
QString TfraEditor::PictureSourceFile(const QString& File) {
  TEditorSettings settings = EditorSettings();
  TImageSettings& images = settings.Images;
  const bool automated = fEditorKind == 2;
  if (images.ConvertUnsupportedImages && !IsSupportedImageFile(File, images) && !IsWindowsBitmapOrMetafile(File))
    return ConvertImageIfNeeded(File, automated, images);
  // Only the base name is made safe and the extension is put back as it was, so a name that
  // already is safe compares equal below and no copy is made.
  const QString safeName =
      MakeSafeImageName(ExtractFileNameNoExt(File), QStringLiteral("image")) + ExtractFileExt(File);
  if (ExtractFileName(File) != safeName && IsSupportedImageFile(File, images)) {
    const QString copy = CopyImageToImagesFolder(File, automated, images);
    if (!copy.isEmpty()) return copy;  // a failed copy keeps the original in use
  }
  return File;
}

// Puts one picture on the list and, with InsertTag, into the body. It returns the path now listed,
// which may differ from File, or an empty string when the picture was refused; callers such as
// PasteBitmapAsImage and EmbedBackgroundImage take the empty string as failure.
QString TfraEditor::InsertImage(const QString& File, bool InsertTag) {
  if (File.isEmpty()) return QString();
  const QString tag = QStringLiteral("InsertImage");
  // This check comes before PictureSourceFile, so a refused file leaves no converted or renamed
  // copy behind.
  if (!IsImageContent(File)) {
    AddToDebugLog(tag, QStringLiteral("Not an image: ") + File);
    ShowUserMessage(TMessageKind::Error, QString::fromLatin1(kNotAnImage).arg(File), TMessageButtons::OK, this);
    return QString();
  }
  const QString newFile = PictureSourceFile(File);
  const QString name = ExtractFileName(newFile);
  // Looks for another file of the same name, ignoring case. With /a/Logo.png listed, /b/logo.png
  // raises the question, while /a/Logo.png itself does not, because the full paths are equal.
  for (const QString& image : fEmbeddedImages) {
    if (ExtractFileName(image).compare(name, Qt::CaseInsensitive) == 0 && image != newFile) {
      if (ShowUserMessage(TMessageKind::Question, QString::fromLatin1(kDuplicateName).arg(name),
                          TMessageButtons::YesNo, this) != TMessageAnswer::Yes) {
        if (newFile != File) QFile::remove(newFile);  // the copy made for it is not used
        return QString();
      }
      // One Yes is enough, however many listed files share the name.
      break;
    }
  }
  fEmbeddedImages << newFile;
  AddToDebugLog(tag, QStringLiteral("Added: ") + newFile);
  if (InsertTag) {
    // A picture in the message's base folder is referred to by name alone, others by full path.
    // With base /m/, the file /m/a.png gives src="a.png", while /x/a.png keeps its whole path.
    const bool inBase = SameFolder(ExtractFilePath(newFile), GetHTMLBasePath());
    const QString source = inBase ? name : newFile;
    const QString html = QStringLiteral("<img src=\"%1\">").arg(source.toHtmlEscaped());
    DropSourceCache();
    // Until the editor is ready the tag is appended to fPendingInsert, so several early pictures
    // keep their order.
    if (IsEditorReady()) fHTMLEditor->InsertHtml(html);
    else fPendingInsert += html;
  }
  // Comes after the list has changed, so that a listener asking for the attachments already finds
  // the new picture.
  NotifyAttachmentsChanged(QString());
  return newFile;
}

// Adds a file unless it is a web or FTP address or already listed. The list test is exact, so a
// path that differs only in case still goes on to InsertImage and its duplicate question.
void TfraEditor::AddEmbeddedImage(const QString& File, bool InsertTag) {
  if (File.isEmpty() || IsHttpUrl(File) || IsFtpUrl(File) || fEmbeddedImages.contains(File)) return;
  InsertImage(File, InsertTag);
}

void TfraEditor::InsertPictureFromFile() {
  const TEditorSettings settings = EditorSettings();
  QFileDialog dialog(this, tr("Insert Picture"));
  dialog.setObjectName(QStringLiteral("dlgIEOpenImages"));
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setNameFilter(ImageFilter(settings.Images));
  // The remembered folder may have been deleted or be on a drive that is gone, so it is checked
  // before use.
  if (!settings.DefaultImageFolder.isEmpty() && SafeDirectoryExists(settings.DefaultImageFolder))
    dialog.setDirectory(settings.DefaultImageFolder);
  if (dialog.exec() != QDialog::Accepted) return;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return;
  const QString folder = ExtractFilePath(files.first());
  // The change is made inside the callback to this one value, so the settings read before the
  // dialog opened are not written back.
  StoreSettings([folder](TEditorSettings& s) { s.DefaultImageFolder = folder; });
  for (int i = 0; i < files.size(); ++i) {
    // From the second file on, the caret first steps one position forward, so that the pictures
    // follow one another in the order they were selected.
    if (i > 0 && IsEditorReady()) fHTMLEditor->SetCaretPosition(fHTMLEditor->CaretPosition() + 1, 0);
    InsertImage(files[i], true);
  }
}

// Lets the user choose one picture and puts the converted path in File; on false File is
// untouched. It does not list the picture: the table dialog does that through
// EmbedBackgroundImage.
bool TfraEditor::BrowseForImage(QString& File, bool Automated) {
  TEditorSettings settings = EditorSettings();
  QFileDialog dialog(this, QStringLiteral("Insert Image"));
  dialog.setObjectName(QStringLiteral("dlgIEOpenImages"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilter(ImageFilter(settings.Images));
  if (!settings.DefaultImageFolder.isEmpty() && SafeDirectoryExists(settings.DefaultImageFolder))
    dialog.setDirectory(settings.DefaultImageFolder);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  const QString chosen = dialog.selectedFiles().first();
  File = ConvertImageIfNeeded(chosen, Automated, settings.Images);
  // The folder is taken from the chosen file, not from the converted result, so the next dialog
  // opens where the user was browsing.
  const QString folder = ExtractFilePath(chosen);
  StoreSettings([folder](TEditorSettings& s) { s.DefaultImageFolder = folder; });
  return true;
}

// Scans Source, or the current body when Source is empty, and updates fEmbeddedImages with the
// pictures it refers to. The paste, source edit and reload paths call it after the body has
// changed; ProcessPictures calls it when a replaced picture was not on the list.
void TfraEditor::CheckSourceForEmbeddedImages(bool AskToBrowse, const QString& Source, bool UpdateBasePath) {
  const QString tag = QStringLiteral("CheckSourceForEmbeddedImages");
  AddToDebugLog(tag, QStringLiteral("Start, Source: ") + Source, false);
  TEditorSettings settings = EditorSettings();
  const QString before = GetHTMLBasePath();
  QString base = before;
  AddToDebugLog(tag, QStringLiteral("HTMLBasePath: ") + base);
  const QString source = Source.isEmpty() ? GetMessageBody(false, false) : Source;
  // Stays empty when AskToBrowse is false, so missing pictures then raise no question here.
  TMissingImageHandler missing;
  if (AskToBrowse) {
    // Cancel ends the whole scan, while No or a closed file dialog skips just this picture. The
    // handler refers to the local settings, so it must not be kept beyond this call.
    missing = [this, &settings](const QString& Reference, const QString& BasePath, QString& Chosen) {
      const TMessageAnswer answer = ShowUserMessage(TMessageKind::Information,
                                                    QString::fromLatin1(kCannotLocate).arg(Reference),
                                                    TMessageButtons::YesNoCancel, this);
      if (answer == TMessageAnswer::Cancel) return TMissingImageAnswer::CancelScan;
      if (answer != TMessageAnswer::Yes) return TMissingImageAnswer::Skip;
      QFileDialog dialog(this, QStringLiteral("Insert Image"), BasePath, ImageFilter(settings.Images));
      dialog.setObjectName(QStringLiteral("dlgIEOpenImages"));
      dialog.setFileMode(QFileDialog::ExistingFile);
      dialog.selectFile(ExtractFileName(FileURLToPath(Reference)));
      if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return TMissingImageAnswer::Skip;
      Chosen = dialog.selectedFiles().first();
      return TMissingImageAnswer::Take;
    };
  }
  ExtractImageSources(source, base, missing, OutsideFilesQuestion(), false, fEmbeddedImages, settings.Images);
  // The base folder moves only if the caller allows it and the scan ended with a different,
  // non-empty one. Callers that have just set the base themselves pass false.
  if (UpdateBasePath && !base.isEmpty() && !SameFolder(base, before)) SetHTMLBasePath(base);
  NotifyAttachmentsChanged(source);
  AddToDebugLog(tag, QStringLiteral("End"));
}

// Builds the callback that shows the outside files in one question, one path per line. Anything
// but Yes, including closing the box, counts as a refusal. It captures the frame, which must
// outlive it.
std::function<bool(const QStringList&)> TfraEditor::OutsideFilesQuestion() {
  return [this](const QStringList& Files) {
    return ShowUserMessage(TMessageKind::Question, QString::fromLatin1(kOutsideFiles).arg(Files.join('\n')),
                           TMessageButtons::YesNo, this) == TMessageAnswer::Yes;
  };
}

// Replaces the list instead of adding to it. The files are judged against the current base folder,
// so set that folder first.
void TfraEditor::LoadEmbeddedImageList(const QStringList& Files) {
  TEditorSettings settings = EditorSettings();
  fEmbeddedImages = FilterTrustedImages(Files, GetHTMLBasePath(), {}, OutsideFilesQuestion(), settings.Images);
  NotifyAttachmentsChanged(QString());
}

// Drops pictures the message no longer uses. Plain text cannot show pictures, so the list is
// simply emptied in that mode. No listener is told, which lets GetTrueAttachmentsList call this
// without setting off a notification.
void TfraEditor::PruneEmbeddedImageList(const QString& Body) {
  if (!fHTMLMode) {
    fEmbeddedImages.clear();
    return;
  }
  const QString body = Body.isEmpty() ? GetMessageBody(false, false) : Body;
  // The background counts as a use too. It is taken both from the live editor, when ready, and
  // from the frame's own value; a web address there is passed as empty because it names no local
  // file.
  const QString background = IsEditorReady() ? fHTMLEditor->BackgroundImage() : QString();
  const QString local = GetBackgroundImage();
  fEmbeddedImages = PruneEmbeddedImages(fEmbeddedImages, body, background,
                                        IsHttpUrl(local) ? QString() : FileURLToPath(local));
}

// Text goes only to the debug log; the listener gets the frame and has to ask it for the list.
void TfraEditor::NotifyAttachmentsChanged(const QString& Text) {
  AddToDebugLog(QStringLiteral("NotifyAttachmentsChanged"), Text, false);
  if (fEvents.OnAttachmentsChanged) fEvents.OnAttachmentsChanged(this);
}

// Prunes first, so that pictures deleted from the body since the last call are not counted. Files,
// status and size then come from one result and must be replaced together to stay in step.
QStringList TfraEditor::GetTrueAttachmentsList() {
  PruneEmbeddedImageList(QString());
  // The leading :: selects the free function; without it the name would find this method.
  const TTrueAttachments list =
      ::GetTrueAttachmentsList(fAttachments->GetAttachmentList(), fHTMLMode, true, fEmbeddedImages);
  fAttachmentList = list.Files;
  fAttachmentStatus = list.Status;
  fAttachmentsSize = list.TotalSize;
  return fAttachmentList;
}

QString TfraEditor::PrepareBodyForSending(const QString& Body, bool Flag) const {
  return ::PrepareBodyForSending(Body, Flag, EditorSettings().UseOutlookTextureBackgrounds);
}

// Walks the pictures of the loaded page. The callback learns the mode from fCompressing and
// reports back through fRescan, so both are set before the walk starts.
void TfraEditor::ProcessPictures(bool Compress) {
  if (!fHTMLMode || !IsEditorReady()) return;
  fRescan = false;
  fCompressing = Compress;
  try {
    fHTMLEditor->ForEachImage(
        [this](const QString& Source, int Width, int Height) { return HTMLEditorOnParseImageFound(Source, Width, Height); });
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("ProcessPictures"), QStringLiteral("ERROR: ") + QString::fromUtf8(e.what()));
  }
  // Stands after the catch, so a failure halfway does not leave compressing switched on. The cache
  // is dropped then too, since some pictures may already have been replaced.
  fCompressing = false;
  DropSourceCache();
  if (fRescan) CheckSourceForEmbeddedImages(false, QString(), false);
}

// Handles one picture of the walk and returns the source it should have from now on. The order is
// resize or convert first, then copy to the images folder, so the copy is made from the finished
// file.
QString TfraEditor::HTMLEditorOnParseImageFound(const QString& Source, int Width, int Height) {
  AddToDebugLog(QStringLiteral("HTMLEditorOnParseImageFound"),
                QStringLiteral("Image: %1/%2/%3").arg(Source).arg(Width).arg(Height));
  const QString path = LocalPictureFile(Source);
  if (path.isEmpty() || !CanReadImageType(path) || !QFileInfo(path).isFile()) return Source;
  TEditorSettings settings = EditorSettings();
  TImageSettings& images = settings.Images;
  const bool automated = fEditorKind == 2;
  const QString before = path;
  QString result = path;
  if (IsSupportedImageFile(result, images)) {
    // Both sides must exceed 10: a 600 by 400 JPEG is resized, one of 10 by 200 is left alone. GIF
    // files are never resized here.
    if ((fCompressing || images.ResizeLargeImages) && !IsFileExt(result, QStringLiteral(".gif")) && Width > 10 &&
        Height > 10)
      result = ResizeImageFile(result, Width, Height, true, automated, images);
  } else if (images.ConvertUnsupportedImages) {
    // Unsupported types go through without a size test, so an 8 by 8 picture is converted as well.
    result = ResizeImageFile(result, Width, Height, false, automated, images);
  }
  if (!fCompressing && images.CopyAllImages && !IsInImagesFolder(result, images)) {
    const QString copy = CopyImageToImagesFolder(result, automated, images);
    if (!copy.isEmpty()) result = copy;
  }
  // Returns Source and not the path, so an untouched picture keeps the exact form of reference it
  // had in the body.
  if (result == before) return Source;
  // The list must follow the file now in use. If the old path was not listed, indexOf gives -1 and
  // a rescan is requested, which ProcessPictures runs once after the walk.
  const qsizetype index = fEmbeddedImages.indexOf(before);
  if (index >= 0) fEmbeddedImages[index] = result;
  else fRescan = true;
  return result;
}
