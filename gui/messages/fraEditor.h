#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

#include "messages/editor/EditorCommandRules.h"
#include "messages/editor/EditorDocumentRules.h"

class IHtmlEditor;
class QAction;
class QKeyEvent;
enum class THtmlCommand;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPrinter;
class QSplitter;
class QTimer;
class QToolButton;
class TLiveSpellHighlighter;
class TSpellChecker;
class TXUrlRichEdit;
class IPreviewRecipients;
class TfraAttachment;
struct TPreviewModes;
struct TSendingProfile;
struct TSendingSignature;
struct TSmtpAddress;
struct TXMessage;

// The message editor: a subject-less body in an HTML control or in the
// plain-text editor, with the attachment list below. The host owns the
// frame; the subject box, the sender and the sending profile are the
// host's, reached through the subject edit and the events.
class TfraEditor : public QWidget {
  Q_OBJECT
public:
  using TNotifyEvent = std::function<void(QObject* Sender)>;
  // The host's events; each may be unset.
  struct TEvents {
    TNotifyEvent OnChange;
    std::function<void(QObject* Sender, bool Converted)> OnHTMLModeChange;
    TNotifyEvent OnUpdateHeading;
    TNotifyEvent OnAttachmentsChanged;
    TNotifyEvent OnPreview;
    std::function<void(QObject* Sender, int Mode)> OnSend;     // 1 scheduled, 2 test, 0 else
    std::function<void(QObject* Sender, int Result)> OnClose;  // 1 save, 2 cancel
    std::function<void(QObject* Sender, const QString& FileName)> OnOpenFile;
    std::function<void(QObject* Sender, bool& Allow)> OnConfirmPersonalization;
    std::function<void(QObject* Sender, quint8& FieldGroups, QStringList& Fields)> OnGetFieldGroups;
    std::function<void(QObject* Sender, QString& Profile, QString& SenderAddress, bool& IsDefaultProfile)> OnGetProfile;
    std::function<void(QObject* Sender, const QString& ProfileID, const QString& SenderAddress)> OnSetSender;
    TNotifyEvent OnControlsUpdate;
  };

  // The length of the window after the control's creation in which its
  // own changes do not mark the message as modified.
  static int IgnoreModifiesMs;
  // The error shown when the program has no HTML control.
  static inline const char* kNoHtmlEditor = "HTML editor not available";

  explicit TfraEditor(QWidget* Owner = nullptr);
  ~TfraEditor() override;  // Destroy
  TfraEditor(const TfraEditor&) = delete;
  TfraEditor& operator=(const TfraEditor&) = delete;

  void InitializeEditor(quint8 Kind, QLineEdit* SubjectEdit, const TEvents& Events, quint8 FieldGroups);
  void InitializeViewer(QLineEdit* SubjectEdit);
  void SetHostControls(QMenu* RecentMenu, bool RecentFromSendLog, TNotifyEvent OnControlsUpdate, bool SaveCloseMode,
                       QToolButton* BackColourButton, QToolButton* FontColourButton, QComboBox* FontSizeCombo,
                       QComboBox* FontNameCombo);
  void SetSaveCloseMode(bool Value);
  void SetFeatures(quint8 Value) {
    fFeatures = Value;
    ApplyFeatures();
  }
  // Shows the commands the feature bits govern (after every mode switch).
  void ApplyFeatures();
  quint8 Features() const { return fFeatures; }
  void SetReadOnly(bool Value);
  bool GetReadOnly() const { return fReadOnly; }
  void SetModified(bool Value);
  bool Modified() const { return fModified; }
  bool MessageModified() const { return fMessageModified; }
  bool IsBlank() const { return fIsBlank; }
  bool HTMLMode() const { return fHTMLMode; }
  quint8 EditorKind() const { return fEditorKind; }
  bool Initialized() const { return fInitialized; }
  bool PrintWhenReady = false;
  QString PendingHostCommand;  // run when the control is created
  QString DateFormat, DateCurrentYear;

