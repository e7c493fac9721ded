// Renders every block kind the renderer knows into one contact sheet, each picture
// with its captions and its description under it, to review the art at a glance.
// Usage: contactsheet [output.png]
#include "editor/descriptions.h"
#include "editor/grid.h"
#include "editor/model.h"
#include "editor/renderer.h"

#include "common/units.h"

#include <QGuiApplication>
#include <QPainter>

#include <cstdio>
#include <vector>

using namespace editor;
using namespace program;

namespace {

// Result is always 3; Arg1 and Arg2 default to 1 and 2, and text is read as UTF-8.
GrafoRecord kind(int t, int st, int v, int a1 = 1, int a2 = 2, const char *text = "")
{
    GrafoRecord r;
    r.Type = uint8_t(t);
    r.Subtype = uint8_t(st);
    r.Variant = uint8_t(v);
    r.Arg1 = int16_t(a1);
    r.Arg2 = int16_t(a2);
    r.Result = 3;
    r.Text = QString::fromUtf8(text);
    return r;
}

// Gives one record per kind, grouped by types 10..17, and ends with a 0/0/10 record. The loops add
// the variant pairs that several subtypes share.
std::vector<GrafoRecord> everyKind()
{
    std::vector<GrafoRecord> k = {
        kind(10, 10, 10, 0, 0, "AB"), kind(10, 11, 10, 0, 0, "A"), kind(10, 12, 10), kind(10, 13, 10),
        kind(10, 14, 10), kind(10, 15, 10), kind(10, 16, 10, 3, 0, "Camino"), kind(10, 17, 10, 0, 0, "B"),
        kind(11, 10, 10, 1), kind(11, 10, 12), kind(11, 10, 13), kind(11, 11, 10, 2),
        kind(11, 11, 11, 0, 0, "10101"), kind(11, 11, 12, 0, 0, "1100"), kind(11, 11, 13, 0, 0, "0011"),
        kind(11, 12, 10, 32), kind(11, 12, 11, 100, 440), kind(11, 12, 14, 3, 0, "Melodia"),
        kind(11, 12, 16), kind(11, 12, 17), kind(11, 13, 10, 4, 1), kind(11, 13, 15),
        kind(12, 10, 10, 1), kind(12, 10, 11, 2), kind(12, 11, 10, 3), kind(12, 12, 10, 4),
        kind(12, 12, 12, 5), kind(12, 13, 10, 1), kind(12, 13, 13, 2), kind(12, 14, 12, 3),
        kind(13, 10, 10, 5), kind(13, 11, 10, 25), kind(13, 17, 10, 50), kind(13, 18, 10, 500),
        kind(13, 10, 11, 1), kind(13, 11, 11, 2), kind(13, 17, 11, 3), kind(13, 18, 11, 4),
    };
    for (int st = 12; st <= 16; ++st) {
        k.push_back(kind(13, st, 12));
        k.push_back(kind(13, st, 13));
    }
    for (int st = 10; st <= 14; ++st) {
        k.push_back(kind(14, st, 11, 1, 7));
        k.push_back(kind(14, st, 12, 2, 3));
    }
    k.push_back(kind(14, 15, 11, 9, 4));
    k.push_back(kind(14, 15, 12, 1, 5));
    k.push_back(kind(14, 15, 13, 1, 2));
    for (int t : {15, 16}) {
        for (int st = 10; st <= 15; ++st) {
            k.push_back(kind(t, st, 10, 1, 100, "SI"));
            k.push_back(kind(t, st, 11, 2, 3, "SI"));
        }
        // Subtypes 16..21 of types 15 and 16 appear in variant 10 only.
        for (int st = 16; st <= 21; ++st)
            k.push_back(kind(t, st, 10, 4, 0, "SI"));
    }
    k.push_back(kind(17, 10, 10, 0, 0, "Inicio"));
    k.push_back(kind(17, 11, 10, 0, 0, "Etiqueta"));
    k.push_back(kind(17, 12, 10, 0, 0, "Etiqueta"));
    k.push_back(kind(17, 13, 10, 0, 0, "Sub1"));
    k.push_back(kind(17, 14, 10, 0, 0, "Sub1"));
    k.push_back(kind(17, 15, 10));
    k.push_back(kind(17, 16, 12));
    k.push_back(kind(0, 0, 10));
    return k;
}

// Caption geometry is in twips on the editor grid. Subtracting cellLeft(0) and cellTop(0) makes it
// relative to the first cell before conversion, and the result is moved onto this tile. A hidden
// caption draws nothing, and the fill colour is read as BGR.
void drawCaption(QPainter &p, const CaptionLayout &c, QPoint origin)
{
    if (!c.visible)
        return;
    const QRect r = common::twipsRect(c.left - cellLeft(0), c.top - cellTop(0), c.width, c.height).translated(origin);
    p.fillRect(r, common::bgrColor(c.background));
    if (c.border) {
        p.setPen(Qt::black);
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    p.setPen(Qt::black);
    p.drawText(r, Qt::AlignCenter, c.text);
}

} // namespace

int main(int argc, char **argv)
{
    // It only draws into a file: no display needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("contact_sheet.png");
    resetEditorState();
    const std::vector<GrafoRecord> kinds = everyKind();
    // A tile is 190 pixels wide and 119 + 70 pixels tall. rows rounds up, so 100 kinds in 10
    // columns need 10 rows and 101 need 11.
    constexpr int columns = 10, tileW = 190, tileH = 119 + 70, margin = 8;
    const int rows = int(kinds.size() + columns - 1) / columns;
    QImage sheet(columns * tileW + margin, rows * tileH + margin, QImage::Format_RGB32);
    sheet.fill(QColor(0xE8, 0xE8, 0xE8));
    QPainter p(&sheet);
    QFont caption = p.font();
    caption.setBold(true);
    caption.setPixelSize(10);
    QFont small = p.font();
    small.setPixelSize(9);
    for (size_t i = 0; i < kinds.size(); ++i) {
        // Each kind passes through the single shared editor state. It is copied into GrafoBuffer,
        // rendered, and given to BuildGrafoHelp before its captions and Description are read back
        // below, so this order must hold.
        EditorState &s = ed();
        s.GrafoBuffer = kinds[i];
        const int r = RenderGrafo(false);
        BuildGrafoHelp(s.GrafoBuffer);
        // The picture is centred across the tile width, at the top of its tile.
        const QPoint origin(margin + int(i % columns) * tileW + (tileW - kPictureWidth) / 2,
                            margin + int(i / columns) * tileH);
        // A zero result from RenderGrafo picks the blank cell picture; any other value indexes
        // imlstTemp.
        p.drawImage(origin, r ? s.imlstTemp.at(r) : blankCellPicture());
        p.setFont(caption);
        const CellCaptions c = captionLayout(s.GrafoBuffer, 0);
        drawCaption(p, c.one, origin);
        drawCaption(p, c.two, origin);
        p.setFont(small);
        p.setPen(Qt::black);
        // The description sits 2 pixels below the picture in a word-wrapped box 64 pixels tall,
        // prefixed by Type/Subtype/Variant.
        const QRect text(margin + int(i % columns) * tileW, origin.y() + kPictureHeight + 2, tileW - 6, 64);
        p.drawText(text, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                   QStringLiteral("%1/%2/%3 ").arg(kinds[i].Type).arg(kinds[i].Subtype).arg(kinds[i].Variant) +
                       s.GrafoBuffer.Description);
    }
    p.end();
    // A failed save is reported on stderr and the tool exits with 1.
    if (!sheet.save(out)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
        return 1;
    }
    std::printf("%zu block kinds written to %s\n", kinds.size(), qPrintable(out));
    return 0;
}
