#pragma once

#include <QString>

#include <functional>

class QRegularExpressionMatch;

// Rewriting of the picture references of an HTML message: to "cid:" content
// ids when the pictures travel as related MIME parts, or to bare file names
// when they lie beside the HTML file.

// Html with unquoted body, table and cell backgrounds put in double quotes;
// every img and v:imagedata source and every such background that is not a
// lower-case web address (nor an ftp://ftp. address) rewritten to "cid:" and
// its file name with blanks and "%20" as "_" (ToCid), or to its bare file
// name; and BASE tags with an HREF= removed.
QString SetHtmlImageSources(const QString& Html, bool ToCid);
// Html without its BASE tags that hold "HREF=", each cut from "<BASE" to the
// first ">" after the "HREF=".
QString RemoveBaseHref(const QString& Html);
// Input with every match of Expression (searched on after each match, no
// overlaps) replaced by Callback's text, except the matches whose capture
// Group holds a match of TestExpression (case-sensitive), which are kept.
QString ReplaceEachMatch(const QString& Input, const QString& Expression, int Group,
                         const std::function<QString(const QRegularExpressionMatch&)>& Callback,
                         const QString& TestExpression);
