#include "messages/ImageReferences.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include "foundation/DebugLogHook.h"
#include "foundation/FileNames.h"
#include "foundation/FolderRoutines.h"
#include "foundation/HtmlRegExprRoutines.h"
#include "foundation/HtmlRoutines.h"
#include "foundation/MailRoutines.h"
#include "foundation/ProgramSettings.h"
#include "foundation/SettingsRoutines.h"
#include "messages/EmbeddedImageFiles.h"
#include "messages/EmbeddedImageNames.h"
#include "messages/ImageSources.h"

namespace {

bool IsPersonalizationField(const QString& S) { return S.size() > 1 && S.startsWith('%') && S.endsWith('%'); }

bool FileExists(const QString& Path) { return !Path.isEmpty() && QFileInfo(Path).isFile(); }

QString Normalized(const QString& Path) { return QDir::cleanPath(QString(Path).replace('\\', '/')); }

bool IsPicture(const QString& Path, const TImageSettings& Settings) {
  return IsSupportedImageFile(Path, Settings) && IsImageContent(Path);
}

bool IsTrusted(const QString& Path, const QString& ImagesFolder, const QString& BasePath, const QStringList& Known) {
  return IsBelowFolder(Path, ImagesFolder) || IsBelowFolder(Path, BasePath) || Known.contains(Path);
}

// Adds Untrusted's files to Out when the handler agrees; logs them otherwise.
void AddWhenAgreed(const QStringList& Files, const TUntrustedImagesHandler& Untrusted, QStringList& Out) {
  if (Files.isEmpty()) return;
  if (Untrusted && Untrusted(Files)) Out << Files;
  else AddToDebugLog(QStringLiteral("ExtractImageSources"), QStringLiteral("Left out: ") + Files.join(", "));
}

}  // namespace

QString FileURLToPath(const QString& Reference) {
  if (!Reference.startsWith(QLatin1String("file://"), Qt::CaseInsensitive)) return Reference;
  QString path = Reference.mid(7).replace('\\', '/');
  while (path.startsWith(QLatin1String("//"))) path.remove(0, 1);
  if (!path.startsWith('/')) path.prepend('/');
  return path;
}

QString PathToFileURL(const QString& Path) {
  if (Path.contains(QLatin1String("file://"), Qt::CaseInsensitive)) return Path;
  QString path = QString(Path).replace('\\', '/').replace(' ', QLatin1String("%20"));
  while (path.startsWith('/')) path.remove(0, 1);
  return QStringLiteral("file:///") + path;
}

QString ResolveImagePath(const QString& Reference, bool FromURL) {
  const QString path = FromURL ? FileURLToPath(Reference) : Reference;
  if (FileExists(path)) return path;
  const QString unescaped = UnescapeUrlText(path);
  return unescaped != path && FileExists(unescaped) ? unescaped : path;
}

bool ExtractImageSources(const QString& Source, QString& BasePath, const TMissingImageHandler& Missing,
                         const TUntrustedImagesHandler& Untrusted, bool ClearList, QStringList& List,
                         TImageSettings& Settings) {
  const QString tag = QStringLiteral("ExtractImageSources");
  AddToDebugLog(tag, QStringLiteral("Start, Source: ") + Source, false);
  if (ClearList) List.clear();
  if (!BasePath.isEmpty()) BasePath = IncludeTrailingSlash(QString(BasePath).replace('\\', '/'));
  AddToDebugLog(tag, QStringLiteral("HTMLBasePath: ") + BasePath);
  QStringList refs;
  GetHtmlImageRefs(Source, &refs, true);
  AddToDebugLog(tag, QStringLiteral("Images Found: %1").arg(refs.size()));
  const QString imagesFolder = GetImagesFolder(Settings);
  QStringList found, untrusted;
  bool cancelled = false;
  for (const QString& ref : refs) {
    AddToDebugLog(tag, QStringLiteral("Image Found: ") + ref);
    if (IsPersonalizationField(ref) || ref.size() <= 2 || IsHttpUrl(ref)) continue;
    QString path = FileURLToPath(ref).replace('\\', '/');
    if (!QDir::isAbsolutePath(path)) path = BasePath + path;
    path = ResolveImagePath(path, false);
    if (!FileExists(path) && FileExists(BasePath + ExtractFileName(path))) path = BasePath + ExtractFileName(path);
    bool chosen = false;
    if (!FileExists(path)) {
      if (!Missing) continue;
      QString file;
      const TMissingImageAnswer answer = Missing(ref, BasePath, file);
      if (answer == TMissingImageAnswer::CancelScan) {
        cancelled = true;
        break;
      }
      if (answer == TMissingImageAnswer::Skip || !FileExists(file)) continue;
      path = file;
      chosen = true;
      BasePath = IncludeTrailingSlash(ExtractFilePath(file));
    }
    path = Normalized(path);
    // Only pictures travel with a message: the name and the content must both say so.
    if (!IsPicture(path, Settings)) {
      AddToDebugLog(tag, QStringLiteral("Not an image: ") + path);
      continue;
    }
    if (!chosen && !found.contains(path) && !IsTrusted(path, imagesFolder, BasePath, List)) {
      if (!untrusted.contains(path)) untrusted << path;
      continue;
    }
    found << path;
  }
  AddWhenAgreed(untrusted, Untrusted, found);
  for (const QString& path : found) {
    AddToDebugLog(tag, QStringLiteral("Added: ") + path);
    List << path;
  }
  AddToDebugLog(tag, QStringLiteral("End"));
  return !cancelled;
}

