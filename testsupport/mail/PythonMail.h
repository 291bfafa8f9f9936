#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace qvt::test {

// The Debian python3 (never one found on PATH first), for test peers and
// checkers written in Python.
QString DebianPython();
// Path of a script of the mail test-support folder.
QString MailSupportScript(const QString& Name);

// A message parsed back by Python's email package: "parts" (each with depth,
// type, charset, disposition, filename, cid, encoding, defects and payload,
// the decoded bytes in Base64), "headers" (decoded values) and "message_ids".
// Throws std::runtime_error when the parser fails.
QJsonObject ParseMessageWithPython(const QByteArray& Message);

// The decoded bytes of a part of ParseMessageWithPython's answer.
QByteArray PartPayload(const QJsonObject& Part);

}  // namespace qvt::test
