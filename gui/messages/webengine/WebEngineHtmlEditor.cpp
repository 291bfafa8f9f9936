/*
 * Wraps a browser page as an HTML editor whose calls return at once although the page answers
 * later. A script injected into the page reports a snapshot of the document, kept in fState, and
 * the getters read that snapshot. Setters build a script and hand it to Run, whose answer is a new
 * snapshot. StateArrived receives the snapshots from both routes and turns them into Created,
 * DocumentReady, Changed and SelectionChanged. A load clears fLoaded and starts a new generation;
 * until the new document has reported, Run drops its scripts and the getters still give the
 * previous document.
 */
#include "gui/messages/webengine/WebEngineHtmlEditor.h"

#include <QCoreApplication>
#include <QFile>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPrinter>
#include <QRegularExpression>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include "foundation/DebugLogHook.h"
#include "foundation/DesktopOpener.h"
#include "foundation/HtmlRoutines.h"
#include "foundation/TextFiles.h"
#include "foundation/UserMessages.h"
#include "messages/SpellChecker.h"
#include "messages/editor/EditorDocumentRules.h"
#include "messages/editor/HtmlTableMarkup.h"

namespace {

// Loaded at construction and whenever Load gets no text. It is spelled the way outerHTML
// serializes an empty page, because IsEmptyDocument compares with it character by character; added
// whitespace or a tag here would break that comparison.
const QString kEmptyDocument = QStringLiteral("<html><head></head><body></body></html>");
// A script world shares the document with the page's own scripts but not their variables. The
// channel, the injected script and the runJavaScript calls must name the same world, or the qvt
// functions would not be found.
const quint32 kWorld = QWebEngineScript::ApplicationWorld;

// Requests of any scheme but file, data and cid are refused.
class TLocalOnlyInterceptor : public QWebEngineUrlRequestInterceptor {
public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
  // Runs for each request a page of this profile makes, including those for pictures and style
  // sheets. A picture with an http source is logged and blocked: the tag stays in the document,
  // but nothing is fetched for it.
  void interceptRequest(QWebEngineUrlRequestInfo& Info) override {
    const QString scheme = Info.requestUrl().scheme().toLower();
    if (scheme != QLatin1String("file") && scheme != QLatin1String("data") && scheme != QLatin1String("cid")) {
      AddToDebugLog(QStringLiteral("HTMLEditor"), QStringLiteral("Refused: ") + Info.requestUrl().toString(), false);
      Info.block(true);
    }
  }
};

// The profile of every editor page: nothing kept on disk, local requests only.
QWebEngineProfile* EditorProfile() {
  // The application object owns the profile, so it dies with the application. The QPointer turns
  // null then, and a second application object in the same process, as in a test run, gets a new
  // profile and not a dangling pointer.
  static QPointer<QWebEngineProfile> profile;
  if (!profile) {
    profile = new QWebEngineProfile(QCoreApplication::instance());  // off the record
    // Setting the interceptor does not pass ownership, so it is made a child of the profile and
    // lives as long as the profile does.
    profile->setUrlRequestInterceptor(new TLocalOnlyInterceptor(profile));
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
  }
  return profile;
}

// The script of the application's world: the channel, the editable
// document, the state reports and the editing helpers.
const char* kBridgeScript = R"JS(
(function() {
  function text(n) { return n ? n.innerText : ''; }
  function q(c) { try { return document.queryCommandValue(c); } catch (e) { return ''; } }
  function st(c) { try { return document.queryCommandState(c); } catch (e) { return false; } }
  // The element holding the selection's start (null outside the body).
  window.qvtCaretElement = function() {
    var s = window.getSelection();
    if (!document.body || !s.rangeCount) return null;
    var n = s.getRangeAt(0).startContainer;
    var e = n.nodeType === 1 ? n : n.parentElement;
    return e && document.body.contains(e) ? e : null;
  };
  window.qvtAttributes = function(e) {
    var o = {};
    for (var i = 0; i < e.attributes.length; ++i) o[e.attributes[i].name] = e.attributes[i].value;
    return o;
  };
  // The element of the selection matching selector loses the named
  // attributes and gets the given [name, value] pairs.
  window.qvtSetAttributes = function(selector, names, pairs) {
    var e = qvtCaretElement();
    var target = e ? e.closest(selector) : null;
    if (selector === 'table') {
      var cell = e ? e.closest('td,th') : null;
      if (cell) target = cell.closest('table');
    }
    if (!target) return;
    names.forEach(function(n) { target.removeAttribute(n); });
    pairs.forEach(function(p) { target.setAttribute(p[0], p[1]); });
  };
  // The picture that is the whole selection (null when none).
  window.qvtPicture = function() {
    var s = window.getSelection();
    if (!document.body || !s.rangeCount) return null;
    var r = s.getRangeAt(0), n = r.startContainer;
    if (n !== r.endContainer || n.nodeType !== 1 || r.endOffset - r.startOffset !== 1) return null;
    var p = n.childNodes[r.startOffset];
    return p && p.tagName === 'IMG' && document.body.contains(p) ? p : null;
  };
  // The selected picture gets the source and attributes ('' and 0 remove one).
  window.qvtSetPicture = function(src, width, height, align, border, alt) {
    var p = qvtPicture();
    if (!p) return;
    p.setAttribute('src', src);
    var set = function(n, v) { if (v === '' || v === 0) p.removeAttribute(n); else p.setAttribute(n, String(v)); };
    set('width', width); set('height', height); set('align', align); set('border', border); set('alt', alt);
  };
  window.qvtState = function() {
    var d = document, b = d.body, s = window.getSelection();
    var caret = 0, len = 0, selHtml = '';
    if (b && s.rangeCount) {
      var r = s.getRangeAt(0);
      var pre = d.createRange();
      pre.selectNodeContents(b);
      pre.setEnd(r.startContainer, r.startOffset);
      caret = pre.toString().length;
      len = r.toString().length;
      var div = d.createElement('div');
      div.appendChild(r.cloneContents());
      selHtml = div.innerHTML;
    }
    var images = [];
    var imageSizes = [];
    for (var i = 0; i < d.images.length; ++i) {
      images.push(d.images[i].getAttribute('src') || '');
      imageSizes.push([d.images[i].width, d.images[i].height]);
    }
    var pic = qvtPicture(), picture = null;
    if (pic)
      picture = { index: Array.prototype.indexOf.call(d.images, pic), src: pic.getAttribute('src') || '',
                  width: pic.width, height: pic.height, align: pic.getAttribute('align') || '',
                  border: parseInt(pic.getAttribute('border') || '0', 10) || 0, alt: pic.getAttribute('alt') || '' };
    var e = qvtCaretElement();
    var link = e ? e.closest('a[href]') : null;
    var cell = e ? e.closest('td,th') : null;
    var table = cell ? cell.closest('table') : (e ? e.closest('table') : null);
    var tableState = null;
    if (table) {
      var cols = 0;
      for (var k = 0; k < table.rows.length; ++k) cols = Math.max(cols, table.rows[k].cells.length);
      tableState = { attributes: qvtAttributes(table), rows: table.rows.length, columns: cols,
                     caption: table.caption ? table.caption.textContent : '' };
    }
    var doctype = d.doctype ? new XMLSerializer().serializeToString(d.doctype) + '\r\n' : '';
    return {
      source: doctype + d.documentElement.outerHTML, body: b ? b.outerHTML : '', text: text(b), title: d.title,
      caret: caret, length: len, selText: s.toString(), selHtml: selHtml,
      bgcolor: b ? (b.getAttribute('bgcolor') || '') : '', background: b ? (b.getAttribute('background') || '') : '',
      fontName: q('fontName'), fontSize: q('fontSize'), foreColor: q('foreColor'), backColor: q('backColor'),
      images: images, imageSizes: imageSizes, picture: picture,
      link: link ? link.getAttribute('href') : '', table: tableState, cell: cell ? qvtAttributes(cell) : null,
      states: { bold: st('bold'), italic: st('italic'), underline: st('underline'), strikeThrough: st('strikeThrough'),
                superscript: st('superscript'), subscript: st('subscript'),
                insertOrderedList: st('insertOrderedList'), insertUnorderedList: st('insertUnorderedList'),
                justifyLeft: st('justifyLeft'), justifyCenter: st('justifyCenter'),
                justifyRight: st('justifyRight'), justifyFull: st('justifyFull') }
    };
  };
  function point(n) {
    var w = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT), node, last = null;
    while ((node = w.nextNode())) {
      if (n <= node.length) return [node, n];
      n -= node.length;
      last = node;
    }
    return last ? [last, last.length] : [document.body, 0];
  }
  window.qvtSelect = function(p, l) {
    var a = point(p), e = point(p + l), r = document.createRange();
    r.setStart(a[0], a[1]);
    r.setEnd(e[0], e[1]);
    var s = window.getSelection();
    s.removeAllRanges();
    s.addRange(r);
  };
  function textNodes() {
    var nodes = [], w = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT), node;
    while (document.body && (node = w.nextNode())) nodes.push(node);
    return nodes;
  }
  window.qvtSpellTexts = function() {
    return textNodes().map(function(n) { return n.data; });
  };
  // The client rectangles of [node, start, length] ranges of the text nodes.
  window.qvtSpellRects = function(ranges) {
    var nodes = textNodes(), rects = [];
    ranges.forEach(function(g) {
      var n = nodes[g[0]];
      if (!n || g[1] + g[2] > n.length) return;
      var r = document.createRange();
      r.setStart(n, g[1]);
      r.setEnd(n, g[1] + g[2]);
      var list = r.getClientRects();
      for (var i = 0; i < list.length; ++i) rects.push([list[i].left, list[i].top, list[i].width, list[i].height]);
    });
    return rects;
  };
  // The gridlines are a sheet adopted by the document: drawn, never serialized.
  window.qvtGridLines = function(on) {
    if (!window.qvtGridSheet) {
      window.qvtGridSheet = new CSSStyleSheet();
      window.qvtGridSheet.replaceSync('table, td, th { outline: 1px dotted #808080; outline-offset: -1px; }');
    }
    document.adoptedStyleSheets = on ? [window.qvtGridSheet] : [];
  };
  window.qvtCommand = function(name, value) {
    document.execCommand('styleWithCSS', false, false);
    document.execCommand(name, false, value);
  };
  // Links are never followed inside the editor; a read-only document hands
  // a link the user clicked to the program.
  document.addEventListener('click', function(e) {
    var a = e.target.closest && e.target.closest('a');
    if (!a) return;
    e.preventDefault();
    if (e.isTrusted && window.qvtBridge && window.qvtBridge.browse) window.qvtBridge.linkClicked(a.href);
  }, true);
  // A click on a picture of the editable document selects the picture.
  document.addEventListener('click', function(e) {
    if (document.designMode !== 'on' || !e.target || e.target.tagName !== 'IMG') return;
    var r = document.createRange();
    r.selectNode(e.target);
    var s = window.getSelection();
    s.removeAllRanges();
    s.addRange(r);
  }, true);
  new QWebChannel(qt.webChannelTransport, function(channel) {
    var bridge = channel.objects.bridge;
    window.qvtBridge = bridge;
    document.designMode = bridge.browse ? 'off' : 'on';
    qvtGridLines(bridge.gridlines);
    document.addEventListener('input', function() { bridge.report(qvtState(), 1); });
    document.addEventListener('selectionchange', function() { bridge.report(qvtState(), 2); });
    // A picture that finished loading has its drawn size now.
    document.addEventListener('load', function(e) {
      if (e.target && e.target.tagName === 'IMG') bridge.report(qvtState(), 2);
    }, true);
    bridge.report(qvtState(), 0);
  });
})();
)JS";

