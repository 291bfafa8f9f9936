/*
 * Implements IHtmlEditor on a QTextEdit, with the document kept as a QTextDocument instead of HTML
 * text. Load parses HTML into it and sets aside what Qt does not keep: body background and
 * character set in members, picture alignment and border as properties of the picture formats.
 * Source reverses this by patching these into the markup from toHtml. Loads run from the event
 * loop, with fReady and DocumentReady telling when the document can be used. Formatting, picture
 * and table methods act on the caret or selection, and table records travel as attribute maps
 * inside the table and cell formats.
 */
#include "gui/messages/testsupport/TextEditHtmlEditor.h"

#include "gui/messages/LiveSpelling.h"

#include <QImage>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextList>
#include <QTextTable>
#include <QTimer>

#include "foundation/HtmlRoutines.h"
#include "foundation/TextFiles.h"
#include "messages/editor/EditorDocumentRules.h"
#include "messages/editor/HtmlTableMarkup.h"

namespace {
// The group captures everything between the tag name and the closing bracket. BodyAttribute
// searches in it, and Source uses its end as the place to add attributes.
const QRegularExpression kBodyTag(QStringLiteral("<body([^>]*)>"), QRegularExpression::CaseInsensitiveOption);

// Looks only inside the body tag, so a bgcolor on a table is not mistaken for the page's. Only
// values in double quotes are found; a missing tag or attribute gives an empty string.
QString BodyAttribute(const QString& Html, const char* Name) {
  const QRegularExpressionMatch body = kBodyTag.match(Html);
  if (!body.hasMatch()) return QString();
  const QRegularExpression attr(QStringLiteral("\\b%1\\s*=\\s*\"([^\"]*)\"").arg(QLatin1String(Name)),
                                QRegularExpression::CaseInsensitiveOption);
  return attr.match(body.captured(1)).captured(1);
}

// The picture attributes QTextDocument does not keep, held as properties
// of the picture's format.
constexpr int kAlignProperty = QTextFormat::UserProperty + 1;
// Custom properties must lie at or above UserProperty, where Qt's own property numbers cannot
// collide with them.
constexpr int kBorderProperty = QTextFormat::UserProperty + 2;
const QRegularExpression kImgTag(QStringLiteral("<img\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);

// The value may be in double quotes, single quotes or bare. Only one of the three groups can
// match, the others being empty, so joining them yields the value: border=2 and border='2' both
// give 2. The space required before the name keeps a longer name that merely ends in it, such as
// data-align, from matching.
QString TagAttribute(const QString& Tag, const char* Name) {
  const QRegularExpression attr(QStringLiteral("\\s%1\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))")
                                    .arg(QLatin1String(Name)),
                                QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = attr.match(Tag);
  return m.captured(1) + m.captured(2) + m.captured(3);
}

// Calls Visit with a cursor selecting each picture of Document, in document order.
// The positions are taken first, so Visit may change the formats.
void ForEachImageCursor(QTextDocument* Document, const std::function<void(QTextCursor&)>& Visit) {
  // A fragment of length 2 at position 5 gives the positions 5 and 6, so equal pictures side by
  // side are visited one by one. Visit must not insert or remove text, as that would shift the
  // positions still to come.
  QList<int> positions;
  for (QTextBlock block = Document->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      // A fragment holds one or more pictures of the same format, one character each.
      if (fragment.charFormat().isImageFormat())
        for (int i = 0; i < fragment.length(); ++i) positions << fragment.position() + i;
    }
  }
  for (const int position : positions) {
    QTextCursor cursor(Document);
    cursor.setPosition(position);
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    Visit(cursor);
  }
}

// Finds both spellings of the declaration, the charset attribute and the one inside a content
// value: from "text/html; charset=windows-1252" it returns windows-1252, as the closing quote is
// not among the accepted characters.
QString MetaCharSet(const QString& Html) {
  static const QRegularExpression meta(QStringLiteral("charset\\s*=\\s*\"?([A-Za-z0-9_:.-]+)"),
                                       QRegularExpression::CaseInsensitiveOption);
  return meta.match(Html).captured(1);
}
}  // namespace

TTextEditHtmlEditor::TTextEditHtmlEditor(QWidget* Parent) : IHtmlEditor(Parent), fEdit(new QTextEdit(Parent)) {
  fEdit->setAcceptRichText(true);
  // The unzoomed size. SetZoom scales from it and FontSize falls back on it, so it has to be taken
  // before any zoom is applied.
  fBasePointSize = fEdit->font().pointSizeF();
  // The markup Qt writes for a document without content. Emptiness is later decided by comparing
  // with this string, so it must be taken before anything is loaded.
  fEmptySource = fEdit->document()->toHtml();
  connect(fEdit, &QTextEdit::textChanged, this, &TTextEditHtmlEditor::MarkChanged);
  connect(fEdit, &QTextEdit::selectionChanged, this, &IHtmlEditor::SelectionChanged);
  // A caret move is a change of the (empty) selection, as in the program's control.
  connect(fEdit, &QTextEdit::cursorPositionChanged, this, &IHtmlEditor::SelectionChanged);
  // Deferred to the event loop so that the creator can connect to Created first. With this as the
  // context object, the call is dropped if the editor is destroyed before then.
  QTimer::singleShot(0, this, [this] {
    fReady = true;
    emit Created();
  });
}

TTextEditHtmlEditor::~TTextEditHtmlEditor() = default;

QWidget* TTextEditHtmlEditor::Widget() { return fEdit; }

void TTextEditHtmlEditor::MarkChanged() {
  // A change of the live marks alone is no change of the document.
  if (fLoading) return;
  // Both sides of the comparison are plain toHtml output, without the additions Source makes. Load
  // brings fLastHtml up to date, so the first edit is measured against the loaded document.
  const QString html = fEdit->document()->toHtml();
  if (html == fLastHtml) return;
  fLastHtml = html;
  emit Changed();
}

void TTextEditHtmlEditor::SetLiveSpellChecker(TSpellChecker* Spell) {
  // The helpers are tied to one checker, so a different one means new helpers, while setting the
  // same one again keeps them. Null removes them and switches live checking off.
  if (Spell == fLiveSpell) return;
  delete fLiveMarks;
  delete fLiveCorrector;
  fLiveMarks = nullptr;
  fLiveCorrector = nullptr;
  fLiveSpell = Spell;
  if (!Spell) return;
  fLiveMarks = new TLiveSpellHighlighter(fEdit->document(), Spell);
  fLiveCorrector = new TLiveCorrector(fEdit, Spell);
}

namespace {
// Html with the comment markers around style sheets dropped, as browsers
// read them; QTextDocument would skip the whole sheet.
QString WithoutStyleComments(const QString& Html) {
  // The lazy match ends at the nearest closing tag; a greedy one would take two sheets and the
  // text between them as a single block.
  static const QRegularExpression style(QStringLiteral("<style[^>]*>.*?</style>"),
                                        QRegularExpression::CaseInsensitiveOption |
                                            QRegularExpression::DotMatchesEverythingOption);
  QString r = Html;
  qsizetype from = 0;
  for (QRegularExpressionMatch m = style.match(r, from); m.hasMatch(); m = style.match(r, from)) {
    QString block = m.captured(0);
    block.remove(QStringLiteral("<!--")).remove(QStringLiteral("-->"));
    r.replace(m.capturedStart(), m.capturedLength(), block);
    // The search resumes after the shortened block, as an offset into the changed text. For
    // example, <style><!--p{}--></style> shrinks from 25 to 18 characters, and adding the old
    // length would skip 7 characters of what follows.
    from = m.capturedStart() + block.size();
  }
  return r;
}
}  // namespace

void TTextEditHtmlEditor::Load(const QString& Html) {
  // Keeps MarkChanged quiet while the text and the picture formats are set, so a load does not
  // count as an edit.
  fLoading = true;
  // Assigned even when the attribute is absent, so that the background of the previous document
  // does not linger: an empty string gives an invalid colour.
  fBackground = QColor(BodyAttribute(Html, "bgcolor"));
  fBackgroundImage = BodyAttribute(Html, "background");
  const QString charSet = MetaCharSet(Html);
  // A document that names no character set keeps the one in force.
  if (!charSet.isEmpty()) fCharSet = charSet;
  // Has to precede setHtml, so that relative picture references are resolved against the right
  // folder.
  fEdit->document()->setBaseUrl(fBaseUrl.isEmpty() ? QUrl() : QUrl::fromLocalFile(fBaseUrl));
  fEdit->setHtml(WithoutStyleComments(Html));
  // The alignment and border of each picture, by the order of the tags.
  QStringList tags;
  for (auto it = kImgTag.globalMatch(Html); it.hasNext();) tags << it.next().captured(0);
  int index = 0;
  // Switched off before the picture formats are patched, so that undo cannot take the restored
  // alignment and border away again.
  fEdit->document()->setUndoRedoEnabled(false);  // the loaded document has no undo steps
  ForEachImageCursor(fEdit->document(), [&](QTextCursor& Cursor) {
    // The pictures are matched to the tags by order alone; should there be more pictures than
    // tags, the rest keep the format Qt gave them.
    if (index >= tags.size()) return;
    const QString& tag = tags[index++];
    QTextImageFormat image = Cursor.charFormat().toImageFormat();
    image.setProperty(kAlignProperty, TagAttribute(tag, "align"));
    image.setProperty(kBorderProperty, TagAttribute(tag, "border").toInt());
    // The alternative text is filled in only if Qt has not already read it from the tag.
    if (!image.hasProperty(QTextFormat::ImageAltText) && !TagAttribute(tag, "alt").isEmpty())
      image.setProperty(QTextFormat::ImageAltText, TagAttribute(tag, "alt"));
    Cursor.setCharFormat(image);
  });
  fEdit->document()->setUndoRedoEnabled(true);
  fEdit->moveCursor(QTextCursor::Start);
  fLoading = false;
  fLastHtml = fEdit->document()->toHtml();
}

void TTextEditHtmlEditor::LoadFromString(const QString& Html) {
  // Withdrawn at once and not inside the timer: a caller that waits for readiness right after this
  // call must not see the state of the old document. The lambda holds its own copy of Html, since
  // it runs after this function has returned.
  fReady = false;
  QTimer::singleShot(0, this, [this, Html] {
    Load(Html);
    fReady = true;
    emit DocumentReady();
  });
}

// True means the file could be read and its load is under way, not that the document is ready.
bool TTextEditHtmlEditor::LoadFromFile(const QString& FileName) {
  bool ok = false;
  const QString html = ReadTextFile(FileName, &ok);
  if (!ok) return false;
  LoadFromString(html);
  return true;
}

bool TTextEditHtmlEditor::SaveToFile(const QString& FileName) const {
  // The character set decides whether the text is written with entities or as it is.
  return WriteTextFile(FileName, Source(SavedSourceNeedsEntities(fCharSet)));
}

QString TTextEditHtmlEditor::BodyAttributes() const {
  QString attributes;
  if (fBackground.isValid()) attributes += QStringLiteral(" bgcolor=\"%1\"").arg(ColorToHtmlColor(fBackground));
  if (!fBackgroundImage.isEmpty()) attributes += QStringLiteral(" background=\"%1\"").arg(fBackgroundImage.toHtmlEscaped());
  return attributes;
}

QString TTextEditHtmlEditor::Source(bool Encode) const {
  QString html = fEdit->document()->toHtml();
  // An empty document is returned untouched, because IsEmptyDocument and BodyMarkup recognise it
  // by comparing with fEmptySource. A background alone is enough to make the document count as not
  // empty.
  if (html == fEmptySource && !fBackground.isValid() && fBackgroundImage.isEmpty()) return fEmptySource;
  static const QRegularExpression meta(QStringLiteral("<meta charset=\"[^\"]*\""));
  if (html.contains(meta)) {
    html.replace(meta, QStringLiteral("<meta charset=\"%1\"").arg(fCharSet));
  } else {
    const qsizetype head = html.indexOf(QLatin1String("<head>"));
    // The six characters of the head tag are skipped, so the declaration becomes the first thing
    // inside it.
    if (head >= 0) html.insert(head + 6, QStringLiteral("<meta charset=\"%1\" />").arg(fCharSet));
  }
  const QRegularExpressionMatch body = kBodyTag.match(html);
  // Inserted at the end of the captured attributes, just before the bracket. BodyAttributes starts
  // each attribute with a space, so the result stays well formed whether or not the tag has
  // others.
  if (body.hasMatch()) html.insert(body.capturedEnd(1), BodyAttributes());
  html = WithPictureAttributes(html);
  return Encode ? EncodeAsEntities(html) : html;
}

QString TTextEditHtmlEditor::WithPictureAttributes(const QString& Html) const {
  // One entry for each picture, an empty string where nothing is to be added, so that the index
  // keeps pace with the tags below.
  QStringList added;
  ForEachImageCursor(fEdit->document(), [&](QTextCursor& Cursor) {
    const QTextImageFormat image = Cursor.charFormat().toImageFormat();
    QString attributes;
    const QString align = image.stringProperty(kAlignProperty);
    if (!align.isEmpty()) attributes += QStringLiteral(" align=\"%1\"").arg(align.toHtmlEscaped());
    if (image.intProperty(kBorderProperty) > 0)
      attributes += QStringLiteral(" border=\"%1\"").arg(image.intProperty(kBorderProperty));
    added << attributes;
  });
  QString html;
  qsizetype from = 0;
  int index = 0;
  for (auto it = kImgTag.globalMatch(Html); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    html += QStringView(Html).mid(from, m.capturedStart() - from);
    // Copies the text before the tag, then the opening with the additions, then the rest of the
    // tag after its first 4 characters. With align left and border 2, <img src="a.png" /> becomes
    // <img align="left" border="2" src="a.png" />.
    html += QStringLiteral("<img");
    if (index < added.size()) html += added[index];
    html += QStringView(Html).mid(m.capturedStart() + 4, m.capturedLength() - 4);
    from = m.capturedEnd();
    ++index;
  }
  html += QStringView(Html).mid(from);
  return html;
}

QTextCursor TTextEditHtmlEditor::SelectedImageCursor() const {
  const QTextCursor selection = fEdit->textCursor();
  // A picture takes up one character, so a selection of any other length is not a selected
  // picture. The null cursor tells the callers so.
  if (selection.selectionEnd() - selection.selectionStart() != 1) return QTextCursor();
  // Rebuilt from start to end because charFormat describes the character before the cursor's
  // position. If the user selected backwards, the position would be in front of the picture and
  // the format that of its neighbour.
  QTextCursor cursor(fEdit->document());
  cursor.setPosition(selection.selectionStart());
  cursor.setPosition(selection.selectionEnd(), QTextCursor::KeepAnchor);
  return cursor.charFormat().isImageFormat() ? cursor : QTextCursor();
}

std::optional<THtmlPicture> TTextEditHtmlEditor::SelectedPicture() const {
  const QTextCursor cursor = SelectedImageCursor();
  if (cursor.isNull()) return std::nullopt;
  const QTextImageFormat image = cursor.charFormat().toImageFormat();
  THtmlPicture p;
  p.Source = image.name();
  p.Width = qRound(image.width());
  p.Height = qRound(image.height());
  // Whether a size was stated has to be asked of the properties.
  const bool width = image.hasProperty(QTextFormat::ImageWidth), height = image.hasProperty(QTextFormat::ImageHeight);
  if (!width || !height) {
    // Shown at its natural size (a missing side follows the aspect ratio).
    const QVariant resource = fEdit->document()->resource(QTextDocument::ImageResource, QUrl(image.name()));
    const QSize natural = resource.canConvert<QImage>() ? resource.value<QImage>().size() : QSize();
    if (natural.width() > 0 && natural.height() > 0) {
      // With one side given the other is scaled: a height of 50 on an image of 400 by 200 gives a
      // width of 50 * 400 / 200 = 100. If the image cannot be found, the missing side stays as
      // read above.
      if (!width && !height) p.Width = natural.width(), p.Height = natural.height();
      else if (!width) p.Width = qRound(double(p.Height) * natural.width() / natural.height());
      else p.Height = qRound(double(p.Width) * natural.height() / natural.width());
    }
  }
  p.Align = image.stringProperty(kAlignProperty);
  p.Border = image.intProperty(kBorderProperty);
  p.Alt = image.stringProperty(QTextFormat::ImageAltText);
  return p;
}

bool TTextEditHtmlEditor::SetSelectedPicture(const THtmlPicture& Picture) {
  QTextCursor cursor = SelectedImageCursor();
  if (cursor.isNull()) return false;
  // Starts from the present format, so properties the record does not cover are kept.
  QTextImageFormat image = cursor.charFormat().toImageFormat();
  image.setName(Picture.Source);
  // Zero or less means no stated size. The property is removed instead of set to 0, so that
  // SelectedPicture falls back on the natural size.
  if (Picture.Width > 0) image.setWidth(Picture.Width);
  else image.clearProperty(QTextFormat::ImageWidth);
  if (Picture.Height > 0) image.setHeight(Picture.Height);
  else image.clearProperty(QTextFormat::ImageHeight);
  image.setProperty(kAlignProperty, Picture.Align);
  image.setProperty(kBorderProperty, qMax(0, Picture.Border));
  if (Picture.Alt.isEmpty()) image.clearProperty(QTextFormat::ImageAltText);
  else image.setProperty(QTextFormat::ImageAltText, Picture.Alt);
  // Replaces the format instead of merging it, since a merge would leave the cleared properties in
  // place. No text moves, so the picture stays selected.
  cursor.setCharFormat(image);
  return true;
}

QString TTextEditHtmlEditor::PlainText() const { return fEdit->toPlainText(); }

QString TTextEditHtmlEditor::Title() const { return fEdit->documentTitle(); }

QString TTextEditHtmlEditor::BodyMarkup() const {
  const QString html = Source(false);
  if (html == fEmptySource) return QString();
  const QRegularExpressionMatch body = kBodyTag.match(html);
  if (!body.hasMatch()) return QString();
  const qsizetype end = html.indexOf(QLatin1String("</body>"), body.capturedStart(), Qt::CaseInsensitive);
  // The 7 is the length of the closing body tag, which is part of the result. Without a closing
  // tag, everything from the body tag on is returned.
  return end < 0 ? html.mid(body.capturedStart()) : html.mid(body.capturedStart(), end + 7 - body.capturedStart());
}

void TTextEditHtmlEditor::SetBaseUrl(const QString& Folder) {
  // The base takes effect in Load, so the document is loaded again from its own source and is not
  // ready until the event loop has run. Folder should end in a slash, because resolving a relative
  // reference drops what follows the last one: a.png against /tmp/ is /tmp/a.png, but against /tmp
  // it is /a.png.
  fBaseUrl = Folder;
  LoadFromString(Source(false));
}

bool TTextEditHtmlEditor::IsEmptyDocument(const QString& Text) const { return Text.isEmpty() || Text == fEmptySource; }

// textCursor returns a copy, but edits made through it change the shared document, and the
// widget's own cursor follows.
void TTextEditHtmlEditor::InsertHtml(const QString& Html) { fEdit->textCursor().insertHtml(Html); }

void TTextEditHtmlEditor::ReplaceSelection(const QString& Text) { fEdit->textCursor().insertText(Text); }

QString TTextEditHtmlEditor::SelectedText() const {
  // Qt separates paragraphs in selected text with U+2029; callers get ordinary line breaks.
  return fEdit->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

QString TTextEditHtmlEditor::SelectionHtml() const {
  const QTextCursor cursor = fEdit->textCursor();
  return cursor.hasSelection() ? cursor.selection().toHtml() : QString();
}

void TTextEditHtmlEditor::SelectAll() { fEdit->selectAll(); }

int TTextEditHtmlEditor::CaretPosition() const {
  const QTextCursor cursor = fEdit->textCursor();
  return cursor.selectionStart();
}

int TTextEditHtmlEditor::SelectionLength() const {
  const QTextCursor cursor = fEdit->textCursor();
  return cursor.selectionEnd() - cursor.selectionStart();
}

void TTextEditHtmlEditor::SetCaretPosition(int Position, int Length) {
  // characterCount includes the final paragraph end, so the last position is one less: abcdef
  // counts 7 and its last position is 6. Both ends are clamped to this range, so a position of 50
  // puts the caret at 6. The anchor goes to Position and the caret to the end of Length.
  const int last = fEdit->document()->characterCount() - 1;
  QTextCursor cursor = fEdit->textCursor();
  const int start = qBound(0, Position, last);
  cursor.setPosition(start);
  cursor.setPosition(qBound(0, start + Length, last), QTextCursor::KeepAnchor);
  fEdit->setTextCursor(cursor);
}

void TTextEditHtmlEditor::SetBackgroundColor(const QColor& Color) {
  // The colour lives outside the text document, so no textChanged arrives and Changed has to be
  // emitted here. An invalid colour makes BodyAttributes leave the attribute out.
  fBackground = Color;
  emit Changed();
}

void TTextEditHtmlEditor::SetBackgroundImage(const QString& Reference) {
  fBackgroundImage = Reference;
  emit Changed();
}

QString TTextEditHtmlEditor::FontName() const {
  const QStringList families = fEdit->textCursor().charFormat().fontFamilies().toStringList();
  return families.isEmpty() ? fEdit->document()->defaultFont().family() : families.first();
}

void TTextEditHtmlEditor::SetFontName(const QString& Name) {
  // The format holds only the one property, so merging it leaves size, colour and weight of the
  // selection as they were.
  QTextCharFormat format;
  format.setFontFamilies({Name});
  fEdit->mergeCurrentCharFormat(format);
}

int TTextEditHtmlEditor::FontSize() const {
  // Text without a size of its own reports none. The unzoomed base size then stands in, so the
  // answer does not depend on the zoom.
  const qreal points = fEdit->textCursor().charFormat().fontPointSize();
  return points > 0 ? PointsToHtmlFontSize(qRound(points)) : PointsToHtmlFontSize(qRound(fBasePointSize));
}

void TTextEditHtmlEditor::SetFontSize(int Size) {
  QTextCharFormat format;
  // HTML knows the font sizes 1 to 7; anything outside is clamped before it is converted to
  // points.
  format.setFontPointSize(HtmlFontSizeToPoints(qBound(1, Size, 7)));
  fEdit->mergeCurrentCharFormat(format);
}

QColor TTextEditHtmlEditor::FontColor() const {
  const QTextCharFormat format = fEdit->textCursor().charFormat();
  // Asking for the property separates text without a colour of its own, which gives an invalid
  // colour, from text set to black.
  return format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : QColor();
}

void TTextEditHtmlEditor::SetFontColor(const QColor& Color) {
  QTextCharFormat format;
  format.setForeground(Color);
  fEdit->mergeCurrentCharFormat(format);
}

QColor TTextEditHtmlEditor::FontBackColor() const {
  const QTextCharFormat format = fEdit->textCursor().charFormat();
  return format.hasProperty(QTextFormat::BackgroundBrush) ? format.background().color() : QColor();
}

void TTextEditHtmlEditor::SetFontBackColor(const QColor& Color) {
  QTextCharFormat format;
  if (Color.isValid()) format.setBackground(Color);
  else format.clearBackground();
  fEdit->mergeCurrentCharFormat(format);
}

void TTextEditHtmlEditor::SetZoom(int Percent) {
  if (Percent <= 0) return;
  fZoom = Percent;
  QFont font = fEdit->font();
  // Computed from the base size and not the current one, so zooms do not build up: 200 followed by
  // 100 is back at the original size. Percentages of zero or less are ignored.
  font.setPointSizeF(fBasePointSize * Percent / 100.0);
  fEdit->setFont(font);
}

bool TTextEditHtmlEditor::BrowseMode() const { return fEdit->isReadOnly(); }

void TTextEditHtmlEditor::SetBrowseMode(bool Value) { fEdit->setReadOnly(Value); }

void TTextEditHtmlEditor::RemoveOfficeEmptyParagraphs() {
  // QTextDocument keeps no Office elements; their empty paragraphs are plain empty blocks.
  QString html = Source(false);
  static const QRegularExpression empty(QStringLiteral("<o:p>\\s*</o:p>"), QRegularExpression::CaseInsensitiveOption);
  if (html.contains(empty)) LoadFromString(html.remove(empty));
}

void TTextEditHtmlEditor::ForEachImage(const TImageVisitor& Visit) {
  for (QTextBlock block = fEdit->document()->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.charFormat().isImageFormat()) continue;
      QTextImageFormat image = fragment.charFormat().toImageFormat();
      // The walk goes by fragments, so neighbouring pictures of the same format are shown to Visit
      // once, and a new name applies to all of them. A size the document does not state comes out
      // as 0.
      const QString changed = Visit(image.name(), qRound(image.width()), qRound(image.height()));
      if (changed == image.name()) continue;
      image.setName(changed);
      QTextCursor cursor(fEdit->document());
      cursor.setPosition(fragment.position());
      cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
      cursor.setCharFormat(image);
    }
  }
}

void TTextEditHtmlEditor::ExecCommand(THtmlCommand Command) {
  QTextCursor cursor = fEdit->textCursor();
  QTextCharFormat format;
  const QTextCharFormat current = cursor.charFormat();
  const auto align = [&](Qt::Alignment a) {
    QTextBlockFormat block;
    block.setAlignment(a);
    cursor.mergeBlockFormat(block);
  };
  const auto list = [&](QTextListFormat::Style style) {
    // Any list counts, whatever its style: asking for a numbered list on a bulleted paragraph
    // takes the paragraph out of its list. An object index of -1 means that the block belongs to
    // no list.
    if (cursor.currentList()) {
      QTextBlockFormat block;
      block.setObjectIndex(-1);
      cursor.setBlockFormat(block);
    } else {
      cursor.createList(style);
    }
  };
  const auto indent = [&](int step) {
    QTextBlockFormat block = cursor.blockFormat();
    // The indent is relative to the block's present one and stops at 0, so an outdent at the
    // margin changes nothing.
    block.setIndent(qMax(0, block.indent() + step));
    cursor.setBlockFormat(block);
  };
  // The cases that break only fill format, which is merged after the switch; those that return
  // have done their work directly. A toggle decides by current, taken before any change.
  switch (Command) {
    // Any weight above normal counts as bold, the same rule as in QueryCommandState, so semibold
    // text becomes normal instead of bolder.
    case THtmlCommand::Bold: format.setFontWeight(current.fontWeight() > QFont::Normal ? QFont::Normal : QFont::Bold); break;
    case THtmlCommand::Italic: format.setFontItalic(!current.fontItalic()); break;
    case THtmlCommand::Underline: format.setFontUnderline(!current.fontUnderline()); break;
    case THtmlCommand::StrikeThrough: format.setFontStrikeOut(!current.fontStrikeOut()); break;
    case THtmlCommand::Superscript:
      format.setVerticalAlignment(current.verticalAlignment() == QTextCharFormat::AlignSuperScript
                                      ? QTextCharFormat::AlignNormal : QTextCharFormat::AlignSuperScript);
      break;
    case THtmlCommand::Subscript:
      format.setVerticalAlignment(current.verticalAlignment() == QTextCharFormat::AlignSubScript
                                      ? QTextCharFormat::AlignNormal : QTextCharFormat::AlignSubScript);
      break;
    case THtmlCommand::OrderedList: list(QTextListFormat::ListDecimal); return;
    case THtmlCommand::UnorderedList: list(QTextListFormat::ListDisc); return;
    case THtmlCommand::Indent: indent(1); return;
    case THtmlCommand::Outdent: indent(-1); return;
    case THtmlCommand::AlignLeft: align(Qt::AlignLeft); return;
    case THtmlCommand::AlignCenter: align(Qt::AlignHCenter); return;
    case THtmlCommand::AlignRight: align(Qt::AlignRight); return;
    case THtmlCommand::AlignJustify: align(Qt::AlignJustify); return;
    case THtmlCommand::RemoveFormat: cursor.setCharFormat(QTextCharFormat()); return;
    case THtmlCommand::Unlink:
      // A merge only carries properties that are present, so the link is switched off with
      // explicit values. Links that Qt reads from HTML have an underline and a colour, which go
      // with it.
      format.setAnchor(false);
      format.setAnchorHref(QString());
      format.setFontUnderline(false);
      format.setForeground(QBrush());
      break;
    case THtmlCommand::InsertHorizontalRule: cursor.insertHtml(QStringLiteral("<hr />")); return;
    case THtmlCommand::Undo: fEdit->undo(); return;
    case THtmlCommand::Redo: fEdit->redo(); return;
    case THtmlCommand::Cut: fEdit->cut(); return;
    case THtmlCommand::Copy: fEdit->copy(); return;
    case THtmlCommand::Paste: fEdit->paste(); return;
    case THtmlCommand::Delete: cursor.removeSelectedText(); return;
    case THtmlCommand::SelectFirstImage:
      for (QTextCursor find(fEdit->document()); !find.atEnd(); find.movePosition(QTextCursor::NextCharacter)) {
        // Steps through the text selecting one character at a time. The selection runs forwards,
        // so its charFormat is that of the selected character. Without a picture the user's
        // selection stays as it was.
        QTextCursor next = find;
        next.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        if (next.charFormat().isImageFormat()) {
          fEdit->setTextCursor(next);
          return;
        }
      }
      return;
  }
  // Both merges set the same values worked out above, so the second cannot undo a toggle. The one
  // on the widget also covers text typed next.
  cursor.mergeCharFormat(format);
  fEdit->mergeCurrentCharFormat(format);
}

bool TTextEditHtmlEditor::QueryCommandState(THtmlCommand Command) const {
  const QTextCursor cursor = fEdit->textCursor();
  const QTextCharFormat format = cursor.charFormat();
  switch (Command) {
    case THtmlCommand::Bold: return format.fontWeight() > QFont::Normal;
    case THtmlCommand::Italic: return format.fontItalic();
    case THtmlCommand::Underline: return format.fontUnderline();
    case THtmlCommand::StrikeThrough: return format.fontStrikeOut();
    case THtmlCommand::Superscript: return format.verticalAlignment() == QTextCharFormat::AlignSuperScript;
    case THtmlCommand::Subscript: return format.verticalAlignment() == QTextCharFormat::AlignSubScript;
    case THtmlCommand::OrderedList:
      return cursor.currentList() && cursor.currentList()->format().style() == QTextListFormat::ListDecimal;
    case THtmlCommand::UnorderedList:
      return cursor.currentList() && cursor.currentList()->format().style() == QTextListFormat::ListDisc;
    // A paragraph without an alignment of its own reads as left-aligned in Qt.
    case THtmlCommand::AlignLeft: return bool(cursor.blockFormat().alignment() & Qt::AlignLeft);
    case THtmlCommand::AlignCenter: return bool(cursor.blockFormat().alignment() & Qt::AlignHCenter);
    case THtmlCommand::AlignRight: return bool(cursor.blockFormat().alignment() & Qt::AlignRight);
    case THtmlCommand::AlignJustify: return bool(cursor.blockFormat().alignment() & Qt::AlignJustify);
    // Commands that act but have no lasting state, such as Undo or Copy, are never reported as on.
    default: return false;
  }
}

void TTextEditHtmlEditor::Print(QPrinter& Printer, const QString& LeadingHtml, std::function<void(bool Ok)> Done) {
  // Prints from a temporary document, so the leading HTML never enters the one being edited. The
  // base URL is copied so that relative pictures are still found.
  QTextDocument document;
  document.setBaseUrl(fEdit->document()->baseUrl());
  const QString body = fEdit->document()->toHtml();
  document.setHtml(LeadingHtml.isEmpty() ? body : ExtractTagContent(LeadingHtml, QStringLiteral("body")) + body);
  document.print(&Printer);
  const bool ok = Printer.printerState() != QPrinter::Error;
  // Printing has finished by now, so Done runs before Print returns. It may be left empty.
  if (Done) Done(ok);
}

namespace {
// The records ride on the document's own formats as attribute maps.
constexpr int kAttributesProperty = QTextFormat::UserProperty + 1;
// The numbers are the same as those of the picture properties. They do not clash, because these
// are read from table and cell formats and those from picture formats.
constexpr int kCaptionProperty = QTextFormat::UserProperty + 2;

QVariantMap AsMap(const THtmlAttributeList& List) {
  QVariantMap map;
  for (const auto& [name, value] : List) map.insert(name, value);
  return map;
}

// A property that was never set gives an empty map, so a table or cell that did not come through
// this editor reads as having no attributes.
QMap<QString, QString> AsAttributes(const QVariant& Value) {
  QMap<QString, QString> out;
  const QVariantMap map = Value.toMap();
  for (auto it = map.constBegin(); it != map.constEnd(); ++it) out.insert(it.key(), it.value().toString());
  return out;
}

QTextTableFormat TableFormat(const THtmlTableAttributes& T, QTextTableFormat Format) {
  // The full record is stored for reading back, and the settings below make the table look like
  // it. CurrentTable relies on the stored map alone, so both must be written together.
  Format.setProperty(kAttributesProperty, AsMap(TableAttributeValues(T)));
  Format.setBorder(T.BorderSize);
  Format.setCellSpacing(T.CellSpacing);
  Format.setCellPadding(T.CellPadding);
  // A width of zero or less means none is stated; the empty QTextLength lets the table size
  // itself.
  if (T.Width > 0)
    Format.setWidth(QTextLength(T.WidthIsPercent ? QTextLength::PercentageLength : QTextLength::FixedLength, T.Width));
  else Format.setWidth(QTextLength());
  if (T.BackgroundColor.isValid()) Format.setBackground(T.BackgroundColor);
  else Format.clearBackground();
  return Format;
}
}  // namespace

QString TTextEditHtmlEditor::LinkAtCaret() const {
  // Goes by the character before the caret. With bcd linked in abcdef, offset 2 is within the
  // link, while offset 1 still answers with the format of a.
  const QTextCharFormat format = fEdit->textCursor().charFormat();
  return format.isAnchor() ? format.anchorHref() : QString();
}

void TTextEditHtmlEditor::LinkSelection(const QString& Href) {
  QTextCharFormat format;
  format.setAnchor(true);
  format.setAnchorHref(Href);
  fEdit->textCursor().mergeCharFormat(format);
}

bool TTextEditHtmlEditor::CaretInTable() const { return fEdit->textCursor().currentTable() != nullptr; }

// The caret of a text table always stands in one of its cells, so the two questions have one
// answer.
bool TTextEditHtmlEditor::CaretInTableCell() const { return CaretInTable(); }

THtmlTable TTextEditHtmlEditor::CurrentTable() const {
  THtmlTable t;
  const QTextTable* table = fEdit->textCursor().currentTable();
  if (!table) return t;
  t.Rows = table->rows();
  t.Columns = table->columns();
  t.Caption = table->format().property(kCaptionProperty).toString();
  t.Attributes = TableAttributesFrom(AsAttributes(table->format().property(kAttributesProperty)));
  return t;
}

void TTextEditHtmlEditor::SetTableAttributes(const THtmlTableAttributes& Attributes) {
  QTextTable* table = fEdit->textCursor().currentTable();
  // Built on the table's present format, which also holds the caption; a fresh format would lose
  // it.
  if (table) table->setFormat(TableFormat(Attributes, table->format()));
}

THtmlCellAttributes TTextEditHtmlEditor::CurrentCell() const {
  const QTextCursor cursor = fEdit->textCursor();
  const QTextTable* table = cursor.currentTable();
  if (!table) return THtmlCellAttributes();
  const QTextTableCell cell = table->cellAt(cursor);
  return CellAttributesFrom(AsAttributes(cell.format().property(kAttributesProperty)));
}

void TTextEditHtmlEditor::SetCellAttributes(const THtmlCellAttributes& Attributes) {
  const QTextCursor cursor = fEdit->textCursor();
  QTextTable* table = cursor.currentTable();
  if (!table) return;
  QTextTableCell cell = table->cellAt(cursor);
  // Works on the cell's present format, so that only the record and the background change.
  QTextTableCellFormat format = cell.format().toTableCellFormat();
  format.setProperty(kAttributesProperty, AsMap(CellAttributeValues(Attributes)));
  if (Attributes.BackgroundColor.isValid()) format.setBackground(Attributes.BackgroundColor);
  else format.clearBackground();
  cell.setFormat(format);
}

void TTextEditHtmlEditor::InsertTable(int Rows, int Columns, const QString& Caption, const THtmlTableAttributes& Table,
                                      const THtmlCellAttributes& Cell) {
  QTextCursor cursor = fEdit->textCursor();
  QTextTableFormat format = TableFormat(Table, QTextTableFormat());
  format.setProperty(kCaptionProperty, Caption);
  // At least one row and one column are created, because the lines below need cell 0, 0 to exist.
  QTextTable* table = cursor.insertTable(qMax(1, Rows), qMax(1, Columns), format);
  fEdit->setTextCursor(table->cellAt(0, 0).firstCursorPosition());
  for (int r = 0; r < table->rows(); ++r)
    for (int c = 0; c < table->columns(); ++c) {
      // SetCellAttributes works on the cell at the caret, so the caret is led through all the
      // cells, and each step may emit SelectionChanged. The line after the loops brings it back to
      // the first cell, where the user goes on typing.
      fEdit->setTextCursor(table->cellAt(r, c).firstCursorPosition());
      SetCellAttributes(Cell);
    }
  fEdit->setTextCursor(table->cellAt(0, 0).firstCursorPosition());
}

void TTextEditHtmlEditor::TableCommand(THtmlTableCommand Command) {
  QTextCursor cursor = fEdit->textCursor();
  QTextTable* table = cursor.currentTable();
  if (!table) return;
  const QTextTableCell cell = table->cellAt(cursor);
  // Noted before the table changes. New rows and columns go in after the present one, hence the +
  // 1.
  const int row = cell.row(), column = cell.column();
  // A text table's rows are all as wide: a cell comes and goes as a column.
  switch (Command) {
    case THtmlTableCommand::InsertRow: table->insertRows(row + 1, 1); break;
    case THtmlTableCommand::InsertColumn:
    case THtmlTableCommand::InsertCell: table->insertColumns(column + 1, 1); break;
    case THtmlTableCommand::DeleteRow: table->removeRows(row, 1); break;
    case THtmlTableCommand::DeleteColumn:
    case THtmlTableCommand::DeleteCell: table->removeColumns(column, 1); break;
    case THtmlTableCommand::MergeCells:
      // Merges with the neighbour on the right: a cell in column 0 with span 1 becomes 2 wide. In
      // the last column there is no neighbour and nothing happens.
      if (column + cell.columnSpan() < table->columns()) table->mergeCells(row, column, 1, cell.columnSpan() + 1);
      break;
    case THtmlTableCommand::SplitCell:
      // Qt can split only a cell that spans more than one, so a plain cell is left alone.
      if (cell.columnSpan() > 1) table->splitCell(row, column, 1, cell.columnSpan() - 1);
      break;
  }
}
