#include "toolchain/pipeline.h"

#include "common/processstate.h"

#include "toolchain/assembler.h"
#include "toolchain/expander.h"
#include "toolchain/generator.h"
#include "toolchain/library.h"
#include "toolchain/sourcefile.h"
#include "toolchain/sourcegen.h"
#include "toolchain/state.h"

#include "common/codepage.h"
#include "common/numbers.h"
#include "common/privatefolder.h"
#include "common/services.h"
#include "common/textfile.h"
#include "program/messages.h"
#include "program/panels.h"
#include "program/program.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>

#include <memory>

namespace toolchain {

const char *const kCompileErrorTitle = "Error de Compilacion!";
const char *const kOpenSubroutinesText = "Una o Varias Subrutinas No Tienen Final!";
const char *const kSourceWriteFailed = "Error al Escribir el Archivo Fuente!";
const char *const kSourceReadFailed = "Error al Leer el Archivo Fuente!";
const char *const kFileErrorLabel = "Error de Archivo";
const char *const kSourcePlaceLabel = "Archivo Fuente: ";
const char *const kMotorTimeHeldStatus = "Tiempo de Direccion Fuera de Rango!";
const char *const kMotorSpinHeldStatus = "Tiempo de Giro Fuera de Rango!";
const char *const kLightHeldStatus = "Referencia de Luz Fuera de Rango!";
const char *const kTimeOutHeldStatus = "Tiempo de TimeOut Fuera de Rango!";
const char *const kDirModeHeldStatus = "Tipo de Direccion Fuera de Rango!";
const char *const kNotCompiledText = "Programa No Compilado desde que se Abrio o Cambio!";
const char *const kNotCompiledLabel = "Programa Sin Compilar";
const char *const kBuildFailedText = "La Compilacion del Programa Tuvo Errores!";
const char *const kBuildFailedLabel = "Error de Compilacion";
const char *const kNoImageText = "El Programa no Genera Codigo para este Ladrillo!";
const char *const kNoImageLabel = "Programa Sin Codigo";

namespace {


constexpr int kEditorLineLimit = 31000;
constexpr int kAutoConnectLimit = 128; // a fixed bound, whatever the library says
constexpr int kPacketAddressLimit = 255;

const QString kCrLf = QStringLiteral("\r\n");

QString compileErrorText()
{
    return QStringLiteral("Se ha generado un error de sintaxis interna, Las Posibles Causas Pueden ser:") + kCrLf +
           QStringLiteral("- Saltos a Etiquetas Inexistentes: Revise que todos los Saltos vayan a Etiquetas "
                          "Definidas") +
           kCrLf +
           QStringLiteral("- El Programa Excede el Espacio de Memoria del Ladrillo : Puede Verificarlo en la "
                          "parte Inferior (Memoria: xxx/Espacio)") +
           kCrLf +
           QStringLiteral("- Libreria Incorrecta: La Libreria que esta Utilizando No Coincide con el Modelo "
                          "de Ladrillo Conectado");
}

// The records a build generates: the main sheet, then subroutine sheets 1..8, each up
// to its first empty record.
template <typename Visit>
void forEachGeneratedRecord(Visit visit)
{
    program::ProgramState &e = program::prog();
    for (program::GrafoRecord &record : e.ProgGrafos) {
        if (record.Type == 0)
            break;
        visit(record, int16_t(0));
    }
    for (int16_t sheet = 1; sheet < program::kSheets; ++sheet) {
        for (program::GrafoRecord &record : e.SubGrafos[sheet]) {
            if (record.Type == 0)
                break;
            visit(record, sheet);
        }
    }
}

// Everything the generator reads of the program. A record's description only becomes a
// comment, and its picture and caption places are the grid's.
QByteArray programContent()
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    const program::ProgramState &e = program::prog();
    out << quint32(e.ProgramNumber);
    // The settings as the templates read them: a time as it is waited, and no motor name,
    // which only the dialogs show.
    out << settingsAsRead(LoadedTemplates(tc().libBytes), e.Settings);
    forEachGeneratedRecord([&out, &e](const program::GrafoRecord &r, int16_t sheet) {
        out << sheet << r.Type << r.Subtype << r.Variant << r.Arg1 << r.Arg2 << r.Result << r.Text;
        out.writeRawData(reinterpret_cast<const char *>(r.Payload.data()), int(r.Payload.size()));
        // Its steps' templates follow the steering type, also where no template reads it.
        if (hasRouteSteps(r))
            out << e.Settings.DirMode;
    });
    return bytes;
}

// What an image is built from, with the library's bytes: the program as the generator
// reads it and which program of the session it is (New and Abrir replace it), or a
// source text. Any change of these gives another stamp.
QByteArray stamp(QByteArrayView kind, const QByteArray &content)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(tc().libBytes);
    hash.addData(kind);
    hash.addData(content);
    return hash.result();
}

