/*
 * Converts in two stages: a ".doc" is first turned into a ".docx" by an external office program,
 * then the ".docx" is read into a QTextDocument and written out as RTF or HTML.
 * ConvertWordDocumentOrRaise directs both stages and owns the temporary folder, which has to last
 * until the converted file has been read. Problems found on the way are raised as EError, and
 * ConvertWordDocumentFile turns them into a message and false.
 */
#include "importexport/documents/WordDocumentConversion.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>

#include "foundation/Exceptions.h"
#include "foundation/FileNames.h"
#include "foundation/FolderRoutines.h"
#include "foundation/UserMessages.h"
#include "importexport/documents/DocxReader.h"
#include "importexport/documents/RtfWriter.h"
#include "platform/AtomicFile.h"

namespace {

// A blank setting means soffice. A setting with a slash must name an executable file; it is made
// absolute because the process later runs in another working directory. Other names are searched
// on the path. An empty result means not found.
QString ConverterProgram(const QString& Setting) {
  const QString name = Setting.trimmed().isEmpty() ? QStringLiteral("soffice") : Setting.trimmed();
  if (name.contains(u'/')) {
    const QFileInfo info(name);
    return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
  }
  return QStandardPaths::findExecutable(name);
}

// The ".doc" Source turned into a ".docx" inside Folder by the converter.
QString ConvertBinaryDocument(const QString& Source, const QTemporaryDir& Folder, const TWordConversionOptions& Options) {
  const QString program = ConverterProgram(Options.ConverterPath);
  if (program.isEmpty())
    throw EError(QStringLiteral("Documents in the older Word format (.doc) need the office converter \"%1\", "
                                "which is not installed")
                     .arg(Options.ConverterPath));
  const QString out = Folder.filePath(QStringLiteral("out"));
  if (!QDir().mkpath(out)) throw EError(QStringLiteral("The conversion folder could not be made"));
  QProcess p;
  p.setProgram(program);
  p.setWorkingDirectory(Folder.path());
  // A profile inside the temporary folder keeps this run apart from an office already open under
  // the user's own profile.
  p.setArguments({QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(Folder.filePath("profile")).toString(),
                  QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                  QStringLiteral("docx"), QStringLiteral("--outdir"), out, QFileInfo(Source).absoluteFilePath()});
  // Merging the channels lets the error text below quote whatever the converter printed on either
  // one.
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start();
  if (!p.waitForStarted(Options.TimeoutMs)) throw EError(QStringLiteral("The office converter could not be started"));
  // The limit applies to starting and to finishing separately, so a run may take up to twice
  // TimeoutMs.
  if (!p.waitForFinished(Options.TimeoutMs)) {
    p.kill();
    // Gives the killed process time to end before the caller removes the folder it works in.
    p.waitForFinished(5000);
    throw EError(QStringLiteral("The office converter did not finish in time"));
  }
  // Only the last suffix is replaced: "my.letter.doc" is expected as "my.letter.docx".
  const QString result = QDir(out).filePath(QFileInfo(Source).completeBaseName() + QStringLiteral(".docx"));
  // A zero exit code alone is not enough; the result file must exist as well.
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !QFileInfo(result).isFile())
    throw EError(QStringLiteral("The office converter could not convert the document: ") +
                 QString::fromLocal8Bit(p.readAll().left(500)).trimmed());
  return result;
}

void WriteOrRaise(const QString& FileName, const QByteArray& Bytes) {
  if (!WriteFileAtomically(FileName, Bytes, false)) throw EError(QStringLiteral("Unable to write ") + FileName);
}

}  // namespace

void ConvertWordDocumentOrRaise(const QString& Source, const QString& Dest, const TWordConversionOptions& Options) {
  const bool binary = IsFileExt(Source, QStringLiteral(".doc"));
  if (!binary && !IsFileExt(Source, QStringLiteral(".docx")))
    throw EError(QStringLiteral("The file is not a Word document: ") + Source);
  if (!QFileInfo(Source).isFile()) throw EError(QStringLiteral("The file does not exist: ") + Source);
  QString docx = Source;
  // Declared out here so the folder outlives the reading of docx. Its destructor removes the
  // folder on return and on an exception alike.
  std::unique_ptr<QTemporaryDir> work;
  if (binary) {
    // The folder name is appended as plain text, so the slash must be there. Qt replaces the
    // XXXXXX to make the name unique.
    const QString temp = IncludeTrailingSlash(Options.TempFolder.isEmpty() ? GetTempFolder() : Options.TempFolder);
    work = std::make_unique<QTemporaryDir>(temp + QStringLiteral("~qvtdoc-XXXXXX"));
    if (!work->isValid()) throw EError(QStringLiteral("The conversion folder could not be made"));
    docx = ConvertBinaryDocument(Source, *work, Options);
  }
  const bool rtf = IsFileExt(Dest, QStringLiteral(".rtf"));
  const QFileInfo dest(Dest);
  QTextDocument document;
  // HTML pictures carry the target's base name, so "letter.html" gets names beginning with
  // "letter_image" and documents in one folder keep theirs apart. RTF embeds its pictures, so a
  // fixed prefix will do.
  const QList<TDocxImage> images =
      ReadDocxDocument(docx, document, rtf ? QStringLiteral("image") : dest.completeBaseName() + QStringLiteral("_image"));
  if (rtf) {
    WriteOrRaise(Dest, DocumentToRtf(document));
    return;
  }
  // The pictures come before the HTML, so if one cannot be written, Dest is still untouched.
  for (const TDocxImage& image : images) WriteOrRaise(dest.dir().filePath(image.Name), image.Data);
  WriteOrRaise(Dest, document.toHtml().toUtf8());
}

bool ConvertWordDocumentFile(const QString& Source, const QString& Dest, const TWordConversionOptions& Options) {
  try {
    ConvertWordDocumentOrRaise(Source, Dest, Options);
    return true;
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered converting your Word file: ") + ExceptionMessage(e));
    return false;
  }
}
