/*
 * Tests the block renderer against tables of records. planRender turns a GrafoRecord into picture
 * layers, pairwise merges and a result index. captionOffsets gives a record's caption positions,
 * overlay lays one picture over another, and RenderGrafo fills the editor state's imlstTemp and
 * label offsets. describe prints a plan compactly so each table row can be compared with one
 * string. The Renderer fixture paints every picture one solid colour per list and index, so the
 * top pixel of a composite tells which layer ended up on top.
 */
#include "editor/model.h"
#include "editor/renderer.h"

#include "support/fakes.h"

#include <gtest/gtest.h>

using namespace editor;
using namespace program;

namespace {

// describe indexes this string by int(list), so the letter at position n stands for the BlockList
// whose value is n, and the order here must follow the enum's order.
const char kSigns[] = "FMSEWCDJX";

// Each argument is narrowed to its field's width: type, subtype and variant to 8 bits, the two
// args to 16 bits; every other field keeps its default value.
GrafoRecord kind(int t, int st, int v, int a1 = 0, int a2 = 0)
{
    GrafoRecord r;
    r.Type = uint8_t(t);
    r.Subtype = uint8_t(st);
    r.Variant = uint8_t(v);
    r.Arg1 = int16_t(a1);
    r.Arg2 = int16_t(a2);
    return r;
}

// "F2 M1 | 12 | 3": the layers, the merges as position pairs, the result.
std::string describe(const RenderPlan &p)
{
    // Layers come first, each as its list letter and index, then the merges, then the result. For
    // example, layers Frame 2 and Motores 1, a merge of positions 1 and 2, and result 3 read "F2
    // M1 | 12 | 3".
    std::string s;
    for (const Layer &l : p.layers)
        s += (s.empty() ? "" : " ") + std::string(1, kSigns[int(l.list)]) + std::to_string(l.index);
    // The separator is added even when there are no layers, so an empty plan reads " | | 0", with
    // a leading space.
    s += " |";
    for (const Merge &m : p.merges)
        s += " " + std::to_string(m.a) + std::to_string(m.b);
    return s + " | " + std::to_string(p.result);
}

// Each picture a solid colour of its own, so the pixel on top names the layer.
QRgb colourOf(BlockList list, int index) { return qRgb(20 + 25 * int(list), 3 * index, 77); }

class Renderer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each picture is a full-size image of one colour. Since overlay lets only white and
        // unpainted pixels through, the last picture laid on top covers the whole cell.
        setPictureSource([](BlockList list, int index) {
            QImage img(kPictureWidth, kPictureHeight, QImage::Format_ARGB32_Premultiplied);
            img.fill(colourOf(list, index));
            return img;
        });
    }
};

struct PlanCase {
    GrafoRecord r;
    const char *plan;
};

