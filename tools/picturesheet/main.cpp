// picturesheet [output folder] [--scale N]
// Writes <list>.png for every picture list (each picture with its index under it) and
// composed.png with sample blocks stacked from their layers, captions drawn over them as
// the workspace draws its labels.
#include "pictures/imagelist.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

// Lays the list's pictures out row by row in a grey sheet about 1400 pixels wide at most. For a
// 16x16 list at scale 2, each picture is 32x32, a cell is max(32, 28) + 8 = 40 wide and 32 + 16 +
// 8 = 56 high, giving up to 35 columns. The minimum of 28 keeps room for the index under very
// small pictures.
QImage contactSheet(const pictures::ImageList &list, int scale)
{
    const QSize pic = list.size() * scale;
    const int pad = 8, label = 16;
    const int cellW = std::max(pic.width(), 28) + pad, cellH = pic.height() + label + pad;
    // At least one column, even when one cell is wider than 1400 or the list is empty. An empty
    // list gives zero rows and a sheet only pad high.
    const int cols = std::max(1, std::min(list.count(), 1400 / cellW));
    const int rows = (list.count() + cols - 1) / cols;
    QImage sheet(cols * cellW + pad, rows * cellH + pad, QImage::Format_ARGB32);
    sheet.fill(QColor(0xE6, 0xE9, 0xEC));
    QPainter p(&sheet);
    QFont f = p.font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    for (int i = 1; i <= list.count(); ++i) {
        // Indices are 1-based, so i - 1 gives the slot: with 35 columns, picture 36 lands in
        // column 0 of the second row.
        const int x = pad + ((i - 1) % cols) * cellW, y = pad + ((i - 1) / cols) * cellH;
        // A white ground under each picture, so its transparent pixels read as white against the
        // grey sheet.
        p.fillRect(x, y, pic.width(), pic.height(), Qt::white);
        p.drawImage(QRect(QPoint(x, y), pic), list.image(i));
        p.setPen(QColor(0x60, 0x60, 0x60));
        // The frame sits one pixel outside the picture, so it never covers the picture's edge
        // pixels.
        p.drawRect(x - 1, y - 1, pic.width() + 1, pic.height() + 1);
        p.drawText(QRect(x, y + pic.height(), pic.width(), label), Qt::AlignCenter, QString::number(i));
    }
    return sheet;
}

// One picture to draw, named by its list and its 1-based index in that list.
struct Layer {
    const char *list;
    int index;
};

// Chooses a caption's ground and frame in composedSheet: NameYellow and NameGreen get a tinted
// ground, the rest white, and only Name gets a black frame.
enum class Tag { Value, Name, NameYellow, NameGreen, Plain };

// Coordinates are relative to the block's top-left corner and become pixels by division by 15.
struct Caption {
    int top, left;  // twips, as the renderer gives them
    int w, h;       // twips
    Tag tag;
    const char *text;
};

// One composed block: its layers and the texts drawn over them.
struct Sample {
    std::vector<Layer> bottomToTop;
    std::vector<Caption> captions;
};

// Stacks given bottom to top, as the merges of each kind leave them.
std::vector<Sample> samples()
{
    // Short names for the picture lists the layers below refer to.
    const char *F = "imlstGrafosFrame", *M = "imlstGrafosMotores", *S = "imlstGrafosSalidas",
               *E = "imlstGrafosEntradas", *W = "imlstGrafosEsperas", *C = "imlstGrafosCalculos",
               *D = "imlstGrafosDecisiones", *J = "imlstGrafosSaltos", *X = "imlstGrafosEspecial";
    const Caption motorSet{1440, 360, 450, 240, Tag::Name, "AB"};
    return {
        {{{F, 2}, {M, 1}}, {motorSet}},
        {{{F, 2}, {M, 2}}, {{1440, 360, 450, 240, Tag::Name, "A"}}},
        {{{F, 1}, {M, 3}}, {}},
        {{{F, 1}, {M, 6}}, {}},
        {{{F, 1}, {M, 7}}, {}},
        {{{F, 2}, {M, 8}}, {{1440, 360, 450, 240, Tag::Name, "B"}}},
        {{{C, 1}, {F, 1}, {S, 4}}, {}},
        {{{S, 1}, {F, 1}, {S, 4}}, {}},
        {{{S, 5}, {S, 5}, {F, 1}}, {{240, 100, 450, 240, Tag::Plain, "5"}}},
        {{{S, 1}, {S, 5}, {F, 2}}, {{1440, 360, 450, 240, Tag::Name, "AC"}}},
        {{{C, 4}, {S, 5}, {F, 1}}, {}},
        {{{F, 2}, {S, 10}}, {{1440, 150, 850, 255, Tag::Name, "440Hz"}}},
        {{{C, 32}, {F, 1}, {S, 6}}, {}},
        {{{F, 1}, {S, 7}}, {}},
        {{{F, 1}, {S, 9}}, {}},
        {{{C, 3}, {F, 1}, {S, 11}}, {}},
        {{{F, 1}, {S, 12}}, {}},
        {{{E, 1}, {F, 1}, {C, 28}}, {}},
        {{{E, 7}, {F, 1}, {C, 31}}, {}},
        {{{F, 1}, {W, 1}}, {{300, 200, 375, 195, Tag::Value, "5"}}},
        {{{W, 5}, {F, 1}, {W, 2}}, {}},
        {{{F, 3}, {W, 8}}, {}},
        {{{F, 4}, {W, 9}}, {}},
        {{{C, 6}, {F, 1}, {C, 11}}, {{700, 550, 375, 195, Tag::Value, "5"}}},
        {{{F, 1}, {C, 12}, {C, 7}, {C, 18}}, {}},
        {{{F, 1}, {C, 30}}, {{240, 360, 375, 195, Tag::Value, "100"}}},
        {{{C, 25}, {F, 1}, {C, 27}}, {}},
        {{{C, 26}, {F, 1}, {C, 29}}, {}},
        {{{F, 5}, {D, 1}, {D, 18}},
         {{1460, 240, 855, 255, Tag::Name, "Vuelta"}, {690, 340, 375, 195, Tag::Value, "5"}}},
        {{{F, 6}, {D, 2}, {D, 8}, {D, 16}}, {{1460, 240, 855, 255, Tag::Name, "Fin"}}},
        {{{F, 5}, {D, 11}}, {{1460, 240, 855, 255, Tag::Name, "Luz"}}},
        {{{F, 5}, {D, 26}}, {{1460, 240, 855, 255, Tag::Name, "Otra"}}},
        {{{J, 1}}, {{1240, 90, 855, 255, Tag::NameYellow, "Inicio"}}},
        {{{J, 2}}, {{1240, 90, 855, 255, Tag::NameYellow, "Vuelta"}}},
        {{{J, 3}}, {{1440, 160, 855, 255, Tag::Name, "Vuelta"}}},
        {{{J, 4}}, {{1240, 90, 855, 255, Tag::NameGreen, "Giro"}}},
        {{{J, 5}}, {{1440, 160, 855, 255, Tag::Name, "Giro"}}},
        {{{J, 6}}, {}},
        {{{J, 7}}, {}},
        {{{X, 1}}, {}},
    };
}

