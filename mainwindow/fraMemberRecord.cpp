// The member frame's output of the whole member record: its lines, the
// file, the printer and the clipboard, the page-specific outputs and the
// member report's title and settings.
#include <QAbstractTextDocumentLayout>
#include <QChartView>
#include <QFileInfo>
#include <QImageReader>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>

#include "foundation/DateTimeText.h"
#include "foundation/Exceptions.h"
#include "foundation/FileRoutines.h"
#include "foundation/Hourglass.h"
#include "foundation/MailRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/controls/ClipboardRoutines.h"
#include "gui/controls/DialogRoutines.h"
#include "gui/controls/XStringGrid.h"
#include "gui/controls/XjvCheckTreeView.h"
#include "gui/memberdb/GroupTree.h"
#include "gui/memberdb/StatsCharts.h"
#include "mainwindow/MemberPropertyTable.h"
#include "mainwindow/SettingsRecords.h"
#include "mainwindow/fraMemberProperties.h"
#include "mainwindow/statistics/StatisticsHooks.h"
#include "memberdb/MemberHistoryList.h"
#include "memberdb/MemberRecordLines.h"
#include "memberdb/MembershipDetails.h"
#include "memberdb/dmML.h"
#include "foundation/LanguageCodes.h"
#include "platform/AtomicFile.h"

namespace {

// Indexes of pgcMember's pages, compared with GetActivePage in OutputMemberRecord. They must stay
// in step with the order in which the pages are added, or the wrong page gets the special output.
constexpr int kPagePhotos = 5, kPageCharts = 7, kPageMap = 9;

const QString kOutputError = QStringLiteral("An error was encountered exporting the member record.");

// Only the part after the last dot counts, in any case: "a.CSV" is a CSV file, "a.csv.txt" is not.
bool IsCsvFile(const QString& FileName) { return QFileInfo(FileName).suffix().compare("csv", Qt::CaseInsensitive) == 0; }

// CSV output leaves out the history and the headings, so that each line is a name and value pair
// split by a comma. Custom fields are included in every combination; with CustomFieldsOnly they
// are the only group set here.
TMemberRecordOptions OutputOptions(bool CustomFieldsOnly, bool Csv) {
  TMemberRecordOptions o;
  o.IncludeMain = o.IncludeAddress = o.IncludeOther = !CustomFieldsOnly;
  o.IncludeCustomFields = true;
  o.IncludeHistory = !CustomFieldsOnly && !Csv;
  o.CsvQuoting = Csv;
  o.Separator = Csv ? QStringLiteral(",") : QStringLiteral(": ");
  o.WithHeadings = !Csv;
  return o;
}

}  // namespace

void TfraMemberProperties::CreateOutputActions() {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("popRecordOutput"));
  const struct {
    const char* Name;
    const char* Caption;
    TMemberRecordTarget Target;
    bool CustomFieldsOnly;
  } actions[] = {{"actSaveToFile", "Save to File...", mrtFile, false},
                 {"actPrint", "Print...", mrtPrinter, false},
                 {"actCopyAllToClipboard", "Copy All to Clipboard", mrtClipboard, false},
                 {"actExportCustomFields", "Export Custom Fields...", mrtFile, true}};
  for (const auto& a : actions) {
    auto* action = new QAction(QString::fromLatin1(a.Caption), this);
    action->setObjectName(QString::fromLatin1(a.Name));
    addAction(action);
    menu->addAction(action);
    // Target and CustomFieldsOnly are captured by value because the actions table is local and is
    // gone by the time an action is triggered.
    connect(action, &QAction::triggered, this,
            [this, target = a.Target, only = a.CustomFieldsOnly] { OutputMemberRecord(target, only); });
  }
  auto* button = new QToolButton(pgcMember);
  button->setObjectName(QStringLiteral("btnRecordOutput"));
  button->setText(QStringLiteral("Output"));
  button->setToolTip(QStringLiteral("Save, print or copy the member record"));
  button->setPopupMode(QToolButton::InstantPopup);
  button->setAutoRaise(true);
  button->setMenu(menu);
  pgcMember->setCornerWidget(button, Qt::TopRightCorner);
}

