// The editor frame's files: opening messages by file type, saving by
// extension, drafts in the settings folder and the list of recent files.
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QRandomGenerator>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FileNames.h"
#include "foundation/FileRoutines.h"
#include "foundation/FolderRoutines.h"
#include "foundation/Hourglass.h"
#include "foundation/SettingsFolder.h"
#include "foundation/TextFiles.h"
#include "foundation/TextRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/controls/DialogRoutines.h"
#include "gui/controls/WindowTextFitting.h"
#include "gui/dialogs/dlgEditText.h"
#include "messages/DraftFiles.h"
#include "messages/PictureToolFiles.h"
#include "messages/EditorSettings.h"
#include "messages/MessageFile.h"
#include "messages/MessageFileReaders.h"
#include "messages/MessageFileTypes.h"
#include "messages/RecentMessageFiles.h"
#include "messages/SpellChecker.h"
#include "messages/editor/EditorFrameRules.h"
#include "messages/editor/HtmlEditor.h"
#include "gui/messages/MessageSavePrompt.h"
#include "gui/messages/XUrlRichEdit.h"
#include "gui/messages/fraAttachment.h"
#include "gui/messages/fraEditor.h"
#include "sending/SendingProfile.h"

// A message read from a file, before it goes into the frame.
struct TfraEditor::TLoadedMessage {
  QString File;
  TSmtpAddress Sender;
  TXMessage Message;
  int Profile = 0;
  bool CustomizedPlainText = false;
  QString HTMLBasePath;
  QStringList Attachments;
  QStringList EmbeddedImages;
  QString DateFormat, DateCurrentYear;
};

namespace {
const QString kOpenTag = QStringLiteral("OpenMessageFromFile");

void Warn(QWidget* Owner, const QString& Text) {
  ShowUserMessage(TMessageKind::Warning, Text, TMessageButtons::OK, Owner);
}
}  // namespace

void TfraEditor::CreateFileActions() {
  fRecentFiles = std::make_unique<TRecentMessageFiles>(GetSettingsFolder());
  fRecentFiles->Load();
  connect(NewAction(this, "actSaveAs", tr("Save As...")), &QAction::triggered, this, [this] { SaveMessage(true); });
  connect(NewAction(this, "actStationery", tr("Stationery and Themes")), &QAction::triggered, this,
          &TfraEditor::actStationeryExecute);
  connect(NewAction(this, "actSaveAsStationery", tr("Save as Stationery")), &QAction::triggered, this,
          &TfraEditor::actSaveAsStationeryExecute);
}

const QStringList& TfraEditor::RecentFiles() const { return fRecentFiles->Files(); }

void TfraEditor::OpenMessage() {
  QString file;
  if (!PromptForOpenFile(file, true)) return;
  if (fEvents.OnOpenFile) fEvents.OnOpenFile(this, file);
  else if (!OpenMessageFromFile(file, fSubjectEdit, true)) return;
  AddToRecentFiles(file);
}

void TfraEditor::SaveToFile() { SaveMessage(false); }