TEST(RenderPlanTable, EveryKind)
{
    // In three-layer plans the pairs "12 34" first merge layers 1 and 2 into 3, then 3 and 4 into
    // 5, and the result is the last index produced. Result 0 means the record cannot be drawn,
    // even when some layers were resolved, as in "F1 C27 | | 0".
    const PlanCase cases[] = {
        {kind(0, 0, 10), "X1 | | 1"},
        {kind(100, 0, 10), " | | 0"},
        {kind(5, 10, 10), " | | 0"},
        {kind(18, 10, 10), " | | 0"},
        // Motors
        {kind(10, 10, 10), "F2 M1 | 12 | 3"},
        {kind(10, 11, 12), "F2 M2 | 12 | 3"},
        {kind(10, 12, 10), "F1 M3 | 12 | 3"},
        {kind(10, 15, 10), "F1 M6 | 12 | 3"},
        {kind(10, 16, 10), "F1 M7 | 12 | 3"},
        {kind(10, 17, 10), "F2 M8 | 12 | 3"},
        {kind(10, 18, 10), " | | 0"},
        {kind(10, 9, 10), " | | 0"}, // M0 does not exist
        // Outputs with two layers
        {kind(11, 12, 11), "F2 S10 | 12 | 3"},
        {kind(11, 12, 14), "F1 S9 | 12 | 3"},
        {kind(11, 12, 16), "F1 S7 | 12 | 3"},
        {kind(11, 12, 17), "F1 S8 | 12 | 3"},
        {kind(11, 13, 15), "F1 S12 | 12 | 3"},
        // Outputs with three layers: the display mark goes first, under its frame
        {kind(11, 10, 10, 3), "F1 S4 C3 | 12 34 | 5"},
        {kind(11, 10, 12), "F1 S4 S1 | 12 34 | 5"},
        {kind(11, 10, 13), "F1 S4 S2 | 12 34 | 5"},
        {kind(11, 11, 10, 2), "S5 F1 C2 | 12 34 | 5"},
        {kind(11, 11, 11), "S5 F1 S5 | 12 34 | 5"},
        {kind(11, 11, 12), "S5 F2 S1 | 12 34 | 5"},
        {kind(11, 11, 13), "S5 F2 S2 | 12 34 | 5"},
        {kind(11, 11, 14), "S5 F2 S3 | 12 34 | 5"},
        {kind(11, 12, 10, 32), "F1 S6 C32 | 12 34 | 5"},
        {kind(11, 13, 10, 1), "F1 S11 C1 | 12 34 | 5"},
        {kind(11, 14, 10, 1), " | | 0"},
        {kind(11, 10, 15), " | | 0"},
        {kind(11, 11, 15), " | | 0"},
        {kind(11, 10, 10, 0), " | | 0"}, // C0 does not exist
        // Inputs: frame, destination variable, sensor
        {kind(12, 10, 10, 2), "F1 C28 E1 | 12 34 | 5"},
        {kind(12, 10, 11, 1), "F1 C27 E2 | 12 34 | 5"},
        {kind(12, 11, 10, 1), "F1 C27 E3 | 12 34 | 5"},
        {kind(12, 12, 10, 1), "F1 C27 E4 | 12 34 | 5"},
        {kind(12, 12, 12, 1), "F1 C27 E5 | 12 34 | 5"},
        {kind(12, 13, 10, 1), "F1 C27 E6 | 12 34 | 5"},
        {kind(12, 13, 13, 5), "F1 C31 E7 | 12 34 | 5"},
        {kind(12, 14, 12, 1), "F1 C27 E8 | 12 34 | 5"},
        {kind(12, 11, 11, 1), "F1 C27 | | 0"},
        {kind(12, 10, 10, 7), " | | 0"}, // C33 does not exist
        // Waits
        {kind(13, 10, 10), "F1 W1 | 12 | 3"},
        {kind(13, 11, 10), "F1 W2 | 12 | 3"},
        {kind(13, 17, 10), "F1 W13 | 12 | 3"},
        {kind(13, 18, 10), "F1 W14 | 12 | 3"},
        {kind(13, 11, 11, 3), "F1 W2 W5 | 12 34 | 5"},
        {kind(13, 18, 11, 1), "F1 W14 W3 | 12 34 | 5"},
        {kind(13, 10, 12), "F1 W1 | | 0"},
        {kind(13, 12, 12), "F3 W8 | 12 | 3"},
        {kind(13, 16, 13), "F4 W12 | 12 | 3"},
        {kind(13, 12, 10), " | | 0"},
        {kind(13, 11, 11, 13), " | | 0"}, // W15 does not exist
        // Calculations
        {kind(14, 10, 11, 1), "F1 C11 C6 | 12 34 | 5"},
        {kind(14, 14, 11, 5), "F1 C15 C10 | 12 34 | 5"},
        {kind(14, 10, 12, 1, 2), "F1 C11 C6 C17 | 12 34 56 | 7"},
        {kind(14, 12, 13, 1), "F1 C11 C8 | | 0"},
        {kind(14, 15, 11, 0, 3), "F1 C29 | 12 | 3"},
        {kind(14, 15, 12, 2, 3), "F1 C29 C22 | 12 34 | 5"},
        {kind(14, 15, 13, 7, 3), "F1 C29 C26 | 12 34 | 5"},
        {kind(14, 15, 14, 0, 3), "F1 C29 | | 0"},
        {kind(14, 16, 11), "F1 | | 0"},
        // Decisions: each layer goes over what was composed before it
        {kind(15, 12, 10, 1), "F5 D1 D18 | 12 43 | 5"},
        {kind(15, 13, 11, 1, 2), "F5 D1 D7 D19 | 12 53 64 | 7"},
        {kind(16, 13, 11, 1, 2), "F6 D1 D7 D19 | 12 53 64 | 7"},
        {kind(15, 16, 10), "F5 D11 | 12 | 3"},
        {kind(16, 19, 10), "F6 D14 | 12 | 3"},
        {kind(15, 21, 10, 4), "F5 D25 | 12 | 3"},
        {kind(15, 12, 10, 0), " | | 0"}, // D0 does not exist
        // Jumps and labels
        {kind(17, 10, 11), "J1 | | 1"},
        {kind(17, 12, 10), "J3 | | 1"},
        {kind(17, 13, 10), "J4 | | 1"},
        {kind(17, 14, 10), "J5 | | 1"},
        {kind(17, 15, 10), "J6 | | 1"},
        {kind(17, 16, 12), "J7 | | 1"},
        {kind(17, 17, 10), " | | 0"},
    };
    for (const PlanCase &c : cases) {
        // Prints the row's type, subtype, variant and args, so a failure names its record.
        SCOPED_TRACE(testing::Message() << int(c.r.Type) << "/" << int(c.r.Subtype) << "/"
                                        << int(c.r.Variant) << " " << c.r.Arg1 << "," << c.r.Arg2);
        EXPECT_EQ(describe(planRender(c.r)), c.plan);
    }
    // A label's picture depends on planRender's second argument rather than on the record alone: 1
    // gives J1 and 2 gives J2, so labels are kept out of the table.
    EXPECT_EQ(describe(planRender(kind(17, 11, 10), 1)), "J1 | | 1");
    EXPECT_EQ(describe(planRender(kind(17, 11, 10), 2)), "J2 | | 1");
}

