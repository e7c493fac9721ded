#pragma once
// The picture lists and the one size each is drawn at. Shared by the library and by
// the build tool that renders the SVGs, so that both agree on every size.
#include <QRgb>

namespace pictures {

struct ListSpec {
    const char *name;
    int width;
    int height;
    // Pixels of exactly this colour become transparent (lists drawn on a mask colour); 0 for none.
    QRgb mask = 0;
};

inline constexpr ListSpec kListSpecs[] = {
    {"imlstGrafosFrame", 95, 119},
    {"imlstGrafosMotores", 95, 119},
    {"imlstGrafosSalidas", 95, 119},
    {"imlstGrafosEntradas", 95, 119},
    {"imlstGrafosEsperas", 95, 119},
    {"imlstGrafosCalculos", 95, 119},
    {"imlstGrafosDecisiones", 95, 119},
    {"imlstGrafosSaltos", 95, 119},
    {"imlstGrafosEspecial", 95, 119},
    // Palette cells and their tool buttons: 975 twips square.
    {"imlstMotores", 65, 65},
    {"imlstSalidas", 65, 65},
    {"imlstEntradas", 65, 65},
    {"imlstEsperas", 65, 65},
    {"imlstCalculo", 65, 65},
    {"imlstDecisiones", 65, 65},
    {"imlstSaltos", 65, 65},
    // Items of the dialogs' picture-only lists, sized to fit a 330-twip list box.
    {"imlstTeclas", 48, 18},
    {"imlstToolBar", 32, 32},
    {"imlstRobotCenter", 144, 96, qRgb(0, 255, 0)},
    {"imlstRobotCentSmall", 144, 48},
    {"imgTarvokMode", 48, 48},
    {"imlstMenuScreen", 64, 64},
    // The web picture is 5200 twips wide.
    {"imlstMisc", 346, 40},
    {"imlstIntro", 400, 260},
    {"application", 256, 256},
};

// The application icon is drawn at each of these sides as well.
inline constexpr const char *kApplicationList = "application";
inline constexpr int kApplicationIconSides[] = {16, 24, 32, 48, 64, 128};

} // namespace pictures
