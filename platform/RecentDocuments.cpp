/*
 * Puts a document at the end of the desktop's list by editing the list as text, without an XML
 * parser. The list is read whole, an earlier entry for the same address is cut out, a new one goes
 * in before the closing tag, and the result replaces the old list in one step.
 */
#include "platform/RecentDocuments.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

namespace {

const char kHeader[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<xbel version=\"1.0\"\n"
    "      xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\"\n"
    "      xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\"\n"
    ">\n";
const char kFooter[] = "</xbel>\n";

QString Attribute(const QString& s) {
  return s.toHtmlEscaped().replace('\'', QStringLiteral("&apos;"));
}

}  // namespace

bool AddRecentDocument(const QString& fileName, const QString& appName) {
  const QFileInfo info(fileName);
  if (!info.isFile()) return false;
  const QString listName =
      QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/recently-used.xbel";
  QString text;
  {
    QFile in(listName);
    if (in.open(QIODevice::ReadOnly)) text = QString::fromUtf8(in.readAll());
  }
  // A missing, empty or cut-off list has no closing tag. It becomes an empty skeleton here, so
  // that the insertion below finds its place.
  const qsizetype end = text.lastIndexOf(QLatin1String("</xbel>"));
  if (end < 0) text = QString::fromLatin1(kHeader) + kFooter;

  const QString href = Attribute(QString::fromLatin1(QUrl::fromLocalFile(info.absoluteFilePath()).toEncoded()));
  // A listed document is taken out and put in again with today's stamps.
  text.remove(QRegularExpression("[ \\t]*<bookmark href=\"" + QRegularExpression::escape(href) +
                                 "\"[^>]*>.*?</bookmark>\\s*",
                                 QRegularExpression::DotMatchesEverythingOption));
  const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
  const QString mime = QMimeDatabase().mimeTypeForFile(info).name();
  const QString exec = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : appName;
  // One arg call fills the markers in a single pass; chained calls would take the %20 of an
  // encoded href for a marker.
  const QString entry =
      QStringLiteral(
          "  <bookmark href=\"%1\" added=\"%2\" modified=\"%2\" visited=\"%2\">\n"
          "    <info>\n"
          "      <metadata owner=\"http://freedesktop.org\">\n"
          "        <mime:mime-types>\n"
          "          <mime:mime-type type=\"%3\"/>\n"
          "        </mime:mime-types>\n"
          "        <bookmark:applications>\n"
          "          <bookmark:application name=\"%4\" exec=\"%5\" modified=\"%2\" count=\"1\"/>\n"
          "        </bookmark:applications>\n"
          "      </metadata>\n"
          "    </info>\n"
          "  </bookmark>\n")
          .arg(href, now, Attribute(mime), Attribute(appName), Attribute("'" + exec + " %u'"));
  // The closing tag is looked up again because the removal may have moved it.
  text.insert(text.lastIndexOf(QLatin1String("</xbel>")), entry);

  // Asked before commit, which creates the file; only a newly made list gets its permissions here.
  const bool fresh = !QFileInfo::exists(listName);
  QSaveFile out(listName);
  if (!out.open(QIODevice::WriteOnly)) return false;
  out.write(text.toUtf8());
  if (!out.commit()) return false;
  if (fresh) QFile::setPermissions(listName, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  return true;
}
