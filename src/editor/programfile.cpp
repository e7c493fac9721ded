/*
 * Reads and writes .gtf program files. PackGrafoRecord and UnpackGrafoRecord turn a block record
 * into fixed bytes and back, and the settings travel as text in the payload of the main start
 * record. Opening reads the whole file and parseProgramFile checks all of it into a
 * ProgramFileImage before anything in the editor changes; only then is the workspace cleared and
 * readIntoModel replays each record through AppendGrafo. Saving writes the main sheet and then
 * each subroutine sheet. The SHA-256 digest of the bytes last read or written stays in editor
 * state, and mayReplace compares it with the file on disk before writing over it.
 */
#include "editor/programfile.h"

#include "editor/descriptions.h"
#include "editor/grid.h"
#include "editor/gridedit.h"
#include "editor/model.h"

#include "common/strings.h"
#include "common/codepage.h"
#include "common/numbers.h"
#include "common/services.h"
#include "common/textfile.h"

#include <QCryptographicHash>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace editor {

using namespace program;

namespace {

// Record layout: bytes 0..2 hold the codes, 3..6 the two 16-bit arguments, 7 Result, 8..17 the
// text, and 18..27 are reserved; the payload starts at 28, and 28 plus the 64 payload bytes makes
// the 92-byte record.
constexpr int kTextBytes = 10;
constexpr int kReservedBytes = 10;
constexpr int kTextAt = 8;
constexpr int kPayloadAt = kTextAt + kTextBytes + kReservedBytes; // 28
// The refusal messages in parseProgramFile spell out 8 and 200 literally, so they must change
// together with these limits.
constexpr int kMaxSubroutines = 8;
constexpr int kMaxLabelEntries = kLabelEntries; // entry 0 (the sheet's start) and 200 labels

const QString kFilter = QStringLiteral("Archivos de Lenguaje Grafico (*.gtf *.GTF)");
const QString kGtfExtension = QStringLiteral(".gtf");

// Little-endian, low byte first: -2 is 0xFFFE and is written as FE FF.
void putInt16(QByteArray &b, int at, int16_t v)
{
    const uint16_t u = static_cast<uint16_t>(v);
    b[at] = char(u & 0xFF);
    b[at + 1] = char(u >> 8);
}

int16_t getInt16(const char *p)
{
    // The two bytes are put back together before the signed cast, so FE FF reads as 0xFFFE, which
    // is -2 again.
    return static_cast<int16_t>(uint8_t(p[0]) | (uint16_t(uint8_t(p[1])) << 8));
}

// NextToken with "%" as separator: blanks before the token are skipped; without a
// separator further on, the token runs to a carriage return or the end.
QString settingsToken(const QString &text, int &pos)
{
    const int n = int(text.size());
    while (pos < n && text[pos] == u' ')
        ++pos;
    if (pos >= n)
        return QString();
    // Trace: with " 150%0%" and pos 0, the blank is skipped, the token is "150" and pos ends at 5,
    // just past the '%'. Without a separator pos goes past the end, so each later call returns an
    // empty token.
    const int from = pos;
    int p = int(text.indexOf(u'%', from));
    if (p < 0) {
        p = int(text.indexOf(u'\r', from));
        if (p < 0)
            p = n;
    }
    pos = p + 1;
    return text.mid(from, p - from);
}

// The token's number, half-even to a whole one, masked on its two's-complement form.
// A number past the 32-bit range reads as 0, like a token that is not a number.
int maskedNumber(const QString &token, int mask)
{
    // The mask works on the rounded value: "300" with mask 255 gives 44, and "-1" with mask 32767
    // gives 32767, so the signed fields never read as negative.
    const std::optional<int32_t> v = common::roundToInt32(common::readNumber(token));
    return v ? (*v & mask) : 0;
}

QString fileNameOf(const QString &path) { return QFileInfo(path).fileName(); }

QByteArray digestOf(const QByteArray &bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }

// Another window (or program) may have saved over the file this one read or wrote:
// replacing it would lose that work unasked. A file gone since loses nothing.
bool mayReplace(const QString &path)
{
    const EditorState &s = ed();
    // The file is not read, and no question is asked, when no digest was kept, the program has no
    // file, the target is another file, or the file is gone.
    if (s.programFileDigest.isEmpty() || !s.ProgramHasFile ||
        QFileInfo(path).absoluteFilePath() != QFileInfo(s.ProgramPath).absoluteFilePath() || !QFileInfo::exists(path))
        return true;
    const common::FileResult<QByteArray> now = common::readWholeFile(path, kMaxProgramFileBytes);
    // A file that can no longer be read gives no digest to compare, so it goes on to the question
    // just like a changed one.
    if (now && digestOf(*now) == s.programFileDigest)
        return true;
    return common::showMessage(QStringLiteral("Aviso"),
                               QStringLiteral("El archivo ") + path +
                                   QString::fromUtf8(" cambió desde que se abrió o guardó en esta ventana (quizás "
                                                     "otra ventana lo guardó).\r\n¿Desea reemplazarlo?"),
                               common::MsgIcon::Exclamation,
                               common::MsgButtons::YesNoDefaultNo) == common::MsgAnswer::Yes;
}

// The chosen program into the model, as if each block had just been made.
void readIntoModel(const ProgramFileImage &image)
{
    EditorState &s = ed();
    // `sheet` is the sheet being read and `k` is its next label entry; the main start block fills
    // entry 0 of sheet 0, just as a subroutine start fills entry 0 of its own sheet.
    int sheet = 0, k = 0;
    bool first = true;
    for (const GrafoRecord &rec : image.records) {
        s.GrafoBuffer = rec;
        if (rec.is(Saltos, InicioPrograma) || rec.is(Saltos, Etiqueta)) {
            prog().LabelNames[sheet][k].Name = rec.Text;
            ++k;
            prog().LabelCount[sheet] = int16_t(k);
        } else if (rec.is(Saltos, InicioSubrutina)) {
            // SubroutineCount and ActiveSheet rise with each subroutine start, so ActiveSheet
            // stays equal to `sheet` while that subroutine's records are appended.
            prog().SubroutineCount += 1;
            prog().ActiveSheet += 1;
            sheet += 1;
            prog().SubroutineNames[sheet].Name = rec.Text;
            prog().LabelNames[sheet][0].Name = rec.Text;
            k = 1;
            prog().LabelCount[sheet] = 1;
            s.Grid.tabs[sheet].visible = true;
            s.Grid.tabs[sheet].caption = rec.Text;
            s.Grid.touch(kTabsChanged);
        }
        // image.settings was parsed from the first kept record, which is the main start block, so
        // the settings are set once, before that block is appended.
        if (first) {
            prog().Settings = image.settings;
            first = false;
        }
        // Each record passes through GrafoBuffer, which BuildGrafoHelp and AppendGrafo are given
        // or read; only a record that AppendGrafo accepts is drawn.
        BuildGrafoHelp(s.GrafoBuffer);
        if (AppendGrafo())
            DrawAppendedGrafo();
    }
}

} // namespace

