#pragma once

#include <QString>
#include <QStringList>
#include <QTextFormat>

class QTextCharFormat;
class QTextCursor;
class QTextDocument;

// Merge fields in a text document: each is one object character whose
// format carries the field's name (such as "%FirstName%" or a whole
// conditional block), so a field is edited, moved and deleted as one
// character and shows its name. Documents that show fields register the
// drawing once (RegisterMergeFields).

constexpr int kMergeFieldObject = QTextFormat::UserObject + 1;
constexpr int kMergeFieldName = QTextFormat::UserProperty + 1;

// Makes Document's layout draw its merge fields (their names on a light
// background); safe to call again.
void RegisterMergeFields(QTextDocument& Document);
// Inserts a field named Name at the cursor, in the cursor's character format.
void InsertMergeField(QTextCursor& Cursor, const QString& Name);
bool IsMergeField(const QTextCharFormat& Format);
QString MergeFieldName(const QTextCharFormat& Format);
// Format without what makes a character a field (for text typed after one).
QTextCharFormat WithoutMergeField(const QTextCharFormat& Format);
// The fields among Count characters of Text that carry a field's format:
// only object characters are fields, text typed beside one is text.
int MergeFieldCount(const QString& Text);
// The names of the document's fields in document order, tables included.
QStringList MergeFieldNames(const QTextDocument& Document);
