/*
 * Fills the merge fields of a letter and keeps many merged labels in a single text document. The
 * page-break-before flag of a paragraph is the border between labels: AppendLabel sets it, and
 * counting, extracting and tidying find the labels by it. The first paragraph starts a label with
 * or without the flag.
 */
#include "importexport/letters/LetterDocumentMerge.h"

#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include "importexport/documents/MergeFields.h"

namespace {

struct TFieldPlace {
  int Position;
  QString Name;
  QTextCharFormat Format;
};

bool BeginsLabel(const QTextBlock& Block) {
  return Block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
}

// Changes only the page break policy; the block format is read first so that alignment and indents
// survive being set again.
void MarkLabelStart(QTextDocument& Document, int Position, bool Mark) {
  QTextCursor c(&Document);
  c.setPosition(Position);
  QTextBlockFormat f = c.blockFormat();
  f.setPageBreakPolicy(Mark ? QTextFormat::PageBreak_AlwaysBefore : QTextFormat::PageBreak_Auto);
  c.setBlockFormat(f);
}

// The first position of each label's first block.
QList<int> LabelStarts(const QTextDocument& Labels) {
  QList<int> starts;
  // An empty QTextDocument still has one block, which would otherwise count as a label.
  if (Labels.isEmpty()) return starts;
  for (QTextBlock b = Labels.begin(); b.isValid(); b = b.next())
    if (starts.isEmpty() || BeginsLabel(b)) starts << b.position();
  return starts;
}

}  // namespace

std::unique_ptr<QTextDocument> MergeLetterDocument(const QTextDocument& Content, const TMergeFieldText& FieldText) {
  std::unique_ptr<QTextDocument> merged(Content.clone());
  QList<TFieldPlace> fields;
  for (QTextBlock b = merged->begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      if (!IsMergeField(f.charFormat())) continue;
      const QString text = f.text();
      // Neighbouring fields with equal formats can share one fragment, so each placeholder
      // character in it is recorded by itself.
      for (int i = 0; i < text.size(); ++i)
        if (text[i] == QChar::ObjectReplacementCharacter)
          fields.append({f.position() + i, MergeFieldName(f.charFormat()), f.charFormat()});
    }
  // From the end, so that the earlier places stay where they are.
  for (auto it = fields.crbegin(); it != fields.crend(); ++it) {
    QTextCursor c(merged.get());
    c.setPosition(it->Position);
    c.setPosition(it->Position + 1, QTextCursor::KeepAnchor);
    c.insertText(FieldText(it->Name), WithoutMergeField(it->Format));
  }
  return merged;
}

void AppendLabel(QTextDocument& Labels, const QTextDocument& Label) {
  QTextCursor c(&Labels);
  c.movePosition(QTextCursor::End);
  const bool first = Labels.isEmpty();
  if (!first) c.insertBlock();
  const int start = c.position();
  c.insertFragment(QTextDocumentFragment(&Label));
  // Marked after the insertion, because the fragment can bring its own block format; start still
  // points to the label's first paragraph, as the text went in behind it.
  MarkLabelStart(Labels, start, !first);
}

int LabelCount(const QTextDocument& Labels) { return LabelStarts(Labels).size(); }

std::unique_ptr<QTextDocument> LabelAt(const QTextDocument& Labels, int Index) {
  auto label = std::make_unique<QTextDocument>();
  label->setDefaultFont(Labels.defaultFont());
  const QList<int> starts = LabelStarts(Labels);
  if (Index < 0 || Index >= starts.size()) return label;
  // QTextCursor takes a non-const document; this cursor only selects and changes nothing.
  QTextCursor source(const_cast<QTextDocument*>(&Labels));
  source.setPosition(starts[Index]);
  // The selection stops before the paragraph separator ahead of the next label: with starts at 0
  // and 12, label 0 takes positions 0 to 10.
  if (Index + 1 < starts.size())
    source.setPosition(starts[Index + 1] - 1, QTextCursor::KeepAnchor);
  else
    source.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  QTextCursor target(label.get());
  target.insertFragment(source.selection());
  MarkLabelStart(*label, 0, false);
  return label;
}

void RemoveBlankBreakParagraphs(QTextDocument& Labels) {
  for (QTextBlock b = Labels.begin(); b.isValid();) {
    const QTextBlock next = b.next();
    // A length of 1 is the separator alone. An empty last paragraph stays, as nothing follows that
    // could take over its mark.
    if (BeginsLabel(b) && b.length() <= 1 && next.isValid()) {
      QTextCursor c(b);
      c.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
      c.removeSelectedText();
      // The removal joins the empty paragraph with the next one, so the mark is set again
      // whichever block format survived.
      MarkLabelStart(Labels, c.position(), true);
      b = c.block().next();
      continue;
    }
    b = next;
  }
}
