// Fonts and text on Qt.
//   FontHandle (intern the description) → Entry → QFont made on first use (Resolve):
//     family through the substitution table (CJK families as fallbacks), pixel size from the
//     height, no kerning
//   FontMetrics / TextWidth → QFontMetrics (widths cached per font)
//   DrawText → QPainter over the image (WrapImage), clipped to the region; the texts of one
//     paint context share one painter (TTextBatch) until EndTextBatch
//
// Pixel size: a negative height is the character height, which is Qt's pixel size; a
// positive height is the cell height (ascent + descent), scaled through the metrics of a
// large reference size. With DejaVu Sans, "MS Sans Serif" at -11 gives a cell of 13 pixels.
#include <QFont>
#include <QGlyphRun>
#include <QTextLayout>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QRegion>
#include <cmath>
#include <map>
#include <memory>
#include <unordered_map>

#include "platform/graphics/GraphicsBackend.h"
#include "platform/qt/QtApp.h"
#include "platform/qt/QtImage.h"
#include "platform/rtl/SysUtils.h"

namespace vesk::backend {

namespace {

struct TSubstitute {
    const char* Name;
    const char* Family;
};

// Windows family names and the installed families that stand in for them.
constexpr TSubstitute kSubstitutes[] = {
    {"MS Sans Serif", "DejaVu Sans"}, {"Microsoft Sans Serif", "DejaVu Sans"}, {"MS Shell Dlg", "DejaVu Sans"},
    {"MS Shell Dlg 2", "DejaVu Sans"}, {"Tahoma", "DejaVu Sans"},          {"Arial", "DejaVu Sans"},
    {"Segoe UI", "DejaVu Sans"},     {"Verdana", "DejaVu Sans"},           {"Helvetica", "DejaVu Sans"},
    {"System", "DejaVu Sans"},       {"Times New Roman", "DejaVu Serif"},  {"MS Serif", "DejaVu Serif"},
    {"Courier New", "DejaVu Sans Mono"}, {"Courier", "DejaVu Sans Mono"},  {"Consolas", "DejaVu Sans Mono"},
    {"Lucida Console", "DejaVu Sans Mono"}, {"Fixedsys", "DejaVu Sans Mono"}, {"Terminal", "DejaVu Sans Mono"},
};

// Families with the Chinese, Japanese and Korean glyphs that the DejaVu faces lack, in the order
// they are tried (scripts/setup installs the first).
constexpr const char* kScriptFallbacks[] = {"WenQuanYi Micro Hei", "WenQuanYi Zen Hei", "Noto Sans CJK SC",
                                            "Noto Sans CJK JP", "Droid Sans Fallback"};

// Makes the installed fallback families substitutes of the faces we map to, so that a text in
// another script finds its glyphs whatever the system's own fallback rules say.
void InstallScriptFallbacks() {
    static bool done = false;
    if (done) return;
    done = true;
    const QStringList installed = QFontDatabase::families();
    QStringList fallbacks;
    for (const char* family : kScriptFallbacks)
        if (installed.contains(QString::fromLatin1(family), Qt::CaseInsensitive)) fallbacks << QString::fromLatin1(family);
    if (fallbacks.isEmpty()) return;
    for (const char* face : {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono"})
        QFont::insertSubstitutions(QString::fromLatin1(face), fallbacks);
}

struct TEntry {
    TFontDesc Desc;
    std::unique_ptr<QFont> Font;
    std::unique_ptr<QFontMetrics> Metrics;
    TTextMetric TM;
    std::unordered_map<String, Integer> Widths;
    std::unordered_map<String, QList<QGlyphRun>> Runs[2];  // shaped text, left to right / right to left
};

struct TRegistry {
    std::vector<std::unique_ptr<TEntry>> Entries;  // handle = index + 1
    std::map<String, HFONT> ByKey;
};

TRegistry& Registry() {
    static TRegistry* r = new TRegistry;  // used until exit, also by late static destructors
    return *r;
}

String Key(const TFontDesc& d) {
    return d.Name + '\x1f' + IntToStr(d.Height) + '\x1f' + IntToStr(int64_t(d.Style.Mask())) + '\x1f' +
           IntToStr(d.Charset) + '\x1f' + IntToStr(d.Pitch) + '\x1f' + IntToStr(d.Orientation);
}

TEntry& Resolve(HFONT h) {
    TRegistry& r = Registry();
    if (h == 0 || h > r.Entries.size()) h = TFont().GetHandle();
    TEntry& e = *r.Entries[h - 1];
    if (e.Font) return e;
    EnsureQtApplication();
    InstallScriptFallbacks();
    auto f = std::make_unique<QFont>(QString::fromStdString(ResolvedFamily(e.Desc.Name, e.Desc.Pitch)));
    f->setKerning(false);
    f->setHintingPreference(QFont::PreferFullHinting);
    f->setBold(e.Desc.Style.Contains(fsBold));
    f->setItalic(e.Desc.Style.Contains(fsItalic));
    f->setUnderline(e.Desc.Style.Contains(fsUnderline));
    f->setStrikeOut(e.Desc.Style.Contains(fsStrikeOut));
    if (e.Desc.Pitch == fpFixed) f->setFixedPitch(true);
    int px = 11;
    if (e.Desc.Height < 0) px = -e.Desc.Height;
    else if (e.Desc.Height > 0) {
        QFont ref(*f);
        ref.setPixelSize(100);
        const QFontMetricsF m(ref);
        px = std::max(1, static_cast<int>(std::lround(e.Desc.Height * 100.0 / (m.ascent() + m.descent()))));
    }
    f->setPixelSize(px);
    e.Metrics = std::make_unique<QFontMetrics>(*f);
    const QFontMetrics& m = *e.Metrics;
    TTextMetric& tm = e.TM;
    tm.tmAscent = m.ascent();
    tm.tmDescent = m.descent();
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = std::max(0, tm.tmHeight - px);
    tm.tmExternalLeading = std::max(0, m.leading());
    tm.tmAveCharWidth = m.horizontalAdvance(QLatin1Char('x'));
    tm.tmMaxCharWidth = m.maxWidth();
    tm.tmWeight = f->bold() ? 700 : 400;
    tm.tmOverhang = 0;
    tm.tmItalic = f->italic() ? 1 : 0;
    tm.tmUnderlined = f->underline() ? 1 : 0;
    tm.tmStruckOut = f->strikeOut() ? 1 : 0;
    tm.tmPitchAndFamily = QFontInfo(*f).fixedPitch() ? 0 : 1;  // bit 0 set: variable pitch
    tm.tmCharSet = e.Desc.Charset;
    e.Font = std::move(f);
    return e;
}

// QImage views of the images text is drawn on. A QImage keeps its paint engine, which is
// costly to set up, so views are reused while an image keeps its buffer and size. A view is
// only a description of memory (address, size), so an entry for a buffer that was freed and
// reused at the same address with the same size still describes it correctly.
QImage& PaintTarget(TRasterImage& image) {
    struct TView {
        const void* Bits;
        Integer W, H;
        QImage Image;
    };
    static std::vector<TView>* views = new std::vector<TView>;
    for (size_t i = 0; i < views->size(); ++i) {
        TView& v = (*views)[i];
        if (v.Bits == image.Bits() && v.W == image.Width() && v.H == image.Height()) {
            if (i > 0) std::swap((*views)[i], (*views)[0]);  // most recent first
            return (*views)[0].Image;
        }
    }
    if (views->size() >= 8) views->pop_back();
    views->insert(views->begin(), TView{image.Bits(), image.Width(), image.Height(), WrapImage(image)});
    return views->front().Image;
}

// Shaping is the costly part of drawing text, and a grid draws the same texts again and
// again; the glyph runs of a text are kept per font (positions relative to the text's
// top-left corner).
const QList<QGlyphRun>& Shaped(TEntry& e, const String& text, bool rtl) {
    auto& cache = e.Runs[rtl ? 1 : 0];
    auto it = cache.find(text);
    if (it != cache.end()) return it->second;
    QTextLayout layout(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), *e.Font);
    QTextOption option;
    option.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setLineWidth(1e6);
        line.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
    QList<QGlyphRun> runs = layout.glyphRuns();
    // One layout in a wide line: the text starts at 0 whichever its direction once its runs move
    // by where the line put its left end.
    const qreal left = line.isValid() ? line.naturalTextRect().left() : 0;
    if (left != 0)
        for (QGlyphRun& run : runs) {
            QList<QPointF> at = run.positions();
            for (QPointF& p : at) p.rx() -= left;
            run.setPositions(at);
        }
    if (cache.size() > 4096) cache.clear();
    return cache.emplace(text, std::move(runs)).first->second;
}

}  // namespace

String ResolvedFamily(const String& name, TFontPitch pitch) {
    for (const TSubstitute& s : kSubstitutes)
        if (SameText(name, s.Name)) return s.Family;
    if (name.empty() || SameText(name, "Default")) return pitch == fpFixed ? "DejaVu Sans Mono" : "DejaVu Sans";
    return name;
}

HFONT FontHandle(const TFontDesc& desc) {
    TRegistry& r = Registry();
    const String key = Key(desc);
    auto it = r.ByKey.find(key);
    if (it != r.ByKey.end()) return it->second;
    auto e = std::make_unique<TEntry>();
    e->Desc = desc;
    r.Entries.push_back(std::move(e));
    const HFONT h = r.Entries.size();
    r.ByKey.emplace(key, h);
    return h;
}

const TFontDesc& FontDescription(HFONT font) {
    TRegistry& r = Registry();
    if (font == 0 || font > r.Entries.size()) font = TFont().GetHandle();
    return r.Entries[font - 1]->Desc;
}

TTextMetric FontMetrics(HFONT font) { return Resolve(font).TM; }

Integer TextWidth(HFONT font, const String& text, bool) {
    if (text.empty()) return 0;
    TEntry& e = Resolve(font);
    auto it = e.Widths.find(text);
    if (it != e.Widths.end()) return it->second;
    const Integer w = e.Metrics->horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    if (e.Widths.size() > 8192) e.Widths.clear();
    e.Widths.emplace(text, w);
    return w;
}

namespace {
// The painter of the open text batch: one per paint message rather than one per text.
struct TTextBatch {
    const void* Key = nullptr;
    const void* Bits = nullptr;
    Integer W = 0, H = 0;
    QPainter Painter;
    HFONT Font = 0;
    TColorRef Color = 0xFFFFFFFF;  // none yet
};

int64_t GPaintersBegun = 0;

TTextBatch& OpenBatch() {
    static TTextBatch* batch = new TTextBatch;  // used until exit
    return *batch;
}

void Prepare(QPainter& p, const TRegion& clip) {
    const auto& rects = clip.GetRects();
    if (rects.size() == 1) {
        const TRect& r = rects.front();
        p.setClipRect(QRect(r.Left, r.Top, r.Width(), r.Height()));
        return;
    }
    QRegion region;
    for (const TRect& r : rects) region += QRect(r.Left, r.Top, r.Width(), r.Height());
    p.setClipRegion(region);
}

void Draw(QPainter& p, TEntry& e, Integer x, Integer y, const String& text, const QColor& c, bool rtl,
          Integer underlineIndex) {
    for (const QGlyphRun& run : Shaped(e, text, rtl)) p.drawGlyphRun(QPointF(x, y), run);
    if (underlineIndex >= 0 && underlineIndex < static_cast<Integer>(text.size()) && !rtl) {
        const QString before = QString::fromUtf8(text.data(), underlineIndex);
        const Integer len = Utf8CharSize(text, static_cast<size_t>(underlineIndex));
        const QString ch = QString::fromUtf8(text.data() + underlineIndex, len);
        const Integer ux = x + e.Metrics->horizontalAdvance(before);
        const Integer uw = e.Metrics->horizontalAdvance(ch);
        p.fillRect(QRect(ux, y + e.TM.tmAscent + 1, std::max(1, uw), 1), c);
    }
}
}  // namespace

int64_t TextPaintersBegun() { return GPaintersBegun; }

void EndTextBatch(const void* batch) {
    TTextBatch& b = OpenBatch();
    if (!b.Key || (batch && batch != b.Key)) return;
    if (b.Painter.isActive()) b.Painter.end();
    b.Key = nullptr;
    b.Bits = nullptr;
}

void DrawText(TRasterImage& image, HFONT font, Integer x, Integer y, const String& text, TColorRef color,
              const TRegion& clip, bool rtl, Integer underlineIndex, const void* batch) {
    if (text.empty() || clip.IsEmpty() || image.Empty()) return;
    TEntry& e = Resolve(font);
    const QColor c(GetRValue(color), GetGValue(color), GetBValue(color));
    TTextBatch& b = OpenBatch();
    const bool same = batch && b.Key == batch && b.Bits == image.Bits() && b.W == image.Width() && b.H == image.Height();
    // Only one painter may work on an image: whatever is open ends before another begins.
    if (!same) EndTextBatch(nullptr);
    if (!batch) {
        QPainter p(&PaintTarget(image));
        ++GPaintersBegun;
        Prepare(p, clip);
        p.setFont(*e.Font);
        p.setPen(c);
        Draw(p, e, x, y, text, c, rtl, underlineIndex);
        return;
    }
    if (!same) {
        b.Painter.begin(&PaintTarget(image));
        ++GPaintersBegun;
        b.Key = batch;
        b.Bits = image.Bits();
        b.W = image.Width();
        b.H = image.Height();
        b.Font = 0;
        b.Color = 0xFFFFFFFF;
    }
    QPainter& p = b.Painter;
    Prepare(p, clip);
    if (b.Font != font) {
        p.setFont(*e.Font);
        b.Font = font;
    }
    if (b.Color != color) {
        p.setPen(c);
        b.Color = color;
    }
    Draw(p, e, x, y, text, c, rtl, underlineIndex);
}

}  // namespace vesk::backend
