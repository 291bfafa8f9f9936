/*
 * Holds the editor's commands as constant data and hands them out in two ways: the whole list for
 * a host that builds its actions, or one row looked up by name. A row carries only texts, a
 * category, a group number and flags, so what a command does when triggered and when it is enabled
 * is decided elsewhere. The rows are set up once, during static initialization, and never change
 * afterwards, so the references and pointers given out stay good while the program runs. Code that
 * runs during the static initialization of another source must not rely on the list being filled
 * yet.
 */
#include "messages/editor/EditorCommandTable.h"

namespace {

using C = TEditorCommandCategory;
// Short names keep a row to one or two lines. The flags are separate bits, so a row that needs
// both is written kCheck | kHidden, which gives 3. Readers have to test a bit with & and not
// compare the whole value, or such a row would match neither flag.
constexpr unsigned kCheck = kCommandCheckable;
// Marks a command that starts out invisible, here the save and cancel pair and the non-batch test
// sending. The flag is only data: nothing in this table hides or shows anything, so a host that
// ignores it would show these commands from the start.
constexpr unsigned kHidden = kCommandHiddenAtLoad;

// The exclusive groups of the auto-checked actions.
constexpr int kAlignGroup = 678;
// Bold, italic and underline each have a number of their own because they can be combined: text
// may be bold and italic at once. Giving two of them the same number would make them exclude each
// other, as the four alignment commands do by sharing 678. Strike-out is checkable as well but has
// group 0, so it belongs to no group.
constexpr int kBoldGroup = 680;
constexpr int kItalicGroup = 681;
constexpr int kUnderlineGroup = 682;
// Bullets and numbering have different numbers, so the groups alone do not make one switch the
// other off. Whatever keeps a paragraph from showing both has to come from the state the buttons
// are refreshed from.
constexpr int kBulletsGroup = 685;
constexpr int kNumberingGroup = 686;
// The only group used outside the font commands. A new group needs a number that no other constant
// here has, since equal numbers join actions into one exclusive set whatever their category.
constexpr int kImportantGroup = 795;

// The values are matched to the fields by position: name, caption, hint, shortcut, category,
// group, flags. The last two are both plain numbers, so swapping them still compiles: "kCheck, 0"
// instead of "0, kCheck" would give group 1 and no flags. Rows of one category stand together, in
// the order of the enum, and a host that walks the list meets them in that order. A row with a
// group also needs kCheck, as an exclusive group has meaning only for actions that can be checked.
// An empty hint or shortcut is "" and not a null pointer.
const std::vector<TEditorCommand> kCommands = {
    // General and file commands.
    {"actSaveChanges", "Save and Close", "Save changes to message and close", "", C::General, 0, kHidden},
    {"actCancelChanges", "Cancel", "Cancel changes", "", C::General, 0, kHidden},
    {"actSendHeader", "Send", "Send the current message (click the down arrow for further options)", "", C::General,
     0, 0},
    {"actSend", "Send Message", "Send the current message now", "", C::General, 0, 0},
    {"actSendScheduled", "Scheduled Sending...", "Send this message at a later date", "", C::General, 0, 0},
    {"actSendTestBatch", "Send to Test Recipient...", "Send this message to a test recipient", "", C::General, 0, 0},
    {"actSendTestNonBatch", "Send Test Message", "Send this message to a test recipient", "", C::General, 0, kHidden},
    {"actPreview", "Preview", "Preview the current message as it will appear to recipients", "", C::General, 0, 0},
    {"actOpen", "Open...", "Open an HTML, text or message file", "Ctrl+O", C::General, 0, 0},
    {"actOpenRecent", "Open Recent", "Open a recently sent message or file", "", C::General, 0, 0},
    {"actSaveToFile", "Save", "Save changes to a file", "Ctrl+S", C::General, 0, 0},
    {"actSaveAs", "Save to File", "", "", C::General, 0, 0},
    {"actSaveAsStationery", "Save as Stationery", "Save message to a file", "", C::General, 0, 0},
    {"actPrint", "Print...", "Print the message", "Ctrl+P", C::General, 0, 0},
    {"actUndo", "Undo", "Undo the last action", "", C::General, 0, 0},
    {"actRedo", "Redo", "Redo the last action", "", C::General, 0, 0},
    {"actImportant", "Important", "Set message importance to high", "", C::General, kImportantGroup, kCheck},
    {"actAttach", "Attach", "Attach a file to this message (Shift + click for personalized attachments)", "",
     C::General, 0, 0},
    // Clipboard commands.
    {"actCut", "Cut", "Cut", "", C::Clipboard, 0, 0},
    {"actCopy", "Copy", "Copy", "", C::Clipboard, 0, 0},
    {"actPaste", "Paste", "Paste", "", C::Clipboard, 0, 0},
    {"actPasteAsPlainText", "Paste without Formatting", "Paste text from the clipboard without formatting", "",
     C::Clipboard, 0, 0},
    {"actPasteImage", "Paste and Embed Image", "", "Ctrl+Alt+V", C::Clipboard, 0, 0},
    {"actFormatPainter", "Format Painter", "", "", C::Clipboard, 0, kCheck},
    // Format commands.
    {"actPlainText", "Plain Text", "Send message in plain text (without any formatting)", "", C::Format, 0, kCheck},
    {"actRichText", "HTML", "Send message in HTML/rich text (with formatting)", "", C::Format, 0, kCheck},
    {"actStationery", "Stationery and Themes", "Specify the stationery (styling) of this message", "", C::Format, 0,
     0},
    {"actEncoding", "Encoding", "Select character set for international languages", "", C::Format, 0, 0},
    {"actEditHTMLSource", "Edit HTML Source...", "Edit the HTML source of this message", "", C::Format, 0, 0},
    {"actEditPlainText", "Edit Plain Text Body...",
     "Edit the plain text body of this message (often shown as the preview of the message)", "", C::Format, 0, 0},
    {"actOpenInEditor", "Edit in HTML Editor...", "Edit message in the default HTML editor", "", C::Format, 0, 0},
    {"actEditHeader", "Edit", "Advanced editing functions", "", C::Format, 0, 0},
    {"actBackgroundHeader", "Background", "Specify the background color or image", "", C::Format, 0, 0},
    {"actBackgroundColor", "Set Background Color...", "Specify a background color", "", C::Format, 0, kCheck},
    {"actBackgroundPicture", "Select Background Image...", "Specify an image as the background", "", C::Format, 0,
     kCheck},
    {"actSetBackground", "Other Backgrounds...", "", "", C::Format, 0, 0},
    {"actStripBlankLines", "Strip blank lines...", "", "Shift+Alt+X", C::Format, 0, 0},
    // Font commands.
    {"actBold", "Bold", "Bold", "", C::Font, kBoldGroup, kCheck},
    {"actItalics", "Italics", "Italic", "", C::Font, kItalicGroup, kCheck},
    {"actUnderline", "Underline", "Underline", "", C::Font, kUnderlineGroup, kCheck},
    {"actStrikeOut", "Strike Out", "Strike-Out", "", C::Font, 0, kCheck},
    {"actAlignLeft", "Align Left", "Align Left", "", C::Font, kAlignGroup, kCheck},
    {"actAlignCenter", "Center", "Align to Center", "", C::Font, kAlignGroup, kCheck},
    {"actAlignRight", "Align Right", "Align Right", "", C::Font, kAlignGroup, kCheck},
    {"actAlignJustify", "Justify text", "Justify text to both sides of message", "", C::Font, kAlignGroup, kCheck},
    {"actIndent", "Indent", "Indent the selected text", "", C::Font, 0, 0},
    {"actUnindent", "Unindent", "Unindent the selected text", "", C::Font, 0, 0},
    {"actBullets", "Bullets", "Apply bullets to the selection", "", C::Font, kBulletsGroup, kCheck},
    {"actNumbering", "Numbering", "Apply numbering to the selection", "", C::Font, kNumberingGroup, kCheck},
    {"actFontUp", "Increase Font Size", "Increase Font Size", "", C::Font, 0, 0},
    {"actFontDown", "Decrease Font Size", "Decrease Font Size", "", C::Font, 0, 0},
    {"actRemoveFormat", "Remove Formatting", "Clear all formatting from the selection", "", C::Font, 0, 0},
    // Insert commands.
    {"actPictureHeader", "Picture", "Insert image into the message", "", C::Insert, 0, 0},
    {"actPictureFromFile", "Insert Image from File...", "Load an image and embed into the message", "", C::Insert, 0,
     0},
    {"actPictureFromWeb", "Link to Image on Web...", "Insert an image that is loaded on demand from the internet", "",
     C::Insert, 0, 0},
    {"actInsertClipArt", "Clip Art", "Insert clip art into your message", "", C::Insert, 0, 0},
    {"actInsertLink", "Link", "Insert a web or email link into the message", "Ctrl+K", C::Insert, 0, 0},
    {"actEditLink", "Edit Link...", "", "", C::Insert, 0, 0},
    {"actRemoveLink", "Remove Link", "", "", C::Insert, 0, 0},
    {"actInsertAnchor", "Insert Bookmark...", "", "", C::Insert, 0, 0},
    {"actLineInsert", "Line", "Insert horizontal line", "", C::Insert, 0, 0},
    {"actLineCustom", "Custom Line...", "", "", C::Insert, 0, 0},
    {"actSignature", "Signature", "Insert a signature into the message", "", C::Insert, 0, 0},
    // Table commands.
    {"actNewTable", "New Table", "Insert an HTML table", "", C::Table, 0, 0},
    {"actColumnInsert", "Insert Column", "Insert a column", "", C::Table, 0, 0},
    {"actRowInsert", "Insert Row", "Insert a row", "", C::Table, 0, 0},
    {"actCellInsert", "Insert Cell", "Insert a cell", "", C::Table, 0, 0},
    {"actColumnDelete", "Delete Column", "Delete selected column", "", C::Table, 0, 0},
    {"actRowDelete", "Delete Row", "Delete selected row", "", C::Table, 0, 0},
    {"actCellDelete", "Delete Cell", "Delete selected cell", "", C::Table, 0, 0},
    {"actCellsMerge", "Merge Cells", "Merge selected cell", "", C::Table, 0, 0},
    {"actCellSplit", "Split Cell", "Split the selected cell", "", C::Table, 0, 0},
    {"actTableDeleteHeader", "Delete", "Delete rows or columns of table", "", C::Table, 0, 0},
    {"actTableProperties", "Properties", "Configure properties of the current table", "", C::Table, 0, 0},
    {"actShowTableBorder", "Show Gridlines", "Display gridlines of table while editing", "", C::Table, 0, kCheck},
    // Picture commands.
    {"actPictureProperties", "Picture Properties...", "Configure options of the selected image", "", C::Picture, 0,
     0},
    {"actPictureAlignHeader", "Align", "Choose how the image aligns with your text", "", C::Picture, 0, 0},
    {"actPictureBorderHeader", "Border", "Apply a border to your image", "", C::Picture, 0, 0},
    {"actReducePicture", "Reduce Picture", "Make the selected image smaller", "", C::Picture, 0, 0},
    {"actEnlargePicture", "Enlarge Picture", "Make the selected image larger", "", C::Picture, 0, 0},
    {"actFixAspect", "Fix Aspect", "Adjust image to display at its correct aspect ratio (without distortion)", "",
     C::Picture, 0, 0},
    {"actResetPictureSize", "Reset Size", "Reset image to its original size", "", C::Picture, 0, 0},
    {"actRotateHeader", "Rotate", "Rotate or flip image", "", C::Picture, 0, 0},
    {"actPictureRotateLeft", "Rotate Left", "", "", C::Picture, 0, 0},
    {"actPictureRotateRight", "Rotate Right", "", "", C::Picture, 0, 0},
    {"actRotate180", "Rotate 180", "", "", C::Picture, 0, 0},
    {"actPictureRotateOther", "Other Rotation Options...", "", "", C::Picture, 0, 0},
    {"actPictureFlipVertical", "Flip Vertical", "", "", C::Picture, 0, 0},
    {"actPictureFlipHorz", "Flip Horizontal", "", "", C::Picture, 0, 0},
    {"actPictureCrop", "Crop", "", "", C::Picture, 0, 0},
    {"actPictureColorHeader", "Color", "", "", C::Picture, 0, 0},
    {"actPictureAutoFix", "Auto-Fix", "", "", C::Picture, 0, 0},
    {"actPictureGray", "Gray-scale", "", "", C::Picture, 0, 0},
    {"actPictureSepia", "Sepia", "", "", C::Picture, 0, 0},
    {"actPictureEditColors", "Other...", "", "", C::Picture, 0, 0},
    {"actPictureEffectsHeader", "Effects", "Apply effects to your image", "", C::Picture, 0, 0},
    {"actPictureSharpen", "Sharpen", "", "", C::Picture, 0, 0},
    {"actPictureShadow", "Add Shadow", "", "", C::Picture, 0, 0},
    {"actPictureAddEffects", "Other Effects...", "", "", C::Picture, 0, 0},
    {"actPictureUndoLast", "Undo", "Undo the last change to your image", "", C::Picture, 0, 0},
    {"actPictureReset", "Reset", "Undo all changes to this image", "", C::Picture, 0, 0},
    {"actCompressPictures", "Compress", "Reduce all images to their displayed size for faster sending", "",
     C::Picture, 0, 0},
    // Tools, personalization and view commands.
    {"actCheckSpelling", "Spelling", "Check for spelling errors", "", C::Tools, 0, 0},
    {"actLiveSpellCheck", "Live Spell Checking", "Underline spelling errors as you type", "", C::Tools, 0, kCheck},
    {"actAutoCorrectText", "Auto-Correct Text", "Correct common spelling errors as you type", "", C::Tools, 0,
     kCheck},
    {"actSpellingOptions", "Spelling Options...", "Configure spell check options", "", C::Tools, 0, 0},
    {"actPersonalize", "Personalize", "Insert a personalization field, e.g. the recipient's name or email address",
     "", C::Tools, 0, 0},
    {"actConditionalText", "Custom Text",
     "Insert conditional text (text which changes depending on a member field, such as country, membership, etc.)",
     "", C::Tools, 0, 0},
    {"actPersonalizationOptions", "Options", "Configure message personalization options", "", C::Tools, 0, 0},
    {"actPersonalizationHelp", "Help", "Display help on message personalization", "", C::Tools, 0, 0},
    {"actZoom100", "100%", "", "", C::Tools, 0, 0},
    {"actZoomIn", "Zoom In", "", "", C::Tools, 0, 0},
    {"actZoomOut", "Zoom Out", "", "", C::Tools, 0, 0},
};

}  // namespace

// Returns the table itself and not a copy, so calling it repeatedly costs nothing and a row's
// address is the same one that FindEditorCommand gives. The reference is const because all users
// share these rows; state that changes, such as enabled or checked, has to be kept by the caller.
const std::vector<TEditorCommand>& EditorCommands() { return kCommands; }

// The name is the key because captions are not unique: "Undo" is the caption of both actUndo and
// actPictureUndoLast. The comparison is exact and case-sensitive, so "actBold" finds the row with
// group 680 and the check flag, while "actbold" finds nothing. The command rules also refer to
// commands by these names, so renaming a row means changing the name there too.
const TEditorCommand* FindEditorCommand(const QString& Name) {
  // The loop variable has to be a reference: the address returned must be that of the row in the
  // table, and the address of a copy would dangle once the function ends. The scan goes from the
  // top and stops at the first match, so if a name were entered twice, the later row would still
  // be listed but never found here.
  for (const TEditorCommand& c : kCommands)
    if (Name == QLatin1String(c.Name)) return &c;
  // An unknown or empty name ends here, since no row has an empty name. Callers must check for
  // nullptr before they read a field.
  return nullptr;
}