QString JsString(const QString& S) {
  QString out = QStringLiteral("\"");
  for (const QChar c : S) {
    // The comma keeps both appends under the one condition: first the backslash, then the
    // character itself.
    if (c == '"' || c == '\\') out += '\\', out += c;
    else if (c.unicode() < 0x20 || c.unicode() == 0x2028 || c.unicode() == 0x2029)
      out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    else out += c;
  }
  return out + '"';
}

// Gives the first character set named in a meta tag, or an empty string when there is none. Both
// forms match, charset="utf-8" and content="text/html; charset=utf-8", because the pattern may
// skip anything up to the end of the tag.
QString MetaCharSet(const QString& Html) {
  static const QRegularExpression meta(QStringLiteral("<meta[^>]*charset\\s*=\\s*\"?([A-Za-z0-9_:.-]+)"),
                                       QRegularExpression::CaseInsensitiveOption);
  return meta.match(Html).captured(1);
}

// A fully transparent colour (the text background where none is set) is none.
QColor CssColor(const QString& S) {
  // The browser gives computed colours as rgb(255, 0, 0) or rgba(0, 0, 0, 0.5). The fourth group
  // is the opacity and stays empty for the rgb form.
  static const QRegularExpression rgb(
      QStringLiteral("rgba?\\((\\d+),\\s*(\\d+),\\s*(\\d+)(?:,\\s*([0-9.]+))?"));
  const QRegularExpressionMatch m = rgb.match(S);
  if (m.hasMatch()) {
    // The emptiness test has to come first: an empty string converts to 0, so without it each
    // plain rgb colour would count as transparent. An opacity above 0 is dropped, so rgba(1, 2, 3,
    // 0.5) gives the colour 1, 2, 3.
    if (!m.captured(4).isEmpty() && m.captured(4).toDouble() == 0) return QColor();
    return QColor(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
  }
  // Other spellings, such as #ff0000 or a colour name, are left to QColor; text it can't read
  // gives an invalid colour, which here means none.
  return QColor(S);
}

// The names serve twice: as the command that ExecCommand sends to the page and as the key
// QueryCommandState looks up in the snapshot's states. A spelling that differs from the one in
// qvtState would make the state read as false. Null marks commands that have no name here.
const char* CommandName(THtmlCommand Command) {
  switch (Command) {
    case THtmlCommand::Bold: return "bold";
    case THtmlCommand::Italic: return "italic";
    case THtmlCommand::Underline: return "underline";
    case THtmlCommand::StrikeThrough: return "strikeThrough";
    case THtmlCommand::Superscript: return "superscript";
    case THtmlCommand::Subscript: return "subscript";
    case THtmlCommand::OrderedList: return "insertOrderedList";
    case THtmlCommand::UnorderedList: return "insertUnorderedList";
    case THtmlCommand::Indent: return "indent";
    case THtmlCommand::Outdent: return "outdent";
    case THtmlCommand::AlignLeft: return "justifyLeft";
    case THtmlCommand::AlignCenter: return "justifyCenter";
    case THtmlCommand::AlignRight: return "justifyRight";
    case THtmlCommand::AlignJustify: return "justifyFull";
    case THtmlCommand::RemoveFormat: return "removeFormat";
    case THtmlCommand::InsertHorizontalRule: return "insertHorizontalRule";
    case THtmlCommand::Delete: return "delete";
    case THtmlCommand::Unlink: return "unlink";
    default: return nullptr;
  }
}

}  // namespace

