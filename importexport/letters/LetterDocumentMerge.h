#pragma once

#include <QString>

#include <functional>
#include <memory>

class QTextDocument;

// The documents of a merge: a letter with its merge fields filled, and the
// label document that holds one label after another, each after the first
// beginning in a paragraph marked to start a new label.

// The text of one merge field (named as the field shows) for the recipient
// being merged.
using TMergeFieldText = std::function<QString(const QString& FieldName)>;

// A copy of Content with each merge field replaced by its text in the
// field's character format. The text is inserted as text: what it holds
// never becomes a field or formatting.
std::unique_ptr<QTextDocument> MergeLetterDocument(const QTextDocument& Content, const TMergeFieldText& FieldText);

// Appends Label to Labels: the first label becomes the whole text, each
// further one begins in a new paragraph marked to begin a new label.
void AppendLabel(QTextDocument& Labels, const QTextDocument& Label);
// The number of labels Labels holds (0 for an empty document).
int LabelCount(const QTextDocument& Labels);
// Label Index of Labels as a document of its own.
std::unique_ptr<QTextDocument> LabelAt(const QTextDocument& Labels, int Index);
// Removes the empty paragraphs that only begin a new label.
void RemoveBlankBreakParagraphs(QTextDocument& Labels);
