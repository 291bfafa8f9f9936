#pragma once

#include <QString>
#include <QStringList>

#include <functional>

struct TImageSettings;

// The picture references of an HTML body: their file forms, the scan that
// finds the local pictures a body uses, and the rewriting for sending.

// "file://" references (any case) as paths: the prefix and the extra
// leading slashes removed, one "/" kept; others unchanged.
QString FileURLToPath(const QString& Reference);
// Path as a "file:///" address ("\" as "/", blanks as "%20"); unchanged
// when it already holds "file://".
QString PathToFileURL(const QString& Path);
// Reference (with FromURL first through FileURLToPath); when that file is
// missing but its unescaped form ("%20" as blank, "&amp;" as "&") exists,
// the unescaped form.
QString ResolveImagePath(const QString& Reference, bool FromURL);

// What the scan does with a reference whose file cannot be found.
enum class TMissingImageAnswer { Skip, Take, CancelScan };
// Asked for a missing Reference; Take with Chosen set takes that file and
// makes its folder the base path.
using TMissingImageHandler =
    std::function<TMissingImageAnswer(const QString& Reference, const QString& BasePath, QString& Chosen)>;
// Asked once with the files a body refers to outside the trusted folders;
// true lets them be added.
using TUntrustedImagesHandler = std::function<bool(const QStringList& Files)>;

// Adds to List (emptied first with ClearList) the local picture files that
// Source refers to: not personalization fields ("%...%"), not web
// addresses, resolved against BasePath (given a trailing "/"). A file is
// taken only when its name matches the image masks and its content decodes
// as a picture. Files outside the images folder and BasePath, and not yet
// in List, are added only when Untrusted (asked once with all of them)
// agrees; without a handler they are left out. Missing files go to Missing
// (when set). False when the scan was cancelled.
bool ExtractImageSources(const QString& Source, QString& BasePath, const TMissingImageHandler& Missing,
                         const TUntrustedImagesHandler& Untrusted, bool ClearList, QStringList& List,
                         TImageSettings& Settings);

// The pictures of Files (by name and content) that may go with a message:
// those in the images folder, below BasePath or in Known, and the others
// only when Untrusted (asked once with all of them) agrees.
QStringList FilterTrustedImages(const QStringList& Files, const QString& BasePath, const QStringList& Known,
                                const TUntrustedImagesHandler& Untrusted, TImageSettings& Settings);

// The file's name is used by Body or by the Background reference, also in
// its "%20" and "&amp;" forms.
bool ExistsInSource(const QString& File, const QString& Body, const QString& Background);
// The images still used by Body, sorted (case ignored) without duplicates;
// a local existing LocalBackground is added first.
QStringList PruneEmbeddedImages(const QStringList& Images, const QString& Body, const QString& Background,
                                const QString& LocalBackground);

// Body with every "cid:" + id (case ignored) of the "CID//" entries of
// Files replaced by the entry's file.
void NormalizeEmbeddedCIDMessages(QString& Body, const QStringList& Files);
// With UseTextureBackgrounds and a body background: the VML background
// markup Outlook shows, once.
QString AddOutlookTextureBackground(const QString& Body, bool UseTextureBackgrounds);
// Body with its local picture references as "cid:" ids (ToCid, then the
// texture background) or as bare file names.
QString PrepareBodyForSending(const QString& Body, bool ToCid, bool UseTextureBackgrounds);