QByteArray PackGrafoRecord(const GrafoRecord &r)
{
    // The buffer starts zeroed, which keeps the reserved bytes 18..27 at zero; each code keeps
    // only its low 8 bits.
    QByteArray b(kFileRecordSize, '\0');
    b[0] = char(r.Type);
    b[1] = char(r.Subtype);
    b[2] = char(r.Variant);
    putInt16(b, 3, r.Arg1);
    putInt16(b, 5, r.Arg2);
    b[7] = char(r.Result);
    // The text is cut in bytes after conversion and then padded: "Hola" becomes "Hola" followed by
    // six spaces.
    QByteArray text = common::toAnsi(r.Text).left(kTextBytes);
    text = text.leftJustified(kTextBytes, ' ');
    std::memcpy(b.data() + kTextAt, text.constData(), kTextBytes);
    std::memcpy(b.data() + kPayloadAt, r.Payload.data(), kPayloadSize);
    return b;
}

GrafoRecord UnpackGrafoRecord(const char *bytes)
{
    GrafoRecord r;
    r.Type = uint8_t(bytes[0]);
    r.Subtype = uint8_t(bytes[1]);
    r.Variant = uint8_t(bytes[2]);
    r.Arg1 = getInt16(bytes + 3);
    r.Arg2 = getInt16(bytes + 5);
    r.Result = uint8_t(bytes[7]);
    // Trimming drops the padding and also any blanks the text had at either end.
    r.Text = common::trimBlanks(common::fromAnsi(QByteArray(bytes + kTextAt, kTextBytes)));
    std::memcpy(r.Payload.data(), bytes + kPayloadAt, kPayloadSize);
    return r;
}