// Sweeps 256 types, 32 subtypes, 24 variants and 7 argument values, 1,376,256 records in all,
// including negative and large args.
TEST(RenderPlanTable, NoCodeFromAFileGivesAPictureOutsideItsList)
{
    // Whatever a damaged file holds, a plan names only pictures its lists have.
    for (int t = 0; t < 256; ++t)
        for (int st = 0; st < 32; ++st)
            for (int v = 0; v < 24; ++v)
                for (int arg : {-1, 0, 1, 5, 6, 32, 300}) {
                    const RenderPlan p = planRender(kind(t, st, v, arg, arg));
                    for (const Layer &l : p.layers) {
                        // Picture indexes start at 1, so 0 and anything past the list's count are
                        // both rejected.
                        ASSERT_TRUE(l.index >= 1 && l.index <= blockListCount(l.list))
                            << t << "/" << st << "/" << v << " " << arg;
                    }
                    if (p.result != 0) {
                        // A drawable plan's result is the index of its last image, one per layer
                        // and one per merge: 3 layers and 2 merges give 5.
                        ASSERT_EQ(p.result, int(p.layers.size() + p.merges.size()));
                    }
                }
}

TEST(CaptionOffsetTable, ByKind)
{
    // An empty CaptionOffsets ({}) is the expected value for a record that has no captions.
    struct Case { GrafoRecord r; CaptionOffsets o; };
    const Case cases[] = {
        {kind(10, 10, 10), {0, 0, 1440, 360}},
        {kind(10, 17, 12), {0, 0, 1440, 360}},
        {kind(10, 12, 10), {}},
        {kind(11, 11, 11), {0, 0, 240, 100}},
        {kind(11, 11, 13), {0, 0, 1440, 360}},
        {kind(11, 11, 10, 1), {}},
        {kind(11, 12, 11), {0, 0, 1440, 150}},
        {kind(13, 18, 10), {300, 200, 0, 0}},
        {kind(13, 11, 11, 1), {}},
        {kind(14, 10, 11, 1), {0, 0, 700, 550}},
        {kind(14, 10, 12, 1, 1), {}},
        {kind(14, 15, 11, 0, 1), {240, 360, 0, 0}},
        {kind(14, 15, 12, 1, 1), {}},
        {kind(15, 12, 10, 1), {690, 340, 1460, 240}},
        {kind(16, 12, 11, 1, 1), {0, 0, 1460, 240}},
        {kind(16, 19, 10), {0, 0, 1460, 240}},
        {kind(17, 10, 10), {0, 0, 1240, 90}},
        {kind(17, 11, 10), {0, 0, 1240, 90}},
        {kind(17, 13, 10), {0, 0, 1240, 90}},
        {kind(17, 12, 10), {0, 0, 1440, 160}},
        {kind(17, 14, 10), {0, 0, 1440, 160}},
        {kind(17, 16, 10), {}},
        {kind(0, 0, 10), {}},
        {kind(100, 0, 10), {}},
        // A record that cannot be drawn shows the blank cell, without captions.
        {kind(15, 12, 10, 0), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.r.Type) << "/" << int(c.r.Subtype) << "/" << int(c.r.Variant));
        EXPECT_EQ(captionOffsets(c.r), c.o);
    }
}

