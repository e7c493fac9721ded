/*
 * Checks the picture lists the loader provides against the kLists table: each list's size and
 * count, that no picture is empty and each has a transparent corner, and that every bitmap equals
 * its SVG drawn now at the list size. The block-layer tests pick pictures by inclusive index
 * ranges and count pixels where an upper and a lower picture are both mostly opaque, which must be
 * none. Indexes run from 1. Index 0, indexes past the end and unknown list names all give null
 * pictures or an empty list.
 */
#include "pictures/imagelist.h"
#include "pictures/listtable.h"
#include "svgrender.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSet>

#include <vector>

using pictures::imageList;

namespace {

// One row per list; count is both the list's expected count() and the highest index any control
// uses.
struct ListCase {
    const char *name;
    QSize size;
    int count;
};

// Every list, the size its controls expect and the highest index any control uses.
const ListCase kLists[] = {
    {"imlstGrafosFrame", {95, 119}, 6},
    {"imlstGrafosMotores", {95, 119}, 8},
    {"imlstGrafosSalidas", {95, 119}, 12},
    {"imlstGrafosEntradas", {95, 119}, 8},
    {"imlstGrafosEsperas", {95, 119}, 14},
    {"imlstGrafosCalculos", {95, 119}, 32},
    {"imlstGrafosDecisiones", {95, 119}, 26},
    {"imlstGrafosSaltos", {95, 119}, 7},
    {"imlstGrafosEspecial", {95, 119}, 3},
    {"imlstMotores", {65, 65}, 18},
    {"imlstSalidas", {65, 65}, 12},
    {"imlstEntradas", {65, 65}, 12},
    {"imlstEsperas", {65, 65}, 14},
    {"imlstCalculo", {65, 65}, 8},
    {"imlstDecisiones", {65, 65}, 14},
    {"imlstSaltos", {65, 65}, 16},
    {"imlstTeclas", {48, 18}, 31},
    {"imlstToolBar", {32, 32}, 17},
    {"imlstRobotCenter", {144, 96}, 6},
    {"imlstRobotCentSmall", {144, 48}, 7},
    {"imgTarvokMode", {48, 48}, 2},
    {"imlstMenuScreen", {64, 64}, 9},
    {"imlstMisc", {346, 40}, 1},
    {"imlstIntro", {400, 260}, 2},
    {"application", {256, 256}, 1},
};

// Counts pixels with alpha above 128, so faint anti-aliased edges don't count; a picture needs
// more than 40 such pixels to pass as not empty.
int opaquePixels(const QImage &img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += qAlpha(img.pixel(x, y)) > 128;
    return n;
}

// Pixels where both pictures are mostly opaque: the upper one would hide the lower one there.
int hiddenPixels(const QImage &upper, const QImage &lower)
{
    // Walks the upper picture's size and reads the lower one at the same place, so both must be
    // the same size; every case below draws from lists of 95x119.
    int n = 0;
    for (int y = 0; y < upper.height(); ++y)
        for (int x = 0; x < upper.width(); ++x)
            n += qAlpha(upper.pixel(x, y)) > 128 && qAlpha(lower.pixel(x, y)) > 128;
    return n;
}

} // namespace

TEST(PictureLists, EveryListHasItsCountAndSizeAndNoEmptyPicture)
{
    QSet<QString> tested;
    for (const ListCase &c : kLists) {
        SCOPED_TRACE(c.name);
        tested.insert(QString::fromLatin1(c.name));
        const auto &list = imageList(QString::fromLatin1(c.name));
        EXPECT_EQ(list.size(), c.size);
        // ASSERT ends the whole test on a wrong count, so the pictures of that list and of every
        // later list are left unchecked.
        ASSERT_EQ(list.count(), c.count);
        for (int i = 1; i <= list.count(); ++i) {
            SCOPED_TRACE(i);
            const QImage img = list.image(i);
            // Stops before reading pixel (0, 0) of a picture of the wrong size or a null one.
            ASSERT_EQ(img.size(), c.size);
            EXPECT_GT(opaquePixels(img), 40) << "empty picture";
            // Drawn on a transparent background, so layers and buttons compose by alpha.
            EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
        }
    }
    // A list added to the loader must be added here too.
    const QStringList known = pictures::listNames();
    // Compares name sets both ways. A list the loader knows but kLists lacks fails here. An
    // unknown name in kLists already fails above with count 0.
    EXPECT_EQ(QSet<QString>(known.begin(), known.end()), tested);
}