PayloadBytes formatSettings(const ProgramSettings &p)
{
    // Names are shortened, never the numbers after them.
    const QString text = p.MotNameRG.left(kMotorNameLength) + u'%' + p.MotNameLF.left(kMotorNameLength) + u'%' +
                         u' ' + QString::number(p.SetLuz) +
                         u'%' + QString::number(p.SenseTO) + u'%' + QString::number(p.CountTO) + u'%' +
                         QString::number(p.DirMode) + u'%' + QString::number(p.MotorTime) + u'%' +
                         QString::number(p.MotorSpin) + u'%' + QString::number(p.AppID) + u'%';
    // The blank written before SetLuz is skipped again by settingsToken, and the field order here
    // is the order parseSettings reads. Q_ASSERT only checks in debug builds; elsewhere the copy
    // stops at kPayloadSize, which cuts the last fields.
    const QByteArray bytes = common::toAnsi(text);
    Q_ASSERT(bytes.size() <= kPayloadSize);
    PayloadBytes out = blankPayload();
    std::memcpy(out.data(), bytes.constData(), size_t(std::min<qsizetype>(bytes.size(), kPayloadSize)));
    return out;
}

ProgramSettings parseSettings(const PayloadBytes &payload)
{
    // All 64 bytes are decoded, padding included; only nine tokens are taken, so the trailing
    // blanks are never read.
    const QString text = common::fromAnsi(QByteArray(reinterpret_cast<const char *>(payload.data()), kPayloadSize));
    int pos = 0;
    ProgramSettings p;
    p.MotNameRG = settingsToken(text, pos).left(kMotorNameLength);
    p.MotNameLF = settingsToken(text, pos).left(kMotorNameLength);
    p.SetLuz = uint8_t(maskedNumber(settingsToken(text, pos), 255));
    p.SenseTO = int16_t(maskedNumber(settingsToken(text, pos), 32767));
    p.CountTO = int16_t(maskedNumber(settingsToken(text, pos), 32767));
    p.DirMode = uint8_t(maskedNumber(settingsToken(text, pos), 255));
    p.MotorTime = int16_t(maskedNumber(settingsToken(text, pos), 32767));
    p.MotorSpin = int16_t(maskedNumber(settingsToken(text, pos), 32767));
    // AppID keeps only its low five bits, 0..31: "40" reads as 8.
    p.AppID = uint8_t(maskedNumber(settingsToken(text, pos), 31));
    return p;
}

QByteArray serializeProgram()
{
    ProgramState &p = prog();
    // Record 0 is the main start block, and its payload is refreshed first so the file always
    // carries the current settings.
    p.ProgGrafos[0].Payload = formatSettings(p.Settings);
    QByteArray out;
    // Each sheet stops at its first Vacio record or at its capacity. SubGrafos[0] is skipped
    // because the main sheet lives in ProgGrafos, and the subroutine sheets follow in ascending
    // order, which is how parseProgramFile assigns them on reading.
    for (int i = 0; i < kMainCapacity && p.ProgGrafos[i].Type != Vacio; ++i)
        out += PackGrafoRecord(p.ProgGrafos[i]);
    for (int n = 1; n < kSheets; ++n)
        for (int k = 0; k < kSubCapacity && p.SubGrafos[n][k].Type != Vacio; ++k)
            out += PackGrafoRecord(p.SubGrafos[n][k]);
    return out;
}

