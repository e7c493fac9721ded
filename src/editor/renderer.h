#pragma once
// The block renderer: the stack of pictures a block is drawn from, their merge into
// one picture in the scratch list imlstTemp, and where a block's two captions sit.
#include "program/grafo.h"
#include "editor/picturestore.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace editor {

constexpr int kPictureWidth = 95;
constexpr int kPictureHeight = 119;

// The block-picture lists, in the order of their names in blockListName().
enum class BlockList : uint8_t { Frame, Motores, Salidas, Entradas, Esperas, Calculos, Decisiones, Saltos, Especial };
constexpr int kBlockLists = 9;
const char *blockListName(BlockList list);
// The number of pictures each list holds (F 6, M 8, S 12, E 8, W 14, C 32, D 26, J 7, X 3).
int blockListCount(BlockList list);

struct Layer {
    BlockList list;
    int index;
    friend bool operator==(const Layer &, const Layer &) = default;
};
// Overlay of the pictures at positions a and b of imlstTemp (b drawn over a).
struct Merge {
    int a;
    int b;
    friend bool operator==(const Merge &, const Merge &) = default;
};

struct RenderPlan {
    std::vector<Layer> layers; // added at positions 1, 2, ...
    std::vector<Merge> merges; // each result added at the next position
    int result = 0;            // position of the finished picture; 0 when it cannot be drawn
};

// The plan for a block. `labelPicture` (1 or 2) is the J picture of a label, as the
// label rule chose it. A record that names a picture outside its list, or that the
// tables do not cover, gets an empty plan with result 0.
RenderPlan planRender(const program::GrafoRecord &r, int labelPicture = 2);

struct CaptionOffsets {
    int16_t oneTop = 0;
    int16_t oneLeft = 0;
    int16_t twoTop = 0;
    int16_t twoLeft = 0;
    friend bool operator==(const CaptionOffsets &, const CaptionOffsets &) = default;
};
// Twips from the picture's top-left corner. A record that cannot be drawn has none.
CaptionOffsets captionOffsets(const program::GrafoRecord &r);

// How the label rule may judge a label (17/11).
enum class LabelJudging {
    // A dialog's preview: the label is not stored yet; the last record of the sheet
    // is the one it will follow. Nothing is written.
    Preview,
    // The label was just appended and is the sheet's last record: it is judged by
    // the record before it, and marked (Result 15) when nothing flows into it.
    Appended,
};

struct LabelDecision {
    int picture = 2;   // J1 or J2
    int markAt = -1;   // position of the sheet record that gets Result 15, or -1
};
// The label rule on the active sheet. Outside NewMode the buffer's own mark decides.
LabelDecision labelRule(const program::GrafoRecord &label, LabelJudging judging);

// Picture b drawn over picture a: b's white (and never painted) pixels let a show.
QImage overlay(const QImage &a, const QImage &b);

// Where the renderer takes its pictures from. The default reads the picture lists and
// puts a blank picture of the block size where a list has none yet.
using PictureSource = std::function<QImage(BlockList list, int index)>;
void setPictureSource(PictureSource source); // an empty function puts the default back
QImage blockPicture(BlockList list, int index);
// Picture 1 of imlstGrafosEspecial, the blank cell.
QImage blankCellPicture();

// Renders GrafoBuffer into imlstTemp and returns the finished picture's position
// (1, 3, 5, 7) or 0; ToolState gets the same value. Sets the buffer's caption
// offsets. Offsets-only adds no picture and returns 0.
int16_t RenderGrafo(bool offsetsOnly, LabelJudging judging = LabelJudging::Preview);

} // namespace editor