// Gathers the record from the frame's own controls rather than from the table, so edits not yet
// saved appear in it. The text is then laid out by TMemberRecordLines. Exceptions pass to the
// caller; the file, printer and clipboard outputs each catch them.
QStringList TfraMemberProperties::GetMemberDetails(const TMemberRecordOptions& Options) {
  TMemberRecordData d;
  d.Properties.resize(kMemberPropertyCount);
  for (int n = 0; n < kMemberPropertyCount; ++n) {
    TMemberRecordProperty& p = d.Properties[size_t(n)];
    p.Name = MemberPropertyName(n);
    // A property that refuses text access keeps an empty Text. Its Value can still be filled below
    // through the getter for its kind.
    if (!IsTextAccessRefused(n)) p.Text = GetTextProperty(n);
    switch (MemberPropertyKind(n)) {
      case mpkDate: {
        const TDateTime date = GetDateProperty(n);
        // A date of 1 or less counts as not set and gives an empty value, so 0 never prints as a
        // real date.
        p.Value = date > 1 ? DateTimeToText(date) : QString();
        break;
      }
      case mpkNumber: p.Value = QString::number(GetIntProperty(n)); break;
      case mpkBoolean: p.Value = GetBoolProperty(n) ? QStringLiteral("True") : QStringLiteral("False"); break;
      default: p.Value = p.Text; break;
    }
  }
  d.LanguageName = LanguageCodeToName(GetTextProperty(mpLanguage));
  // Once the groups tree is loaded its check marks are the newest state, including unsaved
  // changes. Before that (state 0) the tree has nothing to tell and the property's text is used.
  d.Groups = fGroupsState != 0 && trvGroups ? GetCheckedGroupNames(*trvGroups, false).join(u',')
                                            : GetTextProperty(mpGroupMembership);
  if (Options.IncludeCustomFields)
    for (int row = 0; row < sgdCustomFields->RowCount(); ++row)
      if (!sgdCustomFields->Cells(0, row).isEmpty())
        d.CustomFields.append({sgdCustomFields->Cells(0, row), sgdCustomFields->Cells(1, row)});
  if (Options.IncludeHistory) {
    // Forced, so that a list loaded earlier is read again. For a member ID below 1 the list is
    // emptied and the record has no history.
    LoadHistory(fMemberID, true);
    // The date without the list's indent.
    for (const TMemberHistoryItem& h : fHistory->Items()) d.History.append({h.Caption.trimmed(), h.Text});
  }
  if (Options.IncludeSubscriptionDetails)
    if (TdmML* db = Database()) {
      // The report call is given no member ID, so tblMain has to be moved back to the member shown
      // first. If that member is gone, the EError leaves this method and no lines are returned.
      RelocateMember();
      d.SubscriptionReport = GetMembershipDetails(*db, QString(), false);
    }
  return TMemberRecordLines::Build(d, Options);
}

QStringList TfraMemberProperties::RecordLines(bool CustomFieldsOnly, bool Csv) {
  const THourglass wait = ShowHourglass();
  return GetMemberDetails(OutputOptions(CustomFieldsOnly, Csv));
}

bool TfraMemberProperties::SaveMemberRecordToFile(const QString& FileName, bool CustomFieldsOnly) {
  try {
    const bool csv = IsCsvFile(FileName);
    // CSV records end in CR LF (RFC 4180); line breaks inside a quoted value stay.
    const QString text = RecordLines(CustomFieldsOnly, csv).join(csv ? QStringLiteral("\r\n") : QStringLiteral("\n"));
    // join puts breaks only between lines, so the last one is added here: three lines get two
    // breaks plus one. A false result and an exception both end at the same error message below.
    if (WriteFileAtomically(FileName, (text + (csv ? "\r\n" : "\n")).toUtf8(), false)) return true;
  } catch (const std::exception&) {
  }
  ShowUserMessage(TMessageKind::Error, kOutputError, TMessageButtons::OK, this);
  return false;
}

