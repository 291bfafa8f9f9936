#pragma once

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QSet>
#include <QStringList>

#include <memory>

#include "foundation/SmtpAddress.h"
#include "gui/importexport/letters/LetterEditorContext.h"
#include "importexport/letters/LabelDef.h"
#include "importexport/letters/LetterEditorSettings.h"
#include "importexport/letters/TextStyles.h"

class QAction;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QTextCharFormat;
class QTextDocument;
class QTextEdit;
class QTextImageFormat;
class QToolBar;
class TdlgLetterPrint;
class TLabelSheetPanel;
class TSpellChecker;

// The placements of a picture in a letter.
enum class TImagePlacement {
  EmbedInText,
  BesideText,
  SurroundWithText,
  BehindText,
  CenteredInPage,
  NoAlignment,
};

// The letter and label editor: a letter, or in label mode the text of one
// label beside the label sheet panel, written with formats, tables,
// pictures and personalization fields (merge fields named by their text),
// printed once per recipient by the mail-merge printing. The visible
// editor holds the content; the sheet document (the hidden editor) holds
// what printing builds. The recipients dialog of the program-wide pair
// (CreateSendRecipientsDialogs, type 3) is used while it exists.
class TdlgLetterEditor : public QDialog {
  Q_OBJECT
public:
  explicit TdlgLetterEditor(TLetterEditorContext Context, QWidget* Owner = nullptr);
  ~TdlgLetterEditor() override;
  TdlgLetterEditor(const TdlgLetterEditor&) = delete;
  TdlgLetterEditor& operator=(const TdlgLetterEditor&) = delete;

  // The mode: settings loaded, the label panel shown or hidden, captions
  // set; the editor is then not modified.
  void SetLabelMode(bool Labels);
  bool LabelMode() const { return fLabels; }
  // Reads [TextEditor], the label definitions and label text (label mode)
  // or the auto-loaded template (letter mode), and the text styles.
  void LoadSettings();
  // Writes [TextEditor], in label mode "Labels.ddt" and "LabelTemplate.rtf",
  // then "UserStyles.xcss".
  void SaveSettings();
  const TLetterEditorSettings& Settings() const { return fSettings; }

  // Loads rich text, HTML or plain text (by its look) as the letter.
  void LoadText(const QString& Text);
  // "Open...": the file handled by its extension; false (after the message) on failure.
  bool LoadFile(const QString& FileName);
  // Writes the letter as rich text, HTML or text by the name's extension.
  bool SaveToFile(const QString& FileName);
  bool OpenDefaultTemplate();
  bool SaveAsDefaultTemplate();
  void ToggleAutoLoadTemplate();
  // Inserts a personalization text (a field or a conditional block) as one merge field.
  void InsertPersonalizationText(const QString& Text);
  // The names of the merge fields, sorted without duplicates, a conditional
  // block cut to its head; Defaults gets their default lines. Always true.
  bool GetPersonalizationFieldsUsedInMessage(QStringList& Fields, QStringList& Defaults);
  bool PersonalizationFieldsPresent() const { return fFieldsPresent; }
  // The recipient count and page estimate in the status bar.
  void UpdateCountStatus();
  void UpdateCaretStatus();
  // The recipients changed: the field menu is made again on its next
  // opening (with the new file columns) and the status line refreshed.
  void RecipientCountChanged();
  // "Print For...": the recipients without sender settings.
  void btnPrintForClick();
  // Find: the next occurrence from the caret; at the end, the question
  // whether to search from the start.
  bool FindText(const QString& Text);
  // The picture under the caret takes Placement (a command outside the six raises).
  void SetImagePlacement(int Placement);
  TImagePlacement ImagePlacement() const;
  // Opens a hyperlink's target when it is an http, https or mailto address.
  static bool OpenLink(const QUrl& Url);
  // Units of the label panel and definitions.
  void SetUseInches(bool Inches);
  // The zoom (0 normal, 1 page width, 2 full page, else a percentage).
  void SetZoom(int Zoom);
  // The closing rules: the save question of a modified letter; false keeps the window.
  bool CloseQuery();
  // Closes with OK after a run that printed everything.
  void CloseWithOK();
  bool Modified() const;
  void SetModified(bool Value);

  // What the mail-merge printing works with.
  QTextDocument* ContentDocument() const;
  QTextDocument* SheetDocument() const { return fSheetDocument; }
  // The sheet definition (label mode) and the single label the editor shows.
  TLabelDef SheetDefinition() const;
  TLabelDef LabelDefinition() const { return SheetDefinition().SingleLabel(); }
  TdlgLetterPrint& LetterPrintDialog();
  // The count the status line showed last.
  int RecipientCount() const { return fRecipientCount; }
  int PrintRunLogID() const { return fPrintRunLogID; }
  void SetPrintRunLogID(int ID) { fPrintRunLogID = ID; }
  QDateTime TimeOpened() const { return fTimeOpened; }
  // The members whose counters a run of this window raised, so that a
  // later run counts them no more.
  QSet<int>& CountedMembers() { return fCountedMembers; }
  bool Merging() const { return fMerging; }
  // While merging the status line, toolbar and fold mark rest.
  void SetMerging(bool Value);
  TSmtpAddress CurrentRecipient;  // the recipient being merged
  TSpellChecker& SpellChecker() const { return *fSpell; }
  const TLetterEditorContext& Context() const { return fContext; }
  QList<TTextStyle> TextStyles() const { return fStyles; }
  // The document's plain text, each merge field as its name.
  QString PlainTextWithFields() const;

