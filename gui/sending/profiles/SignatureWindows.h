#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Shows "Edit Signatures" over Owner; every change inside is saved at once.
void EditSignatureList(QWidget* Owner);
// Edits the signature with SignatureID (0 or below: a new one). The
// signature's ID when OK stored it, else 0.
int EditSendingSignature(int SignatureID, QWidget* Owner);
// Edits a plain text and an optional HTML text in place; True on OK (the
// HTML lines cleared when custom HTML is off), False with both untouched.
bool EditPlainAndHtmlText(const QString& Caption, const QString& Heading, QStringList& PlainLines,
                          QStringList& HtmlLines, QWidget* Owner);