// The bitmaps are made at build time; they must be exactly what drawing their SVGs now gives.
TEST(PictureLists, EveryPictureIsItsSvgDrawnAtTheListSize)
{
    // Each picture's source is <list name>/<index>.svg under this folder, e.g. imlstMotores/3.svg.
    const QDir source(QStringLiteral(TARVOK_PICTURES));
    for (const ListCase &c : kLists) {
        SCOPED_TRACE(c.name);
        const auto &list = imageList(QString::fromLatin1(c.name));
        ASSERT_EQ(list.count(), c.count);
        for (int i = 1; i <= list.count(); ++i) {
            SCOPED_TRACE(i);
            QImage drawn = renderSvg(source.filePath(QStringLiteral("%1/%2.svg").arg(c.name).arg(i)), c.size);
            // Lists whose spec has a mask colour get that exact colour made transparent, as the
            // loader does, so the drawn image is compared with what the list holds.
            for (const pictures::ListSpec &spec : pictures::kListSpecs)
                if (QLatin1String(spec.name) == QLatin1String(c.name) && spec.mask)
                    pictures::clearMaskColour(drawn, spec.mask);
            // The QImage comparison is exact, so a single pixel that differs fails it.
            EXPECT_TRUE(list.image(i) == drawn);
        }
    }
    const QString icon = source.filePath(QStringLiteral("application/1.svg"));
    // Every icon side the application offers must match the SVG drawn at that side. The pixmap is
    // converted to premultiplied ARGB32 before the exact comparison.
    for (int side : pictures::kApplicationIconSides) {
        SCOPED_TRACE(side);
        const QImage shown = pictures::applicationIcon().pixmap(QSize(side, side)).toImage();
        EXPECT_TRUE(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied) == renderSvg(icon, QSize(side, side)));
    }
}

// Index 0, count() + 1 and -1 are all outside the list. An unknown name gives a list with count 0
// and a size that is not valid.
TEST(PictureLists, IndexesOutsideTheListAndUnknownNamesGiveNothing)
{
    const auto &frames = imageList(QStringLiteral("imlstGrafosFrame"));
    EXPECT_TRUE(frames.image(0).isNull());
    EXPECT_TRUE(frames.image(frames.count() + 1).isNull());
    EXPECT_TRUE(frames.pixmap(-1).isNull());
    EXPECT_EQ(imageList(QStringLiteral("imlstNoSuchList")).count(), 0);
    EXPECT_TRUE(imageList(QStringLiteral("imlstNoSuchList")).image(1).isNull());
    EXPECT_FALSE(pictures::listSize(QStringLiteral("imlstNoSuchList")).isValid());
}

namespace {

// An inclusive range of indexes in one list; {S, 4, 6} is indexes 4, 5 and 6.
struct Pick {
    const char *list;
    int first, last;
};

// Expands the ranges in order. {{S, 4, 6}, {S, 11, 11}} gives four images, S 4, 5, 6 and 11.
std::vector<QImage> pick(std::initializer_list<Pick> picks)
{
    std::vector<QImage> out;
    for (const Pick &p : picks)
        for (int i = p.first; i <= p.last; ++i)
            out.push_back(imageList(QString::fromLatin1(p.list)).image(i));
    return out;
}

// Every picture in upper is checked against every picture in lower.
struct LayerCase {
    const char *what;
    std::vector<QImage> upper, lower;
};

} // namespace