common::FileResult<ProgramFileImage> parseProgramFile(const QByteArray &bytes)
{
    auto refuse = [](const char *text) -> common::FileResult<ProgramFileImage> {
        return common::FileError{.text = QString::fromUtf8(text)};
    };
    // A file shorter than one record, such as 50 bytes, also gives 0 here and is reported as
    // holding no program, not as cut.
    const int count = int(bytes.size() / kFileRecordSize);
    if (count == 0)
        return refuse("El archivo no contiene ningun programa.");
    // The file has no header: a cut file shows only in its length, and opened it would
    // keep calls to the subroutines cut away.
    if (bytes.size() % kFileRecordSize != 0)
        return common::FileError{.text = QStringLiteral("El archivo esta dañado o incompleto: su largo (%1 bytes) no "
                                                        "es un numero entero de registros de %2 bytes.")
                                             .arg(bytes.size())
                                             .arg(kFileRecordSize)};
    ProgramFileImage image;
    image.digest = digestOf(bytes);
    // These are per-sheet counters: the sheet number, the label entries in it so far, and the
    // records kept in it so far.
    int sheet = 0, labels = 0, taken = 0;
    QString subroutineName;
    for (int n = 0; n < count; ++n) {
        const GrafoRecord r = UnpackGrafoRecord(bytes.constData() + n * kFileRecordSize);
        // This runs before the Vacio skip, so an empty first record is refused too.
        if (n == 0 && !r.is(Saltos, InicioPrograma))
            return refuse("El archivo no es un programa grafico: falta el Inicio del Programa.");
        if (r.Type == Vacio)
            continue;
        if (r.is(Saltos, InicioSubrutina)) {
            if (++sheet > kMaxSubroutines)
                return refuse("El programa tiene mas de 8 subrutinas.");
            // A subroutine start opens a new sheet: it is that sheet's label entry 0, and after
            // the reset it counts as its first record.
            labels = 1;
            taken = 0;
            subroutineName = r.Text;
        } else if (r.is(Saltos, InicioPrograma) || r.is(Saltos, Etiqueta)) {
            // In the main sheet `labels` starts at 0 and the main start block makes it 1, so both
            // kinds of sheet refuse their 202nd entry.
            if (++labels > kMaxLabelEntries)
                return refuse("El programa tiene mas de 200 etiquetas en una hoja.");
        }
        // Cutting an overfull sheet would drop every later sheet while their calls stay.
        if (taken >= (sheet == 0 ? kMainCapacity : kSubCapacity)) {
            // This is reached when a sheet already holds its full capacity and another record
            // arrives; for example, with taken equal to kSubCapacity the next record in that
            // subroutine is refused.
            const QString text =
                sheet == 0 ? QStringLiteral("El Programa Principal tiene mas de %1 objetos.").arg(kMainCapacity)
                           : QStringLiteral("La subrutina %1 (%2) tiene mas de %3 objetos.")
                                 .arg(sheet)
                                 .arg(subroutineName)
                                 .arg(kSubCapacity);
            return common::FileError{.text = text};
        }
        if (image.records.empty())
            image.settings = parseSettings(r.Payload);
        image.records.push_back(r);
        ++taken;
    }
    return image;
}

common::FileResult<ProgramFileImage> readProgramFile(const QString &path)
{
    const common::FileResult<QByteArray> bytes = common::readWholeFile(path, kMaxProgramFileBytes);
    // A read failure is passed on unchanged, so that both kinds of failure get the path prefix
    // below.
    common::FileResult<ProgramFileImage> image = bytes ? parseProgramFile(*bytes) : bytes.error();
    if (image)
        return image;
    return common::FileError{.text = QStringLiteral("No se pudo abrir el programa ") + path + QStringLiteral("\r\n") +
                                     image.error().text};
}

QString withGtfExtension(const QString &path) { return common::withExtension(path, kGtfExtension); }

bool isPlainFileName(const QString &name)
{
    // Any ".." is refused, even inside a name, so "a..b.gtf" fails while "prog.gtf" passes.
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && name != u'.' &&
           !name.contains(QStringLiteral(".."));
}

bool SaveProgram(bool saveAs)
{
    EditorState &s = ed();
    QString path = s.ProgramPath;
    // A program that never had a file is not written over a default name unasked.
    const bool ask = saveAs || !s.ProgramHasFile;
    if (ask) {
        // The dialog proposes ProgramPath only when it is longer than 3 characters, and the title
        // otherwise.
        const QString preset = s.ProgramPath.size() > 3 ? s.ProgramPath : s.ProgramTitle;
        const std::optional<QString> chosen =
            common::chooseSaveFile(QStringLiteral("Guardar Programa Grafico"), preset, kFilter, kGtfExtension);
        if (!chosen)
            return false;
        path = *chosen;
    }
    // The extension is added after the dialog as well, and mayReplace checks the final path.
    path = withGtfExtension(path);
    if (!mayReplace(path))
        return false;
    const QByteArray bytes = serializeProgram();
    // A file whose folder could not be synced holds the program: it is saved.
    if (!common::reportWrite(common::writeWholeFile(path, bytes),
                             QStringLiteral("No se pudo guardar el programa en ") + path))
        return false;
    // State changes only after the write succeeded. The title and caption change only when a file
    // was chosen, and the digest of the bytes just written lets a later save from this window pass
    // mayReplace without asking.
    s.ProgramPath = path;
    if (ask) {
        s.ProgramTitle = fileNameOf(path);
        setFrameCaption(s.ProgramTitle);
    }
    s.ProgramHasFile = true;
    s.programFileDigest = digestOf(bytes);
    s.ProgramChanged = false;
    return true;
}

