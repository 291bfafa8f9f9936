#include "foundation/FileNames.h"

#include <QFileInfo>

#include "foundation/AsciiCase.h"
#include "foundation/FolderRoutines.h"
#include "foundation/UserMessages.h"

namespace {

constexpr int kMaxUniqueCounter = 20000000;
const QString kInvalidChars = QStringLiteral("\\/:*?\"<>|");

qsizetype NameStart(const QString& path) {
  for (qsizetype i = path.size(); i > 0; --i)
    if (IsPathSeparator(path[i - 1])) return i;
  return 0;
}

// Index of the extension's dot, or path.size() when there is none.
qsizetype ExtStart(const QString& path) {
  const qsizetype start = NameStart(path);
  const qsizetype dot = path.lastIndexOf('.');
  return dot >= start ? dot : path.size();
}

bool Exists(const QString& path) { return QFileInfo::exists(path); }

bool IsWholeNumber(const QString& s) {
  return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= '0' && c <= '9'; });
}

}  // namespace

QString ExtractFileName(const QString& path) { return path.mid(NameStart(path)); }

QString ExtractFilePath(const QString& path) { return path.left(NameStart(path)); }

QString ExtractFileExt(const QString& path) { return path.mid(ExtStart(path)); }

QString ChangeFileExt(const QString& path, const QString& ext) { return path.left(ExtStart(path)) + ext; }

QString ExtractFileNameNoExt(const QString& fileName) { return ExtractFileName(ChangeFileExt(fileName, QString())); }

bool IsFileExt(const QString& fileName, const QString& ext) {
  const QString wanted = ext.startsWith('*') ? ext.mid(1) : ext;
  return AsciiUpper(ExtractFileExt(fileName)) == AsciiUpper(wanted);
}

bool FileExtInList(const QString& fileName, const QString& extList) {
  QString list = extList;
  list.replace(',', ';');
  if (list == "*.*" || list == "*.*;") return true;
  QString ext = AsciiUpper(ExtractFileExt(fileName));
  if (ext.isEmpty() || ext == ".") ext = QStringLiteral(".NOTHING");
  return (AsciiUpper(list) + ';').contains(ext + ';');
}

bool IsHtmlFileName(const QString& fileName, bool alsoXmlMht) {
  return FileExtInList(fileName, alsoXmlMht ? QStringLiteral("*.HTM;*.HTML;*.XML;*.MHT;") : QStringLiteral("*.HTM;*.HTML;"));
}

bool HasInvalidFileNameChars(const QString& s, bool showMessage) {
  const bool invalid = std::any_of(s.begin(), s.end(), [](QChar c) { return kInvalidChars.contains(c); });
  if (invalid && showMessage) {
    QStringList chars;
    for (const QChar c : kInvalidChars) chars << QString(c);
    ShowUserMessage(TMessageKind::Information,
                    QStringLiteral("A filename cannot contain any of the following characters:\n") + chars.join(' '));
  }
  return invalid;
}

QString MakeValidFileName(const QString& s, bool noApostrophe, int maxLen) {
  QString result;
  for (const QChar c : s)
    if (!kInvalidChars.contains(c) && !(noApostrophe && c == '\'')) result += c;
  if (maxLen > 0 && result.size() > maxLen) result.truncate(maxLen);
  return result;
}

bool IsDotFolder(const QString& name) { return name == "." || name == ".."; }

QString MakeUniqueFileName(const QString& fileName, const QString& separator, int digits) {
  const QString folder = ExtractFilePath(fileName);
  QString base = (folder.isEmpty() ? QString() : AddTrailingBackslash(folder)) + ExtractFileNameNoExt(fileName);
  const QString ext = ExtractFileExt(fileName);
  const QChar sep = separator.isEmpty() ? QChar() : separator[0];
  int start = 1;
  if (!separator.isEmpty() && digits == 0 && Exists(fileName)) {
    // Continue a number the name already ends in: "report (3)" -> 4.
    const qsizetype at = base.lastIndexOf(sep);
    if (at >= NameStart(base)) {
      QString tail = base.mid(at + 1);
      if ((sep == '(' && tail.endsWith(')')) || (sep == '[' && tail.endsWith(']'))) tail.chop(1);
      bool ok = false;
      const int n = tail.toInt(&ok);
      if (IsWholeNumber(tail) && ok && n > 0 && n < kMaxUniqueCounter) {
        start = n + 1;
        base.truncate(at);
        if (sep == '(' || sep == '[')
          while (base.endsWith(' ')) base.chop(1);
      }
    }
  }
  for (int n = start; n <= kMaxUniqueCounter; ++n) {
    QString candidate;
    if (digits == 0 && n == 1) {
      candidate = fileName;
    } else {
      const QString number = QStringLiteral("%1").arg(n, digits, 10, QChar('0'));
      if (sep == '(')
        candidate = base + " (" + number + ")" + ext;
      else if (sep == '[')
        candidate = base + " [" + number + "]" + ext;
      else
        candidate = base + separator + number + ext;
    }
    if (!Exists(candidate)) return candidate;
  }
  return QString();
}

QString MakeUniqueFolderName(const QString& folder, const QString& separator) {
  if (!Exists(folder)) return folder;
  const QString base = ExcludeTrailingSlash(folder);
  for (int n = 2; n <= kMaxUniqueCounter; ++n) {
    const QString candidate =
        separator == "(" ? base + " (" + QString::number(n) + ")" : base + separator + QString::number(n);
    if (!Exists(candidate)) return candidate;
  }
  return QString();
}

QString MakeDatedFileName(const QString& fileName, const QString& separator, TDateTime value) {
  const QString folder = ExtractFilePath(fileName);
  const QString name = MakeValidFileName(ExtractFileNameNoExt(fileName), false, 0) + separator +
                       DateToIsoText(value) + separator + TimeOfDateTime(value).toString("hh-mm-ss") +
                       ExtractFileExt(fileName);
  return MakeUniqueFileName((folder.isEmpty() ? QString() : AddTrailingBackslash(folder)) + name, separator, 0);
}