  QWidget* GetActiveEditor() const;
  void FocusEditor();
  void Undo();
  void Redo();
  void CutToClipboard();
  void CopyToClipboard();
  bool CanCopy() const;
  void SetZoom(int Percent);
  int GetZoom() const;
  void SetFooterText(const QString& Text);
  // Prints to Printer (the subject section first when WithSubject); false
  // after the error box when it fails. Done (optional) runs when the pages are out.
  void Print(bool WithSubject, QPrinter* Printer = nullptr, std::function<void(bool)> Done = {});
  void PrintWithSetup(bool WithSubject);
  void ShowEditorStatus();
  // The hosts' key-up events.
  void EditorKeyUp(int& Key, Qt::KeyboardModifiers Shift);
  // A host window's key-up event through EditorKeyUp; true when consumed.
  bool HostKeyUp(QKeyEvent* Event);
  // Ctrl+V and Shift+Insert in Control (a host's own edit) paste through PasteFromClipboard.
  void AddHostControl(QWidget* Control);
  void Finalize();
  // Applies the format at once (see _SetHTMLMode), also when it is the current one.
  void SetHTMLMode(bool Value, bool Convert);

  // The document (see the HTML control's readiness).
  bool IsEditorReady() const;
  // RaiseIfLoading: an EError "HTML Editor is still loading document"
  // while the document is not ready.
  QString GetMessageBody(bool RaiseIfLoading, bool Complete);
  QString GetHTMLSource() const;
  QString GetPlainTextBody() const;
  bool HasMessageText() const;
  void SetHTMLBody(const QString& Html);
  void DropSourceCache();
  bool IsSourceCached() const { return !fSourceCache.isEmpty(); }
  void SetHTMLBasePath(const QString& Path);
  QString GetHTMLBasePath() const;
  QString GetCharSet();
  void SetCharSet(const QString& Name);
  void DoSetEncoding(QAction* Item);
  void FillEncodingMenu(QMenu* Menu);
  void SetCaretPosition(int Position);
  QString GetBackgroundImage() const;
  void SetBackgroundImage(const QString& Reference);
  void CheckWordLineBreaks();
  bool IsDocumentEmpty() const;
  void SetPendingSignature(const QString& Html) { fPendingSignature = Html; }
  void SetPendingInsert(const QString& Html) { fPendingInsert = Html; }
  // The control's document was loaded from FileName (its folder is the base path).
  void SetDocumentFile(const QString& FileName) { fDocumentFile = FileName; }
  IHtmlEditor* HtmlControl() const { return fHTMLEditor; }
  TXUrlRichEdit* TextControl() const { return fTextEditor; }
  const TCharSetState& CharSetState() const { return fCharSet; }

  // Ctrl+O (actOpen) and Ctrl+S (actSaveToFile).
  void OpenMessage();
  void SaveToFile();

  // Opening and saving (fraEditorFiles.cpp). Loads and saves are reported
  // once; a failed open leaves the message as it was, a failed save keeps
  // Modified and the file as they were.
  // Loads File by its type into the frame; the subject goes to SubjectEdit.
  bool OpenMessageFromFile(const QString& File, QLineEdit* SubjectEdit, bool AddToRecent);
  void OpenHTMLFile(const QString& File);
  void OpenWordDocument(const QString& File);
  // Loads File into the HTML control (raises when it cannot be read).
  void LoadDocumentFile(const QString& File, bool CheckImages);
  // Text: the lines of an HTML file. Always false: the text is never the source cache.
  bool LoadHTMLFromFile(const QString& File, QString& Text);
  // The open dialog "dlgOpenMessage"; stores [Defaults] DefaultMessageFolder.
  bool PromptForOpenFile(QString& File, bool IncludeRecipientLists);
  // A recent menu item: its data is the file's full path.
  void actOpenRecentExecute(QAction* Item);
  // Writes the message by File's extension; an empty Subject takes the subject edit's.
  bool SaveToFile(const QString& File, bool PreparePictures, const QString& Subject);
  // With AskName the save dialog proposes the name; without it a new message becomes a draft.
  void SaveMessage(bool AskName);
  void SaveMessageWithDialog();
  void AddToRecentFiles(const QString& File);
  void AddRecentMenuItem(QMenu* Menu, const QString& File);
  QString CurrentFile() const { return fCurrentFile; }
  const QStringList& RecentFiles() const;

