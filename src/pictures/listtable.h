#pragma once
// The picture lists and the one size each is drawn at. Shared by the library and by
// the build tool that renders the SVGs, so that both agree on every size.
#include <QRgb>
#include <QtGlobal>

#include <initializer_list>

namespace pictures {

struct ListSpec {
    const char *name;
    int width;
    int height;
    // Pixels of exactly this colour become transparent (lists drawn on a mask colour); 0 for none.
    QRgb mask = 0;
    // Bit i set: picture i is on the main window as it starts. Those are kept unpacked and
    // used where they lie, so that a start-up unpacks nothing.
    quint32 shownAtStart = 0;

    constexpr bool isShownAtStart(int index) const { return index < 32 && (shownAtStart >> index & 1u); }
};

constexpr quint32 pictureSet(std::initializer_list<int> indexes)
{
    quint32 bits = 0;
    for (int i : indexes)
        bits |= 1u << i;
    return bits;
}

inline constexpr ListSpec kListSpecs[] = {
    {"imlstGrafosFrame", 95, 119},
    {"imlstGrafosMotores", 95, 119},
    {"imlstGrafosSalidas", 95, 119},
    {"imlstGrafosEntradas", 95, 119},
    {"imlstGrafosEsperas", 95, 119},
    {"imlstGrafosCalculos", 95, 119},
    {"imlstGrafosDecisiones", 95, 119},
    {"imlstGrafosSaltos", 95, 119, 0, pictureSet({1})},
    {"imlstGrafosEspecial", 95, 119, 0, pictureSet({1})},
    // Palette cells and their tool buttons: 975 twips square.
    {"imlstMotores", 65, 65, 0, pictureSet({1})},
    {"imlstSalidas", 65, 65, 0, pictureSet({1})},
    {"imlstEntradas", 65, 65, 0, pictureSet({1})},
    {"imlstEsperas", 65, 65, 0, pictureSet({1})},
    {"imlstCalculo", 65, 65, 0, pictureSet({1})},
    {"imlstDecisiones", 65, 65, 0, pictureSet({1})},
    {"imlstSaltos", 65, 65, 0, pictureSet({1})},
    // Items of the dialogs' picture-only lists, sized to fit a 330-twip list box.
    {"imlstTeclas", 48, 18},
    {"imlstToolBar", 32, 32, 0, pictureSet({1, 2, 3, 7, 8, 13, 14, 15, 16, 17})},
    {"imlstRobotCenter", 144, 96, qRgb(0, 255, 0), pictureSet({1, 2, 3})},
    {"imlstRobotCentSmall", 144, 48, 0, pictureSet({1, 6})},
    {"imgTarvokMode", 48, 48, 0, pictureSet({1, 2})},
    {"imlstMenuScreen", 64, 64},
    // The web picture is 5200 twips wide.
    {"imlstMisc", 346, 40, 0, pictureSet({1})},
    {"imlstIntro", 400, 260},
    {"application", 256, 256},
};

// The application icon is drawn at each of these sides as well.
inline constexpr const char *kApplicationList = "application";
inline constexpr int kApplicationIconSides[] = {16, 24, 32, 48, 64, 128};

// Makes every pixel of exactly maskColour transparent; true when there was one.
inline bool clearMaskPixels(QRgb *pixels, qsizetype count, QRgb maskColour)
{
    const QRgb opaqueMask = maskColour | 0xff000000u;
    bool found = false;
    for (qsizetype i = 0; i < count; ++i)
        if (pixels[i] == opaqueMask) {
            pixels[i] = 0;
            found = true;
        }
    return found;
}

} // namespace pictures