bool TfraMemberProperties::PrintMemberRecordText(QPrinter& Printer, bool CustomFieldsOnly, int Copies) {
  try {
    QTextDocument document;
    // Member texts print as they are: plain text, never markup.
    document.setPlainText(RecordLines(CustomFieldsOnly, false).join(u'\n'));
    Printer.setDocName(QStringLiteral("Member Record for ") +
                       CombineNameAndEmail(GetTextProperty(mpEmail), GetTextProperty(mpFullName)));
    // The copies are printed here, each from the first page.
    Printer.setCopyCount(1);
    QPainter painter;
    if (!painter.begin(&Printer)) throw EError(QStringLiteral("The printer could not be started."));
    const QRectF page = Printer.pageRect(QPrinter::DevicePixel);
    // The layout must measure with the printer's resolution before the page size and page count
    // are taken. Otherwise fonts would be sized for another device and the page breaks would not
    // match the paper.
    document.documentLayout()->setPaintDevice(&Printer);
    document.setPageSize(page.size());
    const int pages = document.pageCount();
    // Copies below 1 still print one. The copy loop is the outer one, so two copies of three pages
    // come out as 1, 2, 3, 1, 2, 3.
    for (int copy = 0; copy < std::max(Copies, 1); ++copy)
      for (int p = 0; p < pages; ++p) {
        // The printer starts on its first page by itself, so a new page is asked for before every
        // page but that one: five times for two copies of three pages.
        if (copy > 0 || p > 0) Printer.newPage();
        painter.save();
        // The document is one tall strip. With a page height of 1000, page index 2 moves it up by
        // 2000 and draws the part from 2000 to 3000 at the top of the sheet. save and restore keep
        // the shifts from adding up.
        painter.translate(0, -p * page.height());
        document.drawContents(&painter, QRectF(0, p * page.height(), page.width(), page.height()));
        painter.restore();
      }
    // The output counts as printed only when the painter also ends without failure.
    if (painter.end()) return true;
  } catch (const std::exception&) {
  }
  ShowUserMessage(TMessageKind::Error, kOutputError, TMessageButtons::OK, this);
  return false;
}