  // Stationery and themes (fraEditorStationery.cpp).
  bool StationeryLoaded() const { return fStationeryLoaded; }
  bool StationeryRequested() const { return fStationeryRequested; }
  // Loads [Settings] StationeryFile now, or once the control exists.
  void LoadStationeryFile();
  void _LoadStationeryFile();
  void ApplyStationery(const QString& File, bool Interactive);
  void LoadCSSFile(const QString& File, bool ForStationery);
  void actStationeryExecute();
  void actSaveAsStationeryExecute();

  // Format switching and the plain-text body (fraEditorFormat.cpp).
  // The switch: with Convert the text moves between the editors, and
  // leaving HTML with text asks first (No changes nothing).
  void _SetHTMLMode(bool HTML, bool Convert);
  // _SetHTMLMode (HTML, False) when HTML is not the current format.
  void SetHTMLMode(bool HTML);
  void SetPlainTextBody(const QString& Text);
  void SwitchEditorMode();  // Ctrl+H: HTML and plain text with conversion
  // actPlainText / actRichText: stores [Settings] MessageFormatHTML and converts.
  void actFormatExecute(bool HTML);
  QString CustomPlainText() const { return fCustomPlainText; }
  void SetCustomPlainTextBody(const QString& Text) { fCustomPlainText = Text; }
  bool HasCustomPlainTextBody() const { return fHTMLMode && !fCustomPlainText.isEmpty(); }
  // On with no text makes the custom body a single blank; Off empties it.
  void SetCustomizedPlainText(bool On);
  // The "Edit Plain Text Body" dialog (HTML mode); true when confirmed.
  bool EditPlainTextBody();
  // The dialog only for the sending methods that send a custom plain body.
  void actEditPlainText();
  void InsertSignature(const TSendingSignature& Signature, bool ReplaceAll);
  // A signature menu item's tag: -2 the signature list, -1 a new signature, else its ID.
  void SignatureMenuClick(int Tag);
  QMenu* SignatureMenu() const { return fPopSignature; }
  void InsertIntoActiveEditor(const QString& Text);
  void SetSelectedText(const QString& Text);

  // Paste and source editing (fraEditorPaste.cpp). None of the paste
  // routines raises: a failure is a paste that was not handled.
  bool PasteFromClipboard(bool Fallback);
  void PasteText();
  bool PasteHTMLBody();
  bool PasteBitmapAsImage(bool DoIt);
  bool PasteImageFileOrURL(bool DoIt);
  void actPasteImage();
  void actPasteAsPlainText();
  bool EditHTMLSource();
  // Saves the document (to FileName, or a temporary copy), opens it in the
  // external editor and loads it back after the user's OK.
  bool EditMessageInExternalEditor(QString& FileName);

  // Embedded pictures and the true attachment list (fraEditorImages.cpp).
  const QStringList& EmbeddedImages() const { return fEmbeddedImages; }
  void SetEmbeddedImages(const QStringList& Images) { fEmbeddedImages = Images; }
  // The picture list of an opened message file: its pictures, those outside
  // the images folder and the base path only after the user agreed.
  void LoadEmbeddedImageList(const QStringList& Files);
  // Adds File to the message (copied or converted as the image settings
  // say); with InsertTag its tag goes to the caret. The file used, '' when
  // nothing was added.
  QString InsertImage(const QString& File, bool InsertTag);
  void AddEmbeddedImage(const QString& File, bool InsertTag);
  void InsertPictureFromFile();
  bool BrowseForImage(QString& File, bool Automated);
  // Adds the local pictures of Source (the body when empty) to EmbeddedImages.
  void CheckSourceForEmbeddedImages(bool AskToBrowse, const QString& Source, bool UpdateBasePath);
  void PruneEmbeddedImageList(const QString& Body);
  void NotifyAttachmentsChanged(const QString& Text);
  // Prunes the pictures and rebuilds the true attachment list with its status and size.
  QStringList GetTrueAttachmentsList();
  QStringList TrueAttachments() const { return fAttachmentList; }
  QString AttachmentStatus() const { return fAttachmentStatus; }
  qint64 AttachmentsSize() const { return fAttachmentsSize; }
  QString PrepareBodyForSending(const QString& Body, bool Flag) const;
  // Resizes (Compress or ResizeLargeImages), converts and copies every picture of the document.
  void ProcessPictures(bool Compress);
  TfraAttachment* AttachmentFrame() const { return fAttachments; }

