/*
 * Builds the two-character motor set text, reads it back from a stored Text, turns it into a motor
 * Variant and composes the help line.
 */
#include "blocks/motor.h"

#include "program/grafo.h"

namespace blocks {

QString motorSet(MotorChoice c)
{
    return QString(c.a ? u'A' : u'-') + QString(c.b ? u'B' : u'-');
}

MotorChoice parseMotorText(const QString &text)
{
    // Each motor is read at its own position: "ab" chooses both, while "B" chooses neither.
    return {text.size() >= 1 && text[0].toUpper() == u'A', text.size() >= 2 && text[1].toUpper() == u'B'};
}

std::optional<uint8_t> variantForSet(MotorChoice c)
{
    if (c.a && c.b)
        return program::MotoresAB;
    if (c.a)
        return program::MotorSoloA;
    if (c.b)
        return program::MotorSoloB;
    return std::nullopt;
}

QString motorHelp(const QString &nameLF, const QString &nameRG, const QString &phrase, MotorChoice c)
{
    // The " - " separator follows motor A's part whether or not that motor changes.
    const QString partA = QStringLiteral("Motor ") + nameLF + QStringLiteral(": ") +
                          (c.a ? phrase + QStringLiteral(" - ") : QStringLiteral(" Sin Cambio - "));
    const QString partB = QStringLiteral("Motor ") + nameRG + QStringLiteral(": ") +
                          (c.b ? phrase : QStringLiteral(" Sin Cambio"));
    return partA + partB;
}

} // namespace blocks
