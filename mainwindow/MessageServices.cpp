/*
 * Connects the message code to the main window's settings records and to the member database
 * through hooks. Reading hooks build a fresh settings value from the records on each call, so a
 * changed record is seen at the next read. The writing hook takes an editor settings value and
 * puts part of it back into the same records. Installing and uninstalling mirror each other, and
 * the hooks hold a reference to the main window, so they must be taken out while that window still
 * exists.
 */
#include "mainwindow/MessageServices.h"

#include "foundation/ColorRoutines.h"
#include "foundation/SettingsRoutines.h"
#include "mainwindow/MemberDataModule.h"
#include "mainwindow/SettingsRecords.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/frmmain.h"
#include "messages/EditorSettings.h"
#include "messages/MessageMemberServices.h"
#include "messages/MessageSettings.h"

void InstallMessageServices(Tfrmmain& MainWindow, TMailingListDataModule& DataModule) {
  SetMessageSettingsHook([&MainWindow] {
    const TSettingsRecords& records = MainWindow.Settings().Records();
    TMessageSettings settings;
    settings.Personalization = records.Personalization;
    // The masks are worked out from the image settings at each read, not stored as a text of their
    // own.
    settings.ImageFileMasks = GetImageFileMasks(records.Images);
    // An empty default folder adds no entry, so the list stays empty instead of holding a blank
    // path.
    if (!records.UserDefaults.DefaultMessageFolder.isEmpty())
      settings.MessageFolders << records.UserDefaults.DefaultMessageFolder;
    settings.AckLanguage = records.Automated.AckLanguage;
    return settings;
  });
  // The first function hands out a snapshot and the second takes one back. Changing the snapshot
  // alone has no effect on the records.
  SetEditorSettingsHooks(
      [&MainWindow] {
        const TSettingsRecords& records = MainWindow.Settings().Records();
        TEditorSettings settings;
        settings.DefaultAttachmentFolder = records.UserDefaults.DefaultAttachmentFolder;
        settings.UseLiveSpellChecking = records.Editor.UseLiveSpellChecking;
        settings.UseLiveAutoCorrect = records.Editor.UseLiveAutoCorrect;
        settings.HtmlSourceCodePreservation = records.Editor.HtmlSourceCodePreservation;
        // The Debug switches travel one way: the editor parts read them here, and the second
        // function does not write them back.
        settings.AddDoctypeToHTMLSource = records.Debug.AddDoctypeToHTMLSource;
        settings.StripWordLineBreaks = records.Debug.StripWordLineBreaks;
        settings.StripPRETags = records.Debug.StripPRETags;
        settings.LazyResetOfDivisionByZeroFix = records.Debug.LazyResetOfDivisionByZeroFix;
        settings.AlwaysSpecifyCharSet = records.Editor.AlwaysSpecifyCharSet;
        settings.RightToLeftMode = records.Editor.RightToLeftMode;
        settings.WebSafeFontsOnly = records.Editor.WebSafeFontsOnly;
        settings.OverrideCharSet = records.UserDefaults.OverrideCharSet;
        settings.DefaultFontName = records.UserDefaults.DefaultFontName;
        settings.DefaultFontSize = records.UserDefaults.DefaultFontSize;
        settings.DefaultHtmlZoom = records.UserDefaults.DefaultHtmlZoom;
        // A folder derived from the editor settings, so it has no field of its own to be written
        // back to.
        settings.StationeryFolder = GetStationeryFolder(records.Editor);
        settings.PersonalizationCustomDateFormat = records.Personalization.PersonalizationCustomDateFormat;
        settings.PersonalizationCustomDateCurrentYearText =
            records.Personalization.PersonalizationCustomDateCurrentYearText;
        settings.PersonalizationPostalAddressRecipient = records.Personalization.PersonalizationPostalAddressRecipient;
        settings.PersonalizationSkipCountry = records.Personalization.PersonalizationSkipCountry;
        settings.MessageFormatHTML = records.Editor.MessageFormatHTML;
        settings.Images = records.Images;
        settings.ClipArt = records.ClipArt;
        settings.DefaultImageFolder = records.UserDefaults.DefaultImageFolder;
        settings.UseOutlookTextureBackgrounds = records.Delivery.UseOutlookTextureBackgrounds;
        settings.CheckSpellingBeforeSending = records.Editor.CheckSpellingBeforeSending;
        settings.StationeryFile = records.Editor.StationeryFile;
        settings.DefaultMessageFolder = records.UserDefaults.DefaultMessageFolder;
        const THorizontalLineSettings& line = records.HorizontalLine;
        // The braces fill size, width, colour and style by position, so their order must follow
        // the members of InsertLine. The record holds a TColor, which is converted on the way.
        settings.InsertLine = {line.InsertLineSize, line.InsertLineWidth, TColorToQColor(line.InsertLineColor),
                               line.InsertLineStyle};
        // A stored colour that has no QColor equivalent becomes black, so the line can be drawn in
        // a definite colour.
        if (!settings.InsertLine.Color.isValid()) settings.InsertLine.Color = QColor(0, 0, 0);
        const QColor texture = TColorToQColor(records.Flags.DefaultTextureColor);
        // An invalid texture colour is left out, and the default that TEditorSettings starts with
        // stays in force.
        if (texture.isValid()) settings.DefaultTextureColor = texture;
        return settings;
      },
      [&MainWindow](const TEditorSettings& settings) {
        // The reference is not const: the records in memory change at once, and nothing is saved
        // to disk here.
        TSettingsRecords& records = MainWindow.Settings().Records();
        // Only the fields below go back. Others read above, such as the default font, the image
        // settings, RightToLeftMode and WebSafeFontsOnly, keep their recorded values whatever the
        // caller passes. A field the editors are to change needs a line in both functions.
        records.UserDefaults.DefaultAttachmentFolder = settings.DefaultAttachmentFolder;
        records.Editor.UseLiveSpellChecking = settings.UseLiveSpellChecking;
        records.Editor.UseLiveAutoCorrect = settings.UseLiveAutoCorrect;
        records.Editor.HtmlSourceCodePreservation = settings.HtmlSourceCodePreservation;
        records.Editor.AlwaysSpecifyCharSet = settings.AlwaysSpecifyCharSet;
        records.UserDefaults.OverrideCharSet = settings.OverrideCharSet;
        records.UserDefaults.DefaultHtmlZoom = settings.DefaultHtmlZoom;
        records.Editor.MessageFormatHTML = settings.MessageFormatHTML;
        records.UserDefaults.DefaultImageFolder = settings.DefaultImageFolder;
        records.ClipArt = settings.ClipArt;
        records.Personalization.PersonalizationCustomDateFormat = settings.PersonalizationCustomDateFormat;
        records.Personalization.PersonalizationCustomDateCurrentYearText =
            settings.PersonalizationCustomDateCurrentYearText;
        records.Personalization.PersonalizationPostalAddressRecipient = settings.PersonalizationPostalAddressRecipient;
        records.Personalization.PersonalizationSkipCountry = settings.PersonalizationSkipCountry;
        records.Editor.StationeryFile = settings.StationeryFile;
        records.UserDefaults.DefaultMessageFolder = settings.DefaultMessageFolder;
        // The reverse of the conversion above, again by position. A line colour that was read as
        // black for want of a valid one is stored as black from here on.
        records.HorizontalLine = {settings.InsertLine.Size, settings.InsertLine.Width,
                                  QColorToTColor(settings.InsertLine.Color), settings.InsertLine.Style};
        records.Flags.DefaultTextureColor = QColorToTColor(settings.DefaultTextureColor);
      });
  // Field values need the member database, so a data module of another type gets the settings
  // hooks only.
  if (auto* members = dynamic_cast<TMemberDataModule*>(&DataModule)) InstallMessageMemberServices(members->Module());
}

// Undoes the installation from the last step to the first, with the same type test, so the member
// services are removed only where they were installed.
void UninstallMessageServices(TMailingListDataModule& DataModule) {
  if (auto* members = dynamic_cast<TMemberDataModule*>(&DataModule)) UninstallMessageMemberServices(members->Module());
  // Empty functions replace the lambdas, which drops their reference to the main window.
  SetEditorSettingsHooks({}, {});
  SetMessageSettingsHook({});
}