  // Links, lines and tables (fraEditorInsert.cpp); the dialogs come
  // through the editor's dialog hooks. Each works in HTML mode only.
  // Ctrl+K (actInsertLink): the link dialog; the selection, a link at the
  // caret or a caret in a table becomes the link, else the link is inserted.
  void InsertLink();
  // "Custom Line..." (actLineCustom): the line dialog edits [Sending]
  // InsertLine*, then the line is inserted.
  void InsertCustomLine();
  // Line's markup, or the control's standard line for a size below 1.
  void InsertHorizontalLine(const struct THorizontalLine& Line);
  // actNewTable and actTableProperties (the caret in a table).
  void InsertNewTable();
  void EditTableProperties();
  // The reference of a table or cell background: a web address as it is, a
  // local picture added to EmbeddedImages ('' when refused).
  QString EmbedBackgroundImage(const QString& File);

  // The message background (fraEditorBackgrounds.cpp), in HTML mode only.
  // actBackgroundColor: the colour dialog from the body's colour; OK
  // removes the background picture and sets the colour.
  void SelectBackgroundColor();
  // actBackgroundPicture: a chosen picture becomes the background and is
  // added to EmbeddedImages.
  void SelectBackgroundPicture();
  // actSetBackground and actBackgroundHeader: the "Background" dialog with
  // the colour, the picture and a texture file of the images folder.
  void ShowBackgroundDialog();
  // actInsertClipArt (fraEditorPictures.cpp): "Insert Clip Art"; the chosen
  // file is added as InsertImage does.
  void InsertClipArt();
  // actPictureFromWeb: "Insert Web Image"; an http or https address becomes
  // a picture shown from it (never fetched by the editor, not embedded).
  void InsertWebImage();

  // The picture tools (fraEditorPictureTools.cpp), in HTML mode. An edit
  // never changes a picture's file: it writes a new one in the images
  // folder and points the picture at it. Only the last edit can be undone;
  // a new edit, a reset, a format switch and the frame's end clear it.
  // Undo, reset and a cleared step delete only files the tools wrote while
  // this frame was open that the document no longer uses and no saved
  // message or draft of this frame holds.
  // The selected picture's local file; '' when no picture is selected or
  // its file is not a local one that exists. Each tool does nothing then.
  QString GetSelectedImageFile();
  // Points the selected picture at New and records the step (Old to New);
  // false after a beep when no picture could be changed.
  bool ReplaceSelectedImage(const QString& Old, const QString& New);
  // EmbeddedImages with Old (exact path) replaced by New; true at once when
  // both are the same file. When Old is not listed: with RescanIfMissing
  // New is added, else false.
  bool ReplaceEmbeddedImage(const QString& Old, const QString& New, bool RescanIfMissing);
  // actPictureCrop: "Crop Image" writes the cut-out into a new file.
  void PictureCrop();
  // The rotate and flip actions: Tag degrees (90 a quarter turn left), a
  // flip code, or 0 to ask with "Transform Image".
  void PictureRotateExecute(int Tag);
  // The colour and effect actions by their tag (TPictureFilter).
  void PictureEffectExecute(int Tag);
  void PictureUndoLast();
  // The picture goes back to the file it started from, when that still exists.
  void PictureReset();
  void ResetPictureSize();
  void FixAspect();
  // Enlarge and Reduce: the shown size times Factor, applied only when
  // both sides stay at least 10 pixels.
  void ScaleSelectedPicture(double Factor);
  // actPictureProperties: the "Picture Properties" form sets the selected
  // picture's shown size, alternate text, border and alignment.
  void PictureProperties();
  // actPictureHeader: the picture's properties with a picture selected,
  // else "Insert Image from File...".
  void PictureHeaderExecute();
  // The alignment and border menus, built on every popup; a click sets the
  // selected picture's alignment (by tag) or border width.
  void popPictureAlignPopup();
  void popPictureAlignClick(int Tag);
  void popPictureBorderPopup();
  void popPictureBorderClick(int Tag);