TEST(Overlay, WhiteAndUnpaintedPixelsLetTheLowerPictureShow)
{
    QImage a(3, 1, QImage::Format_ARGB32_Premultiplied);
    a.fill(qRgb(10, 20, 30));
    QImage b(3, 1, QImage::Format_ARGB32_Premultiplied);
    // Opaque white is the mask colour.
    b.setPixel(0, 0, 0xFFFFFFFF);        // white: the mask colour
    // Fully transparent stands for a pixel that was never painted.
    b.setPixel(1, 0, 0x00000000);        // never painted
    // Only exact white masks: one step off in red already counts as a colour.
    b.setPixel(2, 0, qRgb(254, 255, 255)); // near white is a colour like any other
    const QImage o = overlay(a, b);
    EXPECT_EQ(o.pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_EQ(o.pixel(1, 0), qRgb(10, 20, 30));
    EXPECT_EQ(o.pixel(2, 0), qRgb(254, 255, 255));
    // overlay returns a new image, so the lower input keeps its own pixel.
    EXPECT_EQ(a.pixel(2, 0), qRgb(10, 20, 30)); // the inputs are left alone
}

TEST_F(Renderer, MergeOrderDecidesWhatLiesOnTop)
{
    struct Case { GrafoRecord r; Layer top; };
    const Case cases[] = {
        {kind(10, 10, 10), {BlockList::Motores, 1}},
        // 5 = O(3, 4): the third layer lies at the bottom
        {kind(11, 10, 10, 3), {BlockList::Salidas, 4}},
        {kind(11, 11, 12), {BlockList::Frame, 2}},
        {kind(13, 11, 11, 3), {BlockList::Esperas, 2}},
        // 7 = O(5, 6): the composite of layers 3 and 4 over that of 1 and 2
        {kind(14, 10, 12, 1, 2), {BlockList::Calculos, 17}},
        // decisions: every further layer on top
        {kind(15, 12, 10, 1), {BlockList::Decisiones, 18}},
        {kind(16, 13, 11, 1, 2), {BlockList::Decisiones, 19}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.r.Type) << "/" << int(c.r.Subtype) << "/" << int(c.r.Variant));
        // RenderGrafo reads the record from GrafoBuffer and returns the plan's result index.
        ed().GrafoBuffer = c.r;
        const int r = RenderGrafo(false);
        ASSERT_GT(r, 0);
        // imlstTemp holds one image per layer and per merge, numbered from 1, so at(r) is the
        // final composite.
        EXPECT_EQ(ed().imlstTemp.count(), r);
        // (40, 60) lies inside the picture, and each layer is one solid colour, so this pixel
        // names the layer on top.
        EXPECT_EQ(ed().imlstTemp.at(r).pixel(40, 60), colourOf(c.top.list, c.top.index));
    }
}

TEST_F(Renderer, ResultStateAndOffsetsOfOneCall)
{
    EditorState &s = ed();
    // Stale offsets and pictures of an earlier call go.
    s.GrafoBuffer = kind(15, 12, 10, 1);
    // This decision record sets both label offsets, which the next record must clear.
    EXPECT_EQ(RenderGrafo(false), 5);
    s.GrafoBuffer = kind(14, 15, 12, 1, 1);
    EXPECT_EQ(RenderGrafo(false), 5);
    // The calculation record below has no captions, so the earlier decision's offsets are reset to
    // 0 rather than kept.
    EXPECT_EQ(s.GrafoBuffer.LblOneTop, 0);
    EXPECT_EQ(s.GrafoBuffer.LblTwoTop, 0);

    s.GrafoBuffer = kind(0, 0, 10);
    EXPECT_EQ(RenderGrafo(false), 1);
    EXPECT_EQ(s.imlstTemp.at(1).pixel(0, 0), colourOf(BlockList::Especial, 1));

    s.GrafoBuffer = kind(15, 12, 10, 1);
    // With true the call yields no pictures and returns 0, yet the record's caption offsets are
    // still those of a drawable decision.
    EXPECT_EQ(RenderGrafo(true), 0);
    EXPECT_EQ(s.ToolState, 0);
    EXPECT_EQ(s.imlstTemp.count(), 0);
    EXPECT_EQ(captionOffsets(s.GrafoBuffer), (CaptionOffsets{690, 340, 1460, 240}));

    // Undrawable records: a separator, an unknown input pair, a picture outside its list.
    for (const GrafoRecord &r : {kind(100, 0, 10), kind(12, 11, 11, 1), kind(13, 11, 11, 13)}) {
        // ToolState is preset to 5 so the check below shows that an undrawable record clears it.
        s.ToolState = 5;
        s.GrafoBuffer = r;
        EXPECT_EQ(RenderGrafo(false), 0);
        EXPECT_EQ(s.ToolState, 0);
        EXPECT_EQ(s.imlstTemp.count(), 0);
    }
}

