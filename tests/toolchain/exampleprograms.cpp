/*
 * Describes the built-in example programs as data and turns them into bytes: a list file, one help
 * text per example and each serialized program. makeExamples builds every entry through one add
 * helper, pairing a list number, file name, caption and help with a program description whose
 * sheets are block sequences. examplePrograms builds that vector once and keeps it.
 * exampleListBytes and exampleHelpBytes turn text into CRLF line ends in the ANSI code page.
 * exampleProgramBytes first loads an entry's program through loadGoldenProgram and then serializes
 * the program state, so the two steps must keep that order.
 */
#include "exampleprograms.h"

#include "blocks/pcmessage.h"
#include "common/codepage.h"
#include "editor/examples.h"
#include "editor/programfile.h"
#include "program/program.h"

namespace testing_support {

using namespace commit;
using program::ProgramSettings;

namespace {

// Motors A and B together, A alone, B alone.
constexpr bool A = true, B = true, noA = false, noB = false;
// The decision that jumps when its condition holds ("Continuar por NO, Saltar por SI").
constexpr int kJumpWhenTrue = 16;
// Units for the first argument of timedWait, with the count as its third argument.
// timedWait(kSeconds, kConstant, 2) is the 2 s wait of gorvax_avanzar, and timedWait(kTenths,
// kConstant, 15) is the second and a half of gorvax_cuadrado.
constexpr int kSeconds = 10, kTenths = 11;
// Every timedWait below passes this as its second argument; only the first and third arguments
// vary between waits.
constexpr int kConstant = 10;

// Settings for the Zaltrino examples, whose help texts have motor A steering and motor B driving:
// DirMode 1 plus motor names matching those two roles.
void steeringVehicle(ProgramSettings &s)
{
    s.DirMode = 1;
    s.MotNameLF = QStringLiteral("Direccion");
    s.MotNameRG = QStringLiteral("Traccion");
}

// Entries keep the order they are added in, and exampleListBytes writes its lines in that same
// order; the list numbers used are 0 to 3 and 9.
std::vector<ExampleProgram> makeExamples()
{
    std::vector<ExampleProgram> e;
    // add stores file twice, as the entry's file and as the first field of its program
    // description. settings is an empty std::function ({}) for examples that change no setting.
    // Both functions are moved into the entry, so a sheet list is only built when its function is
    // called.
    const auto add = [&](int list, const char *file, const char *caption, const char *help,
                         std::function<void(ProgramSettings &)> settings, std::function<Sheets()> sheets) {
        e.push_back({list, file, caption, help, {file, std::move(settings), std::move(sheets)}});
    };

    // ---- "Programas para Gorvax" (mnuProgLumpo): a robot with two independent motors.
    add(0, "gorvax_avanzar.gtf", "Avanzar y volver",
        "Avanzar y volver\n\n"
        "El robot avanza durante 2 segundos con los dos motores, retrocede otros 2 segundos "
        "y se detiene.\n\n"
        "Pruebe a cambiar los tiempos de las esperas para que recorra más o menos camino.\n",
        {}, [] {
            // Motor 10 runs forward, 11 backward and 17 stops, matching the help's forward, back
            // and stop. A motor stays on until a later block changes it, so the waits alone set
            // how long each phase lasts.
            return Sheets{{0, {start(), motor(10, A, B), timedWait(kSeconds, kConstant, 2), motor(11, A, B),
                               timedWait(kSeconds, kConstant, 2), motor(17, A, B), end(10)}}};
        });
    add(0, "gorvax_cuadrado.gtf", "Recorrer un cuadrado",
        "Recorrer un cuadrado\n\n"
        "La variable roja cuenta los lados: vale 4 al comenzar. En cada vuelta el robot avanza "
        "un segundo y medio y dobla 90° a la derecha; el bloque de repetición vuelve a la etiqueta \"Lado\" "
        "tantas veces como indica la variable.\n\n"
        "Si el giro queda corto o largo, ajuste el tiempo de giro en \"Configuracion\", pestaña \"Motores\".\n",
        {}, [] {
            // load(11, 4, 1) puts 4 in variable 1, and repeat(1, "Lado") counts that variable, so
            // the side between the label and the repeat runs four times. The name given to repeat
            // must match the label block's text.
            return Sheets{{0, {start(), load(11, 4, 1), label("Lado"), motor(10, A, B),
                               timedWait(kTenths, kConstant, 15), turn(13), repeat(1, "Lado"), motor(17, A, B),
                               end(10)}}};
        });
    add(0, "gorvax_obstaculos.gtf", "Esquivar obstáculos",
        "Esquivar obstáculos\n\n"
        "El robot avanza hasta que el sensor de tacto toca un obstáculo. Entonces retrocede un "
        "poco, gira y vuelve a avanzar. El programa no termina nunca: apague el ladrillo para "
        "detenerlo.\n",
        {}, [] {
            // sensorWait(13, 13) holds until the touch sensor fires. The sheet has no end(10)
            // because jump always returns to Adelante.
            return Sheets{{0, {start(), label("Adelante"), motor(10, A, B), sensorWait(13, 13), motor(11, A, B),
                               timedWait(kTenths, kConstant, 8), turn(14), jump("Adelante")}}};
        });

    // ---- "Programas para Heltrimo" (mnuProgDravik): a robot with sensors.
    add(1, "heltrimo_luz.gtf", "Buscar la luz",
        "Buscar la luz\n\n"
        "Mientras el sensor de luz está iluminado el robot avanza; cuando queda a oscuras gira "
        "sobre sí mismo hasta volver a encontrar la luz.\n\n"
        "El nivel de luz que cuenta como iluminado se elige en \"Configuracion\", pestaña \"Sensores\".\n",
        {}, [] {
            // sensorDecision(15, 16, "Girar") jumps to Girar when the light sensor is dark and
            // otherwise falls through to drive forward. Both branches end in jump("Mirar"), so no
            // end block is reached.
            return Sheets{{0, {start(), label("Mirar"), sensorDecision(15, 16, "Girar"), motor(10, A, B),
                               jump("Mirar"), label("Girar"), turn(14), jump("Mirar")}}};
        });
    add(1, "heltrimo_baile.gtf", "Baile con música",
        "Baile con música\n\n"
        "Tres veces seguidas el robot gira sobre sí mismo a un lado y suena una nota, y gira al otro "
        "lado y suena otra. Al final toca una pequeña melodía.\n",
        {}, [] {
            // tone takes frequency, duration and volume, the order the ej_melodia help gives for a
            // note, and each melody note is the same triple. Variable 1 starts at 3, so the two
            // turns and their notes run three times.
            return Sheets{{0, {start(), load(11, 3, 1), label("Paso"), turn(14), tone(523, 200, 20), turn(15),
                               tone(659, 200, 20), repeat(1, "Paso"), motor(17, A, B),
                               melody({{523, 200, 20}, {659, 200, 20}, {784, 400, 20}}), end(10)}}};
        });
    add(1, "heltrimo_alarma.gtf", "Alarma de choque",
        "Alarma de choque\n\n"
        "El robot avanza hasta chocar (sensor de tacto). Entonces se detiene y da la alarma: "
        "la luz frontal parpadea cinco veces, cada vez con el sonido de OK.\n",
        {}, [] {
            // The flash loop counts variable 2 from 5, giving the five flashes of the help. Each
            // flash is light on (frontLight 12), OK beep, 0.3 s, light off (frontLight 13), 0.3 s.
            return Sheets{{0, {start(), motor(10, A, B), sensorWait(13, 13), motor(17, A, B), load(11, 5, 2),
                               label("Sonar"), frontLight(12), beep(16), timedWait(kTenths, kConstant, 3),
                               frontLight(13), timedWait(kTenths, kConstant, 3), repeat(2, "Sonar"), end(10)}}};
        });

    // ---- "Programas para Zaltrino" (mnuProgFenwal): a vehicle whose motor A steers and motor B drives.
    add(2, "zaltrino_idavuelta.gtf", "Ida y vuelta",
        "Ida y vuelta\n\n"
        "Un vehículo con dirección: el motor A mueve la dirección y el motor B la tracción. "
        "Avanza 3 segundos, se detiene medio segundo y vuelve marcha atrás.\n\n"
        "Este programa usa \"Direccion controlada por un motor (Tipo Auto)\" "
        "(\"Configuracion\", pestaña \"Motores\").\n",
        steeringVehicle, [] {
            // motor(…, noA, B) drives only motor B, the traction motor under steeringVehicle. The
            // sequence is 3 s forward, 0.5 s stopped, 3 s back, then motor(17, A, B) stops both
            // motors.
            return Sheets{{0, {start(), motor(10, noA, B), timedWait(kSeconds, kConstant, 3), motor(17, noA, B),
                               timedWait(kTenths, kConstant, 5), motor(11, noA, B),
                               timedWait(kSeconds, kConstant, 3), motor(17, A, B), end(10)}}};
        });
    // Trace of the wheels: turn(12) locks left, the first turn(13) straightens and the second
    // locks right. The final turn(12), after the stop, straightens them again.
    add(2, "zaltrino_curvas.gtf", "Curvas a los dos lados",
        "Curvas a los dos lados\n\n"
        "El vehículo arranca y dobla a la izquierda: el bloque de doblar mueve la dirección durante "
        "el tiempo de activación y la deja así, y el vehículo sigue 2 segundos en curva. Para doblar "
        "a la derecha hacen falta dos bloques: el primero endereza las ruedas y el segundo las gira a "
        "la derecha. Después de otros 2 segundos en curva el vehículo se detiene y endereza las "
        "ruedas.\n\n"
        "El tiempo que el motor de dirección queda encendido en cada bloque se ajusta en "
        "\"Configuracion\", pestaña \"Motores\".\n",
        steeringVehicle, [] {
            // A turn leaves the wheels at full lock; the opposite one only straightens them.
            return Sheets{{0, {start(), motor(10, noA, B), turn(12), timedWait(kSeconds, kConstant, 2), turn(13),
                               turn(13), timedWait(kSeconds, kConstant, 2), motor(17, A, B), turn(12), end(10)}}};
        });
    // Backs up for 1.5 s (kTenths, 15) with the wheels held left by turn(12). turn(13) after the
    // stop straightens them before the OK beep.
    add(2, "zaltrino_estacionar.gtf", "Estacionar",
        "Estacionar\n\n"
        "El vehículo pasa junto al lugar y se detiene medio segundo. Después entra marcha atrás "
        "doblando: la dirección queda girada a la izquierda mientras retrocede un segundo y medio. "
        "Al final se detiene, endereza las ruedas y avisa con el sonido de OK.\n",
        steeringVehicle, [] {
            // It ends with the wheels straight, as the next program expects them.
            return Sheets{{0, {start(), motor(10, noA, B), timedWait(kSeconds, kConstant, 2), motor(17, noA, B),
                               timedWait(kTenths, kConstant, 5), motor(11, noA, B), turn(12),
                               timedWait(kTenths, kConstant, 15), motor(17, A, B), turn(13), beep(16), end(10)}}};
        });

    // ---- "Programas para Lumpo" (mnuProgTrasko): the brick with its remote control, microphone and display.
    add(3, "lumpo_palmas.gtf", "Arrancar con una palmada",
        "Arrancar con una palmada\n\n"
        "El programa espera hasta que el micrófono oye un sonido fuerte, como una palmada; "
        "entonces avanza 2 segundos y se detiene.\n",
        {}, [] {
            // sensorWait(15, 13) is the microphone wait the help describes; from the clap on, the
            // sheet runs straight to end(10).
            return Sheets{{0, {start(), sensorWait(15, 13), motor(10, A, B), timedWait(kSeconds, kConstant, 2),
                               motor(17, A, B), end(10)}}};
        });
    add(3, "lumpo_control.gtf", "Manejar con el control remoto",
        "Manejar con el control remoto\n\n"
        "Cada vez que llega una señal del control remoto su código queda en la variable roja. "
        "El código 1 hace avanzar, el 2 retroceder y cualquier otro detiene los motores.\n",
        {}, [] {
            // Each remote signal is read by input(12, 12, 1) into variable 1, the red one of the
            // help. The two compares test it against 1 and 2 in turn, and any other code falls
            // through to the stop block before waiting again.
            return Sheets{{0, {start(), label("Esperar"), sensorWait(14, 13), input(12, 12, 1),
                               compare(kJumpWhenTrue, 10, 10, 1, 1, "Avanzar"),
                               compare(kJumpWhenTrue, 10, 10, 1, 2, "Atras"), motor(17, A, B), jump("Esperar"),
                               label("Avanzar"), motor(10, A, B), jump("Esperar"), label("Atras"), motor(11, A, B),
                               jump("Esperar")}}};
        });
    add(3, "lumpo_semaforo.gtf", "Semáforo en la pantalla",
        "Semáforo en la pantalla\n\n"
        "Los tres leds de la pantalla del ladrillo se encienden por turno, A, B y C, como un "
        "semáforo: "
        "3 segundos, 1 segundo y 3 segundos. El ciclo se repite sin fin.\n",
        {}, [] {
            // A display pattern has one character per led A, B and C, with '-' for an unlit led,
            // so "A--" lights only A. The jump makes the cycle endless.
            return Sheets{{0, {start(), label("Ciclo"), display(11, "A--"), timedWait(kSeconds, kConstant, 3),
                               display(11, "-B-"), timedWait(kSeconds, kConstant, 1), display(11, "--C"),
                               timedWait(kSeconds, kConstant, 3), jump("Ciclo")}}};
        });

    // ---- Ejemplos del manual.
    add(9, "ej_motores.gtf", "Motores y esperas",
        "Motores y esperas\n\n"
        "Enciende primero el motor A solo, luego el motor B solo y por último los dos, cada vez "
        "durante un segundo. Un motor queda encendido hasta que otro bloque "
        "lo apaga: las esperas deciden cuánto tiempo funciona.\n",
        {}, [] {
            // noA and noB leave a motor out of a block: each phase starts and stops only the
            // motors it names, so A is stopped before B starts alone.
            return Sheets{{0, {start(), motor(10, A, noB), timedWait(kSeconds, kConstant, 1), motor(17, A, noB),
                               motor(10, noA, B), timedWait(kSeconds, kConstant, 1), motor(17, noA, B),
                               motor(10, A, B), timedWait(kSeconds, kConstant, 1), motor(17, A, B), end(10)}}};
        });
    add(9, "ej_tacto.gtf", "Esperar el sensor de tacto",
        "Esperar el sensor de tacto\n\n"
        "El programa se queda en el bloque de espera hasta que se presiona el sensor de tacto. "
        "Entonces suena el sonido de OK y la luz frontal se enciende durante un segundo.\n",
        {}, [] {
            // A straight sequence: wait for touch, beep(16) for the OK sound, light on for 1 s,
            // light off, end.
            return Sheets{{0, {start(), sensorWait(13, 13), beep(16), frontLight(12),
                               timedWait(kSeconds, kConstant, 1), frontLight(13), end(10)}}};
        });
    add(9, "ej_decision.gtf", "Decidir con la luz",
        "Decidir con la luz\n\n"
        "Una decisión pregunta si el sensor de luz está iluminado. Si lo está, el programa "
        "sigue hacia abajo y apaga la luz frontal; si no, salta a la etiqueta \"Oscuro\" y la "
        "enciende. Luego vuelve a preguntar.\n",
        {}, [] {
            // Same decision as heltrimo_luz. The lit case falls through to frontLight(13), turning
            // the light off; the dark case jumps to Oscuro, where frontLight(12) turns it on.
            return Sheets{{0, {start(), label("Mirar"), sensorDecision(15, 16, "Oscuro"), frontLight(13),
                               jump("Mirar"), label("Oscuro"), frontLight(12), jump("Mirar")}}};
        });
    add(9, "ej_repetir.gtf", "Repetir cinco veces",
        "Repetir cinco veces\n\n"
        "La variable roja recibe el valor 5. El bloque de repetición vuelve a la etiqueta \"Otra\" "
        "mientras la cuenta no llega al final, así el sonido de OK suena cinco veces.\n",
        {}, [] {
            // With 5 loaded into variable 1, the beep and its 0.5 s pause between Otra and
            // repeat(1, "Otra") run five times.
            return Sheets{{0, {start(), load(11, 5, 1), label("Otra"), beep(16), timedWait(kTenths, kConstant, 5),
                               repeat(1, "Otra"), end(10)}}};
        });
    // Sheet 1 holds the subroutine, framed by subroutineStart and subroutineEnd under the name
    // call uses, and sheet 0 calls it twice. Heading trace: turn(14) is 45° left, two turn(15)
    // make 90° right, and the last turn(14) restores the starting direction.
    add(9, "ej_subrutina.gtf", "Usar una subrutina",
        "Usar una subrutina\n\n"
        "Los pasos de un zigzag están en la subrutina \"Zigzag\" (su propia pestaña): el robot gira "
        "45° a la izquierda y avanza un segundo, gira 90° a la derecha (dos giros de 45°) y avanza "
        "otro segundo, y vuelve a girar 45° a la izquierda para quedar mirando hacia donde miraba al "
        "empezar. El programa principal la llama dos veces, así el robot hace dos zigzags, y termina. "
        "Una subrutina ahorra repetir los mismos bloques.\n\n"
        "Si los giros quedan cortos o largos, ajuste el tiempo de giro en \"Configuracion\", pestaña "
        "\"Motores\".\n",
        {}, [] {
            // Each spin stops both motors: the zigzag drives forward after it.
            return Sheets{{0, {start(), call("Zigzag"), call("Zigzag"), end(10)}},
                          {1, {subroutineStart("Zigzag"), turn(14), motor(10, A, B), timedWait(kSeconds, kConstant, 1),
                               turn(15), turn(15), motor(10, A, B), timedWait(kSeconds, kConstant, 1), turn(14),
                               subroutineEnd()}}};
        });
    add(9, "ej_melodia.gtf", "Tocar una melodía",
        "Tocar una melodía\n\n"
        "Un bloque de sonido toca un La de 440 Hz y luego un bloque de melodía toca una escala "
        "corta: Do, Re, Mi, Fa y Sol. Cada nota tiene su frecuencia, su duración y su volumen.\n\n"
        "Las notas graves necesitan volumen: con poco volumen no caben en el temporizador del "
        "ladrillo, y el compositor las marca con \" : Error!\". Por eso esta escala se toca con el "
        "volumen al 100%.\n",
        {}, [] {
            // The scale uses volume 32, the 100% the help asks for so the low notes fit; the
            // single 440 Hz tone uses 20.
            return Sheets{{0, {start(), tone(440, 500, 20), timedWait(kTenths, kConstant, 3),
                               melody({{262, 250, 32}, {294, 250, 32}, {330, 250, 32}, {349, 250, 32},
                                       {392, 500, 32}}),
                               end(10)}}};
        });
    add(9, "ej_luces.gtf", "Luces y pantalla",
        "Luces y pantalla\n\n"
        "Enciende la luz frontal y, en la pantalla del ladrillo, los leds A y C; después solo "
        "el B. Al terminar apaga todo.\n",
        {}, [] {
            // "A-C" lights leds A and C and "-B-" only B. The closing "---" leaves every led dark
            // before the front light goes off.
            return Sheets{{0, {start(), frontLight(12), display(11, "A-C"), timedWait(kSeconds, kConstant, 1),
                               display(11, "-B-"), timedWait(kSeconds, kConstant, 1), display(11, "---"),
                               frontLight(13), end(10)}}};
        });
    add(9, "ej_contar.gtf", "Contar con variables",
        "Contar con variables\n\n"
        "La variable azul empieza en 0. En cada vuelta sube uno y su valor se muestra en la "
        "pantalla del ladrillo (en binario, con los leds A, B y C) durante un segundo: se ven los "
        "valores de 1 a 7. Cuando la variable llega a 7 el programa termina.\n",
        {}, [] {
            // calculation(10, 11, 2, 1) adds 1 to variable 2, and display(10, "---", 2) shows that
            // variable instead of a fixed pattern. The compare sends control back to Otra until,
            // as the help states, the variable reaches 7, so the display passes 1 through 7.
            return Sheets{{0, {start(), load(11, 0, 2), label("Otra"), calculation(10, 11, 2, 1),
                               display(10, "---", 2), timedWait(kSeconds, kConstant, 1),
                               compare(kJumpWhenTrue, 13, 10, 2, 7, "Otra"), end(10)}}};
        });
    add(9, "ej_medirluz.gtf", "Medir nivel de luz",
        "Medir nivel de luz\n\n"
        "Un programa de comunicación: dos veces por segundo lee el sensor de luz en la variable "
        "roja y envía su valor a la computadora, en decimal y en una línea nueva.\n\n"
        "Tarvok Lab no recibe ni muestra estos mensajes: el monitor y la consola solo envían "
        "órdenes al ladrillo. Para ver los valores hace falta otro programa de la computadora "
        "que lea los mensajes del ladrillo.\n",
        {}, [] {
            // pcMessage sends variable 1 with a format byte from pcMessageByte, here decimal
            // followed by a new line. The 0.5 s wait gives two readings per second.
            return Sheets{{0, {start(), label("Medir"), input(10, 11, 1),
                               pcMessage(1, blocks::pcMessageByte(blocks::FormatDec, blocks::NewLine)),
                               timedWait(kTenths, kConstant, 5), jump("Medir")}}};
        });
    add(9, "ej_motorespc.gtf", "Controlar motores desde PC",
        "Controlar motores desde PC\n\n"
        "Un programa de comunicación para el monitor: espera cada mensaje de la computadora, lo lee en la "
        "variable roja y mueve el modelo hacia donde indica el monitor (el motor A es el izquierdo y el B "
        "el derecho): 72 avanzar, 160 retroceder, 64 a la izquierda (solo el motor B hacia adelante), "
        "8 a la derecha (solo el motor A hacia adelante), 128 atrás a la izquierda (solo el motor B "
        "hacia atrás) y 32 atrás a la derecha (solo el motor A hacia atrás); cualquier otro valor los "
        "detiene.\n\n"
        "Grábelo en el ladrillo y abra el monitor (\"Conexion\" > \"Iniciar Monitor\").\n",
        {}, [] {
            // sensorWait(16, 13) waits for a message from the computer, which input(14, 12, 1)
            // reads into variable 1. Each of the six compares jumps on one value the help lists,
            // and any other value falls through to stopping both motors. Each turning label first
            // stops the motor that must not run, so an earlier command cannot leave it on.
            return Sheets{{0, {start(), label("Esperar"), sensorWait(16, 13), input(14, 12, 1),
                               compare(kJumpWhenTrue, 10, 10, 1, 72, "Avanzar"),
                               compare(kJumpWhenTrue, 10, 10, 1, 160, "Atras"),
                               compare(kJumpWhenTrue, 10, 10, 1, 64, "Izq"),
                               compare(kJumpWhenTrue, 10, 10, 1, 8, "Der"),
                               compare(kJumpWhenTrue, 10, 10, 1, 128, "IzqAtras"),
                               compare(kJumpWhenTrue, 10, 10, 1, 32, "DerAtras"), motor(17, A, B),
                               jump("Esperar"), label("Avanzar"), motor(10, A, B), jump("Esperar"), label("Atras"),
                               motor(11, A, B), jump("Esperar"),
                               // The right motor alone turns the model left, the left one alone right.
                               label("Izq"), motor(17, A, noB), motor(10, noA, B), jump("Esperar"),
                               label("Der"), motor(17, noA, B), motor(10, A, noB), jump("Esperar"),
                               label("IzqAtras"), motor(17, A, noB), motor(11, noA, B), jump("Esperar"),
                               label("DerAtras"), motor(17, noA, B), motor(11, A, noB), jump("Esperar")}}};
        });
    return e;
}

// Turns each LF into CRLF and then converts the UTF-8 text through common::toAnsi; for example,
// "Avanzar y volver\n\n" becomes "Avanzar y volver\r\n\r\n". The accented letters in captions and
// help go through that conversion too.
QByteArray withCrLf(const char *utf8)
{
    return common::toAnsi(QString::fromUtf8(utf8).replace(u'\n', QStringLiteral("\r\n")));
}

} // namespace

const std::vector<ExampleProgram> &examplePrograms()
{
    // Built on the first call and kept for the life of the program. The static is initialized
    // once, so every caller shares the same vector and the returned reference stays valid.
    static const std::vector<ExampleProgram> examples = makeExamples();
    return examples;
}

QString exampleHelpFile(const ExampleProgram &e)
{
    // Latin-1 is enough because every file name here is plain ASCII.
    QString name = QString::fromLatin1(e.file);
    // chop(4) drops the ".gtf" that every entry's file ends with, so "ej_tacto.gtf" gives
    // "ej_tacto.txt".
    name.chop(4);
    return name + QStringLiteral(".txt");
}

QByteArray exampleListBytes()
{
    QByteArray out;
    // Each entry becomes one line: list digit, space, file, '%', help file, '%', caption, CRLF.
    // For example: "0 gorvax_avanzar.gtf%gorvax_avanzar.txt%Avanzar y volver\r\n". char('0' +
    // e.list) is a single digit only for lists 0 to 9.
    for (const ExampleProgram &e : examplePrograms())
        out += char('0' + e.list) + QByteArray(" ") + e.file + '%' + exampleHelpFile(e).toLatin1() + '%' +
               withCrLf(e.caption) + "\r\n";
    // A lone '%' after the last line closes the list; with no entries the result would be just
    // "%".
    return out + '%';
}

// Applies the same CRLF and ANSI conversion as the list captions, to the whole help text.
QByteArray exampleHelpBytes(const ExampleProgram &e) { return withCrLf(e.help); }

QByteArray exampleProgramBytes(const ExampleProgram &e)
{
    // serializeProgram takes no argument and serializes the program state this call just set up.
    // It must come after loadGoldenProgram, and afterwards e's program remains the loaded one.
    loadGoldenProgram(e.program);
    return editor::serializeProgram();
}

} // namespace testing_support