// Draws the samples in rows of ten 95x119 cells with 10 pixels between them. With the 40 samples
// below that gives 4 rows, a sheet of 1060 x 526 at scale 1, with both sides multiplied by the
// scale.
QImage composedSheet(int scale)
{
    const auto all = samples();
    const QSize block(95, 119);
    const int pad = 10, cols = 10;
    const int rows = (static_cast<int>(all.size()) + cols - 1) / cols;
    QImage sheet((cols * (block.width() + pad) + pad) * scale, (rows * (block.height() + pad) + pad) * scale,
                 QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    // Everything after this is drawn in unscaled units, so pictures are enlarged pixel by pixel
    // and captions keep their places on the blocks.
    p.scale(scale, scale);
    QFont f = p.font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    for (size_t i = 0; i < all.size(); ++i) {
        const QPoint at(pad + static_cast<int>(i % cols) * (block.width() + pad),
                        pad + static_cast<int>(i / cols) * (block.height() + pad));
        // Each layer is drawn at its own size at the cell's corner, in order, so a later layer
        // covers an earlier one where it is opaque.
        for (const Layer &l : all[i].bottomToTop)
            p.drawImage(at, pictures::imageList(QString::fromLatin1(l.list)).image(l.index));
        for (const Caption &c : all[i].captions) {
            // Twips to pixels at 15 per pixel: the caption {1440, 360, 450, 240} becomes a 30x16
            // rectangle at (24, 96) in the cell.
            const QRect r(at.x() + c.left / 15, at.y() + c.top / 15, c.w / 15, c.h / 15);
            const QColor back = c.tag == Tag::NameYellow ? QColor(0xFF, 0xFF, 0xC0)
                                : c.tag == Tag::NameGreen ? QColor(0xC0, 0xFF, 0xC0)
                                                          : QColor(Qt::white);
            p.fillRect(r, back);
            if (c.tag == Tag::Name) {
                p.setPen(Qt::black);
                // Shrunk by one pixel so the frame's right and bottom lines fall inside r.
                p.drawRect(r.adjusted(0, 0, -1, -1));
            }
            p.setPen(Qt::black);
            p.drawText(r, Qt::AlignCenter, QString::fromLatin1(c.text));
        }
    }
    return sheet;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString out = QStringLiteral("picturesheets");
    int scale = 1;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        // A scale that is not a number reads as 0 and is clamped to 1. Any other argument replaces
        // the output folder, so the last one given wins.
        if (args[i] == QLatin1String("--scale") && i + 1 < args.size())
            scale = std::clamp(args[++i].toInt(), 1, 4);
        else
            out = args[i];
    }
    QDir().mkpath(out);
    QTextStream cout(stdout);
    QStringList names = pictures::listNames();
    // Sorted so the sheets and the printed lines come in the same order on every run.
    names.sort();
    bool ok = true;
    for (const QString &name : names) {
        const auto &list = pictures::imageList(name);
        const QString file = QDir(out).filePath(name + QStringLiteral(".png"));
        // The save runs before the && so every sheet is still written after one fails.
        ok = contactSheet(list, scale).save(file) && ok;
        // One tab-separated line per list: its name, picture count and picture size.
        cout << name << '\t' << list.count() << '\t' << list.size().width() << 'x' << list.size().height() << '\n';
    }
    ok = composedSheet(scale).save(QDir(out).filePath(QStringLiteral("composed.png"))) && ok;
    cout << "written to " << QDir(out).absolutePath() << '\n';
    return ok ? 0 : 1;
}