QByteArray programStamp() { return stamp("program", programContent()); }

QByteArray textStamp(const QString &text) { return stamp("text", text.toUtf8()); }

} // namespace

QString memoryExceededText(int32_t size)
{
    return QStringLiteral("El Programa Excede la Memoria Disponible! (%1)").arg(size);
}

QString noImageText(int32_t size, bool fromEditor)
{
    return QStringLiteral("El programa compilado ocupa %1 bytes.").arg(size) + kCrLf +
           QStringLiteral("El ladrillo solo recibe programas de %1 bytes o mas:").arg(kSmallestImage) + kCrLf +
           (fromEditor ? QStringLiteral("revise el Codigo Fuente.")
                       : QStringLiteral("revise la Libreria en Configuracion (Compilador)."));
}

QString heldSettingsStatus(const HeldSettings &held)
{
    const char *status = held.dirMode != 0     ? kDirModeHeldStatus
                         : held.motorTime != 0 ? kMotorTimeHeldStatus
                         : held.motorSpin != 0 ? kMotorSpinHeldStatus
                         : held.setLuz != 0    ? kLightHeldStatus
                                               : kTimeOutHeldStatus;
    return QString::fromLatin1(status);
}

// Short lines: the build window's list does not wrap them.
QString heldSettingsText(const HeldSettings &held, const program::ProgramSettings &settings)
{
    QStringList lines;
    if (held.dirMode != 0)
        lines << QStringLiteral("Tipo de Direccion: %1.").arg(settings.DirMode)
              << QStringLiteral("Solo hay Tipo Robot (0) y Tipo Auto (%1):").arg(held.dirMode)
              << QStringLiteral("elija el tipo en Configuracion (Motores).");
    if (held.motorTime != 0)
        lines << QStringLiteral("Tiempo de activacion de la direccion: %1 mSegs.").arg(settings.MotorTime)
              << QStringLiteral("El programa solo puede activarla hasta %1 mSegs:").arg(held.motorTime)
              << QStringLiteral("corrija el tiempo en Configuracion (Motores).");
    if (held.motorSpin != 0)
        lines << QStringLiteral("Tiempo de Giro de 45°: %1 mSegs.").arg(settings.MotorSpin)
              << QStringLiteral("La Libreria solo puede esperarlo hasta %1 mSegs:").arg(held.motorSpin)
              << QStringLiteral("corrija el tiempo en Configuracion (Motores).");
    if (held.setLuz != 0)
        lines << QStringLiteral("Referencia de Luz: %1.").arg(settings.SetLuz)
              << QStringLiteral("Un nivel va de 0 a 245, y 246 a %1 son los contenedores:").arg(held.setLuz)
              << QStringLiteral("corrija la referencia en Configuracion (Sensores).");
    const struct {
        int longest;
        const char *what;
        int16_t ms;
    } timeOuts[] = {{held.senseTO, "TimeOut para Esperas de Sensores", settings.SenseTO},
                    {held.countTO, "TimeOut para Conteo de Pulsos", settings.CountTO}};
    for (const auto &t : timeOuts)
        if (t.longest != 0)
            lines << QStringLiteral("%1: %2 mSegs.").arg(QString::fromLatin1(t.what)).arg(t.ms)
                  << QStringLiteral("La Libreria solo puede esperarlo hasta %1 mSegs:").arg(t.longest)
                  << QStringLiteral("corrija el tiempo en Configuracion (Sensores).");
    return lines.join(kCrLf);
}