  // Personalization (fraEditorPersonalization.cpp).
  bool Personalized() const { return fPersonalized; }
  void SetPersonalized(bool Value) { fPersonalized = Value; }
  quint8 FieldGroups() const { return fFieldGroups; }
  QStringList UsedFields;     // the fields and "CONDITION:" entries of the last scan
  QStringList FieldDefaults;  // their defaults, FIELD=default
  // 10 the field dialog, 11 the conditional-text dialog, 14 the personalized attachment.
  void RunPersonalizationCommand(int Command);
  // A field item of the field menu (its hint holds the placeholder).
  void InsertPersonalizationFieldClick(QAction* Item);
  void OtherPersonalizationMenuItemClick(QAction* Item);
  // Builds the field menu the first time it opens.
  void popPersonalizePopup();
  QMenu* PersonalizeMenu() const { return fPopPersonalize; }
  // The subject, body, attachment paths and sender in which fields are looked for.
  QString GetPersonalizationScanText();
  // False when the conditional text has syntax errors (shown).
  bool ScanPersonalizationFields();
  // Whether the message may hold (or be sent with) its fields.
  bool CheckPersonalization(bool Rescan);

  // Sending from the editor (fraEditorSending.cpp); the host sends.
  // The administrator profile, or the one the host's OnGetProfile names.
  void GetSendingProfile(TSendingProfile& Profile);
  // True unless the host reports a profile other than the administrator's.
  bool UsesDefaultProfile();
  // The host's sender ('' without one).
  void GetSenderAddress(TSmtpAddress& Address);
  // The host's sender when its e-mail is set, else the profile's.
  void GetEffectiveSenderAddress(TSmtpAddress& Address);
  qint64 GetMessageSizeEstimate();
  // Prunes the pictures (HTML, against Body or the document) and rebuilds
  // the true attachment list, then tells the host.
  void UpdateAttachmentList(const QString& Body);
  // Whether the message may be sent: the profile, the subject and text
  // questions, spelling, personalization, the format and the pictures.
  bool CanSendMessage();
  // A test copy through the sending module to an address the user gives.
  bool SendTestMessage(int RecipientCount, const QStringList& Recipients);
  // The message as the frame would send it (completely read, prepared).
  TXMessage MakeMessageForSending();
  // The preview with its summary; true when closed with OK. Recipients
  // (may be none) are those the preview steps through.
  bool PreviewMessage(const TPreviewModes& Options, const TXMessage& Message, int RecipientsPerMessage,
                      int RecipientCount, const QString& RecipientsText, IPreviewRecipients* Recipients);
  void FillMessageSummary(QStringList& Lines, int RecipientCount, qint64 AttachmentsSize, const QStringList& Files,
                          int SendingMethod, int RecipientsPerMessage);
  // Runs on the preview dialog once it is loaded, before it shows (tests, hosts).
  std::function<void(class TdlgPreview& Dialog)> OnPreviewLoaded;
  // "Important": the message goes with high priority.
  QAction* ImportantAction() const { return fActImportant; }