  void reject() override;

  // Components.
  QMenuBar* mnuMain;
  QMenu* mnuFile;
  QMenu* mnuRecent;
  QTabWidget* tabRibbon;
  QToolBar* tbHome;
  QToolBar* tbFormat;
  QToolBar* tbTable;
  QToolBar* tbView;
  QFontComboBox* cmbFontName;
  QComboBox* cmbFontSize;
  QComboBox* cmbStyles;
  QPushButton* btnPrintFor;
  QLineEdit* edtRecipients;
  QSplitter* splLabel;
  TLabelSheetPanel* pnlLabel;
  QTextEdit* wpEditor;
  QWidget* pnlFoldMark;  // the fold mark over the letter's pages
  QStatusBar* sbStatus;
  QLabel* lblCountStatus;
  QLabel* lblCaretStatus;
  QMenu* mnuPersonalize;
  QMenu* mnuImage;
  QMenu* mnuZoom;
  QAction *actOpen, *actOpenTemplate, *actAlwaysShowTemplate, *actSave, *actSaveAs, *actSaveAsTemplate,
      *actPageSetup, *actExit;
  QAction *actBold, *actItalic, *actUnderline, *actTextColor, *actFontDialog, *actHighlight, *actFontSmaller, *actFontLarger;
  QAction *actPrint, *actPreview, *actCut, *actCopy, *actPaste;
  QAction *actBullets, *actNumbering, *actIndent, *actOutdent, *actAlignLeft, *actAlignCenter, *actAlignRight,
      *actAlignJustify;
  QAction *actPersonalize, *actCustomText, *actPersonalizeOptions, *actPersonalizeHelp;
  QAction *actInsertImage, *actInsertTable, *actInsertLine, *actCheckSpelling, *actLiveSpellCheck,
      *actAutoCorrectText, *actSpellingOptions, *actFind, *actReplace;
  QAction *actBackgroundColor, *actAlignImage, *actPageBreak;
  QAction *actInsertRow, *actInsertColumn, *actDeleteRow, *actDeleteColumn, *actCombineCells, *actSplitCells;
  QAction *actZoomFullPage, *actZoomPageWidth, *actZoomNormal, *actCentimeters, *actInches, *actShowRuler,
      *actShowMargins, *actShowFoldLine, *actShowChars;
  QList<QAction*> actImagePlacements;  // in the order of TImagePlacement
  QAction* actSaveImage;

protected:
  void showEvent(QShowEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void BuildActions();
  void BuildRibbon();
  void BuildMenus();
  void BuildLayout();
  QString SettingsPath(const QString& FileName) const;
  QString ProgramPath(const QString& FileName) const;
  void NewLabelText();
  bool LoadRtfFile(const QString& FileName);
  bool LoadWordDocument(const QString& FileName);
  bool LoadMessageFile(const QString& FileName);
  QByteArray HtmlWithImageFiles(const QString& FileName) const;
  void ApplyViewOptions();
  void SheetChanged();
  void UpdateFoldMark();
  void UpdateToolbar();
  void MergeCharFormat(const QTextCharFormat& Format);
  void ChangeFontSize(int Delta);
  void ApplyStyle(int Index);
  quint8 PersonalizationGroups(QStringList& List) const;
  void BuildFieldMenu();
  void ShowImageMenu(const QPoint& GlobalPos, bool FromRibbon);
  void SaveImageToFile();
  void RecentClicked(QAction* Item);
  void SaveClick();
  void SaveAsClick();
  void OpenClick();
  bool TextNotFoundAskStart();

  TLetterEditorContext fContext;
  TLetterEditorSettings fSettings;
  QList<TTextStyle> fStyles;
  QTextDocument* fSheetDocument;
  std::unique_ptr<TdlgLetterPrint> fPrintDialog;
  TSpellChecker* fSpell;
  QString fFileName;  // the file Save writes; '' asks
  QDateTime fTimeOpened;
  bool fLabels = false;
  bool fFieldsPresent = false;
  bool fMerging = false;
  bool fUpdatingToolbar = false;
  bool fFieldMenuBuilt = false;
  bool fClosing = false;  // the closing rules ran and allowed the close
  int fPrintRunLogID = -1;
  QSet<int> fCountedMembers;
  int fRecipientCount = 0;
};

// Opens the editor (label mode with Labels), in letter mode with Text
// loaded when not empty, modally, around the program-wide recipient
// dialogs of letters; freed afterwards. True when it closed with OK.
bool ShowLetterEditor(const TLetterEditorContext& Context, bool Labels, const QString& Text, QWidget* Owner);