PipelineState &ps() { return common::processState<PipelineState>(); }

void resetPipelineState() { common::resetState<PipelineState>(); }

QByteArray generateProgramSource(SourceGenerator &generator, const QByteArray &library)
{
    generator.startGeneration(library);
    QByteArray source;
    forEachGeneratedRecord(
        [&](program::GrafoRecord &record, int16_t sheet) { source += generator.generate(record, sheet); });
    return source + "\r\n            END\r\n";
}

QString compiCaption(int16_t request)
{
    QString caption;
    if (request & CompiGenerate)
        caption = QStringLiteral("Compilar Grafos");
    if (request & CompiAssemble)
        caption += caption.isEmpty() ? QStringLiteral("Generar Codigo") : QStringLiteral(", Generar Codigo");
    if (request & CompiDownload)
        caption += caption.isEmpty() ? QStringLiteral("Enviar Codigo al Ladrillo") : QStringLiteral(", Enviar Codigo");
    if (request & CompiRun)
        caption += caption.isEmpty() ? QStringLiteral("Correr Programa") : QStringLiteral(" y Correr Programa");
    return caption;
}

double compiStep(int16_t request)
{
    int steps = 0;
    if (request & CompiGenerate)
        steps += 2;
    for (int bit : {CompiAssemble, CompiDownload, CompiRun})
        if (request & bit)
            ++steps;
    // Single precision, as the bar's arithmetic was.
    return steps == 0 ? 0.0 : double(100.0f / float(steps));
}

QString generatedSourceName(bool storeScrFile, const QString &programTitle)
{
    if (!storeScrFile)
        return QStringLiteral("SysTemp.src");
    if (programTitle.size() >= 4 && programTitle.right(4).compare(QLatin1String(".GTF"), Qt::CaseInsensitive) == 0)
        return programTitle.left(programTitle.size() - 3) + QStringLiteral("src");
    return programTitle + QStringLiteral(".src");
}

BuildPipeline::BuildPipeline(BuildView &view, SourceGenerator &generator, BrickPort &brick, BuildConfig config)
    : view_(view), gen_(generator), brick_(brick), config_(std::move(config))
{
    if (!config_.storeScrFile)
        config_.storeScrFile = [] { return false; };
    if (!config_.programTitle)
        config_.programTitle = [] { return QString(); };
}

void BuildPipeline::advance(const QString &status)
{
    bar_ += step_;
    view_.setProgress(int(common::roundHalfEven(bar_)));
    view_.setStatus(status);
    view_.processEvents();
}

bool BuildPipeline::run(int16_t request)
{
    PipelineState &p = ps();
    if (p.running)
        return false;
    p.running = true;
    p.CompiMode = request;
    stages(request);
    return true;
}

void BuildPipeline::stages(int16_t request)
{
    view_.prepare();
    // Before the assembly appends its trailer.
    editText_ = ps().EditSource;
    sourceFile_.clear();
    sourceNote_.clear();
    view_.setCaption(compiCaption(request));
    step_ = compiStep(request);
    bar_ = 0;
    view_.showWindow();
    gen_.resetOpenSubCount();

    if ((request & CompiGenerate) && !generateStage())
        return;
    if ((request & CompiAssemble) && gen_.openSubCount() == 0 && !assembleStage(request))
        return;
    if (!downloadStages(request))
        return;

    ToolchainState &t = tc();
    if (t.ProgCounter > t.LibBrickMem) {
        view_.setStatus(memoryExceededText(t.ProgCounter));
        view_.showError(QStringLiteral("Error de Espacio de Memoria"));
        view_.showExit();
        view_.waitForClose();
    }
    if (program::prog().NoSintaxis == 0 && gen_.openSubCount() != 0) {
        view_.setStatus(QString::fromLatin1(kOpenSubroutinesText));
        view_.showError(QStringLiteral("Error de Programacion"));
        view_.showExit();
        view_.waitForClose();
    }
    view_.setStatus(QStringLiteral("Terminado!"));
    brick_.waitMs(700);
    view_.hideWindow();
    finish();
}

