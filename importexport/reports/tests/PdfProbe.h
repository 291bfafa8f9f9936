#pragma once

#include <QImage>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Reading made PDF files back through the poppler tools.
namespace qvt::test {

inline QString RunTool(const QString& Program, const QStringList& Arguments) {
  QProcess p;
  p.start(Program, Arguments);
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return QString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of the file (pages separated by form feeds), in its layout.
inline QString PdfText(const QString& File) {
  return RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), File, QStringLiteral("-")});
}

// The text of one page.
inline QString PdfPageText(const QString& File, int Page) {
  const QString n = QString::number(Page);
  return RunTool(QStringLiteral("pdftotext"),
                 {QStringLiteral("-layout"), QStringLiteral("-f"), n, QStringLiteral("-l"), n, File, QStringLiteral("-")});
}

// pdfinfo's fields ("Title", "Author", "Pages" ...).
inline QMap<QString, QString> PdfInfo(const QString& File) {
  QMap<QString, QString> fields;
  for (const QString& line : RunTool(QStringLiteral("pdfinfo"), {File}).split(u'\n')) {
    const qsizetype colon = line.indexOf(u':');
    if (colon > 0) fields.insert(line.left(colon), line.mid(colon + 1).trimmed());
  }
  return fields;
}

inline int PdfPages(const QString& File) { return PdfInfo(File).value(QStringLiteral("Pages")).toInt(); }

// Page rendered at Dpi dots per inch.
inline QImage RenderPdfPage(const QString& File, int Page, int Dpi) {
  QTemporaryDir dir;
  const QString n = QString::number(Page);
  const QString base = dir.filePath(QStringLiteral("page"));
  RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(Dpi),
                                       QStringLiteral("-f"), n, QStringLiteral("-l"), n,
                                       QStringLiteral("-singlefile"), File, base});
  return QImage(base + QStringLiteral(".png"));
}

}  // namespace qvt::test
