#include "messages/MessageIniFile.h"

#include <QFileInfo>

#include "foundation/Exceptions.h"
#include "foundation/IniFile.h"
#include "foundation/TextFiles.h"
#include "foundation/TrimRoutines.h"

namespace {

bool HasSectionLine(const QString& Text) {
  for (const QStringView line : QStringView(Text).split(u'\n')) {
    const QString t = TrimStr(line.toString());
    if (t.size() >= 2 && t.front() == u'[' && t.back() == u']') return true;
  }
  return false;
}

}  // namespace

std::unique_ptr<TMemIniFile> OpenMessageIniFile(const QString& FileName) {
  const QFileInfo info(FileName);
  if (info.exists()) {
    if (!info.isFile()) throw EError(QStringLiteral("not a file"));
    bool ok = false;
    const QString text = ReadTextFile(FileName, &ok);
    if (!ok) throw EError(QStringLiteral("the file cannot be read"));
    if (text.contains(QChar(0)) || (!TrimStr(text).isEmpty() && !HasSectionLine(text)))
      throw EError(QStringLiteral("the file is not in the message file format"));
  }
  return std::make_unique<TMemIniFile>(FileName);
}