bool BuildPipeline::generateStage()
{
    PipelineState &p = ps();
    ToolchainState &t = tc();
    bar_ = 0;
    advance(QStringLiteral("Abriendo Libreria..."));
    t.ProgBytes.fill(0);
    p.imageReady = false;
    // From here on the image is this program's, failed until an assembly completes it.
    p.imageStamp = programStamp();
    p.imageTextStamp.clear();

    // Template positions hold for the bytes the last load read, not for the file now.
    const std::optional<QByteArray> library = readLoadedLibrary();
    if (!library) {
        stopWithFileError(program::kLibraryOpenFailedText);
        return false;
    }
    const QString name = sourceName();

    advance(QStringLiteral("Compilando Grafos..."));
    p.GenSource = generateProgramSource(gen_, *library);
    // The source editor opens on this source now, no longer on its closed text.
    sfs().closedText.reset();
    // Generation writes a route's step count back into its record. The source editor
    // opens on this text: its Grabar may send the image too.
    p.imageStamp = programStamp();
    p.imageTextStamp = textStamp(common::fromAnsi(p.GenSource));

    // Written whole at the end: a failed write leaves an earlier file as it was. Where
    // the program folder cannot be written (a read-only installation) the user's own
    // folder takes the file, so that the program still builds; a shared folder would
    // let another account's file or link stand in its place.
    sourceFile_ = common::programFile(name);
    // A folder that could not be synced still holds the new file, which is read back at
    // once: its warning is not worth a box in the middle of every build.
    const common::FileResult<void> written = common::writeFileNoFollow(common::programFolder(), name, p.GenSource);
    const bool inPlace = written.ok();
    if (!inPlace) {
        const QString inProgramFolder = sourceFile_;
        sourceFile_ = QDir(common::privateFolderPath()).filePath(name);
        if (const common::FileResult<void> again = common::writePrivateFile(name, p.GenSource); !again.ok()) {
            stopWithFileError(kSourceWriteFailed, inProgramFolder + kCrLf + written.error().text + kCrLf +
                                                      sourceFile_ + kCrLf + again.error().text);
            return false;
        }
    }
    // Where to find it: a kept source always, the scratch file when it is not beside the program.
    if (!inPlace || config_.storeScrFile())
        sourceNote_ = QString::fromLatin1(kSourcePlaceLabel) + sourceFile_;
    showList(QString());
    program::setMemoryPanel(program::memoryPanelText(gen_.genCodeSize(), brick_.memSize(), t.LibBrickMem));
    // Assembled, it would run otherwise than the settings dialog shows: a pulse or a wait
    // shorter, a light reference or a steering type that is none.
    if (const HeldSettings held = gen_.heldSettings(); held.any()) {
        stop(heldSettingsStatus(held), QStringLiteral("Error de Configuracion"),
             heldSettingsText(held, program::prog().Settings));
        return false;
    }
    return true;
}

