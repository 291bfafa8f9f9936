/*
 * Runs the Python scripts of the mail test folder and turns their answers into Qt values. A raw
 * message goes to the script's standard input, one JSON object comes back on its standard output,
 * and the bytes of a part are then taken from that object's Base64 text.
 */
#include "testsupport/mail/PythonMail.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <stdexcept>

namespace qvt::test {

QString DebianPython() {
  const QString path = QStringLiteral("/usr/bin/python3");
  if (QFileInfo(path).isExecutable()) return path;
  throw std::runtime_error("/usr/bin/python3 not found");
}

QString MailSupportScript(const QString& Name) { return QStringLiteral(QVT_TESTSUPPORT_MAIL_DIR "/") + Name; }

QJsonObject ParseMessageWithPython(const QByteArray& Message) {
  QProcess p;
  p.start(DebianPython(), {MailSupportScript(QStringLiteral("mime_parts.py"))});
  if (!p.waitForStarted(10000)) throw std::runtime_error("python3 did not start");
  p.write(Message);
  // Ends the script's input; a script that reads up to end of file would otherwise wait until the
  // 30 s limit passes.
  p.closeWriteChannel();
  if (!p.waitForFinished(30000) || p.exitCode() != 0)
    throw std::runtime_error("mime_parts.py failed: " + p.readAllStandardError().toStdString());
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(p.readAllStandardOutput(), &error);
  if (error.error != QJsonParseError::NoError) throw std::runtime_error("mime_parts.py gave no JSON");
  // JSON that is no object, an array for instance, gives an empty object here and no exception.
  return doc.object();
}

QByteArray PartPayload(const QJsonObject& Part) {
  return QByteArray::fromBase64(Part.value(QStringLiteral("payload")).toString().toLatin1());
}

}  // namespace qvt::test