// The label rule, on the main sheet or a subroutine sheet whose records are given.
struct LabelCase {
    // The case name, shown in the trace.
    const char *what;
    int sheet;
    std::vector<GrafoRecord> before; // the sheet's records before the label
    bool appended;                   // the label is stored as the sheet's last record
    bool newMode;
    // The Result value preset on the label before the call.
    uint8_t labelResult;
    // The Saltos picture index the label is expected to show.
    int picture;
    // Whether the stored label's Result ends up as 15.
    bool marked;
};

TEST_F(Renderer, LabelRule)
{
    const GrafoRecord start = kind(17, 10, 10), jump = kind(17, 12, 10), end = kind(17, 16, 11),
                      sep = kind(100, 0, 10), subStart = kind(17, 13, 10);
    // A calculation whose Result is already 3, so the check below can show that records other than
    // the label keep their own Result.
    GrafoRecord calc = kind(14, 10, 11, 1, 5);
    calc.Result = 3;
    // Appended in new mode after a jump, an end or a separator, the label shows J1 and is marked
    // 15; after the start block it shows J2. In preview nothing is marked. When not in new mode,
    // the label's own stored Result decides: 15 keeps J1, 0 gives J2.
    const LabelCase cases[] = {
        {"after a jump, appended", 0, {start, jump}, true, true, 0, 1, true},
        {"after an end of program, appended", 0, {start, end}, true, true, 0, 1, true},
        {"after a separator, appended", 0, {start, sep}, true, true, 0, 1, true},
        {"after the start block, appended", 0, {start}, true, true, 0, 2, false},
        {"after a jump, preview", 0, {start, jump}, false, true, 0, 1, false},
        {"after a calculation, preview", 0, {start, calc}, false, true, 0, 2, false},
        {"after a separator, preview", 0, {start, sep}, false, true, 0, 1, false},
        {"subroutine with only its start, preview", 3, {subStart}, false, true, 0, 1, false},
        {"main sheet with only its start, preview", 0, {start}, false, true, 0, 1, false},
        {"empty sheet, preview", 2, {}, false, true, 0, 1, false},
        {"subroutine with only its start, appended", 3, {subStart}, true, true, 0, 2, false},
        {"modified, marked", 0, {start, jump}, true, false, 15, 1, true},
        {"modified, not marked", 0, {start, jump}, true, false, 0, 2, false},
    };
    for (const LabelCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Resets the editor state per case so that sheets and marks from the previous case do not
        // leak into this one.
        resetEditorState();
        EditorState &s = ed();
        prog().ActiveSheet = uint8_t(c.sheet);
        std::vector<GrafoRecord> records = c.before;
        GrafoRecord label = kind(17, 11, 10);
        label.Text = "A";
        label.Result = c.labelResult;
        if (c.appended)
            records.push_back(label);
        // sheetRecord and sheetLength return references into the sheet's storage, so records are
        // written in place starting at slot 0, and the length decides which of them count.
        for (size_t i = 0; i < records.size(); ++i)
            sheetRecord(c.sheet, int(i)) = records[i];
        sheetLength(c.sheet) = int16_t(records.size());
        s.NewMode = c.newMode;
        s.GrafoBuffer = label;
        // Appended judges the stored last record of the sheet; Preview judges the label as if it
        // were about to be added.
        EXPECT_EQ(RenderGrafo(false, c.appended ? LabelJudging::Appended : LabelJudging::Preview), 1);
        EXPECT_EQ(s.imlstTemp.at(1).pixel(0, 0), colourOf(BlockList::Saltos, c.picture));
        // Only the stored label itself ever carries the mark.
        for (size_t i = 0; i < records.size(); ++i) {
            // Only the final slot, and only when the label was appended, may carry the mark.
            const bool isLabel = c.appended && i + 1 == records.size();
            const uint8_t want = isLabel && c.marked ? 15 : records[i].Result;
            EXPECT_EQ(sheetRecord(c.sheet, int(i)).Result, want) << i;
        }
    }
}

} // namespace