bool BuildPipeline::assembleStage(int16_t request)
{
    PipelineState &p = ps();
    ToolchainState &t = tc();
    // No byte of an earlier build may reach the brick.
    t.ProgBytes.fill(0);
    p.imageReady = false;
    // The editor's text as it was handed in; a generated file assembled without its
    // generation may be any program's.
    if (request & CompiFromEditor) {
        p.imageStamp.clear();
        p.imageTextStamp = textStamp(editText_);
    } else if (!(request & CompiGenerate)) {
        p.imageStamp.clear();
        p.imageTextStamp.clear();
    }
    resetAssembly();
    advance(QStringLiteral("Compilando Fuente..."));

    std::optional<QByteArray> source;
    if (!(request & CompiFromEditor)) {
        // The file this build generated, wherever it went.
        const QString path = sourceFile_.isEmpty() ? common::programFile(sourceName()) : sourceFile_;
        common::FileResult<QByteArray> read = common::readWholeFile(path, kMaxSourceBytes);
        if (!read) {
            stopWithFileError(kSourceReadFailed, path + kCrLf + read.error().text);
            return false;
        }
        source = *std::move(read);
    }
    p.EditSource += QStringLiteral("\r\n    END\r\n");
    QString refused;
    if (request & CompiFromEditor)
        refused = assembleEditorText();
    else
        assembleSource(*source);

    if (!refused.isEmpty()) {
        stop(refused, QStringLiteral("Error de Codigo Fuente"), t.CompiMessages);
        return false;
    }
    if (!t.CompiMessages.isEmpty()) {
        showList(t.CompiMessages);
        view_.showExit();
        common::showMessage(QString::fromLatin1(kCompileErrorTitle), compileErrorText(),
                            common::MsgIcon::Exclamation);
        view_.waitForClose();
        finish();
        return false;
    }
    // A loop stopped by the image or line bound left an incomplete image.
    p.imageReady = t.CompiDone;
    // The generator's count leaves out what the assembler adds (a route's end byte).
    if (!(request & CompiFromEditor))
        program::setMemoryPanel(program::memoryPanelText(t.ProgCounter, brick_.memSize(), t.LibBrickMem));
    // No program for the brick (a library whose blocks give no code): the build says so
    // rather than end as if it had made one.
    if (p.imageReady && t.ProgCounter < kSmallestImage) {
        stopWithoutImage(request);
        return false;
    }
    return true;
}

QString BuildPipeline::assembleEditorText()
{
    ToolchainState &t = tc();
    const QString text = ps().EditSource;
    // Listed as the assembler lists its errors, and counted, so the editor shows it too.
    const auto refuse = [&t](int line, const QString &error) {
        ++t.ErrorCount;
        t.CompiMessages += common::spaced(line) + QStringLiteral(" - Error: ") + error + kCrLf;
    };
    // The text as saved: a character without a byte in a file is not built either.
    if (const std::optional<UnsavableCharacter> bad = firstUnsavableCharacter(text)) {
        refuse(bad->line, QStringLiteral("Caracter no permitido (columna %1) : %2")
                              .arg(QString::number(bad->column), characterName(*bad)));
        return QStringLiteral("El Codigo Fuente Tiene un Caracter No Permitido!");
    }
    // The last character, the trailer's line feed, is never taken.
    Q_ASSERT(text.endsWith(u'\n'));
    SourceLines lines(QStringView(text).chopped(1));
    for (;;) {
        const QString line = lines.next();
        const bool lastLine = t.LineNumber > kEditorLineLimit;
        const bool rewound = CompileLine(line);
        lines.compiled(rewound);
        if (t.CompiDone || t.ProgCounter > kImageLimit || (t.CompiPass == 1 && lines.atEnd()))
            break;
        // A pass that ended on the last line it may read starts the next one afresh;
        // any other line beyond the bound would go unread.
        if (lastLine && !rewound) {
            refuse(kEditorLineLimit + 1, QStringLiteral("Demasiadas lineas (mas de %1)").arg(kEditorLineLimit));
            return QStringLiteral("El Codigo Fuente Excede el Limite de %1 Lineas!").arg(kEditorLineLimit);
        }
    }
    return {};
}