QStringList FilterTrustedImages(const QStringList& Files, const QString& BasePath, const QStringList& Known,
                                const TUntrustedImagesHandler& Untrusted, TImageSettings& Settings) {
  const QString imagesFolder = GetImagesFolder(Settings);
  QStringList kept, untrusted;
  for (const QString& file : Files) {
    const QString path = Normalized(file);
    if (kept.contains(path) || untrusted.contains(path)) continue;
    if (!IsPicture(path, Settings)) {
      AddToDebugLog(QStringLiteral("FilterTrustedImages"), QStringLiteral("Not an image: ") + path);
      continue;
    }
    if (IsTrusted(path, imagesFolder, BasePath, Known)) kept << path;
    else untrusted << path;
  }
  AddWhenAgreed(untrusted, Untrusted, kept);
  return kept;
}

bool ExistsInSource(const QString& File, const QString& Body, const QString& Background) {
  const QString name = ExtractFileName(File);
  const auto test = [&](const QString& n) {
    return Background.contains(n, Qt::CaseInsensitive) || Body.contains(n, Qt::CaseSensitive);
  };
  bool result = !name.isEmpty() && test(name);
  if (!result && name.contains(' ')) result = test(QString(name).replace(' ', QLatin1String("%20")));
  else if (!result && name.contains('&'))
    result = test(QString(name).replace('&', QLatin1String("&amp;")).replace(' ', QLatin1String("%20")));
  AddToDebugLog(QStringLiteral("ExistsInSource"), QStringLiteral("%1 = %2").arg(File, result ? "True" : "False"));
  return result;
}

QStringList PruneEmbeddedImages(const QStringList& Images, const QString& Body, const QString& Background,
                                const QString& LocalBackground) {
  QStringList all = Images;
  if (!LocalBackground.isEmpty() && !IsHttpUrl(LocalBackground) && FileExists(LocalBackground)) {
    AddToDebugLog(QStringLiteral("GetTrueAttachmentsList"), QStringLiteral("Adding Background Image: ") + LocalBackground);
    all << LocalBackground;
  }
  QStringList kept;
  for (const QString& image : all) {
    const QString path = QString(image).replace('\\', '/');
    if (ExistsInSource(path, Body, Background)) {
      if (!kept.contains(path)) kept << path;
    } else {
      AddToDebugLog(QStringLiteral("GetTrueAttachmentsList"), QStringLiteral("NOT FOUND in body: ") + path);
    }
  }
  std::stable_sort(kept.begin(), kept.end(),
                   [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  return kept;
}

void NormalizeEmbeddedCIDMessages(QString& Body, const QStringList& Files) {
  const QString tag = QStringLiteral("NormalizeEmbeddedCIDMessages");
  AddToDebugLog(tag, QStringLiteral("Start, Body: ") + Body, false);
  for (const QString& entry : Files) {
    QString path, id;
    bool hasId = false;
    ParseAddressWithId(entry, path, hasId, id);
    if (!hasId || id.isEmpty()) continue;
    AddToDebugLog(tag, QStringLiteral("Replace %1 with %2").arg("cid:" + id, path));
    Body.replace(QStringLiteral("cid:") + id, path, Qt::CaseInsensitive);
  }
  AddToDebugLog(tag, QStringLiteral("End, Body: ") + Body, false);
}

QString AddOutlookTextureBackground(const QString& Body, bool UseTextureBackgrounds) {
  if (!UseTextureBackgrounds) return Body;
  const QString background = GetHtmlBodyBackground(Body, true);
  if (background.isEmpty()) return Body;
  QString name = background.startsWith(QLatin1String("cid:"), Qt::CaseInsensitive)
                     ? background.mid(4)
                     : ExtractFileName(background).replace(' ', '_');
  if (name.isEmpty() || Body.contains(QLatin1String("v:background"))) return Body;
  const QString markup =
      QStringLiteral("<img src=\"cid:%1\" v:src=\"cid:%1\" width=0 height=0 class=shape "
                     "style='display:none;width:0;height:0'><!--[if gte mso 9]><xml><v:background "
                     "o:targetscreensize=\"1024,768\"><v:fill src=\"cid:%1\" type=\"frame\" /></v:background>"
                     "</xml><![endif]-->")
          .arg(name.toHtmlEscaped());
  return InsertAtHtmlBodyEnd(AddHtmlTagAttribute(Body, QStringLiteral("xmlns:v=\"urn:schemas-microsoft-com:vml\"")),
                             markup);
}

QString PrepareBodyForSending(const QString& Body, bool ToCid, bool UseTextureBackgrounds) {
  const QString body = SetHtmlImageSources(Body, ToCid);
  return ToCid ? AddOutlookTextureBackground(body, UseTextureBackgrounds) : body;
}
