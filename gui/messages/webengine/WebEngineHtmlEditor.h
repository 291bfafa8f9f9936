#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QVariantMap>

#include "messages/editor/HtmlEditor.h"

class QWebChannel;
class QWebEnginePage;
class QWebEngineView;
class TEditorBridge;
class TEditorPage;

// The program's HTML control: a browser view whose document is editable
// (designMode), driven by editing commands through a bridge object over a
// web channel. The bridge script and the channel live in the application's
// own script world; the document's own scripts never run (JavaScript is off
// for the page's world), nothing is loaded from the network (only file,
// data and cid references are requested) and links are not followed.
//
// Reads are answered from a copy of the document's state that the bridge
// sends after every load, edit and command. While a load or a command is
// on its way the control is not ready, so the frame keeps its requests
// pending (as it does for any load) and never reads a stale document.
class TWebEngineHtmlEditor : public IHtmlEditor {
  Q_OBJECT
public:
  explicit TWebEngineHtmlEditor(QWidget* Parent);
  ~TWebEngineHtmlEditor() override;

  QWidget* Widget() override;
  QWebEngineView* View() const { return fView; }
  bool IsDocumentReady() const override { return fLoaded && fInFlight == 0; }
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
  QColor BackgroundColor() const override;
  void SetBackgroundColor(const QColor& Color) override;
  QString BackgroundImage() const override;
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
  bool BrowseMode() const override { return fBrowse; }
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
  bool TableGridLines() const override { return fGridLines; }
  void SetTableGridLines(bool Value) override;
  // The places of the live marks shown, in the view's coordinates.
  QList<QRect> LiveSpellMarks() const;

  // The document's state from the bridge: Kind 0 a load finished, 1 an edit
  // by the user, 2 a selection change, 3 a command's result.
  void StateArrived(const QVariantMap& State, int Kind);

private:
  // Runs Script (returning the new state) in the application's world.
  void Run(const QString& Script);
  void Load(const QString& Html);
  // Finds the misspelt words of the document's text nodes and asks the
  // page where they are drawn; the marks are painted over the view.
  void RefreshLiveMarks();

  QWebEngineView* fView;
  TEditorPage* fPage;
  QWebChannel* fChannel;
  TEditorBridge* fBridge;
  QVariantMap fState;       // the document as the bridge last reported it
  bool fCreated = false;    // Created was signalled
  bool fLoaded = false;     // the current load's first state arrived
  int fInFlight = 0;        // commands whose state has not come back
  int fGeneration = 0;      // counts the loads; a command's result for an earlier one is dropped
  QString fBaseUrl;
  QString fCharSet = QStringLiteral("utf-8");
  bool fPreserve = true;
  bool fBrowse = false;
  int fZoom = 100;
  bool fGridLines = false;
  QPointer<TSpellChecker> fLiveSpell;
  QWidget* fLiveOverlay = nullptr;  // paints the marks; transparent for the mouse
  QList<QRect> fLiveMarks;
  int fLiveRequest = 0;  // the newest request for the marks' places
};

// Installs TWebEngineHtmlEditor as the editor frames' control.
void InstallWebEngineHtmlEditor();
// Starts the browser engine once with an empty page; when it cannot start
// the error is logged and shown, and Done (optional) gets false.
void CheckDHTMLAvailable(std::function<void(bool Ok)> Done = {});