// The editor page: only the loads the control makes itself are navigated;
// links, forms and scripts' navigations, and new windows, are refused.
class TEditorPage : public QWebEnginePage {
public:
  // The page takes the shared editor profile, so the request filter holds for the editing page and
  // for the pages that Print makes.
  explicit TEditorPage(QObject* Parent) : QWebEnginePage(EditorProfile(), Parent) {
    QWebEngineSettings* s = settings();
    // This stops scripts in the page's main world. The injected script and runJavaScript work in
    // the application world, which the setting does not touch.
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);  // the document's own world
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    // Documents are loaded with a file base address, and their pictures are often files as well;
    // without this they could not be shown.
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    s->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
  }
  // A pass for one navigation: set it directly before setHtml. acceptNavigationRequest takes it
  // back when it is used, so a link followed later finds it false.
  bool AllowNext = false;  // the control's own load is on its way

protected:
  // setHtml is itself a navigation of the main frame and comes through here. Navigations inside
  // sub-frames are refused whether or not the flag is set, and they do not use it up.
  bool acceptNavigationRequest(const QUrl& Url, NavigationType, bool IsMainFrame) override {
    if (IsMainFrame && AllowNext) {
      AllowNext = false;
      return true;
    }
    AddToDebugLog(QStringLiteral("HTMLEditor"), QStringLiteral("Navigation refused: ") + Url.toString(), false);
    return false;
  }
  // With no page returned, the engine has nowhere to open the window and drops the request.
  QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
  // Overridden with an empty body so that messages from documents do not reach the program's
  // output.
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}
};

// The object the bridge script talks to.
class TEditorBridge : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool browse READ Browse NOTIFY BrowseChanged)
  Q_PROPERTY(bool gridlines READ GridLines NOTIFY GridLinesChanged)