void TfraMemberProperties::OutputMemberRecord(TMemberRecordTarget Target, bool CustomFieldsOnly) {
  const int page = GetActivePage();
  // The page-specific outputs apply to file and printer only. The clipboard and the custom fields
  // export take the record's text whatever page is active.
  if (!CustomFieldsOnly && Target != mrtClipboard) {
    if (page == kPageMap) {
      // The map is shown by the web browser, which saves and prints it.
      ShowUserMessage(TMessageKind::Information,
                      QStringLiteral("The map is shown in your web browser: save or print it from there."),
                      TMessageButtons::OK, this);
      return;
    }
    // With no photo shown, the Photos page falls through to the normal record output.
    if (page == kPagePhotos && !fShownPhotoFile.isEmpty()) {
      QImageReader reader(fShownPhotoFile);
      const QImage photo = reader.read();
      if (Target == mrtFile) {
        const QString file = SelectFileToSave(QStringLiteral("Save Photo"),
                                              QStringLiteral("PNG Image (*.png)|*.png|JPEG Image (*.jpg)|*.jpg"),
                                              true, QString(), QFileInfo(fShownPhotoFile).completeBaseName(), QString());
        // An empty name means the dialog was cancelled and nothing is reported. The image format
        // follows the name's extension; a photo that could not be read is a null image, which
        // fails to save and so gives the message.
        if (!file.isEmpty() && !photo.save(file))
          ShowUserMessage(TMessageKind::Error, kOutputError, TMessageButtons::OK, this);
      } else {
        QPrintPreviewDialog preview(this);
        preview.setWindowTitle(QStringLiteral("Member Photos"));
        // The preview may ask for painting several times, so the handler draws from scratch each
        // time. photo can be captured by reference because exec returns before it goes out of
        // scope. A 4000 x 3000 photo on a 2000 x 2800 area is drawn at 2000 x 1500, from the top
        // left.
        connect(&preview, &QPrintPreviewDialog::paintRequested, this, [&photo](QPrinter* Printer) {
          QPainter painter(Printer);
          const QRect area = painter.viewport();
          const QSize size = photo.size().scaled(area.size(), Qt::KeepAspectRatio);
          painter.drawImage(QRect(area.topLeft(), size), photo);
        });
        preview.exec();
      }
      return;
    }
    if (page == kPageCharts) {
      if (Target == mrtFile) SaveChartAsImage(*chtActivity, false);
      else ShowChartPrintPreview(this, *chtActivity, false, QString());
      return;
    }
  }
  if (Target == mrtPrinter) {
    QPrinter printer(QPrinter::HighResolution);
    bool ready;
    if (fServices.SetUpPrinter) {
      ready = fServices.SetUpPrinter(printer, this);
    } else {
      QPrintDialog dialog(&printer, this);
      ready = dialog.exec() == QDialog::Accepted;
    }
    // The copy count is read here and passed by value, because PrintMemberRecordText sets the
    // printer's own count to 1.
    if (ready) PrintMemberRecordText(printer, CustomFieldsOnly, printer.copyCount());
    return;
  }
  if (Target == mrtFile) {
    TSaveDialog dlgExport;
    dlgExport.Title = QStringLiteral("Save Member Record");
    dlgExport.Filter = QStringLiteral("Text File (*.txt)|*.txt|CSV File (*.csv)|*.csv");
    dlgExport.DefaultExt = QStringLiteral("txt");
    if (!RunSaveDialog(dlgExport) || !ConfirmOverwrite(dlgExport.FileName)) return;
    // Text or CSV is decided from the file name alone, not from the filter chosen in the dialog.
    SaveMemberRecordToFile(dlgExport.FileName, CustomFieldsOnly);
    return;
  }
  // This runs from a menu action, and an exception must not escape into Qt's event loop.
  try {
    SetClipboardText(RecordLines(CustomFieldsOnly, false).join(u'\n'));
  } catch (const std::exception&) {
    ShowUserMessage(TMessageKind::Error, kOutputError, TMessageButtons::OK, this);
  }
}

// One string shared by all frames and kept until the program ends. It is returned by reference so
// that EditReportSettings can assign to it.
QString& TfraMemberProperties::ReportTitle() {
  static QString title;
  return title;
}

QString TfraMemberProperties::GetReportTitle() {
  if (!ReportTitle().isEmpty()) return ReportTitle();
  if (const QString full = GetTextProperty(mpFullName); !full.isEmpty()) return full;
  const QString first = GetTextProperty(mpFirstName), last = GetTextProperty(mpLastName);
  // trimmed removes the joining space when one name is missing: an empty first name and "Lee" give
  // "Lee".
  if (!first.isEmpty() || !last.isEmpty()) return (first + u' ' + last).trimmed();
  if (const QString email = GetTextProperty(mpEmail); !email.isEmpty()) return email;
  return QStringLiteral("Member ") + GetTextProperty(mpUserID);
}

void TfraMemberProperties::EditReportSettings() {
  if (!fServices.Settings) return;
  TReportSettings& reports = fServices.Settings().Reports;
  // The dialog works on copies, so cancelling leaves both the settings and the title unchanged.
  QString author = reports.ReportAuthor, title = GetReportTitle();
  if (!EditPDFPropertiesDialog(author, title)) return;
  reports.ReportAuthor = author;
  // An empty title brings back the one GetReportTitle derives from the member.
  ReportTitle() = title;
}
