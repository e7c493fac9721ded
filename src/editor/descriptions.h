#pragma once
// The one-line Spanish description of a block, with the code size the compile
// library gives it; it is the cell's tooltip and the comment line of its code.
#include "program/grafo.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace editor {

// FuncSizeTable of the loaded compile library. The toolchain installs the lookup;
// before that every size is 0.
using CodeSizeLookup = std::function<int(int type, int subtype, int variant)>;
void setCodeSizeLookup(CodeSizeLookup lookup); // an empty function puts the default back
// Every component of a key lies in 9..26.
bool isTemplateKey(int type, int subtype, int variant);
// The code size of a key; 0 for a key outside 9..26.
int funcSize(int type, int subtype, int variant);

QString OperandName(int16_t code);
QString ConditionName(int16_t code);
// Code 16, the recorded path, names the record's Text.
QString MotorActionName(int16_t code, const QString &text);
QString OperatorName(int16_t code);
QString InputActionName(int16_t code);
QString InputSourceName(int16_t code);
QString OutputDeviceName(int16_t code);
QString OutputActionName(int16_t code);
QString WaitConditionName(int16_t code);
QString WaitModeName(int16_t code);
QString JumpKindName(int16_t code);

// Tenths of Arg1 as the wait descriptions write them: ".5", "2.5", "3", "-.5".
QString tenthsText(int16_t value);

// Fills the record's Description from its fields, the light reference SetLuz and the
// code sizes. Kinds no dialog makes keep the text they had and still get the suffix.
void BuildGrafoHelp(program::GrafoRecord &r);

} // namespace editor