// Block pictures are stacks: every mark keeps to its own region, so a layer composed over
// another never hides it.
TEST(BlockLayers, UpperLayersLeaveTheLowerLayersVisible)
{
    const char *F = "imlstGrafosFrame", *S = "imlstGrafosSalidas", *E = "imlstGrafosEntradas",
               *W = "imlstGrafosEsperas", *C = "imlstGrafosCalculos", *D = "imlstGrafosDecisiones";
    // Some groups appear in both orders, such as the operator against the frame and first operand.
    // So those pictures may share no opaque pixel at all, whichever is drawn on top.
    const LayerCase cases[] = {
        {"output frame and device over the output's operand",
         pick({{F, 1, 1}, {S, 4, 6}, {S, 11, 11}}), pick({{C, 1, 5}, {C, 32, 32}, {S, 1, 3}})},
        {"frame with a tag and the display over the LED switch marks", pick({{F, 2, 2}, {S, 5, 5}}),
         pick({{S, 1, 3}})},
        {"frame over the display picture beneath it", pick({{F, 1, 2}}), pick({{S, 5, 5}})},
        {"input frame and destination over the input device", pick({{F, 1, 1}, {C, 27, 31}}), pick({{E, 1, 8}})},
        {"time wait over its time variable", pick({{F, 1, 1}, {W, 1, 2}, {W, 13, 14}}), pick({{W, 3, 7}})},
        {"calculation frame and first operand over the operator", pick({{F, 1, 1}, {C, 11, 15}}), pick({{C, 6, 10}})},
        {"operator and second operand over frame and first operand", pick({{C, 6, 10}, {C, 16, 20}}),
         pick({{F, 1, 1}, {C, 11, 15}})},
        {"load frame and destination over the source", pick({{F, 1, 1}, {C, 27, 31}}), pick({{C, 21, 26}})},
        {"comparison over the first variable", pick({{D, 16, 21}}), pick({{D, 1, 5}})},
        {"second variable and comparison over the first variable", pick({{D, 6, 10}, {D, 16, 21}}), pick({{D, 1, 5}})},
        {"comparison over the second variable", pick({{D, 16, 21}}), pick({{D, 6, 10}})},
        {"marks stay inside the frame's outline", pick({{F, 1, 1}}),
         pick({{"imlstGrafosMotores", 1, 8}, {S, 1, 12}, {E, 1, 8}, {W, 1, 7}, {W, 13, 14}, {C, 1, 32}})},
        {"marks shown with a value tag stay clear of its slot", pick({{F, 2, 2}}),
         pick({{"imlstGrafosMotores", 1, 2}, {"imlstGrafosMotores", 8, 8}, {S, 1, 3}, {S, 5, 5}, {S, 10, 10}})},
    };
    // The first case has 1 + 3 + 1 = 5 upper and 5 + 1 + 3 = 9 lower pictures, so 45 pairs; each
    // failure names its pair.
    for (const LayerCase &c : cases) {
        SCOPED_TRACE(c.what);
        for (size_t u = 0; u < c.upper.size(); ++u)
            for (size_t l = 0; l < c.lower.size(); ++l)
                EXPECT_EQ(hiddenPixels(c.upper[u], c.lower[l]), 0) << "upper " << u << ", lower " << l;
    }
}

// The white motor arrows stay inside the block's frame (x 8..87, y 6..90), clear of
// its border.
TEST(BlockLayers, MotorArrowsStayInsideTheFrame)
{
    // Only indexes 1 to 6 of the motor list are checked, though the list holds 8.
    for (int index = 1; index <= 6; ++index) {
        SCOPED_TRACE(index);
        const QImage img = imageList(QStringLiteral("imlstGrafosMotores")).pixmap(index).toImage();
        int outside = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                // An arrow pixel is mostly opaque with every channel at least 245, that is near
                // white.
                const bool arrow = c.alpha() > 128 && c.red() >= 245 && c.green() >= 245 && c.blue() >= 245;
                // The frame spans x 8..87 and y 6..90. Arrows may only use x 12..83 and y 10..86,
                // which keeps a 4-pixel margin from each border.
                if (arrow && (x <= 11 || x >= 84 || y <= 9 || y >= 87))
                    ++outside;
            }
        EXPECT_EQ(outside, 0);
    }
}

// Only a pixel equal to the mask colour becomes transparent. Green 254 differs in one channel and
// stays as it was, and so does white.
TEST(MaskColour, OnlyExactMaskPixelsBecomeTransparent)
{
    QImage img(3, 1, QImage::Format_ARGB32_Premultiplied);
    img.setPixel(0, 0, qRgb(0, 255, 0));
    img.setPixel(1, 0, qRgb(0, 254, 0));
    img.setPixel(2, 0, qRgb(255, 255, 255));
    pictures::clearMaskColour(img, qRgb(0, 255, 0));
    EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
    EXPECT_EQ(img.pixel(1, 0), qRgb(0, 254, 0));
    EXPECT_EQ(img.pixel(2, 0), qRgb(255, 255, 255));
}

// The icon must give pixmaps of exactly 16x16 and 256x256 when asked for those sizes.
TEST(ApplicationIcon, OffersSmallAndLargeSizes)
{
    const QIcon icon = pictures::applicationIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.pixmap(QSize(16, 16)).size(), QSize(16, 16));
    EXPECT_EQ(icon.pixmap(QSize(256, 256)).size(), QSize(256, 256));
}