public:
  // The editor is the parent and deletes the bridge, so a plain pointer back to it is enough.
  explicit TEditorBridge(TWebEngineHtmlEditor* Editor) : QObject(Editor), fEditor(Editor) {}
  bool Browse() const { return fEditor->BrowseMode(); }
  bool GridLines() const { return fEditor->TableGridLines(); }
  // Called by the script with 0 when a document is ready, 1 after input and 2 when the selection
  // moved or a picture finished loading. Kind 3, the answer to Run, does not come this way.
  Q_INVOKABLE void report(const QVariantMap& State, int Kind) { fEditor->StateArrived(State, Kind); }
  // Opens outside the program, for http, https and mailto only, and only in browse mode.
  Q_INVOKABLE void linkClicked(const QString& Link) {
    // The script tests browse mode as well, but with its own copy of the property; here the
    // editor's present value decides. The script passes a.href, which is the absolute address, so
    // a relative link in a local document arrives with the file scheme and is not opened.
    const QUrl url(Link);
    const QString scheme = url.scheme().toLower();
    if (fEditor->BrowseMode() &&
        (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto")))
      OpenWithDesktop(url);
  }

signals:
  // The web channel keeps copies of the properties on the script's side and renews them on these
  // signals. Without the signal the click handler and the next read of bridge.browse would use the
  // old value.
  void BrowseChanged();
  void GridLinesChanged();

private:
  TWebEngineHtmlEditor* fEditor;
};

// The order matters: page, channel and script must be in place before the first Load, because the
// script is injected as a document is created and a document loaded earlier would never report.
// The view is a child of Parent, while the channel and the bridge belong to this object.
TWebEngineHtmlEditor::TWebEngineHtmlEditor(QWidget* Parent)
    : IHtmlEditor(Parent), fView(new QWebEngineView(Parent)), fPage(new TEditorPage(fView)),
      fChannel(new QWebChannel(this)), fBridge(new TEditorBridge(this)) {
  fView->setPage(fPage);
  fView->setContextMenuPolicy(Qt::NoContextMenu);
  // The script looks the object up under this same name, as channel.objects.bridge.
  fChannel->registerObject(QStringLiteral("bridge"), fBridge);
  fPage->setWebChannel(fChannel, kWorld);
  // Qt's own client script for the channel. It goes in front of the bridge script in one source,
  // because the bridge script creates a QWebChannel as soon as it runs. Without it no report
  // arrives, fLoaded stays false and Run sends nothing.
  QFile channelJs(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
  QString script;
  if (channelJs.open(QIODevice::ReadOnly)) script = QString::fromUtf8(channelJs.readAll());
  else AddToDebugLog(QStringLiteral("HTMLEditor"), QStringLiteral("ERROR: the web channel script is missing"));
  QWebEngineScript bridge;
  bridge.setName(QStringLiteral("qvtBridge"));
  bridge.setWorldId(kWorld);
  // At this point the document tree is complete, so body and selection can be used, but pictures
  // may still be loading. Their drawn sizes follow with the reports of the script's load listener.
  bridge.setInjectionPoint(QWebEngineScript::DocumentReady);
  // A report from a frame inside the document would replace the snapshot of the whole document.
  bridge.setRunsOnSubFrames(false);
  bridge.setSourceCode(script + QLatin1String(kBridgeScript));
  fPage->scripts().insert(bridge);
  // This just logs a failed load. Readiness is taken from the script's first report, since the qvt
  // functions must exist before Run can use them.
  connect(fPage, &QWebEnginePage::loadFinished, this, [this](bool Ok) {
    if (!Ok) AddToDebugLog(QStringLiteral("HTMLEditor"), QStringLiteral("ERROR: the document did not load"));
  });
  // The answer comes through the event loop after the constructor has returned, so the owner has
  // time to connect to Created.
  Load(kEmptyDocument);
}

TWebEngineHtmlEditor::~TWebEngineHtmlEditor() = default;

QWidget* TWebEngineHtmlEditor::Widget() { return fView; }

// The single way in for a new document of the editing page. fState is left alone, so the getters
// keep answering from the previous document until the new one reports.
void TWebEngineHtmlEditor::Load(const QString& Html) {
  fLoaded = false;
  // Answers to scripts of the old document are recognised by their generation and ignored without
  // being counted, so the counter has to restart here. Otherwise it would not return to 0 and the
  // DocumentReady after a command would not come.
  fInFlight = 0;
  ++fGeneration;
  fPage->AllowNext = true;
  // A document that names its character set sets fCharSet; one that names none leaves the earlier
  // value in force.
  const QString charSet = MetaCharSet(Html);
  if (!charSet.isEmpty()) fCharSet = charSet;
  // The base address decides how relative references resolve: with /mail/a/ the name p.png becomes
  // /mail/a/p.png, with /mail/a it becomes /mail/p.png. With no folder the plain file root still
  // makes the document a local one.
  fPage->setHtml(Html.isEmpty() ? kEmptyDocument : Html,
                 fBaseUrl.isEmpty() ? QUrl(QStringLiteral("file:///")) : QUrl::fromLocalFile(fBaseUrl));
}

// Kinds 0 to 2 come from the script's reports, kind 3 from the answer to Run. The snapshot is
// replaced before a signal goes out, so handlers that call the getters see the new state.
void TWebEngineHtmlEditor::StateArrived(const QVariantMap& State, int Kind) {
  // A script that threw an error gives no map. The last snapshot is kept, and just the count of
  // open commands goes down.
  if (State.isEmpty()) {
    if (Kind == 3 && fInFlight > 0) --fInFlight;
    return;
  }
  // This must be worked out before fState is replaced. Setters that write expected values into
  // fState leave "source" alone, so the answer to their script still shows up as a change here.
  const bool changed = fState.value(QStringLiteral("source")) != State.value(QStringLiteral("source"));
  fState = State;
  if (fLiveSpell && (changed || Kind == 0)) RefreshLiveMarks();
  switch (Kind) {
    case 0:
      if (fLoaded) return;  // the same document once more
      // Set before the signals, so that a handler of Created or DocumentReady can send commands
      // straight away.
      fLoaded = true;
      // Created is sent once in the life of the control, for the first document. Later loads give
      // DocumentReady.
      if (!fCreated) {
        fCreated = true;
        emit Created();
      } else {
        emit DocumentReady();
      }
      return;
    // Input counts as a change without a comparison, as the answer of a running command may
    // already have brought the same source.
    case 1: emit Changed(); return;
    case 2: emit SelectionChanged(); return;
    default:
      // With three commands under way the count goes 3, 2, 1, 0, and DocumentReady follows the
      // last answer.
      if (fInFlight > 0) --fInFlight;
      // A handler of Changed may send a command or load a document. Then fInFlight is above 0 or
      // fLoaded is false again, and the DocumentReady below waits for that. A DocumentReady
      // handler that sends a command each time would be called again by its answer.
      if (changed) emit Changed();
      // Requests kept while the command was on its way can go now.
      if (fInFlight == 0 && fLoaded) emit DocumentReady();
  }
}

void TWebEngineHtmlEditor::LoadFromString(const QString& Html) { Load(Html); }

// The result tells whether the file could be read, not whether the document is shown; that is
// announced later by a signal. If reading fails, the present document stays.
bool TWebEngineHtmlEditor::LoadFromFile(const QString& FileName) {
  bool ok = false;
  const QString html = ReadTextFile(FileName, &ok);
  if (ok) Load(html);
  return ok;
}

// Writes the last snapshot, so a command whose answer has not arrived yet is not in the file. The
// character set decides whether the text is written with entities.
bool TWebEngineHtmlEditor::SaveToFile(const QString& FileName) const {
  return WriteTextFile(FileName, Source(SavedSourceNeedsEntities(fCharSet)));
}

// Gives the reported source with the character set brought into line with fCharSet. Before the
// first report the result is empty.
QString TWebEngineHtmlEditor::Source(bool Encode) const {
  QString html = fState.value(QStringLiteral("source")).toString();
  if (html.isEmpty()) return QString();
  if (!fCharSet.isEmpty()) {
    // The first group holds the tag up to the name, so that the replacement can put it back
    // unchanged and swap just the name: charset=utf-8 becomes charset=iso-8859-1 when fCharSet is
    // iso-8859-1.
    static const QRegularExpression meta(QStringLiteral("(<meta[^>]*charset\\s*=\\s*\"?)([A-Za-z0-9_:.-]+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (meta.match(html).hasMatch()) {
      html.replace(meta, QStringLiteral("\\1") + fCharSet);
    } else if (fCharSet.compare(QLatin1String("utf-8"), Qt::CaseInsensitive) != 0) {
      const qsizetype head = html.indexOf(QLatin1String("<head>"), 0, Qt::CaseInsensitive);
      // The 6 is the length of <head>, so the tag becomes the first thing inside it. A head tag
      // with attributes is not found, and the source is then left as it is.
      if (head >= 0)
        html.insert(head + 6, QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=%1\">")
                                  .arg(fCharSet));
    }
  }
  return Encode ? EncodeAsEntities(html) : html;
}

QString TWebEngineHtmlEditor::PlainText() const { return fState.value(QStringLiteral("text")).toString(); }
QString TWebEngineHtmlEditor::Title() const { return fState.value(QStringLiteral("title")).toString(); }
QString TWebEngineHtmlEditor::BodyMarkup() const { return fState.value(QStringLiteral("body")).toString(); }

// The page takes a base address just with a load, so the present source is loaded again and
// readiness is announced anew. The source is that of the last report: while another document is
// still loading, it is the one before it.
void TWebEngineHtmlEditor::SetBaseUrl(const QString& Folder) {
  const QString source = fState.value(QStringLiteral("source")).toString();
  fBaseUrl = Folder;
  Load(source);
}

bool TWebEngineHtmlEditor::IsEmptyDocument(const QString& Text) const {
  return Text.isEmpty() || Text == kEmptyDocument;
}

// Sends statements to the page and has them answered with a new snapshot. Script runs inside a
// function, so its variables do not stay behind in the page, and it must not return by itself,
// because the closing return of qvtState() is added here. With no document ready the script is
// dropped, not kept for later.
void TWebEngineHtmlEditor::Run(const QString& Script) {
  if (!fLoaded) return;
  ++fInFlight;
  // The answer comes from the event loop and may arrive after the editor is gone; the QPointer is
  // null then.
  QPointer<TWebEngineHtmlEditor> self(this);
  const int generation = fGeneration;
  fPage->runJavaScript(QStringLiteral("(function(){") + Script + QStringLiteral(";return qvtState();})()"), kWorld,
                       [self, generation](const QVariant& Result) {
                         // An answer from before the last Load would put the old document's
                         // snapshot over the new one.
                         if (!self || self->fGeneration != generation) return;
                         self->StateArrived(Result.toMap(), 3);
                       });
}

// Goes through the browser's own editing command, which replaces the selection and can be undone.
void TWebEngineHtmlEditor::InsertHtml(const QString& Html) {
  Run(QStringLiteral("qvtCommand('insertHTML',%1)").arg(JsString(Html)));
}

// insertText takes the text literally: <b> appears as three characters, not as bold type.
void TWebEngineHtmlEditor::ReplaceSelection(const QString& Text) {
  Run(QStringLiteral("qvtCommand('insertText',%1)").arg(JsString(Text)));
}

QString TWebEngineHtmlEditor::SelectedText() const { return fState.value(QStringLiteral("selText")).toString(); }
QString TWebEngineHtmlEditor::SelectionHtml() const { return fState.value(QStringLiteral("selHtml")).toString(); }

// The length just has to exceed any real document. The script walks the text nodes, finds the end
// beyond the last one and settles at the end of that node.
void TWebEngineHtmlEditor::SelectAll() { Run(QStringLiteral("qvtSelect(0, 1e9)")); }

int TWebEngineHtmlEditor::CaretPosition() const { return fState.value(QStringLiteral("caret")).toInt(); }
int TWebEngineHtmlEditor::SelectionLength() const { return fState.value(QStringLiteral("length")).toInt(); }

void TWebEngineHtmlEditor::SetCaretPosition(int Position, int Length) {
  // The caret is known at once (clamped to the text); the page follows.
  const int size = PlainText().size();
  // With a text of 10 characters, position 8 and length 5 give caret 8 and length 2. Clamping the
  // start first keeps size - start at 0 or more, which qBound needs for its upper limit. The page
  // gets 8 and 5 and does its own clamping.
  const int start = qBound(0, Position, size);
  fState.insert(QStringLiteral("caret"), start);
  fState.insert(QStringLiteral("length"), qBound(0, Length, size - start));
  Run(QStringLiteral("qvtSelect(%1,%2)").arg(qMax(0, Position)).arg(qMax(0, Length)));
}

// An invalid colour means that the body has no bgcolor attribute.
QColor TWebEngineHtmlEditor::BackgroundColor() const {
  const QString c = fState.value(QStringLiteral("bgcolor")).toString();
  return c.isEmpty() ? QColor() : QColor(c);
}

// An invalid colour removes the attribute. Attributes set by script cause no input event, so
// Changed comes from the comparison of the sources when the answer arrives.
void TWebEngineHtmlEditor::SetBackgroundColor(const QColor& Color) {
  Run(Color.isValid() ? QStringLiteral("document.body.setAttribute('bgcolor',%1)").arg(JsString(ColorToHtmlColor(Color)))
                      : QStringLiteral("document.body.removeAttribute('bgcolor')"));
}

QString TWebEngineHtmlEditor::BackgroundImage() const { return fState.value(QStringLiteral("background")).toString(); }

void TWebEngineHtmlEditor::SetBackgroundImage(const QString& Reference) {
  Run(Reference.isEmpty() ? QStringLiteral("document.body.removeAttribute('background')")
                          : QStringLiteral("document.body.setAttribute('background',%1)").arg(JsString(Reference)));
}

QString TWebEngineHtmlEditor::FontName() const {
  QString name = fState.value(QStringLiteral("fontName")).toString();
  // The browser puts names with spaces in quotes. "Times New Roman" with its quotes has 17
  // characters, and the middle 15 are the name. The length test keeps a lone quote from giving a
  // negative length.
  if (name.size() >= 2 && (name.startsWith('"') || name.startsWith('\''))) name = name.mid(1, name.size() - 2);
  return name;
}

void TWebEngineHtmlEditor::SetFontName(const QString& Name) {
  Run(QStringLiteral("qvtCommand('fontName',%1)").arg(JsString(Name)));
}

// These are the HTML sizes 1 to 7, not points. An empty or unreadable value gives 0.
int TWebEngineHtmlEditor::FontSize() const { return fState.value(QStringLiteral("fontSize")).toString().toInt(); }

// The font size command knows the steps 1 to 7, so 12 is sent as 7 and 0 as 1.
void TWebEngineHtmlEditor::SetFontSize(int Size) {
  Run(QStringLiteral("qvtCommand('fontSize','%1')").arg(qBound(1, Size, 7)));
}

QColor TWebEngineHtmlEditor::FontColor() const { return CssColor(fState.value(QStringLiteral("foreColor")).toString()); }

void TWebEngineHtmlEditor::SetFontColor(const QColor& Color) {
  Run(QStringLiteral("qvtCommand('foreColor',%1)").arg(JsString(ColorToHtmlColor(Color))));
}

QColor TWebEngineHtmlEditor::FontBackColor() const {
  return CssColor(fState.value(QStringLiteral("backColor")).toString());
}

// There is no command to remove the text background, so no colour is sent as transparent. The
// browser reports that as rgba(0, 0, 0, 0), which CssColor turns back into an invalid colour.
void TWebEngineHtmlEditor::SetFontBackColor(const QColor& Color) {
  Run(QStringLiteral("qvtCommand('hiliteColor',%1)")
          .arg(JsString(Color.isValid() ? ColorToHtmlColor(Color) : QStringLiteral("transparent"))));
}

// The signal renews the script's copy, which a document loaded later reads as it starts; Run
// applies the value to the document shown now. So the setting holds even if it is made before a
// document is ready. The source is not affected, and no Changed follows from it.
void TWebEngineHtmlEditor::SetTableGridLines(bool Value) {
  fGridLines = Value;
  emit fBridge->GridLinesChanged();
  Run(QStringLiteral("qvtGridLines(%1)").arg(Value ? "true" : "false"));
}

void TWebEngineHtmlEditor::SetZoom(int Percent) {
  // A zoom of zero or less is ignored, and the old one stays in force.
  if (Percent <= 0) return;
  fZoom = Percent;
  fView->setZoomFactor(Percent / 100.0);
}

// The same steps as for the grid lines: the bridge property serves the click handler and the
// documents to come, the script switches the present one.
void TWebEngineHtmlEditor::SetBrowseMode(bool Value) {
  fBrowse = Value;
  emit fBridge->BrowseChanged();
  Run(QStringLiteral("document.designMode='%1'").arg(Value ? "off" : "on"));
}

// Removes o:p elements that hold nothing but blanks and, if that leaves their parent without text
// or picture, the parent too. <p><o:p>&nbsp;</o:p></p> goes entirely, while <p>Hi<o:p></o:p></p>
// keeps its paragraph. The body itself is spared. The colon is escaped for the selector, and each
// backslash is doubled once for the script and once for C++.
void TWebEngineHtmlEditor::RemoveOfficeEmptyParagraphs() {
  Run(QStringLiteral(
      "document.querySelectorAll('o\\\\:p').forEach(function(o){"
      "  if (o.textContent.replace(/\\u00a0/g,'').trim() !== '') return;"
      "  var p = o.parentNode;"
      "  o.remove();"
      "  if (p && p !== document.body && p.textContent.replace(/\\u00a0/g,'').trim() === '' && !p.querySelector('img'))"
      "    p.remove();"
      "})"));
}

// Visit gets each source as written in the tag with its drawn size, and returns the source to use;
// returning the same text leaves the picture alone. The replacements go out as one script, so
// there is one answer however many pictures change.
void TWebEngineHtmlEditor::ForEachImage(const TImageVisitor& Visit) {
  QStringList images = fState.value(QStringLiteral("images")).toStringList();
  const QVariantList sizes = fState.value(QStringLiteral("imageSizes")).toList();
  QVariantMap picture = fState.value(QStringLiteral("picture")).toMap();
  const int selected = picture.isEmpty() ? -1 : picture.value(QStringLiteral("index")).toInt();
  QString script;
  for (int i = 0; i < images.size(); ++i) {
    // A picture without a size entry is shown to Visit as 0 by 0.
    const QVariantList size = i < sizes.size() ? sizes[i].toList() : QVariantList();
    const QString changed = Visit(images[i], size.value(0).toInt(), size.value(1).toInt());
    if (changed == images[i]) continue;
    script += QStringLiteral("document.images[%1].setAttribute('src',%2);").arg(i).arg(JsString(changed));
    // The sources are known at once; the page follows.
    images[i] = changed;
    // The selected picture is held twice in the snapshot, so its copy must follow, or
    // SelectedPicture would give the old source until the page answers.
    if (i == selected) picture.insert(QStringLiteral("src"), changed);
  }
  // With nothing changed the page is not bothered, and no answer or DocumentReady results from the
  // call.
  if (script.isEmpty()) return;
  fState.insert(QStringLiteral("images"), images);
  if (selected >= 0) fState.insert(QStringLiteral("picture"), picture);
  Run(script);
}

// Width and height are the sizes as drawn, so they have values even when the tag names none.
std::optional<THtmlPicture> TWebEngineHtmlEditor::SelectedPicture() const {
  const QVariantMap picture = fState.value(QStringLiteral("picture")).toMap();
  if (picture.isEmpty()) return std::nullopt;
  THtmlPicture p;
  p.Source = picture.value(QStringLiteral("src")).toString();
  p.Width = picture.value(QStringLiteral("width")).toInt();
  p.Height = picture.value(QStringLiteral("height")).toInt();
  p.Align = picture.value(QStringLiteral("align")).toString();
  p.Border = picture.value(QStringLiteral("border")).toInt();
  p.Alt = picture.value(QStringLiteral("alt")).toString();
  return p;
}

// False means that no picture is selected or that a document is loading. True means that the
// script was sent; the page has not carried it out yet.
bool TWebEngineHtmlEditor::SetSelectedPicture(const THtmlPicture& Picture) {
  QVariantMap picture = fState.value(QStringLiteral("picture")).toMap();
  if (picture.isEmpty() || !fLoaded) return false;
  // Zero tells the script to remove the attribute, so a negative value counts as not set. With
  // width 0 the tag loses its width, while the snapshot keeps the last drawn one until the next
  // report.
  const int width = qMax(0, Picture.Width), height = qMax(0, Picture.Height), border = qMax(0, Picture.Border);
  // The new values are known at once (a natural size stays as last drawn); the page follows.
  const int index = picture.value(QStringLiteral("index")).toInt();
  QStringList images = fState.value(QStringLiteral("images")).toStringList();
  if (index >= 0 && index < images.size()) images[index] = Picture.Source;
  fState.insert(QStringLiteral("images"), images);
  picture.insert(QStringLiteral("src"), Picture.Source);
  if (width > 0) picture.insert(QStringLiteral("width"), width);
  if (height > 0) picture.insert(QStringLiteral("height"), height);
  picture.insert(QStringLiteral("align"), Picture.Align);
  picture.insert(QStringLiteral("border"), border);
  picture.insert(QStringLiteral("alt"), Picture.Alt);
  fState.insert(QStringLiteral("picture"), picture);
  // The values go in with one arg call. In a chain of calls a source like a%20b.png would be
  // searched for place markers by the next call, and its %20 would be taken for one.
  Run(QStringLiteral("qvtSetPicture(%1,%2,%3,%4,%5,%6)")
          .arg(JsString(Picture.Source), QString::number(width), QString::number(height), JsString(Picture.Align),
               QString::number(border), JsString(Picture.Alt)));
  return true;
}

void TWebEngineHtmlEditor::ExecCommand(THtmlCommand Command) {
  switch (Command) {
    // Through the document's own command, so the new state comes back with it.
    case THtmlCommand::Undo: Run(QStringLiteral("document.execCommand('undo')")); return;
    case THtmlCommand::Redo: Run(QStringLiteral("document.execCommand('redo')")); return;
    // The clipboard commands are actions of the page and bypass Run. They are not counted in
    // fInFlight, and their effect arrives with the script's input and selection reports.
    case THtmlCommand::Cut: fPage->triggerAction(QWebEnginePage::Cut); return;
    case THtmlCommand::Copy: fPage->triggerAction(QWebEnginePage::Copy); return;
    case THtmlCommand::Paste: fPage->triggerAction(QWebEnginePage::Paste); return;
    // selectNode makes a range that spans exactly the picture, which is what qvtPicture looks for,
    // so SelectedPicture finds it afterwards. Without pictures nothing is selected.
    case THtmlCommand::SelectFirstImage:
      Run(QStringLiteral("var i=document.images[0]; if (i) { var r=document.createRange(); r.selectNode(i);"
                         " var s=getSelection(); s.removeAllRanges(); s.addRange(r); }"));
      return;
    // What reaches this point needs a name in CommandName. A new command therefore needs an entry
    // there or a case above.
    default: Run(QStringLiteral("qvtCommand('%1')").arg(QLatin1String(CommandName(Command))));
  }
}

bool TWebEngineHtmlEditor::QueryCommandState(THtmlCommand Command) const {
  const char* name = CommandName(Command);
  // Commands without a name are off, and so are those like indent that have a name but no entry
  // among the reported states.
  return name && fState.value(QStringLiteral("states")).toMap().value(QLatin1String(name)).toBool();
}

// Works asynchronously: Printer must stay alive until Done is called, as the callbacks below use
// it. What is printed is the last snapshot.
void TWebEngineHtmlEditor::Print(QPrinter& Printer, const QString& LeadingHtml, std::function<void(bool Ok)> Done) {
  // A page of its own holds the leading section and the document, so the
  // edited document is left as it is.
  auto* view = new QWebEngineView;
  // The same page class, so the settings and the request filter apply as in the editor. It gets no
  // channel and no bridge script, so it isn't editable and reports nothing back.
  auto* page = new TEditorPage(view);
  view->setPage(page);
  // The view is laid out and drawn as if visible but does not appear on the screen; the size gives
  // the layout something to work with.
  view->setAttribute(Qt::WA_DontShowOnScreen);
  view->resize(800, 600);
  // Just the inside of the body is taken, because a whole document cannot stand within another
  // one.
  const QString leading = ExtractTagContent(LeadingHtml, QStringLiteral("body"));
  const QString source = Source(false);
  const QString html = leading.isEmpty() ? source : InsertAtHtmlBodyStart(source, leading);
  QPrinter* printer = &Printer;
  // Nobody else owns the view, so each way to the end must delete it and report once. deleteLater
  // is used because the view is still sending the signal. With the view as context, the
  // connections end with it.
  connect(view, &QWebEngineView::printFinished, view, [view, Done](bool Ok) {
    view->deleteLater();
    if (Done) Done(Ok);
  });
  // A PDF file printer gets the engine's own PDF (its text stays text).
  const QString pdfFile = Printer.outputFormat() == QPrinter::PdfFormat ? Printer.outputFileName() : QString();
  connect(page, &QWebEnginePage::pdfPrintingFinished, view, [view, Done](const QString&, bool Ok) {
    view->deleteLater();
    if (Done) Done(Ok);
  });
  connect(page, &QWebEnginePage::loadFinished, view, [view, page, printer, pdfFile, Done](bool Ok) {
    if (!Ok) {
      view->deleteLater();
      if (Done) Done(false);
      return;
    }
    // The page writes the PDF without the printer, so the printer's paper size and margins have to
    // be handed over.
    if (!pdfFile.isEmpty()) page->printToPdf(pdfFile, printer->pageLayout());
    else view->print(printer);
  });
  // Without this the page would refuse its own content as a foreign navigation.
  page->AllowNext = true;
  page->setHtml(html, fBaseUrl.isEmpty() ? QUrl(QStringLiteral("file:///")) : QUrl::fromLocalFile(fBaseUrl));
}

namespace {

// Gives a script array such as ["width","border"], or [] for an empty list, which qvtSetAttributes
// walks without effect.
QString JsStringList(const QStringList& List) {
  QStringList items;
  for (const QString& s : List) items << JsString(s);
  return u'[' + items.join(u',') + u']';
}

// Gives an array of two-element arrays, such as [["width","100"],["border","1"]]; qvtSetAttributes
// reads the name at index 0 and the value at index 1.
QString JsPairs(const THtmlAttributeList& Pairs) {
  QStringList items;
  for (const auto& [name, value] : Pairs) items << u'[' + JsString(name) + u',' + JsString(value) + u']';
  return u'[' + items.join(u',') + u']';
}

// A null value from the script, as when the caret is in no cell, gives an empty map.
QMap<QString, QString> AttributeMap(const QVariant& Value) {
  QMap<QString, QString> out;
  const QVariantMap map = Value.toMap();
  for (auto it = map.constBegin(); it != map.constEnd(); ++it) out.insert(it.key(), it.value().toString());
  return out;
}

}  // namespace

QString TWebEngineHtmlEditor::LinkAtCaret() const { return fState.value(QStringLiteral("link")).toString(); }

void TWebEngineHtmlEditor::LinkSelection(const QString& Href) {
  Run(QStringLiteral("qvtCommand('createLink',%1)").arg(JsString(Href)));
}

// Outside a table the script reports null, which becomes an empty map. A reported table has its
// row count and other entries even when it has no attributes.
bool TWebEngineHtmlEditor::CaretInTable() const { return fState.value(QStringLiteral("table")).toMap().size() > 0; }

bool TWebEngineHtmlEditor::CaretInTableCell() const {
  const QVariant cell = fState.value(QStringLiteral("cell"));
  // The size of the map can't be used here as it is for the table: a plain <td> without attributes
  // is reported as an empty map and is still a cell. So the test is for null.
  return cell.isValid() && !cell.isNull();
}

// Columns is the cell count of the longest row. Outside a table the result is a default
// THtmlTable.
THtmlTable TWebEngineHtmlEditor::CurrentTable() const {
  const QVariantMap table = fState.value(QStringLiteral("table")).toMap();
  THtmlTable t;
  if (table.isEmpty()) return t;
  t.Rows = table.value(QStringLiteral("rows")).toInt();
  t.Columns = table.value(QStringLiteral("columns")).toInt();
  t.Caption = table.value(QStringLiteral("caption")).toString();
  t.Attributes = TableAttributesFrom(AttributeMap(table.value(QStringLiteral("attributes"))));
  return t;
}

// The listed names are removed first and then the given values set, so an attribute left out of
// the values disappears. Attributes that are not in the list stay on the tag.
void TWebEngineHtmlEditor::SetTableAttributes(const THtmlTableAttributes& Attributes) {
  Run(QStringLiteral("qvtSetAttributes('table',%1,%2)")
          .arg(JsStringList(TableAttributeNames()), JsPairs(TableAttributeValues(Attributes))));
}

THtmlCellAttributes TWebEngineHtmlEditor::CurrentCell() const {
  return CellAttributesFrom(AttributeMap(fState.value(QStringLiteral("cell"))));
}

void TWebEngineHtmlEditor::SetCellAttributes(const THtmlCellAttributes& Attributes) {
  Run(QStringLiteral("qvtSetAttributes('td,th',%1,%2)")
          .arg(JsStringList(CellAttributeNames()), JsPairs(CellAttributeValues(Attributes))));
}

void TWebEngineHtmlEditor::InsertTable(int Rows, int Columns, const QString& Caption,
                                       const THtmlTableAttributes& Table, const THtmlCellAttributes& Cell) {
  // The new table is found by a marker of its own; the caret goes into its first cell.
  QString html = HtmlTableMarkup(Rows, Columns, Caption, Table, Cell);
  // Replaces the first six characters, so the markup has to begin with <table, without a blank or
  // anything else before it.
  html.replace(0, 6, QStringLiteral("<table data-qvt-new=\"1\""));
  // insertHTML does not tell what it inserted, hence the search by marker. The marker is taken off
  // before Run asks for the closing snapshot. Collapsing the range to its start puts the caret at
  // the beginning of the cell.
  Run(QStringLiteral("qvtCommand('insertHTML',%1);"
                     "var t=document.querySelector('table[data-qvt-new]');"
                     "if (t) { t.removeAttribute('data-qvt-new'); var c=t.querySelector('td');"
                     "  if (c) { var r=document.createRange(); r.selectNodeContents(c); r.collapse(true);"
                     "    var s=getSelection(); s.removeAllRanges(); s.addRange(r); } }")
          .arg(JsString(html)));
}

// The case numbers are the values of THtmlTableCommand, so reordering that enum changes what the
// commands do. Without a cell at the caret nothing happens. Inserting a column puts a cell after
// the caret's index in each row, or at the end of a shorter one: with index 2 and a row of one
// cell, min(3, 1) gives position 1. Merging adds the right neighbour's span, 1 + 2 = 3, and moves
// its contents over before deleting it. Splitting takes one from the span and adds a cell after
// it.
void TWebEngineHtmlEditor::TableCommand(THtmlTableCommand Command) {
  // The cell at the caret; new cells hold a blank so they can take the caret.
  Run(QStringLiteral(
          "var s=getSelection(); if (s.rangeCount) { var n=s.getRangeAt(0).startContainer;"
          " var c=(n.nodeType==1?n:n.parentElement).closest('td,th');"
          " if (c) { var r=c.parentElement, t=r.closest('table'), ci=c.cellIndex, ri=r.rowIndex, i, row, k;"
          "  var add=function(row, at){ row.insertCell(at).innerHTML='&nbsp;'; };"
          "  switch (%1) {"
          "   case 0: row=t.insertRow(ri+1); for (i=0;i<r.cells.length;i++) add(row,-1); break;"
          "   case 1: for (i=0;i<t.rows.length;i++) { row=t.rows[i]; add(row, Math.min(ci+1,row.cells.length)); } break;"
          "   case 2: add(r, ci+1); break;"
          "   case 3: t.deleteRow(ri); break;"
          "   case 4: for (i=0;i<t.rows.length;i++) if (t.rows[i].cells.length>ci) t.rows[i].deleteCell(ci); break;"
          "   case 5: r.deleteCell(ci); break;"
          "   case 6: k=r.cells[ci+1]; if (k) { c.colSpan=c.colSpan+k.colSpan;"
          "     while (k.firstChild) c.appendChild(k.firstChild); r.deleteCell(ci+1); } break;"
          "   case 7: if (c.colSpan>1) { c.colSpan=c.colSpan-1; add(r, ci+1); } break;"
          "  } } }")
          .arg(int(Command)));
}

namespace {

// Draws a wavy red line under each mark, over the browser view.
class TLiveMarksOverlay : public QWidget {
public:
  // Keeps a pointer to the editor's list and not a copy, so after the list changes a call of
  // update() is enough to show it.
  TLiveMarksOverlay(QWidget* View, const QList<QRect>* Marks) : QWidget(View), fMarks(Marks) {
    setObjectName(QStringLiteral("LiveSpellMarks"));
    // The overlay covers the whole view; without this it would take the clicks meant for the
    // document.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    View->installEventFilter(this);
    setGeometry(View->rect());
  }

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    // The overlay is in no layout, so it follows the size of the view by itself. Returning false
    // lets the view handle the event as usual.
    if (Watched == parentWidget() && Event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return false;
  }
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(QPen(Qt::red, 1));
    for (const QRect& r : *fMarks) {
      QPainterPath wave;
      const int y = r.bottom();
      wave.moveTo(r.left(), y);
      // Each step goes 2 pixels right and switches between y - 2 and y. For a mark with left 10
      // and bottom 20 the line runs from (10, 20) to (12, 18), then (14, 20), then (16, 18).
      for (int x = r.left(); x < r.right(); x += 2) wave.lineTo(x + 2, ((x - r.left()) / 2) % 2 ? y : y - 2);
      painter.drawPath(wave);
    }
  }

private:
  const QList<QRect>* fMarks;
};

}  // namespace

void TWebEngineHtmlEditor::SetLiveSpellChecker(TSpellChecker* Spell) {
  // Setting the same checker again would connect its signals twice, and each change would then
  // refresh the marks twice.
  if (Spell == fLiveSpell) return;
  if (fLiveSpell) disconnect(fLiveSpell, nullptr, this, nullptr);
  fLiveSpell = Spell;
  // Made at the first use and then kept. With a null checker it stays in place, and the refresh
  // below empties its marks.
  if (!fLiveOverlay) fLiveOverlay = new TLiveMarksOverlay(fView, &fLiveMarks);
  // Children of the view created after the overlay would otherwise lie over it and hide the marks.
  fLiveOverlay->raise();
  fLiveOverlay->show();
  if (Spell) {
    connect(Spell, &TSpellChecker::LiveOptionsChanged, this, &TWebEngineHtmlEditor::RefreshLiveMarks);
    connect(Spell, &TSpellChecker::WordsChanged, this, &TWebEngineHtmlEditor::RefreshLiveMarks);
    connect(Spell, &TSpellChecker::ConfigurationChanged, this, &TWebEngineHtmlEditor::RefreshLiveMarks);
  }
  RefreshLiveMarks();
}

QList<QRect> TWebEngineHtmlEditor::LiveSpellMarks() const { return fLiveMarks; }

// Works in two trips to the page: it fetches the texts of the text nodes, has the checker find the
// misspelled ranges, then asks for the rectangles of those ranges. The old marks stay visible
// until the second answer.
void TWebEngineHtmlEditor::RefreshLiveMarks() {
  // Counted up before the early return, so switching the checking off also cancels answers that
  // are still on their way. Of several quick calls, the last one's answer is used.
  const int request = ++fLiveRequest;
  if (!fLiveSpell || !fLiveSpell->LiveSpelling() || !fLoaded) {
    fLiveMarks.clear();
    if (fLiveOverlay) fLiveOverlay->update();
    return;
  }
  QPointer<TWebEngineHtmlEditor> self(this);
  fPage->runJavaScript(QStringLiteral("qvtSpellTexts()"), kWorld, [self, request](const QVariant& Texts) {
    // The checker is tested again, because it may have been taken away while the page was
    // answering.
    if (!self || request != self->fLiveRequest || !self->fLiveSpell) return;
    QStringList ranges;
    const QVariantList texts = Texts.toList();
    // The index i names the text node in the next script. Each node is checked by itself, so a
    // word with formatting inside it is seen in pieces. The script walks the nodes afresh and
    // skips ranges that no longer fit, as the text may have changed in between.
    for (int i = 0; i < texts.size(); ++i)
      for (const TWordRange& w : self->fLiveSpell->Misspellings(texts[i].toString()))
        ranges << QStringLiteral("[%1,%2,%3]").arg(i).arg(w.Start).arg(w.Length);
    self->fPage->runJavaScript(
        QStringLiteral("qvtSpellRects([%1])").arg(ranges.join(u',')), kWorld, [self, request](const QVariant& Rects) {
          if (!self || request != self->fLiveRequest) return;
          // The page measures in its own pixels and the overlay in those of the widget: at 150
          // percent a left edge of 10 is drawn at 15.
          const qreal zoom = self->fView->zoomFactor();
          self->fLiveMarks.clear();
          for (const QVariant& r : Rects.toList()) {
            const QVariantList v = r.toList();
            // A word broken across two lines gives two rectangles and so two marks. Rounding
            // outwards keeps the whole word covered.
            if (v.size() == 4)
              self->fLiveMarks << QRectF(v[0].toDouble() * zoom, v[1].toDouble() * zoom, v[2].toDouble() * zoom,
                                         v[3].toDouble() * zoom).toAlignedRect();
          }
          if (self->fLiveOverlay) self->fLiveOverlay->update();
        });
  });
}

#include "WebEngineHtmlEditor.moc"