  // Spelling (fraEditorSpelling.cpp).
  // Checks the subject (when given) and the body from their start; false
  // when the user cancelled.
  bool CheckSpelling(QLineEdit* SubjectEdit, bool EndMessage);
  void SetLiveSpelling(bool Value);
  bool GetLiveSpelling() const;
  void SetLiveCorrect(bool Value);
  bool GetLiveCorrect() const;
  void StartLiveSpellingDelayed();
  void UpdateLiveSpellControl();
  void _SetLiveSpellCheckingOptions();
  TSpellChecker* SpellChecker() const { return fSpell; }
  // The editor live spelling follows.
  QWidget* LiveSpellControl() const { return fLiveControl; }
  QTimer* LiveCheckTimer() const { return fTmrLiveCheck; }
  // The live-check timer's tick.
  void tmrLiveCheckTimer();
  // The delayed start's tag of the live-check timer.
  static constexpr int kLiveStartTag = 12345;

  // The action list (fraEditorCommands.cpp). The action named Name.
  QAction* CommandAction(const char* Name) const;
  // The enabled, checked and shown states that follow the editor.
  void UpdateEditorButtons();
  // The clipboard, spelling, Important and zoom states, then OnControlsUpdate.
  void SendActionListUpdate();
  // The editor state the command rules read.
  TEditorCommandState CommandState();
  void ToggleStyle(const QString& Action, THtmlCommand Command);
  void RunHtmlCommand(THtmlCommand Command);
  void StepFontSize(int Step);
  void RemoveFormatting();
  void StripBlankLines();
  // actInsertAnchor: a named bookmark at the caret (letters, digits, "_", "-", ".").
  void InsertAnchor();
  // A line of popInsertLine by its tag (0 the current settings, 4 the line dialog).
  void InsertLinePreset(int Tag);
  // Shift: the painter stays on after applying.
  void FormatPainterClick(bool Shift);
  void ApplyFormatPainter();
  void cmbFontNameChange();
  void cmbFontSizeChange();
  void cmbFontColourColorChange(const QColor& Color);
  // The selection's highlight colour (the command bar's cmbBGColor).
  void cmbFontBGColourColorChange(const QColor& Color);
  bool Updating() const { return fUpdating; }

signals:
  // Raised after Print finished (true) or failed.
  void PrintFinished(bool Ok);

private:
  void _Initialize(quint8 Kind, bool ReadOnly, const TEvents& Events, quint8 FieldGroups, QLineEdit* SubjectEdit);
  void HTMLEditorCreate();
  void HTMLEditorCanGetDOM();
  void HTMLEditorChange();
  void TextEditorChange();
  void _FixWordLineBreakTags();
  void AskSourceCodePreservation();
  void AskOverrideCharSet();
  void UpdateHeading();
  void ApplyHostActions();
  void LoadDocument(const QString& Html);
  void RefreshCharSetState();
  void StoreSettings(const std::function<void(struct TEditorSettings&)>& Change);
  // An action of the frame named Name.
  static QAction* NewAction(QWidget* Owner, const char* Name, const QString& Text);
  void CreateFormatActions();
  void CreatePasteActions();
  void CreateImageActions();
  void CreatePersonalizationActions();
  void CreateSpellingActions();
  void CreateSendingActions();
  void CreateInsertActions();
  void CreateCommandActions();
  void CreatePictureToolActions();
  // The local file of a picture source ('' for web and missing files):
  // resolved from its URL form, a relative one against the base path.
  QString LocalPictureFile(const QString& Source) const;
  // The local files the document's pictures and its background use.
  QStringList DocumentPictureFiles();
  // The file a picture added from File shows: File, a converted copy or a
  // copy under a safe name, as the image settings say.
  QString PictureSourceFile(const QString& File);
  // An edit that wrote NewFile failed for Reason: logged, the error box, NewFile deleted.
  void PictureEditFailed(const QString& Reason, const QString& NewFile);
  // Changes the selected picture through Change; false when none is selected.
  bool ChangeSelectedPicture(const std::function<void(struct THtmlPicture&)>& Change);
  void FillInsertLineMenu();
  bool IsHtmlControlWidget(QObject* Object) const;
  void WatchHtmlControlInput();
  // The HTML control's keyboard table; true when the key was consumed.
  bool HtmlKeyPress(QKeyEvent* Key);
  void RunTableDialog(bool NewTable);
  void LoadBody(const QString& Html);
  void ReloadFromFile(const QString& FileName, const QString& BasePath);
  // The question before files outside the trusted folders are embedded.
  std::function<bool(const QStringList& Files)> OutsideFilesQuestion();
  QString HTMLEditorOnParseImageFound(const QString& Source, int Width, int Height);
  bool eventFilter(QObject* Watched, QEvent* Event) override;

