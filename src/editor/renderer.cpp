/*
 * Builds the picture of a block from layered pictures. planByKind maps a record's Type, Subtype
 * and Variant to a RenderPlan: the pictures to stack, numbered 1..n, and merges that each add one
 * more position. planIsSound rejects a plan with an index outside its list or a merge of a
 * position not yet filled. RenderGrafo puts the layers into imlstTemp, adds each merge made by
 * overlay, and leaves the position of the finished picture, or 0, in ToolState. Caption offsets
 * follow the record but only for drawable blocks, and labelRule picks the label picture and can
 * set Result 15 on a stored label.
 */
#include "editor/renderer.h"

#include "common/processstate.h"

#include "editor/model.h"

#include "pictures/imagelist.h"

#include <algorithm>

namespace editor {

using namespace program;

namespace {

// One-letter aliases of the picture lists, used to keep the plans short.
constexpr BlockList F = BlockList::Frame;
constexpr BlockList M = BlockList::Motores;
constexpr BlockList S = BlockList::Salidas;
constexpr BlockList E = BlockList::Entradas;
constexpr BlockList W = BlockList::Esperas;
constexpr BlockList C = BlockList::Calculos;
constexpr BlockList D = BlockList::Decisiones;
constexpr BlockList J = BlockList::Saltos;
constexpr BlockList X = BlockList::Especial;

// Two layers, one merge; three layers with 4 = O(1, 2), 5 = O(3, 4); and so on.
RenderPlan two(Layer a, Layer b) { return {{a, b}, {{1, 2}}, 3}; }
RenderPlan three(Layer a, Layer b, Layer c) { return {{a, b, c}, {{1, 2}, {3, 4}}, 5}; }
// A result of 0 means nothing is drawn, even though layers are listed.
RenderPlan unmerged(std::vector<Layer> layers) { return {std::move(layers), {}, 0}; }
RenderPlan none() { return {}; }

RenderPlan planSalidas(const GrafoRecord &r)
{
    // The five fixed sound and message cases come first; for the rest the subtype picks the first
    // two layers and the variant picks the third.
    const int st = r.Subtype, v = r.Variant;
    if (st == SalidaSonido && v == CargarPorConstante)
        return two({F, 2}, {S, 10});
    if (st == SalidaSonido && v == EjecutarSecuencia)
        return two({F, 1}, {S, 9});
    if (st == SalidaSonido && v == SonidoOk)
        return two({F, 1}, {S, 7});
    if (st == SalidaSonido && v == SonidoError)
        return two({F, 1}, {S, 8});
    if (st == SalidaMensaje && v == EnviarTexto)
        return two({F, 1}, {S, 12});

    Layer first{}, second{};
    switch (st) {
    case SalidaLuz: first = {F, 1}; second = {S, 4}; break;
    case SalidaPantalla:
        // The display mark lies under its frame.
        first = {S, 5};
        if (v == 10 || v == 11)
            second = {F, 1};
        else if (v >= 12 && v <= 14)
            second = {F, 2};
        else
            return none();
        break;
    case SalidaSonido: first = {F, 1}; second = {S, 6}; break;
    case SalidaMensaje: first = {F, 1}; second = {S, 11}; break;
    default: return none();
    }
    Layer third{};
    switch (v) {
    // Variant 10 takes Calculos picture Arg1, so the allowed range of Arg1 is set by that list's
    // count.
    case 10: third = {C, r.Arg1}; break;
    case 11: third = {S, 5}; break;
    case 12: third = {S, 1}; break;
    case 13: third = {S, 2}; break;
    case 14: third = {S, 3}; break;
    // Any variant outside 10..14 gives an empty plan.
    default: return none();
    }
    return three(first, second, third);
}

RenderPlan planEntradas(const GrafoRecord &r)
{
    struct Pair { int subtype, variant, n; };
    static constexpr Pair pairs[] = {{10, 10, 1}, {10, 11, 2}, {11, 10, 3}, {12, 10, 4},
                                     {12, 12, 5}, {13, 10, 6}, {13, 13, 7}, {14, 12, 8}};
    // The target index is Arg1 + 26 against a Calculos count of 32, so Arg1 above 6 makes the plan
    // unsound and nothing is drawn. A subtype and variant pair missing from the table leaves an
    // unmerged plan.
    const Layer frame{F, 1}, target{C, r.Arg1 + 26};
    for (const Pair &p : pairs)
        if (p.subtype == r.Subtype && p.variant == r.Variant)
            return three(frame, target, {E, p.n});
    return unmerged({frame, target});
}

RenderPlan planEsperas(const GrafoRecord &r)
{
    // Other subtypes keep base 0 and fall through to the Mientras and Hasta checks.
    int base = 0;
    switch (r.Subtype) {
    case EsperaSegundos: base = 1; break;
    case EsperaDecimas: base = 2; break;
    case EsperaCentesimas: base = 13; break;
    case EsperaMilesimas: base = 14; break;
    default: break;
    }
    if (base) {
        if (r.Variant == TiempoConstante)
            return two({F, 1}, {W, base});
        if (r.Variant == TiempoVariable)
            return three({F, 1}, {W, base}, {W, r.Arg1 + 2});
        return unmerged({{F, 1}, {W, base}});
    }
    if (r.Variant == Mientras)
        return two({F, 3}, {W, r.Subtype - 4});
    if (r.Variant == Hasta)
        return two({F, 4}, {W, r.Subtype - 4});
    return none();
}

RenderPlan planCalculo(const GrafoRecord &r)
{
    if (r.Subtype <= CalcOExclusiva) {
        const Layer a{F, 1}, b{C, r.Arg1 + 10}, op{C, r.Subtype - 4};
        if (r.Variant == ArgConstante)
            return three(a, b, op);
        if (r.Variant == ArgVariable)
            return {{a, b, op, {C, r.Arg2 + 15}}, {{1, 2}, {3, 4}, {5, 6}}, 7};
        return unmerged({a, b, op});
    }
    if (r.Subtype == CalcCarga) {
        const Layer a{F, 1}, target{C, r.Arg2 + 26};
        switch (r.Variant) {
        case ArgConstante: return two(a, target);
        case ArgVariable: return three(a, target, {C, r.Arg1 + 20});
        case ArgAzar: return three(a, target, {C, 26});
        default: return unmerged({a, target});
        }
    }
    return unmerged({{F, 1}});
}

RenderPlan planDecision(const GrafoRecord &r)
{
    // Decision uses frame 5 and DecisionInvertida uses frame 6.
    const Layer frame{F, r.Type == Decision ? 5 : 6};
    if (r.Subtype < DecisionLuz) {
        // Each further layer goes over what was composed so far.
        if (r.Variant == CompConstante)
            return {{frame, {D, r.Arg1}, {D, r.Subtype + 6}}, {{1, 2}, {4, 3}}, 5};
        return {{frame, {D, r.Arg1}, {D, r.Arg2 + 5}, {D, r.Subtype + 6}},
                {{1, 2}, {5, 3}, {6, 4}}, 7};
    }
    if (r.Subtype == DecisionRepetir)
        return two(frame, {D, r.Arg1 + 21});
    return two(frame, {D, r.Subtype - 5});
}

RenderPlan planSaltos(const GrafoRecord &r, int labelPicture)
{
    int j = 0;
    switch (r.Subtype) {
    case InicioPrograma: j = 1; break;
    // Label picture 1 is the same Saltos picture as the program start.
    case Etiqueta: j = labelPicture == 1 ? 1 : 2; break;
    case SaltarEtiqueta: j = 3; break;
    case InicioSubrutina: j = 4; break;
    case LlamarSubrutina: j = 5; break;
    case FinSubrutina: j = 6; break;
    case FinPrograma: j = 7; break;
    default: return none();
    }
    return {{{J, j}}, {}, 1};
}

RenderPlan planByKind(const GrafoRecord &r, int labelPicture)
{
    switch (r.Type) {
    // An empty cell draws Especial 1 alone, the same picture as blankCellPicture.
    case Vacio: return {{{X, 1}}, {}, 1};
    case Motores:
        if (r.Subtype == MotorAvanzar || r.Subtype == MotorRetroceder || r.Subtype == MotorApagar)
            return two({F, 2}, {M, r.Subtype - 9});
        if (r.Subtype > MotorApagar)
            return none();
        return two({F, 1}, {M, r.Subtype - 9});
    case Salidas: return planSalidas(r);
    case Entradas: return planEntradas(r);
    case Esperas: return planEsperas(r);
    case Calculo: return planCalculo(r);
    case Decision:
    case DecisionInvertida: return planDecision(r);
    case Saltos: return planSaltos(r, labelPicture);
    default: return none(); // Separador and every code no block has
    }
}

// Every layer must name a picture of its list and every merge two filled positions.
bool planIsSound(const RenderPlan &p)
{
    // For example, Saltos has 7 pictures, which fits the j values 1..7 in planSaltos.
    for (const Layer &l : p.layers)
        if (l.index < 1 || l.index > blockListCount(l.list))
            return false;
    // Each merge may use only positions filled before it and fills the next one. For three(), 3
    // layers and 2 merges give filled = 5, which is its result.
    int filled = static_cast<int>(p.layers.size());
    for (const Merge &m : p.merges) {
        if (m.a < 1 || m.a > filled || m.b < 1 || m.b > filled)
            return false;
        ++filled;
    }
    return p.result == 0 || p.result == filled;
}

PictureSource &pictureSource()
{
    static PictureSource source;
    // The static bool makes the registration run once, on the first call; the registered reset
    // empties the source, so blockPicture goes back to the named lists.
    static const bool registered = common::registerReset([] { source = nullptr; });
    (void)registered;
    return source;
}

QImage blankPicture()
{
    // Stands in for a picture that its list does not have.
    QImage img(kPictureWidth, kPictureHeight, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    return img;
}

CaptionOffsets offsetsByKind(const GrafoRecord &r)
{
    CaptionOffsets o;
    const int t = r.Type, st = r.Subtype, v = r.Variant;
    // `one` sets the first caption offsets and `tag` sets the second pair; a block that sets
    // neither keeps the defaults.
    auto one = [&](int top, int left) { o.oneTop = int16_t(top); o.oneLeft = int16_t(left); };
    auto tag = [&](int top, int left) { o.twoTop = int16_t(top); o.twoLeft = int16_t(left); };
    switch (t) {
    case Motores:
        if (st == MotorAvanzar || st == MotorRetroceder || st == MotorApagar)
            tag(1440, 360);
        break;
    case Salidas:
        if (st == SalidaPantalla && v == 11)
            tag(240, 100);
        else if (st == SalidaPantalla && v >= 12 && v <= 14)
            tag(1440, 360);
        else if (st == SalidaSonido && v == CargarPorConstante)
            tag(1440, 150);
        break;
    case Esperas:
        if ((st == EsperaSegundos || st == EsperaDecimas || st == EsperaCentesimas ||
             st == EsperaMilesimas) && v == TiempoConstante)
            one(300, 200);
        break;
    case Calculo:
        if (st <= CalcOExclusiva && v == ArgConstante)
            tag(700, 550);
        else if (st == CalcCarga && v == ArgConstante)
            one(240, 360);
        break;
    case Decision:
    case DecisionInvertida:
        // Every decision gets the second caption; constant comparisons also get the first.
        tag(1460, 240);
        if (st < DecisionLuz && v == CompConstante)
            one(690, 340);
        break;
    case Saltos:
        if (st == InicioPrograma || st == Etiqueta || st == InicioSubrutina)
            tag(1240, 90);
        else if (st == SaltarEtiqueta || st == LlamarSubrutina)
            tag(1440, 160);
        break;
    default: break;
    }
    return o;
}

} // namespace

const char *blockListName(BlockList list)
{
    // Indexed by the BlockList value, so the order must follow that enum.
    static const char *const names[kBlockLists] = {
        "imlstGrafosFrame",    "imlstGrafosMotores",    "imlstGrafosSalidas",
        "imlstGrafosEntradas", "imlstGrafosEsperas",    "imlstGrafosCalculos",
        "imlstGrafosDecisiones", "imlstGrafosSaltos",   "imlstGrafosEspecial"};
    return names[static_cast<int>(list)];
}

int blockListCount(BlockList list)
{
    // These counts are the highest indices planIsSound accepts in each list.
    static const int counts[kBlockLists] = {6, 8, 12, 8, 14, 32, 26, 7, 3};
    return counts[static_cast<int>(list)];
}

RenderPlan planRender(const GrafoRecord &r, int labelPicture)
{
    // An unsound plan becomes the empty one, with result 0.
    RenderPlan p = planByKind(r, labelPicture);
    if (!planIsSound(p))
        return none();
    return p;
}

CaptionOffsets captionOffsets(const GrafoRecord &r)
{
    // The label picture does not change whether a block can be drawn.
    if (planRender(r).result == 0)
        return {};
    return offsetsByKind(r);
}

LabelDecision labelRule(const GrafoRecord &label, LabelJudging judging)
{
    const EditorState &s = ed();
    const int sheet = prog().ActiveSheet;
    const int length = sheetLength(sheet);
    LabelDecision d;
    // A sheet of its first block alone: nothing can flow into the label yet.
    if (length <= 1) {
        d.picture = 1;
        return d;
    }
    if (!s.NewMode) {
        // Outside NewMode, the picture follows the stored Result: 15 gives 1, anything else 2.
        d.picture = label.Result == 15 ? 1 : 2;
        return d;
    }
    // The record the label follows: the sheet's last one before it is stored, the
    // one before the last once it is.
    const int before = judging == LabelJudging::Preview ? length - 1 : length - 2;
    const GrafoRecord &prev = sheetRecord(sheet, before);
    const bool noInflow = prev.is(Saltos, SaltarEtiqueta) || prev.is(Saltos, FinPrograma) ||
                          prev.Type == Separador;
    d.picture = noInflow ? 1 : 2;
    // Only an appended label with no inflow is marked, and only when the sheet's last record
    // really is that label.
    if (noInflow && judging == LabelJudging::Appended && sheetRecord(sheet, length - 1).is(Saltos, Etiqueta))
        d.markAt = length - 1;
    return d;
}

QImage overlay(const QImage &a, const QImage &b)
{
    // The output always has the size of `a`; only the area shared with `b` is touched.
    QImage out = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (b.isNull())
        return out;
    const QImage top = b.format() == QImage::Format_ARGB32_Premultiplied
                           ? b
                           : b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = std::min(out.width(), top.width());
    const int h = std::min(out.height(), top.height());
    for (int y = 0; y < h; ++y) {
        const QRgb *src = reinterpret_cast<const QRgb *>(top.constScanLine(y));
        QRgb *dst = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb px = src[x];
            // Opaque pure white and fully transparent pixels of the top picture let the base show
            // through; every other pixel replaces it.
            if (px != 0xFFFFFFFFu && qAlpha(px) != 0)
                dst[x] = px;
        }
    }
    return out;
}

void setPictureSource(PictureSource source) { pictureSource() = std::move(source); }

QImage blockPicture(BlockList list, int index)
{
    // A set source replaces the lists for every picture.
    if (pictureSource())
        return pictureSource()(list, index);
    const QImage img = pictures::imageList(QString::fromLatin1(blockListName(list))).image(index);
    if (img.isNull()) {
        // The blank picture is made once and shared by every missing picture.
        static const QImage blank = blankPicture();
        return blank;
    }
    return img;
}

QImage blankCellPicture() { return blockPicture(BlockList::Especial, 1); }

int16_t RenderGrafo(bool offsetsOnly, LabelJudging judging)
{
    EditorState &s = ed();
    GrafoRecord &buf = s.GrafoBuffer;
    s.imlstTemp.clear();
    buf.LblOneTop = buf.LblOneLeft = buf.LblTwoTop = buf.LblTwoLeft = 0;

    // Every picture except the label one ignores labelPicture; labels get picture 2 unless
    // labelRule says otherwise.
    int labelPicture = 2;
    if (!offsetsOnly && buf.is(Saltos, Etiqueta)) {
        const LabelDecision d = labelRule(buf, judging);
        labelPicture = d.picture;
        if (d.markAt >= 0) {
            // Result 15 is written to the stored label record and to the buffer alike.
            sheetRecord(prog().ActiveSheet, d.markAt).Result = 15;
            buf.Result = 15;
        }
    }
    const CaptionOffsets o = captionOffsets(buf);
    buf.LblOneTop = o.oneTop;
    buf.LblOneLeft = o.oneLeft;
    buf.LblTwoTop = o.twoTop;
    buf.LblTwoLeft = o.twoLeft;
    // offsetsOnly sets only the offsets: no label rule, no pictures, and ToolState 0.
    if (offsetsOnly) {
        s.ToolState = 0;
        return 0;
    }

    const RenderPlan plan = planRender(buf, labelPicture);
    if (plan.result != 0) {
        // After the clear, the layers take positions 1..n in order and each merge is appended in
        // turn, matching the plan's numbering: three() yields positions 4 and 5 and returns 5.
        for (const Layer &l : plan.layers)
            s.imlstTemp.add(blockPicture(l.list, l.index));
        for (const Merge &m : plan.merges)
            s.imlstTemp.add(overlay(s.imlstTemp.at(m.a), s.imlstTemp.at(m.b)));
    }
    // ToolState holds the imlstTemp position of the finished picture, or 0 when the block cannot
    // be drawn.
    s.ToolState = static_cast<int16_t>(plan.result);
    return s.ToolState;
}

} // namespace editor
