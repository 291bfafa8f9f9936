#pragma once

#include <QColor>

#include "messages/editor/HtmlEditor.h"

class QTextCursor;
class QTextEdit;

// The HTML control on a QTextEdit, for tests that need no browser engine.
// Like the program's control it makes its document and loads every body
// asynchronously: readiness comes on the next turn of the event loop.
// QTextEdit runs no scripts and loads no remote resources.
class TTextEditHtmlEditor : public IHtmlEditor {
  Q_OBJECT
public:
  explicit TTextEditHtmlEditor(QWidget* Parent);
  ~TTextEditHtmlEditor() override;

  QWidget* Widget() override;
  QTextEdit* Edit() const { return fEdit; }
  bool IsDocumentReady() const override { return fReady; }
  void LoadFromString(const QString& Html) override;
  bool LoadFromFile(const QString& FileName) override;
  bool SaveToFile(const QString& FileName) const override;
  QString Source(bool EncodeEntities) const override;
  QString PlainText() const override;
  QString Title() const override;
  QString BodyMarkup() const override;
  QString BaseUrl() const override { return fBaseUrl; }
  void SetBaseUrl(const QString& Folder) override;
  QString CharSet() const override { return fCharSet; }
  void SetCharSet(const QString& Name) override { fCharSet = Name; }
  QString DefaultCharSet() const override { return QStringLiteral("utf-8"); }
  bool IsEmptyDocument(const QString& Text) const override;
  void InsertHtml(const QString& Html) override;
  void ReplaceSelection(const QString& Text) override;
  QString SelectedText() const override;
  QString SelectionHtml() const override;
  void SelectAll() override;
  int CaretPosition() const override;
  int SelectionLength() const override;
  void SetCaretPosition(int Position, int Length) override;
  QString DocumentText() const override { return PlainText(); }
  QColor BackgroundColor() const override { return fBackground; }
  void SetBackgroundColor(const QColor& Color) override;
  QString BackgroundImage() const override { return fBackgroundImage; }
  void SetBackgroundImage(const QString& Reference) override;
  QString FontName() const override;
  void SetFontName(const QString& Name) override;
  int FontSize() const override;
  void SetFontSize(int Size) override;
  QColor FontColor() const override;
  void SetFontColor(const QColor& Color) override;
  QColor FontBackColor() const override;
  void SetFontBackColor(const QColor& Color) override;
  int Zoom() const override { return fZoom; }
  void SetZoom(int Percent) override;
  bool BrowseMode() const override;
  void SetBrowseMode(bool Value) override;
  bool SourceCodePreservation() const override { return fPreserve; }
  void SetSourceCodePreservation(bool Value) override { fPreserve = Value; }
  void RemoveOfficeEmptyParagraphs() override;
  void ForEachImage(const TImageVisitor& Visit) override;
  void ExecCommand(THtmlCommand Command) override;
  bool QueryCommandState(THtmlCommand Command) const override;
  void Print(QPrinter& Printer, const QString& LeadingHtml, std::function<void(bool Ok)> Done) override;
  void SetLiveSpellChecker(TSpellChecker* Spell) override;
  std::optional<THtmlPicture> SelectedPicture() const override;
  bool SetSelectedPicture(const THtmlPicture& Picture) override;
  QString LinkAtCaret() const override;
  void LinkSelection(const QString& Href) override;
  bool CaretInTable() const override;
  bool CaretInTableCell() const override;
  THtmlTable CurrentTable() const override;
  void SetTableAttributes(const THtmlTableAttributes& Attributes) override;
  THtmlCellAttributes CurrentCell() const override;
  void SetCellAttributes(const THtmlCellAttributes& Attributes) override;
  void InsertTable(int Rows, int Columns, const QString& Caption, const THtmlTableAttributes& Table,
                   const THtmlCellAttributes& Cell) override;
  void TableCommand(THtmlTableCommand Command) override;
  // The text edit draws no outline; the setting is kept.
  bool TableGridLines() const override { return fGridLines; }
  void SetTableGridLines(bool Value) override { fGridLines = Value; }
  // The checker whose live marks the document shows (null for none).
  TSpellChecker* LiveSpellChecker() const { return fLiveSpell; }

private:
  void Load(const QString& Html);
  // The cursor selecting the one picture that is the selection; a null
  // cursor when there is none.
  QTextCursor SelectedImageCursor() const;
  // Html's picture tags with the alignment and border the document keeps
  // beside QTextDocument's own export.
  QString WithPictureAttributes(const QString& Html) const;
  void MarkChanged();
  QString BodyAttributes() const;

  QTextEdit* fEdit;
  bool fReady = false;
  bool fLoading = false;  // the document is being replaced: no change events
  QString fBaseUrl;
  QString fCharSet = QStringLiteral("utf-8");
  QColor fBackground;
  QString fBackgroundImage;
  QString fEmptySource;  // what an empty document gives
  bool fPreserve = true;
  int fZoom = 100;
  bool fGridLines = false;
  qreal fBasePointSize;
  TSpellChecker* fLiveSpell = nullptr;
  class TLiveSpellHighlighter* fLiveMarks = nullptr;
  class TLiveCorrector* fLiveCorrector = nullptr;
  QString fLastHtml;  // the document as last reported changed or loaded
};