bool TfraEditor::OpenMessageFromFile(const QString& File, QLineEdit* SubjectEdit, bool AddToRecent) {
  AddToDebugLog(kOpenTag, QStringLiteral("Start. Filename: ") + File);
  const TEditorSettings settings = EditorSettings();
  const TMessageFileType type = MessageFileType(File);
  const bool refused = type == TMessageFileType::Unsupported ||
                       (type == TMessageFileType::WordDocument && !DocumentConversionInstalled()) ||
                       (type == TMessageFileType::MailClientFile && !MailClientMessageReaderInstalled());
  if (refused) {
    Warn(this, UnsupportedFileTypeText(File));
    AddToDebugLog(kOpenTag, QStringLiteral("End. Result: False"));
    return false;
  }
  try {
    TLoadedMessage loaded;
    loaded.File = File;
    loaded.DateFormat = settings.PersonalizationCustomDateFormat;
    loaded.DateCurrentYear = settings.PersonalizationCustomDateCurrentYearText;
    switch (type) {
      case TMessageFileType::WordDocument:
        fEmbeddedImages.clear();
        OpenWordDocument(File);
        break;
      case TMessageFileType::HtmlFile:
        fEmbeddedImages.clear();
        OpenHTMLFile(File);
        break;
      case TMessageFileType::TextFile: {
        const QString text = LoadFileToString(File);
        fEmbeddedImages.clear();
        SetHTMLMode(false);
        fTextEditor->setPlainText(text);
        SetModified(false);
        break;
      }
      case TMessageFileType::MailClientFile:
        if (!ReadMailClientMessageFile(File, loaded.Sender, loaded.Message, loaded.Attachments))
          throw EError(QStringLiteral("Data read error"));
        ApplyLoadedMessage(loaded);
        break;
      case TMessageFileType::MessageFile: {
        if (!LoadMessageFileEx(File, loaded.Sender, loaded.Message, loaded.CustomizedPlainText, loaded.HTMLBasePath,
                               &loaded.Attachments, &loaded.EmbeddedImages, loaded.DateFormat,
                               loaded.DateCurrentYear, loaded.Profile, false))
          throw EError(QStringLiteral("Data read error"));
        // The file's line lists end every text with a line break of their own.
        for (QString* text : {&loaded.Message.Body, &loaded.Message.PlainTextBody})
          if (text->endsWith(QLatin1String("\r\n"))) text->chop(2);
        QStringList fields, defaults;
        const bool personalized = LoadMessagePersonalizationFields(File, &fields, &defaults);
        ApplyLoadedMessage(loaded);
        UsedFields = fields;
        FieldDefaults = defaults;
        fPersonalized = personalized;
        break;
      }
      case TMessageFileType::Unsupported: break;
    }
    if (AddToRecent) AddToRecentDocuments(File);
    fCurrentFile = File;
    fAttachments->UpdateSize();
    // The title is taken once the document is ready (HTMLEditorCanGetDOM) when it is not now.
    if (!fReadOnly && SubjectEdit && SubjectEdit->text().isEmpty() && fHTMLMode && IsEditorReady() &&
        fPendingHTML.isEmpty())
      SubjectEdit->setText(fHTMLEditor->Title());
  } catch (const std::exception& e) {
    AddToDebugLog(kOpenTag, QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
    Warn(this, QStringLiteral("An error was encountered loading the message, %1.").arg(File));
    AddToDebugLog(kOpenTag, QStringLiteral("End. Result: False"));
    return false;
  }
  AddToDebugLog(kOpenTag, QStringLiteral("End. Result: True"));
  return true;
}

void TfraEditor::ApplyLoadedMessage(const TLoadedMessage& Loaded) {
  const TXMessage& m = Loaded.Message;
  AddToDebugLog(kOpenTag, QStringLiteral("Subject: ") + m.Subject);
  AddToDebugLog(kOpenTag, QStringLiteral("Profile ID: %1").arg(Loaded.Profile));
  QString body = m.Body;
  if (IsSourceCheckFile(Loaded.File))
    EditText(QStringLiteral("Edit Source"), QStringLiteral("Check the source of your message:"), body);
  if (fEvents.OnSetSender)
    fEvents.OnSetSender(this, Loaded.Profile > 0 ? QString::number(Loaded.Profile) : QString(), Loaded.Sender.Email);
  if (fSubjectEdit) fSubjectEdit->setText(m.Subject);
  fEmbeddedImages.clear();
  SetHTMLMode(m.IsHTML);
  if (m.IsHTML) SetHTMLBody(body);
  else SetPlainTextBody(body);
  fDocumentFile.clear();
  SetHTMLBasePath(Loaded.HTMLBasePath);
  if (!m.CharSet.isEmpty()) SetCharSet(m.CharSet);
  if (Loaded.CustomizedPlainText && m.IsHTML) {
    fCustomPlainText = m.PlainTextBody;
    SetCustomizedPlainText(true);
  } else {
    SetCustomizedPlainText(false);
  }
  fActImportant->setChecked(m.Urgent);
  fAttachments->LoadFromMemoField(QString(), false);
  fAttachments->AddFileList(Loaded.Attachments, false);
  if (m.IsHTML) LoadEmbeddedImageList(Loaded.EmbeddedImages);
  DateFormat = Loaded.DateFormat;
  DateCurrentYear = Loaded.DateCurrentYear;
  AddToDebugLog(QStringLiteral("OpenMessageFromFile2"), QStringLiteral("Set Modified = False"));
  SetModified(false);
  if (m.IsHTML) {
    CheckSourceForEmbeddedImages(true, body, false);
    fEmbeddedImages.removeDuplicates();  // the scan finds the listed pictures again
  }
}

void TfraEditor::OpenHTMLFile(const QString& File) {
  struct TCharSetAfter {
    TfraEditor* Frame;
    ~TCharSetAfter() {
      const QString stationery = EditorSettings().StationeryFolder;
      if (stationery.isEmpty() || !SameFolder(Frame->GetHTMLBasePath(), stationery))
        Frame->fCharSet.PendingCharSet = QStringLiteral("_Get");
    }
  };
  // The file must be readable before the message changes.
  LoadFileToString(File);
  const TCharSetAfter after{this};
  SetHTMLMode(true);
  LoadDocumentFile(File, true);
  CheckWordLineBreaks();
}

void TfraEditor::OpenWordDocument(const QString& File) {
  const QString target =
      GetTempFolder() + QStringLiteral("~Doc2HTML%1.html").arg(QRandomGenerator::global()->bounded(10000));
  if (!ConvertWordDocument(File, target)) throw EError(QStringLiteral("Unable to convert ") + File);
  OpenHTMLFile(target);
}

void TfraEditor::LoadDocumentFile(const QString& File, bool CheckImages) {
  const THourglass hourglass = ShowHourglass();
  const bool live = fSpell->LiveSpelling();
  fSpell->SetLiveSpelling(false);
  struct TRestore {
    TfraEditor* Frame;
    bool Live;
    ~TRestore() {
      if (!Live) return;
      Frame->fSpell->SetLiveSpelling(true);
      Frame->StartLiveSpellingDelayed();
    }
  } restore{this, live};
  QString text;
  LoadHTMLFromFile(File, text);
  if (text.size() < 10) text.clear();
  const QString whole = LoadFileToString(File);
  DropSourceCache();
  fDocumentFile = File;
  fPendingBasePath.clear();
  fLoadGuard = true;
  if (IsEditorReady()) {
    if (!fHTMLEditor->LoadFromFile(File)) throw EError(QStringLiteral("Unable to load ") + File);
  } else {
    fPendingHTML = whole;
  }
  if (CheckImages) CheckSourceForEmbeddedImages(true, text, false);
  fSourceCache.clear();
}

bool TfraEditor::LoadHTMLFromFile(const QString& File, QString& Text) {
  const QString tag = QStringLiteral("LoadHTMLFromFile");
  AddToDebugLog(tag, QStringLiteral("Start, Filename=") + File);
  if (IsHtmlFileName(File, false)) {
    bool ok = false;
    Text = ReadTextFile(File, &ok);
    if (!ok) {
      AddToDebugLog(tag, QStringLiteral("Error loading file: ") + File);
      Text = GetMessageBody(false, false);
    }
  }
  return false;
}

bool TfraEditor::PromptForOpenFile(QString& File, bool IncludeRecipientLists) {
  QWidget* owner = QApplication::activeWindow() ? QApplication::activeWindow() : window();
  QFileDialog dialog(owner, tr("Open"));
  dialog.setObjectName(QStringLiteral("dlgOpenMessage"));
  dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ReadOnly);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(FilterToNameFilters(MessageOpenFilter(IncludeRecipientLists,
                                                              MailClientMessageReaderInstalled())));
  const QString folder = EditorSettings().DefaultMessageFolder;
  if (!folder.isEmpty() && SafeDirectoryExists(folder)) dialog.setDirectory(folder);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  File = dialog.selectedFiles().constFirst();
  const QString chosenFolder = ExtractFilePath(File);
  StoreSettings([&chosenFolder](TEditorSettings& s) { s.DefaultMessageFolder = chosenFolder; });
  return true;
}

