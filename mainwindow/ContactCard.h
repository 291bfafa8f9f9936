#pragma once

#include <QString>
#include <QStringList>

class TdmML;

// The contact card of a member: an HTML page "Contact Card" whose head holds
// the program folder's "HtmlCss.txt" (when it can be read) and whose body
// holds the member's text lines, each escaped and followed by "<BR>".

// The member's details as text lines: name, e-mail, company, postal
// address, country, phone numbers; empty values left out.
QStringList MemberCardLines(TdmML& DM);
// The page of Lines; Css is put into the head as it is.
QString ContactCardPage(const QStringList& Lines, const QString& Css);
// The page of tblMain's current member.
QString BuildContactCardHtml(TdmML& DM);