bool BuildPipeline::downloadStages(int16_t request)
{
    if (!(request & CompiDownload) || gen_.openSubCount() != 0)
        return true;
    PipelineState &p = ps();
    const int32_t size = tc().ProgCounter;

    // Only an image of the program as it is now reaches the brick: not the one of a
    // program opened or changed since, nor of another.
    const bool fromEditor = request & CompiFromEditor;
    const QByteArray &built = fromEditor ? p.imageTextStamp : p.imageStamp;
    if (built.isEmpty() || built != (fromEditor ? textStamp(editText_) : programStamp())) {
        stop(QString::fromLatin1(kNotCompiledText), QString::fromLatin1(kNotCompiledLabel));
        return false;
    }
    // An image this request assembled too large for the brick, also one stopped at the
    // image bound, is left to the memory check; an earlier build's may be another's.
    const bool tooLarge = size > tc().LibBrickMem;
    if (!p.imageReady && !(tooLarge && (request & CompiAssemble))) {
        stop(QString::fromLatin1(kBuildFailedText), QString::fromLatin1(kBuildFailedLabel));
        return false;
    }

    // Never sent, and never a build that ends as if it had been.
    if (p.imageReady && size < kSmallestImage) {
        stopWithoutImage(request);
        return false;
    }

    if (p.imageReady && size <= kAutoConnectLimit && program::prog().AutoConnect) {
        program::setBrickPanel(QStringLiteral("Ladrillo: Conectando..."));
        view_.setStatus(QStringLiteral("Iniciando Conexion con el Ladrillo..."));
        brick_.waitMs(300);
        if (brick_.connect()) {
            program::setPortPanel(QStringLiteral("USB"));
            program::setBrickPanel(QStringLiteral("Ladrillo: ") + brick_.modelText());
        } else {
            program::setBrickPanel(QStringLiteral("Ladrillo: Ninguno"));
        }
    }
    // Too large: nothing is sent, and the memory check says why.
    if (tooLarge)
        return true;

    view_.setProgressRange(0, size);
    view_.setProgress(0);
    view_.setStatus(QStringLiteral("Enviando..."));
    view_.processEvents();
    if (!ComSendProgPBar(int16_t(size))) {
        stop(QStringLiteral("Error al Enviar Programa!"), QStringLiteral("Error de Conexion! (2)"));
        return false;
    }
    if (request & CompiRun) {
        if (!brick_.runProgram()) {
            view_.setProgress(10);
            stop(QStringLiteral("Error al ejecutar!"), QStringLiteral("Error de Conexion! (1)"));
            return false;
        }
        view_.setStatus(QStringLiteral("Listo!"));
        view_.setProgress(10);
    }
    return true;
}

bool BuildPipeline::ComSendProgPBar(int16_t binSize)
{
    if (!brick_.linkReady())
        return false;
    // The download packet carries a one-byte address.
    if (binSize < 1 || binSize > kPacketAddressLimit) {
        view_.setStatus(QStringLiteral("Programa Fuera de Memoria!"));
        brick_.waitMs(700);
        return false;
    }
    view_.setProgressRange(0, 10);
    view_.setProgress(3);
    int16_t length = binSize;
    if (!brick_.sendProgram(length, tc().ProgBytes.data()))
        return false;
    view_.setProgress(6);
    if (!brick_.endProgram())
        return false;
    view_.setProgress(10);
    return true;
}

QString BuildPipeline::sourceName() const
{
    return generatedSourceName(config_.storeScrFile(), config_.programTitle());
}

void BuildPipeline::showList(const QString &text)
{
    if (sourceNote_.isEmpty()) {
        if (!text.isEmpty())
            view_.showMessages(text);
        return;
    }
    view_.showMessages(text.isEmpty() ? sourceNote_ : sourceNote_ + kCrLf + text);
}

void BuildPipeline::stopWithFileError(const char *status, const QString &detail)
{
    stop(QString::fromLatin1(status), QString::fromLatin1(kFileErrorLabel), detail);
}

void BuildPipeline::stopWithoutImage(int16_t request)
{
    stop(QString::fromLatin1(kNoImageText), QString::fromLatin1(kNoImageLabel),
         noImageText(tc().ProgCounter, request & CompiFromEditor));
}

void BuildPipeline::stop(const QString &status, const QString &error, const QString &detail)
{
    view_.setStatus(status);
    view_.showError(error);
    if (!detail.isEmpty())
        showList(detail);
    view_.showExit();
    view_.waitForClose();
    finish();
}

void BuildPipeline::finish()
{
    ps().CompiMode = CompiFinished;
    ps().running = false;
}

} // namespace toolchain
