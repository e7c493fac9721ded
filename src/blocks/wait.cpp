/*
 * Converts wait blocks between their time bases and stored Subtypes, fills new timed and sensor
 * wait records, and builds their help lines. The sensor phrase comes from the first matching
 * Esperas palette cell. The timed help line depends on the Variant, base, drive mode and motor
 * spin time.
 */
#include "blocks/wait.h"

#include "blocks/palettes.h"

#include "common/numbers.h"

#include <cmath>

namespace blocks {

using namespace program;

uint8_t timeBaseSubtype(TimeBase base)
{
    switch (base) {
    case TimeBase::Segundo: return EsperaSegundos;
    case TimeBase::Decima: return EsperaDecimas;
    case TimeBase::Milesima: return EsperaMilesimas;
    }
    // Reached only for a TimeBase value outside the three listed; it falls back to seconds.
    return EsperaSegundos;
}

std::optional<TimeBase> timeBaseOf(uint8_t subtype)
{
    switch (subtype) {
    case EsperaSegundos: return TimeBase::Segundo;
    case EsperaDecimas: return TimeBase::Decima;
    case EsperaMilesimas: return TimeBase::Milesima;
    default: return std::nullopt;
    }
}

void newTimedWait(GrafoRecord &r)
{
    r.Type = Esperas;
    r.Variant = TiempoConstante;
    r.Arg1 = 1;
}

QString timeByVariableHelp() { return QStringLiteral("Tiempo Definido por Variable"); }

std::optional<QString> quickHelpTime(uint8_t variant, std::optional<TimeBase> base, int n, uint8_t dirMode,
                                     int16_t motorSpin, const QString &decimalPoint)
{
    if (variant != TiempoConstante)
        return std::nullopt;
    QString line = QStringLiteral("Demora = ");
    // With no known base, the line stops at "Demora = " and shows no number.
    if (!base)
        return line;
    const QString segundos = QStringLiteral(" Segundos");
    switch (*base) {
    case TimeBase::Segundo: return line + QString::number(n) + segundos;
    case TimeBase::Milesima: return line + common::plainDecimal(n * 0.001, decimalPoint) + segundos;
    case TimeBase::Decima: break;
    }
    line += common::plainDecimal(n * 0.1, decimalPoint);
    // Any nonzero dirMode ends with the long word and gets no angle.
    if (dirMode != 0)
        return line + segundos;
    line += QStringLiteral(" Segs.");
    // A turn covers 45 degrees in MotorSpin ms; without a spin time there is no angle.
    if (motorSpin <= 0)
        return line;
    // With n = 10 tenths and motorSpin = 500, this is floor(450 / 5) = 90, shown as
    // "(Angulo:90°)".
    const double angle = std::floor(n * 45.0 / (motorSpin / 100.0));
    return line + QStringLiteral("          (Angulo:") + common::spaced(static_cast<long long>(angle)) +
           QString::fromUtf8("°)");
}

void newSensorWait(GrafoRecord &r)
{
    r.Type = Esperas;
    r.Variant = Mientras;
    r.Arg1 = 1;
}

// Any item other than 1, including 0 or out-of-range ones, gives Hasta.
uint8_t sensorWaitVariant(int item) { return item == 1 ? Mientras : Hasta; }

int sensorWaitItem(uint8_t variant) { return variant == Mientras ? 1 : 2; }

QString sensorWaitPhrase(uint8_t subtype)
{
    // The first cell that matches wins.
    for (const PaletteCell &c : palette(static_cast<int>(PaletteId::Esperas)).cells)
        if (c.dialog == DialogKind::EsperaDirecta && c.presetSubtype == subtype)
            return c.phrase;
    return {};
}

QString quickHelpSensor(uint8_t variant, const QString &phrase)
{
    return (variant == Mientras ? QStringLiteral("Esperar Mientras ") : QStringLiteral("Esperar Hasta Que ")) + phrase;
}

} // namespace blocks
