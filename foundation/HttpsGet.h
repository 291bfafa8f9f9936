#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QUrl>

// One HTTPS GET, waited for in a local event loop: TLS 1.2 or later with the
// peer's certificate verified (the system's authorities and ExtraRoots), no
// redirects followed. Raises EError with the reason for an address that is
// not https, a network or certificate error, no reply within TimeOutMs, an
// HTTP status other than 2xx, or a body longer than MaxBytes.
QByteArray HttpsGet(const QUrl& Url, int TimeOutMs, const QList<QSslCertificate>& ExtraRoots, qint64 MaxBytes);
