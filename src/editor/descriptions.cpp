/*
 * Builds the one-line Spanish description of a flow-chart block and the bracketed code size that
 * follows it. BuildGrafoHelp first gets the text from textByType, which hands the record to a
 * builder for its Type. Those builders join names from code tables read through fromTable, which
 * mostly index from code 10. It then appends a size from funcSize, which calls the lookup stored
 * by setCodeSizeLookup; a reset registered with common::registerReset empties that lookup again.
 * For the light sensor kinds, prog().Settings.SetLuz chooses which template's size is shown.
 */
#include "editor/descriptions.h"

#include "common/processstate.h"

#include "editor/model.h"

#include "common/strings.h"
#include "common/codepage.h"
#include "common/numbers.h"

namespace editor {

using namespace program;

namespace {

// The lookup is a function-local static, so it is built on first use and the reset is registered
// only once; after that reset runs, funcSize returns 0 until a new lookup is installed.
CodeSizeLookup &codeSizeLookup()
{
    static CodeSizeLookup lookup;
    static const bool registered = common::registerReset([] { lookup = nullptr; });
    (void)registered;
    return lookup;
}

// Returns texts[code - first]; a code below first or past the list's end gives an empty string.
// For example, OperandName(3) takes index 2 ("Var. Verde"), and OperandName(0) gives "". The texts
// are UTF-8, so "Señal" keeps its ñ.
QString fromTable(int16_t code, int first, std::initializer_list<const char *> texts)
{
    const int i = code - first;
    if (i < 0 || i >= static_cast<int>(texts.size()))
        return QString();
    return QString::fromUtf8(texts.begin()[i]);
}

QString plain(long long v) { return common::plain(v); }
QString spaced(long long v) { return common::spaced(v); }

QString endModeText(int variant)
{
    return fromTable(int16_t(variant), 10,
                     {"(Apaga Ladrillo)", "(Devuelve Mando a la PC)", "(Reinicia Ladrillo)",
                      "(Ladrillo Bloqueado)", "(Saltar a Inicio)"});
}

// The mask keeps the index in 0..3 for any value, negative ones included: 5 gives 1 ("Decimal")
// and -1 gives 3 ("ASCII").
QString numberFormatText(int16_t arg2)
{
    static const char *const words[4] = {"Hexadecimal", "Decimal", "Binario", "ASCII"};
    return QString::fromLatin1(words[arg2 & 3]);
}

// Turns each byte from `from` up to kPayloadSize into one character of the ANSI code page; blanks
// are kept, so the callers trim.
QString payloadText(const PayloadBytes &p, int from)
{
    QString t;
    for (int i = from; i < kPayloadSize; ++i)
        t += common::ansiToChar(p[i]);
    return t;
}

QString salidasText(const GrafoRecord &r)
{
    const QString A = OperandName(r.Arg1);
    const QString first = OutputActionName(r.Variant) + u' ' + OutputDeviceName(r.Subtype);
    if (r.Subtype == SalidaMensaje) {
        if (r.Variant == EnviarTexto) {
            // The text to send starts at payload byte 2.
            QString t = QStringLiteral("Enviar Texto: ") + common::trimBlanks(payloadText(r.Payload, 2));
            // "<Vacio>" is added when the whole payload, read from byte 0, trims to exactly two
            // characters.
            if (common::trimBlanks(payloadText(r.Payload, 0)).size() == 2)
                t += QStringLiteral("<Vacio>");
            return t;
        }
        return QStringLiteral("Enviar a PC ") + A + QStringLiteral(" en ") + numberFormatText(r.Arg2);
    }
    if (r.Subtype == SalidaSonido) {
        switch (r.Variant) {
        case CargarPorConstante: {
            // Integer division truncates: Result 16 gives 50 and Result 31 gives 96 (3100 / 32 =
            // 96.875). Arg2 is written as the frequency and Arg1 as the duration.
            const int volume = r.Result * 100 / 32;
            return first + QStringLiteral(" : F=") + spaced(r.Arg2) + QStringLiteral("Hz, T=") +
                   spaced(r.Arg1) + QStringLiteral("mS, V=") + spaced(volume) + u'%';
        }
        case SonidoOk: return first + QStringLiteral(" : Sonido de OK");
        case SonidoError: return first + QStringLiteral(" : Sonido de ERROR");
        case EjecutarSecuencia:
            // The melody's name is taken from Text, not from the payload.
            return QStringLiteral("Reproducir Melodia (") + common::trimBlanks(r.Text) + u')';
        default: break;
        }
    }
    if (r.Subtype == SalidaPantalla && r.Variant == Encender)
        return first + QStringLiteral("(Leds Seleccionados Sin Cambiar los otros)");
    return first;
}

QString esperasText(const GrafoRecord &r)
{
    const QString C = WaitConditionName(r.Subtype);
    const QString M = WaitModeName(r.Variant);
    const QString A = OperandName(r.Arg1);
    // With a constant time, Arg1 is the number itself; with a variable time, Arg1 names a
    // variable. Subtypes these switches do not list keep the Description they already had.
    if (r.Variant == TiempoConstante) {
        const QString head = C + u' ' + plain(r.Arg1);
        switch (r.Subtype) {
        case EsperaSegundos: return head + u' ' + M;
        case EsperaDecimas:
            // With Arg1 25 this gives "... 25 Decimas de Segundo  (2.5 Segundos)"; note the two
            // spaces before the parenthesis.
            return head + QStringLiteral(" Decimas de Segundo  (") + tenthsText(r.Arg1) +
                   QStringLiteral(" Segundos)");
        case EsperaCentesimas: return head + QStringLiteral(" Centesimas de Segundo");
        case EsperaMilesimas: return head + QStringLiteral(" Milesimas de Segundo");
        default: return r.Description;
        }
    }
    if (r.Variant == TiempoVariable) {
        // The "l" joins onto the condition name, so "Demora de" becomes "Demora del valor
        // contenido en Var. Roja".
        const QString head = C + QStringLiteral("l valor contenido en ") + A;
        switch (r.Subtype) {
        case EsperaSegundos: return head + QStringLiteral(" en ") + M;
        case EsperaDecimas: return head + QStringLiteral(" en Decimas de Segundo");
        case EsperaCentesimas: return head + QStringLiteral(" en Centesimas de Segundo");
        case EsperaMilesimas: return head + QStringLiteral(" en Milesimas de Segundo");
        default: return r.Description;
        }
    }
    // The sensor waits put the mode before the condition, e.g. "Esperar Hasta que Haya Sonido en
    // el Microfono".
    return QStringLiteral("Esperar ") + M + QStringLiteral(" que ") + C;
}

QString calculoText(const GrafoRecord &r)
{
    const QString A = OperandName(r.Arg1), B = OperandName(r.Arg2), R = OperandName(r.Result);
    // A load with a constant stores the number Arg1 into variable Arg2; any other load copies
    // variable Arg1 into Arg2.
    if (r.Subtype == CalcCarga) {
        if (r.Variant == ArgConstante)
            return QStringLiteral("Guardar ") + plain(r.Arg1) + QStringLiteral(" en ") + B;
        return QStringLiteral("Copiar ") + A + QStringLiteral(" en ") + B;
    }
    // Arithmetic reads "R Igual A op ", then the second operand: the variable Arg2 or the number
    // Arg2. Any other variant keeps the existing Description.
    const QString head = R + QStringLiteral(" Igual ") + A + u' ' + OperatorName(r.Subtype) + u' ';
    if (r.Variant == ArgVariable)
        return head + B;
    if (r.Variant == ArgConstante)
        return head + plain(r.Arg2);
    return r.Description;
}

QString decisionText(const GrafoRecord &r)
{
    const QString K = ConditionName(r.Subtype);
    const QString A = OperandName(r.Arg1);
    // The branch follows the order of the Subtype codes. Codes past DecisionError give the
    // condition and one operand. Codes from DecisionLuz up to DecisionError are sensor questions
    // with no operand. Lower codes are comparisons of two values.
    if (r.Subtype > DecisionError)
        return K + u' ' + A;
    if (r.Subtype >= DecisionLuz)
        return QStringLiteral("Decision: ") + K + u'?';
    // With CompConstante, Arg2 is a number; otherwise it names a variable.
    const QString second = r.Variant == CompConstante ? plain(r.Arg2) : OperandName(r.Arg2);
    return QStringLiteral("Decision: ") + A + u' ' + K + u' ' + second + u'?';
}

// Jumps to a label and subroutine calls name their target from Text, and program end adds the end
// mode taken from Variant. Every other jump keeps an empty x, so its text ends in a space.
QString saltosText(const GrafoRecord &r)
{
    QString x;
    if (r.Subtype == SaltarEtiqueta || r.Subtype == LlamarSubrutina)
        x = r.Text;
    else if (r.Subtype == FinPrograma)
        x = endModeText(r.Variant);
    return JumpKindName(r.Subtype) + u' ' + x;
}

// Types not listed here, Separador among them, get "Elemento Sin Ayuda"; BuildGrafoHelp then
// overwrites Separador's text.
QString textByType(const GrafoRecord &r)
{
    switch (r.Type) {
    case Motores: return MotorActionName(r.Subtype, r.Text);
    case Salidas: return salidasText(r);
    case Entradas: return InputActionName(r.Variant) + u' ' + InputSourceName(r.Subtype);
    case Esperas: return esperasText(r);
    case Calculo: return calculoText(r);
    case Decision:
    case DecisionInvertida: return decisionText(r);
    case Saltos: return saltosText(r);
    default: return QStringLiteral("Elemento Sin Ayuda");
    }
}

// A size of 120 becomes " [120]".
QString sizeSuffix(long long size) { return QStringLiteral(" [") + plain(size) + u']'; }

} // namespace

// The lookup is moved in, replacing the old one; an empty function makes every size 0 again.
void setCodeSizeLookup(CodeSizeLookup lookup) { codeSizeLookup() = std::move(lookup); }

// Each of the three components must lie in 9..26, both ends included.
bool isTemplateKey(int type, int subtype, int variant)
{
    auto in = [](int v) { return v >= 9 && v <= 26; };
    return in(type) && in(subtype) && in(variant);
}

// Both guards run before the call, so the lookup only ever sees template keys, and a missing
// lookup gives 0 rather than a call on an empty function.
int funcSize(int type, int subtype, int variant)
{
    if (!isTemplateKey(type, subtype, variant) || !codeSizeLookup())
        return 0;
    return codeSizeLookup()(type, subtype, variant);
}

QString OperandName(int16_t code)
{
    return fromTable(code, 1, {"Var. Roja", "Var. Azul", "Var. Verde", "Var. Rosa", "Var. Naranja",
                               "Constante", "Valor Al Azar"});
}

QString ConditionName(int16_t code)
{
    return fromTable(code, 10,
                     {"Igual a", "Distinto a", "Mayor a", "Menor a", "Mayor o Igual a",
                      "Menor o Igual a", "Esta Iluminado el Sensor de Luz",
                      "Esta Presionado el Sensor de Tacto", "Hay Señal de Control Remoto",
                      "Hay Sonido", "Hubo Error en el Ultimo Proceso",
                      "Repetir Tanta Veces Como Indique"});
}

// MotorRecorrido takes its path name from the text argument; the empty slot in the table below is
// its code's position.
QString MotorActionName(int16_t code, const QString &text)
{
    if (code == MotorRecorrido)
        return QStringLiteral("Ejecutar Recorrido (") + common::trimBlanks(text) + u')';
    return fromTable(code, 10,
                     {"Encender Motor(es) para Avanzar", "Encender Motor(es) para Retroceder",
                      "Doblar Hacia La Izquierda", "Doblar Hacia La Derecha",
                      "Girar En Sentido Anti-Horario", "Girar En Sentido Horario", "",
                      "Apagar Motor(es)"});
}

// The sixth operator reads "en ", with its own trailing space.
QString OperatorName(int16_t code)
{
    return fromTable(code, 10, {"Mas", "Menos", "O-Inclusiva", "Y", "O-Exclusiva", "en "});
}

QString InputActionName(int16_t code)
{
    return fromTable(code, 10, {"Contar Pulsos", "Leer Intensidad", "Leer Datos", "Leer Frecuencia"});
}

QString InputSourceName(int16_t code)
{
    return fromTable(code, 10, {"del Sensor de Luz", "del Sensor de Tacto",
                                "del Sensor de Control Remoto", "del Microfono", "de PC"});
}

QString OutputDeviceName(int16_t code)
{
    return fromTable(code, 10, {"Luz", "Pantalla", "Sonido", "Mensaje de PC (Envia)"});
}

QString OutputActionName(int16_t code)
{
    return fromTable(code, 10, {"Cargar Por Variable", "Cargar Por Constante", "Encender", "Apagar",
                                "Ejecutar Secuencia de", "Enviar Texto a", "Hacer", "Hacer"});
}

QString WaitConditionName(int16_t code)
{
    return fromTable(code, 10,
                     {"Demora de", "Demora de", "el Sensor de Luz Este Iluminado",
                      "el Sensor de Tacto Este Presionado", "Haya Señal de Control Remoto",
                      "Haya Sonido en el Microfono", "Haya Mensaje de PC", "Demora de", "Demora de"});
}

QString WaitModeName(int16_t code)
{
    return fromTable(code, 10, {"Segundos", "Segundos", "Mientras", "Hasta"});
}

QString JumpKindName(int16_t code)
{
    return fromTable(code, 10,
                     {"Inicio del Programa", "Etiqueta (Destino de Saltos)", "Saltar a la Etiqueta",
                      "Inicio de Subrutina", "Llamar a la Subrutina", "Terminar la Subrutina",
                      "Terminar el Programa "});
}

// Works on the absolute value so the sign is written once, and drops a zero whole part: 25 gives
// "2.5", 30 gives "3", -5 gives "-.5". Widening to int lets -32768 be negated without overflow.
QString tenthsText(int16_t value)
{
    const int v = value;
    const int a = v < 0 ? -v : v;
    const int whole = a / 10, tenth = a % 10;
    QString t = v < 0 ? QStringLiteral("-") : QString();
    if (tenth == 0)
        return t + QString::number(whole);
    if (whole > 0)
        t += QString::number(whole);
    return t + u'.' + QString::number(tenth);
}

// Order matters: the text is built first, then one of the early returns or the size suffix is
// applied.
void BuildGrafoHelp(GrafoRecord &r)
{
    r.Description = textByType(r);
    const int t = r.Type, st = r.Subtype, v = r.Variant;
    // A melody's size is the template size times Arg1, computed in long long so the product cannot
    // overflow int.
    if (r.is(Salidas, SalidaSonido) && v == EjecutarSecuencia) {
        r.Description += sizeSuffix(static_cast<long long>(funcSize(t, st, v)) * r.Arg1);
        return;
    }
    // Recorded motor paths and separators get no size suffix.
    if (r.is(Motores, MotorRecorrido))
        return;
    if (t == Separador) {
        r.Description = QStringLiteral("Separador");
        return;
    }
    // The light reference picks a different template. With SetLuz 250, a Mientras or Hasta wait
    // uses variant + 2; a light decision uses variant 10 when SetLuz is 245 or less and 11 from
    // 246.
    const int setLuz = prog().Settings.SetLuz;
    int keyVariant = v;
    if (r.is(Esperas, EsperaLuz)) {
        if ((v == Mientras || v == Hasta) && setLuz >= 246)
            keyVariant = v + 2;
    } else if ((t == Decision || t == DecisionInvertida) && st == DecisionLuz) {
        keyVariant = setLuz <= 245 ? 10 : 11;
    } else if (t < 9 || t > 25) {
        return;
    }
    // A damaged file may carry codes the size table has no entry for.
    if (!isTemplateKey(t, st, keyVariant))
        return;
    // The key uses keyVariant, so the size can come from a different template than the variant the
    // text names.
    r.Description += sizeSuffix(funcSize(t, st, keyVariant));
}

} // namespace editor
