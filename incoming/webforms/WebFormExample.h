#pragma once

#include <QString>
#include <QStringList>

// The example message of a schema: "Submission from your Web Site:", then
// for every position whose label is not empty (bullets stripped) the label,
// the delimiter, a blank and the example value, then each of CustomFields
// with "Example Text " and its number. "Invalid Formatting!" when the e-mail
// label is empty. Lines end with "\n".
QString BuildWebFormExample(const QStringList& Labels, const QString& Delimiter, const QStringList& CustomFields);