bool askToSaveChanges()
{
    if (!ed().ProgramChanged)
        return true;
    const common::MsgAnswer a = common::showMessage(
        QStringLiteral("Aviso"), QStringLiteral("Desea Guardar los Cambios Realizados en el Programa?"),
        common::MsgIcon::Question, common::MsgButtons::YesNoCancel);
    if (a == common::MsgAnswer::Cancel)
        return false;
    // Yes always goes through the Save As dialog; a cancelled dialog returns false and so stops
    // the command.
    if (a == common::MsgAnswer::Yes)
        return SaveProgram(true);
    // No goes on without saving and leaves ProgramChanged set.
    return true;
}

bool OpenProgram(const QString &extFileName)
{
    EditorState &s = ed();
    // A library without code for many kinds would warn at every block read.
    const NoCodeWarningOnce once;
    if (!askToSaveChanges())
        return false;
    QString path;
    if (!extFileName.isEmpty()) {
        if (!isPlainFileName(extFileName)) {
            common::showMessage(QStringLiteral("Error"),
                                QStringLiteral("Nombre de programa no valido: ") + extFileName,
                                common::MsgIcon::Critical);
            return false;
        }
        // An outside name is looked up in the program folder, which is why isPlainFileName refuses
        // anything that could point outside it.
        path = common::programFile(extFileName);
    } else {
        const std::optional<QString> chosen = common::fileChooser().openFile(
            QStringLiteral("Abrir Programa Grafico"), common::programFolder(), kFilter);
        if (!chosen)
            return false;
        path = *chosen;
    }
    // Every step below this runs only after the read and the checks succeeded, which is what keeps
    // a refused file from touching the open program.
    const common::FileResult<ProgramFileImage> image = readProgramFile(path);
    if (!image) {
        common::showFileError(image.error(), common::MsgIcon::Critical);
        return false;
    }

    // A waiting insert or replace, or an open block window, would land in the program
    // read now.
    programReplacing();
    cancelPendingEdit();
    s.GridLocked = false;
    s.EditorMode = kEditorNormal;
    s.ProgramChanged = false;
    ClearWorkSpace();
    s.ProgramPath = path;
    // An outside name is kept as given for the title; a chosen file shows its file name.
    s.ProgramTitle = extFileName.isEmpty() ? fileNameOf(path) : extFileName;
    s.ProgramHasFile = true;
    s.programFileDigest = image->digest;
    setFrameCaption(s.ProgramTitle);

    // These grid flags are set only for the replay and reset right after it.
    s.Grid.capacityOnce = true;
    s.Grid.capacityShown = false;
    s.Grid.quiet = true;
    readIntoModel(*image);
    s.Grid.quiet = false;
    s.Grid.capacityOnce = false;

    // The main sheet is shown, with its own scroll bar.
    prog().ActiveSheet = 0;
    const int16_t toolState = s.ToolState;
    // ToolState is held at kToolStateAdjusting while the scroll bar is changed. The saved value
    // comes back afterwards, but a saved kToolStateAdjusting becomes 0 instead.
    s.ToolState = kToolStateAdjusting;
    s.View->setScrollMax(s.SheetScrollMax[0]);
    s.View->setScrollValue(s.ScrollOffset[0] / kGridColumns);
    s.ToolState = toolState == kToolStateAdjusting ? 0 : toolState;
    // Only tab 0 is selected, which matches ActiveSheet 0.
    for (int i = 0; i < kSheets; ++i)
        s.Grid.tabs[i].selected = i == 0;
    s.Grid.touch(kTabsChanged);
    s.Grid.touch(kCaptionChanged);
    RedrawGrid();
    RefreshPanelObjects();
    return true;
}

void ClearWorkSpace()
{
    programReplacing();
    EditorState &s = ed();
    s.imlstBuffer.clear();
    // Picture numbering restarts at 1 along with the emptied buffer.
    s.NextBufferImage = 1;
    prog().ProgLength = 0;
    prog().SubroutineCount = 0;
    prog().ActiveSheet = 0;
    s.NewMode = true;
    GrafoRecord &b = s.GrafoBuffer;
    // Only Result and Payload survive the reset of GrafoBuffer; every other field returns to its
    // default.
    const uint8_t result = b.Result;
    const PayloadBytes payload = b.Payload;
    b = GrafoRecord{};
    b.Result = result;
    b.Payload = payload;
    clearSheetsAndNames(b);
    resetSheetTabs();
    clearGridCells();
    s.SheetScrollMax.fill(0);
    const int16_t toolState = s.ToolState;
    // Here, unlike in OpenProgram, the saved ToolState comes back exactly as it was; the scroll
    // value is zeroed before the maximum.
    s.ToolState = kToolStateAdjusting;
    s.View->setScrollValue(0);
    s.View->setScrollMax(0);
    s.ToolState = toolState;
}

} // namespace editor
