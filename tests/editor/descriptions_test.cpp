/*
 * Checks the help text that BuildGrafoHelp writes into a GrafoRecord's Description, and the
 * tenthsText helper. Most texts end with the brick's code size in brackets, and some kinds take
 * that size from a different (type, subtype, variant) key depending on the light threshold. For
 * that reason the fixture sets prog().Settings.SetLuz and installs a code size lookup before every
 * call. Rows are built with rec or sendText and compared with exact UTF-8 strings.
 */
#include "editor/descriptions.h"
#include "editor/model.h"

#include "qtprint.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

using namespace editor;
using namespace program;

namespace {

using Key = std::tuple<int, int, int>;

// sizes lists only the keys a row needs, and the lookup answers 4 for any other key. That is why
// most expected texts end in [4].
struct Case {
    const char *what;
    GrafoRecord r;
    int setLuz;
    std::map<Key, int> sizes; // every other key has size 4
    const char *text;
};

// Each value is narrowed to its field's width: type, subtype, variant and result to 8 bits, both
// arguments to 16 bits.
GrafoRecord rec(int t, int st, int v, int a1 = 0, int a2 = 0, int result = 0, const char *text = "")
{
    GrafoRecord r;
    r.Type = uint8_t(t);
    r.Subtype = uint8_t(st);
    r.Variant = uint8_t(v);
    r.Arg1 = int16_t(a1);
    r.Arg2 = int16_t(a2);
    r.Result = uint8_t(result);
    r.Text = QString::fromUtf8(text);
    return r;
}

// Uses kind (11, 13, 15) with a blank payload and copies the given characters over its start,
// without the terminating zero.
GrafoRecord sendText(const char *payload)
{
    GrafoRecord r = rec(11, 13, 15);
    r.Payload = blankPayload();
    for (int i = 0; payload[i]; ++i)
        r.Payload[i] = uint8_t(payload[i]);
    return r;
}

class Descriptions : public ::testing::Test {
protected:
    