void TfraEditor::actOpenRecentExecute(QAction* Item) {
  if (!Item) return;
  if (Item->property("Tag").toInt() >= 0) {
    // Sending-log entries are loaded by the send-message window's own handler.
    AddToDebugLog(QStringLiteral("actOpenRecentExecute"), QStringLiteral("Sending log entry left to the host"));
    return;
  }
  const QString file = Item->data().toString().trimmed();
  if (fEvents.OnOpenFile) fEvents.OnOpenFile(this, file);
  else if (!OpenMessageFromFile(file, fSubjectEdit, true)) return;
  AddToRecentFiles(file);
}

bool TfraEditor::SaveToFile(const QString& File, bool PreparePictures, const QString& Subject) {
  const QString subject = !Subject.isEmpty() ? Subject : fSubjectEdit ? fSubjectEdit->text() : QString();
  try {
    if (PreparePictures && fHTMLMode) ProcessPictures(false);
    switch (MessageSaveFormat(File)) {
      case TMessageSaveFormat::PlainText: {
        const QString text = fHTMLMode ? GetPlainTextBody() : fTextEditor->toPlainText();
        if (!WriteTextFile(File, text)) throw EError(QStringLiteral("Save Error"));
        break;
      }
      case TMessageSaveFormat::Html: {
        // Plain text is saved as the HTML it would become; the hidden control holds none of it.
        const bool saved = fHTMLMode ? fHTMLEditor && fHTMLEditor->SaveToFile(File)
                                     : WriteTextFile(File, PlainTextToHtmlBody(fTextEditor->toPlainText()));
        if (!saved) throw EError(QStringLiteral("HTML Save Error"));
        break;
      }
      case TMessageSaveFormat::MessageFile: {
        TSmtpAddress sender;
        GetSenderAddress(sender);
        int profile = 0;
        if (!UsesDefaultProfile()) {
          TSendingProfile p;
          GetSendingProfile(p);
          profile = p.ID;
        }
        const QStringList fields = UsedFields;
        const QStringList attachments = fAttachments->GetAttachmentList();
        const QStringList images = fEmbeddedImages;
        const bool custom = HasCustomPlainTextBody();
        // A custom plain body is the message's plain text, so it comes back on opening.
        const QString plain = custom ? fCustomPlainText : GetPlainTextBody();
        const TXMessage message =
            MakeXMessage(subject, GetHTMLSource(), plain, fHTMLMode, GetCharSet(), fActImportant->isChecked());
        if (!SaveQVTMessageFile(File, sender, nullptr, nullptr, nullptr, 0, QString(), message, custom,
                                GetHTMLBasePath(), &attachments, &images, fPersonalized ? &fields : nullptr,
                                DateFormat, DateCurrentYear, profile))
          throw EError(QStringLiteral("Save Error"));
        break;
      }
    }
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("SaveToFile"), QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
    Warn(this, QStringLiteral("An error was encountered saving the message to %1.").arg(File));
    return false;
  }
  // The saved file uses these pictures now: undo and reset keep them.
  fToolFiles->Release(DocumentPictureFiles() + fEmbeddedImages);
  return true;
}

