#pragma once

#include <QByteArray>
#include <QString>

// The database's secret, made (32 random bytes) and stored protected in its
// information file "qvt_info.ddt" on first use. Raises EError when it cannot
// be read or stored; a stored secret that does not open is never replaced,
// so requests issued under it stay confirmable where it opens.
QByteArray ConfirmationSecret(const QString& DatabaseFolder);
// The same; never raises: an error is logged and gives an empty secret.
QByteArray ConfirmationSecretOrNone(const QString& DatabaseFolder);