    // sizes is captured by value, so the lookup keeps its own map after the call. BuildGrafoHelp
    // works on a copy of the record, which leaves the table row as written.
    QString describe(const Case &c)
    {
        prog().Settings.SetLuz = uint8_t(c.setLuz);
        const std::map<Key, int> sizes = c.sizes;
        setCodeSizeLookup([sizes](int t, int s, int v) {
            const auto it = sizes.find({t, s, v});
            return it == sizes.end() ? 4 : it->second;
        });
        GrafoRecord r = c.r;
        BuildGrafoHelp(r);
        return r.Description;
    }
};

TEST_F(Descriptions, ExactTexts)
{
    // A melody's size is counted once per note: 3 notes of size 12 give [36]. 32767 notes of size
    // 255 give 8355585, so the product is not cut to 16 bits. A tone's Result of 20 shows as 62%
    // and 32 as 100%. For the PC rows, Arg1 values 1 to 5 name Var. Roja, Azul, Verde, Rosa and
    // Naranja, and Arg2's two low bits choose the word (133 gives Decimal, 3 gives ASCII).
    const Case cases[] = {
        {"motor", rec(10, 10, 10), 150, {}, "Encender Motor(es) para Avanzar [4]"},
        {"turn", rec(10, 12, 10), 150, {}, "Doblar Hacia La Izquierda [4]"},
        {"path, no suffix", rec(10, 16, 10, 0, 0, 0, " Camino 1"), 150, {}, "Ejecutar Recorrido (Camino 1)"},
        {"light on", rec(11, 10, 12), 150, {}, "Encender Luz [4]"},
        {"selected leds", rec(11, 11, 12), 150, {},
         "Encender Pantalla(Leds Seleccionados Sin Cambiar los otros) [4]"},
        {"display from a variable", rec(11, 11, 10, 2), 150, {}, "Cargar Por Variable Pantalla [4]"},
        {"constant tone", rec(11, 12, 11, 100, 440, 20), 150, {},
         "Cargar Por Constante Sonido : F= 440Hz, T= 100mS, V= 62% [4]"},
        {"constant tone, full volume", rec(11, 12, 11, -5, 2000, 32), 150, {},
         "Cargar Por Constante Sonido : F= 2000Hz, T=-5mS, V= 100% [4]"},
        {"ok beep", rec(11, 12, 16), 150, {}, "Hacer Sonido : Sonido de OK [4]"},
        {"error beep", rec(11, 12, 17), 150, {}, "Hacer Sonido : Sonido de ERROR [4]"},
        {"melody: size once per note", rec(11, 12, 14, 3, 0, 0, "Melodia 1"), 150, {{{11, 12, 14}, 12}},
         "Reproducir Melodia (Melodia 1) [36]"},
        {"melody beyond 16 bits", rec(11, 12, 14, 32767), 150, {{{11, 12, 14}, 255}},
         "Reproducir Melodia () [8355585]"},
        {"to the PC: two low bits choose the word", rec(11, 13, 10, 1, 133), 150, {},
         "Enviar a PC Var. Roja en Decimal [4]"},
        {"to the PC as ASCII", rec(11, 13, 10, 5, 3), 150, {}, "Enviar a PC Var. Naranja en ASCII [4]"},
        {"text to the PC, empty", sendText("ab"), 150, {}, "Enviar Texto: <Vacio> [4]"},
        {"text to the PC", sendText("ab  Hola mundo"), 150, {}, "Enviar Texto: Hola mundo [4]"},
        {"input", rec(12, 10, 11), 150, {}, "Leer Intensidad del Sensor de Luz [4]"},
        {"input from the PC", rec(12, 14, 12, 1), 150, {}, "Leer Datos de PC [4]"},
        {"wait seconds", rec(13, 10, 10, 5), 150, {}, "Demora de 5 Segundos [4]"},
        {"wait tenths", rec(13, 11, 10, 5), 150, {}, "Demora de 5 Decimas de Segundo  (.5 Segundos) [4]"},
        {"wait tenths 25", rec(13, 11, 10, 25), 150, {}, "Demora de 25 Decimas de Segundo  (2.5 Segundos) [4]"},
        {"wait tenths 30", rec(13, 11, 10, 30), 150, {}, "Demora de 30 Decimas de Segundo  (3 Segundos) [4]"},
        {"wait hundredths", rec(13, 17, 10, 7), 150, {}, "Demora de 7 Centesimas de Segundo [4]"},
        {"wait variable seconds", rec(13, 10, 11, 1), 150, {},
         "Demora del valor contenido en Var. Roja en Segundos [4]"},
        {"wait variable ms", rec(13, 18, 11, 2), 150, {},
         "Demora del valor contenido en Var. Azul en Milesimas de Segundo [4]"},
        {"wait until light, constant reference", rec(13, 12, 13), 150, {{{13, 12, 13}, 7}},
         "Esperar Hasta que el Sensor de Luz Este Iluminado [7]"},
        {"wait until light, variable reference", rec(13, 12, 13), 250, {{{13, 12, 15}, 9}},
         "Esperar Hasta que el Sensor de Luz Este Iluminado [9]"},
        {"wait while light at 245", rec(13, 12, 12), 245, {{{13, 12, 14}, 9}},
         "Esperar Mientras que el Sensor de Luz Este Iluminado [4]"},
        {"wait while light at 246", rec(13, 12, 12), 246, {{{13, 12, 14}, 9}},
         "Esperar Mientras que el Sensor de Luz Este Iluminado [9]"},
        {"wait on a PC message", rec(13, 16, 12), 150, {}, "Esperar Mientras que Haya Mensaje de PC [4]"},
        {"add a constant", rec(14, 10, 11, 2, 5, 1), 150, {}, "Var. Roja Igual Var. Azul Mas 5 [4]"},
        {"exclusive or of variables", rec(14, 14, 12, 2, 3, 4), 150, {},
         "Var. Rosa Igual Var. Azul O-Exclusiva Var. Verde [4]"},
        {"store a constant", rec(14, 15, 11, 7, 3), 150, {}, "Guardar 7 en Var. Verde [4]"},
        {"store a random value", rec(14, 15, 13, 7, 3), 150, {}, "Copiar Valor Al Azar en Var. Verde [4]"},
        {"compare with a constant", rec(15, 12, 10, 1, 100), 150, {}, "Decision: Var. Roja Mayor a 100? [4]"},
        {"compare two variables", rec(16, 15, 11, 1, 2), 150, {},
         "Decision: Var. Roja Menor o Igual a Var. Azul? [4]"},
        {"sound", rec(16, 19, 10), 150, {}, "Decision: Hay Sonido? [4]"},
        {"remote", rec(15, 18, 10), 150, {}, "Decision: Hay Señal de Control Remoto? [4]"},
        {"repeat", rec(15, 21, 11, 4), 150, {}, "Repetir Tanta Veces Como Indique Var. Rosa [4]"},
        {"light decision, constant reference", rec(16, 16, 11), 150, {{{16, 16, 10}, 3}},
         "Decision: Esta Iluminado el Sensor de Luz? [3]"},
        {"light decision, variable reference", rec(15, 16, 10), 246, {{{15, 16, 11}, 8}},
         "Decision: Esta Iluminado el Sensor de Luz? [8]"},
        {"start block", rec(17, 10, 10, 0, 0, 0, "Inicio"), 150, {}, "Inicio del Programa  [4]"},
        {"label", rec(17, 11, 10, 0, 0, 0, "A"), 150, {}, "Etiqueta (Destino de Saltos)  [4]"},
        {"jump", rec(17, 12, 10, 0, 0, 0, "A"), 150, {}, "Saltar a la Etiqueta A [4]"},
        {"call", rec(17, 14, 10, 0, 0, 0, "Sub1"), 150, {}, "Llamar a la Subrutina Sub1 [4]"},
        {"end of program", rec(17, 16, 12), 150, {}, "Terminar el Programa  (Reinicia Ladrillo) [4]"},
        {"end of program, unknown mode", rec(17, 16, 19), 150, {}, "Terminar el Programa   [4]"},
        {"no code for this brick", rec(10, 17, 10), 150, {{{10, 17, 10}, 0}}, "Apagar Motor(es) [0]"},
        {"separator", rec(100, 0, 10), 150, {}, "Separador"},
        {"empty record", rec(0, 0, 10), 150, {}, "Elemento Sin Ayuda"},
        {"kind no dialog makes, from a file", rec(13, 12, 10), 150, {}, " [4]"},
        // A damaged file: codes the size table has no entry for get no suffix.
        {"subtype outside the table", rec(14, 30, 11, 1, 1, 1), 150, {}, "Var. Roja Igual Var. Roja  1"},
        {"variant outside the table", rec(12, 10, 8), 150, {}, " del Sensor de Luz"},
    };
    // For light waits and decisions, SetLuz 245 and below takes the size from one key and 246 and
    // above from another, as the map keys in those rows show. Separators and empty records get no
    // size suffix, while a size of 0 still prints [0]. In the send-text rows, the leading "ab  "
    // never reaches the text, and nothing after "ab" gives <Vacio>.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(describe(c), QString::fromUtf8(c.text));
    }
}

TEST_F(Descriptions, UnchangedKindsKeepTheirText)
{
    // Kind (14, 10, 13) does not rebuild its text. BuildGrafoHelp only appends the size suffix to
    // the Description it already holds.
    GrafoRecord r = rec(14, 10, 13, 1, 1, 1);
    r.Description = QStringLiteral("antes");
    BuildGrafoHelp(r);
    EXPECT_EQ(r.Description, QStringLiteral("antes [0]")); // no library: size 0
}

TEST(Tenths, Forms)
{
    // Whole tenths print without a point, and a zero before the point is dropped, keeping the
    // sign: -5 gives -.5, 30 gives 3 and 32767 gives 3276.7.
    const std::pair<int, const char *> cases[] = {{5, ".5"}, {25, "2.5"}, {30, "3"}, {0, "0"},
                                                  {-5, "-.5"}, {-30, "-3"}, {-25, "-2.5"}, {32767, "3276.7"}};
    for (const auto &[v, text] : cases)
        EXPECT_EQ(tenthsText(int16_t(v)), QString::fromLatin1(text)) << v;
}

} // namespace
