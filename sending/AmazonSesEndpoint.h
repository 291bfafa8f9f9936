#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>

// Where the query interface of the cloud mail service is reached: one
// process-wide record, filled with defaults on first use and set by the
// program's start-up (and by tests, which point it at a loopback server).
struct TAmazonSesEndpoint {
  QString Url;                           // the HTTPS URL every request is posted to
  QString Region;                        // the region of the signing scope
  QString Service = QStringLiteral("ses");
  QString SmtpDomainFragment;            // what marks a host name as the service's SMTP server
  QString SmtpHost;                      // the SMTP endpoint; '' for the region's
  QString InformationPage;               // where senders are verified (the profile editor's link)
  QList<QSslCertificate> ExtraRoots;     // roots trusted besides the system's (tests)
  int TimeOutMs = 60000;                 // a request that takes longer fails
};

// The record in use (defaults: the us-east-1 endpoint, "amazonaws.com").
TAmazonSesEndpoint& AmazonSesEndpoint();
// Restores the defaults.
void ResetAmazonSesEndpoint();
// Url becomes the endpoint (unchanged when blank); the region is taken from
// a host of the form "email.<region>.amazonaws.com" when it has one.
void SetAmazonSesEndpointUrl(const QString& Url);
// The endpoint URL.
QString GetAmazonSesEndpoint();
// The SMTP endpoint: SmtpHost, else "email-smtp.<region>.amazonaws.com".
QString GetAmazonSesSmtpHost();