void TfraEditor::SaveMessage(bool AskName) {
  QString name = fCurrentFile.isEmpty() ? GetDraftFileName(GetSettingsFolder()) : fCurrentFile;
  if (AskName) name = PromptForMessageSaveFileName(fHTMLMode, name);
  if (name.isEmpty()) return;
  if (!SaveToFile(name, false, QString())) return;
  if (IsDraftFile(fCurrentFile)) fRecentFiles->Remove(fCurrentFile);
  fCurrentFile = name;
  AddToRecentDocuments(name);
  AddToRecentFiles(name);
  SetModified(false);
}

void TfraEditor::SaveMessageWithDialog() {
  const QString name = PromptForMessageSaveFileName(fHTMLMode);
  if (!name.isEmpty()) SaveToFile(name, false, QString());
}

void TfraEditor::AddToRecentFiles(const QString& File) {
  if (File.isEmpty()) return;
  if (fRecentFiles->Add(File) && fRecentMenu) AddRecentMenuItem(fRecentMenu, File);
}

void TfraEditor::FillRecentMenu() {
  if (!fRecentMenu) return;
  const QStringList files = fRecentFiles->Files();
  for (const QString& file : files)
    if (SafeFileExists(file) && FileExtInList(file, QStringLiteral("*.qvt;*.xmsg;*.htm;*.html;*.txt;")))
      AddRecentMenuItem(fRecentMenu, file);
}

void TfraEditor::AddRecentMenuItem(QMenu* Menu, const QString& File) {
  const int width = Menu->sizeHint().width() > 10 ? Menu->sizeHint().width() - 10 : 240;
  QString caption, note;
  if (IsDraftFile(File)) {
    caption = QStringLiteral("Draft ") + DateTimeToFriendlyText(false, true, GetFileDate(File, false));
    const int chars = std::max(8, width / std::max(1, QFontMetrics(Menu->font()).averageCharWidth()));
    note = TruncateText(GetMessageFileSubject(File), chars, true);
  } else {
    caption = ExtractFileName(File);
    note = MinimizePathForWindow(Menu, File, 10, QString(), width);
  }
  QAction* item = Menu->addAction(caption);
  item->setObjectName(QStringLiteral("RecentFile"));
  item->setStatusTip(note);
  item->setToolTip(File);
  item->setData(File);  // the hint note: the full path
  item->setProperty("Tag", -1);
  connect(item, &QAction::triggered, this, [this, item] { actOpenRecentExecute(item); });
}