  IHtmlEditor* fHTMLEditor = nullptr;  // HTMLEditor; none without a factory
  TXUrlRichEdit* fTextEditor;          // TextEditor
  QWidget* fPnlEditor;
  QSplitter* fSplAttach;
  TfraAttachment* fAttachments;
  QLabel* fFooterText;
  QTimer* fTmrLiveCheck;
  QTimer* fTmrIgnoreModifies;
  QMenu* fPopEncoding;
  QMenu* fPopSignature;
  QMenu* fPopPersonalize;
  QMenu* fPopInsertLine = nullptr;
  QList<QWidget*> fHostControls;
  TPendingStyles fPendingStyles;
  QString fLastWebImage;  // the address "Insert Web Image" last took
  TCapturedFormat fPainterFormat;
  bool fPainterMultiUse = false;
  bool fUpdating = false;
  QAction* fActImportant = nullptr;
  TSpellChecker* fSpell;                  // AddictSpell
  TLiveSpellHighlighter* fTextLiveMarks;  // live marks of the plain-text editor
  QWidget* fLiveControl = nullptr;
  int fLiveTimerTag = 0;
  bool fSpellChecking = false;
  QLineEdit* fSubjectEdit = nullptr;
  QMenu* fRecentMenu = nullptr;
  QComboBox* fFontNameCombo = nullptr;
  QComboBox* fFontSizeCombo = nullptr;
  QToolButton* fFontColourButton = nullptr;
  QToolButton* fBackColourButton = nullptr;
  TEvents fEvents;

  quint8 fEditorKind = 0;
  quint8 fFeatures = 255;
  quint8 fFieldGroups = 0;
  bool fHTMLMode = false;
  bool fReadOnly = false;
  bool fModified = false;
  bool fMessageModified = false;
  bool fIsBlank = true;
  bool fPersonalized = false;
  bool fInitialized = false;
  bool fControlCreated = false;
  bool fLoadGuard = false;
  bool fWordFixPending = false;
  bool fDefaultFontsPending = false;
  bool fLiveOptionsPending = false;
  bool fPrintPending = false;  // PrintWhenReady waits for a plain-text change
  QStringList fAttachmentList;  // the true attachment list
  QString fAttachmentStatus;
  qint64 fAttachmentsSize = 0;
  QStringList fEmbeddedImages;  // local pictures of the HTML body, in the order added
  QString fCustomPlainText;     // '' none; a blank when switched on without text
  bool fRescan = false;         // a changed picture was not in EmbeddedImages
  bool fCompressing = false;
  QString fSourceCache;
  QString fPendingHTML;
  QString fPendingInsert;
  QString fPendingSignature;
  QString fPendingBasePath;
  int fPendingCaret = -1;
  QString fDocumentFile;
  TCharSetState fCharSet;
  struct TLoadedMessage;
  void ApplyLoadedMessage(const TLoadedMessage& Loaded);
  void CreateFileActions();
  void FillRecentMenu();
  QString fCurrentFile;
  std::unique_ptr<class TRecentMessageFiles> fRecentFiles;
  bool fStationeryLoaded = false;
  bool fStationeryRequested = false;
  std::unique_ptr<class TPictureToolFiles> fToolFiles;  // before the undo step, which uses it
  std::unique_ptr<class TImageUndo> fImageUndo;
  std::unique_ptr<class TImageReset> fImageReset;
  QMenu* fPopPictureAlign = nullptr;
  QMenu* fPopPictureBorder = nullptr;
};
