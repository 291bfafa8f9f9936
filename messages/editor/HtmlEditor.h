#pragma once

#include <QColor>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include "messages/editor/HtmlPicture.h"
#include "messages/editor/HtmlTableAttributes.h"

class QPrinter;
class QWidget;
class TSpellChecker;

// The editing commands of the HTML control (bound to the editor's actions).
enum class THtmlCommand {
  Bold, Italic, Underline, StrikeThrough, Superscript, Subscript,
  OrderedList, UnorderedList, Indent, Outdent,
  AlignLeft, AlignCenter, AlignRight, AlignJustify,
  RemoveFormat, InsertHorizontalRule, Undo, Redo, Cut, Copy, Paste, Delete, SelectFirstImage, Unlink,
};

// The operations on the table at the caret.
enum class THtmlTableCommand { InsertRow, InsertColumn, InsertCell, DeleteRow, DeleteColumn, DeleteCell, MergeCells, SplitCell };

// The editable HTML document of the message editor. The document loads
// asynchronously: DocumentReady is signalled after every load (a body, a
// file, a base URL change), and reads made while it is not ready give the
// last known state. Every read is synchronous and never waits.
//
// A document shown here is untrusted: its scripts never run, it loads
// nothing from the network and its links are not followed.
class IHtmlEditor : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
  ~IHtmlEditor() override = default;

  // The widget to place in a window; owned by the editor's parent.
  virtual QWidget* Widget() = 0;

  // The document can be read and changed (not busy loading).
  virtual bool IsDocumentReady() const = 0;
  virtual void LoadFromString(const QString& Html) = 0;
  // False when the file cannot be read.
  virtual bool LoadFromFile(const QString& FileName) = 0;
  // The source written to FileName (temporary file and rename) as UTF-8,
  // with entities under another declared character set
  // (SavedSourceNeedsEntities); false on failure.
  virtual bool SaveToFile(const QString& FileName) const = 0;
  // The document's HTML; with EncodeEntities every character outside ASCII
  // is written as a numeric entity.
  virtual QString Source(bool EncodeEntities) const = 0;
  virtual QString PlainText() const = 0;
  virtual QString Title() const = 0;
  // The body element's markup, its tag included.
  virtual QString BodyMarkup() const = 0;
  // The folder relative references are resolved against ("" for none).
  virtual QString BaseUrl() const = 0;
  // Reloads the document against Folder.
  virtual void SetBaseUrl(const QString& Folder) = 0;
  virtual QString CharSet() const = 0;
  virtual void SetCharSet(const QString& Name) = 0;
  virtual QString DefaultCharSet() const = 0;
  // Text is what the control gives for a document without content.
  virtual bool IsEmptyDocument(const QString& Text) const = 0;

  virtual void InsertHtml(const QString& Html) = 0;
  virtual void ReplaceSelection(const QString& Text) = 0;
  virtual QString SelectedText() const = 0;
  virtual QString SelectionHtml() const = 0;
  virtual void SelectAll() = 0;
  // Positions count characters of the document's text.
  virtual int CaretPosition() const = 0;
  virtual int SelectionLength() const = 0;
  // Puts the caret at Position (clamped to the text) and selects Length characters from it.
  virtual void SetCaretPosition(int Position, int Length = 0) = 0;
  // The document's text, for finding a marker.
  virtual QString DocumentText() const = 0;

  // No colour is an invalid QColor.
  virtual QColor BackgroundColor() const = 0;
  virtual void SetBackgroundColor(const QColor& Color) = 0;
  virtual QString BackgroundImage() const = 0;
  virtual void SetBackgroundImage(const QString& Reference) = 0;
  // The selection's font; size is the HTML size 1 to 7, 0 when unknown.
  virtual QString FontName() const = 0;
  virtual void SetFontName(const QString& Name) = 0;
  virtual int FontSize() const = 0;
  virtual void SetFontSize(int Size) = 0;
  virtual QColor FontColor() const = 0;
  virtual void SetFontColor(const QColor& Color) = 0;
  // The selection's highlight (text background) colour; invalid when none.
  virtual QColor FontBackColor() const = 0;
  virtual void SetFontBackColor(const QColor& Color) = 0;

  virtual int Zoom() const = 0;
  virtual void SetZoom(int Percent) = 0;
  // Browse mode: the document cannot be edited.
  virtual bool BrowseMode() const = 0;
  virtual void SetBrowseMode(bool Value) = 0;
  // Source code preservation: the source is given as loaded, entities kept.
  virtual bool SourceCodePreservation() const = 0;
  virtual void SetSourceCodePreservation(bool Value) = 0;

  // Removes the empty paragraphs Office applications write ("<o:p></o:p>").
  virtual void RemoveOfficeEmptyParagraphs() = 0;
  // Calls Visit with each image's source and shown size in pixels (0 when
  // unknown), in document order; a different text returned replaces the
  // source, and the reads answer the new sources at once.
  using TImageVisitor = std::function<QString(const QString& Source, int Width, int Height)>;
  virtual void ForEachImage(const TImageVisitor& Visit) = 0;
  virtual void ExecCommand(THtmlCommand Command) = 0;
  // Whether the command applies to the selection (bold, lists, alignment).
  virtual bool QueryCommandState(THtmlCommand Command) const = 0;
  // Prints LeadingHtml (a page section, may be empty) followed by the
  // document; Done reports success once the printer has the pages.
  virtual void Print(QPrinter& Printer, const QString& LeadingHtml, std::function<void(bool Ok)> Done) = 0;
  // Live spelling in the document: while Spell (not owned; null for none)
  // has live spelling on, its misspelt words are marked, and while it has
  // live correction on, listed mistakes are corrected as words end. The
  // marks are drawn over the document and are never part of its source.
  virtual void SetLiveSpellChecker(TSpellChecker* Spell) = 0;

  // Pictures. The selected picture: the selection is exactly one picture
  // (a click on a picture selects it); nothing otherwise. Its shown size
  // is the size it is drawn at, also without width and height attributes.
  virtual std::optional<THtmlPicture> SelectedPicture() const = 0;
  // Gives the selected picture Picture's source, size (0 removes width and
  // height), alignment, border and alternate text; the picture stays
  // selected and the reads answer the new values at once. False when no
  // picture is selected.
  virtual bool SetSelectedPicture(const THtmlPicture& Picture) = 0;

  // Links. The address of the link holding the caret ('' when none).
  virtual QString LinkAtCaret() const = 0;
  // Makes the selection (text or element) a link to Href.
  virtual void LinkSelection(const QString& Href) = 0;

  // Tables: the table and the cell are those holding the caret.
  virtual bool CaretInTable() const = 0;
  virtual bool CaretInTableCell() const = 0;
  // Rows, columns, caption and attributes; an empty record outside a table.
  virtual THtmlTable CurrentTable() const = 0;
  virtual void SetTableAttributes(const THtmlTableAttributes& Attributes) = 0;
  virtual THtmlCellAttributes CurrentCell() const = 0;
  virtual void SetCellAttributes(const THtmlCellAttributes& Attributes) = 0;
  // Inserts at the caret a table of Rows by Columns empty cells, each cell
  // with Cell's attributes, the caption (text) when not empty.
  virtual void InsertTable(int Rows, int Columns, const QString& Caption, const THtmlTableAttributes& Table,
                           const THtmlCellAttributes& Cell) = 0;
  // Rows and columns go after the caret's; a merge joins the caret's cell
  // with the next one of its row, a split parts it again. Nothing outside a table.
  virtual void TableCommand(THtmlTableCommand Command) = 0;
  // Gridlines: every table and cell is outlined while editing, so tables
  // without borders can be seen; the outline is never part of the source
  // and stays across loads.
  virtual bool TableGridLines() const = 0;
  virtual void SetTableGridLines(bool Value) = 0;

signals:
  // The control has made its document (sent once).
  void Created();
  // A load finished: the document can be read.
  void DocumentReady();
  // The document was changed (by the user or a command).
  void Changed();
  void SelectionChanged();
};

// Makes the HTML control for an editor frame (parented to Parent).
using THtmlEditorFactory = std::function<IHtmlEditor*(QWidget* Parent)>;
// Installs the program's HTML control; an empty factory removes it.
void SetHtmlEditorFactoryHook(THtmlEditorFactory Factory);
bool HtmlEditorFactoryInstalled();
// A new control, or nullptr (one debug line names the missing service).
IHtmlEditor* CreateHtmlEditor(QWidget* Parent);
