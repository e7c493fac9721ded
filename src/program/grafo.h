/*
 * Declares the block record that every sheet position holds and the numeric codes its Type,
 * Subtype and Variant fields take. A Subtype or Variant code means something only under its
 * record's Type: most of these enumerations start at 10, so one number stands for different
 * things, for example 10 is MotorAvanzar under Motores but SalidaLuz under Salidas. The record's
 * is() tests a Type and Subtype pair at once.
 */
#pragma once
// The instruction block record and its code enumerations.
#include <QString>

#include <array>
#include <cstdint>

namespace program {

// Fixed byte length of every record's payload; PayloadBytes is exactly this many bytes.
constexpr int kPayloadSize = 64;
using PayloadBytes = std::array<uint8_t, kPayloadSize>;

inline PayloadBytes blankPayload()
{
    PayloadBytes p;
    // Filled with the space byte 0x20, so an unused payload reads as blanks rather than zero
    // bytes.
    p.fill(' ');
    return p;
}

struct GrafoRecord {
    uint8_t Type = 0;
    uint8_t Subtype = 0;
    // Defaults to 10, the first code of most variant enumerations; resetRecord restores the same
    // value.
    uint8_t Variant = 10;
    int16_t Arg1 = 0;
    int16_t Arg2 = 0;
    uint8_t Result = 0;
    QString Text;
    int16_t ImageIndex = 0;
    int16_t LblOneTop = 0;
    int16_t LblOneLeft = 0;
    int16_t LblTwoTop = 0;
    int16_t LblTwoLeft = 0;
    // Raw bytes 0..255; blank-padded, never held as a QString.
    PayloadBytes Payload = blankPayload();
    QString Description;

    // Example: is(Saltos, FinPrograma) holds only for a record with Type 17 and Subtype 16.
    bool is(uint8_t type, uint8_t subtype) const { return Type == type && Subtype == subtype; }
};

// The reset state of a record; the payload is not part of it.
void resetRecord(GrafoRecord &r);

// Vacio, 0, matches a default-constructed record; Separador, 100, lies outside the 10..17 block
// types.
enum GrafoType : uint8_t {
    Vacio = 0,
    Motores = 10,
    Salidas = 11,
    Entradas = 12,
    Esperas = 13,
    Calculo = 14,
    Decision = 15,
    DecisionInvertida = 16,
    Saltos = 17,
    Separador = 100,
};

// Its int16_t base matches Arg1 and Arg2, so a value stores in them without narrowing.
enum GrafoOperand : int16_t {
    VRoja = 1,
    VAzul = 2,
    VVerde = 3,
    VRosa = 4,
    VNaranja = 5,
    OperandoConstante = 6,
    OperandoAzar = 7,
};

enum MotorSubtype : uint8_t {
    MotorAvanzar = 10,
    MotorRetroceder = 11,
    MotorDoblarIzquierda = 12,
    MotorDoblarDerecha = 13,
    MotorGirarAntiHorario = 14,
    MotorGirarHorario = 15,
    MotorRecorrido = 16,
    MotorApagar = 17,
};

// MotorSelect and SteeringMode use disjoint values, 10..12 and 13..14, so the two never share a
// code.
enum MotorSelect : uint8_t { MotoresAB = 10, MotorSoloA = 11, MotorSoloB = 12 };
enum SteeringMode : uint8_t { DireccionRobot = 13, DireccionAuto = 14 };

enum SalidaSubtype : uint8_t { SalidaLuz = 10, SalidaPantalla = 11, SalidaSonido = 12, SalidaMensaje = 13 };

enum SalidaVariant : uint8_t {
    CargarPorVariable = 10,
    CargarPorConstante = 11,
    Encender = 12,
    Apagar = 13,
    EjecutarSecuencia = 14,
    EnviarTexto = 15,
    SonidoOk = 16,
    SonidoError = 17,
};

enum EntradaSubtype : uint8_t {
    EntradaLuz = 10,
    EntradaTacto = 11,
    EntradaControl = 12,
    EntradaSonido = 13,
    EntradaMensaje = 14,
};

enum EntradaVariant : uint8_t { ContarPulsos = 10, LeerIntensidad = 11, LeerDatos = 12, LeerFrecuencia = 13 };

enum EsperaSubtype : uint8_t {
    EsperaSegundos = 10,
    EsperaDecimas = 11,
    EsperaLuz = 12,
    EsperaTacto = 13,
    EsperaControl = 14,
    EsperaSonido = 15,
    EsperaMensaje = 16,
    EsperaCentesimas = 17,
    EsperaMilesimas = 18,
};

enum EsperaVariant : uint8_t { TiempoConstante = 10, TiempoVariable = 11, Mientras = 12, Hasta = 13 };

enum CalculoSubtype : uint8_t {
    CalcMas = 10,
    CalcMenos = 11,
    CalcOInclusiva = 12,
    CalcY = 13,
    CalcOExclusiva = 14,
    CalcCarga = 15,
};

// Starts at 11, unlike the other variant enumerations, so the record's default Variant of 10 is
// none of its codes.
enum CalculoVariant : uint8_t { ArgConstante = 11, ArgVariable = 12, ArgAzar = 13 };

enum DecisionSubtype : uint8_t {
    CompIgual = 10,
    CompDistinto = 11,
    CompMayor = 12,
    CompMenor = 13,
    CompMayorIgual = 14,
    CompMenorIgual = 15,
    DecisionLuz = 16,
    DecisionTacto = 17,
    DecisionControl = 18,
    DecisionSonido = 19,
    DecisionError = 20,
    DecisionRepetir = 21,
};

enum CompVariant : uint8_t { CompConstante = 10, CompVariable = 11 };

enum SaltoSubtype : uint8_t {
    InicioPrograma = 10,
    Etiqueta = 11,
    SaltarEtiqueta = 12,
    InicioSubrutina = 13,
    LlamarSubrutina = 14,
    FinSubrutina = 15,
    FinPrograma = 16,
};

enum FinProgramaVariant : uint8_t {
    FinApagar = 10,
    FinDevuelveMando = 11,
    FinReiniciar = 12,
    FinBloqueado = 13,
    FinSaltarAInicio = 14,
};

enum InicioProgramaVariant : uint8_t { InicioNormal = 10, InicioConTacto = 11 };

} // namespace program
