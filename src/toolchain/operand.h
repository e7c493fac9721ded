#pragma once
// Assembler operand values: numbers in four notations, or names.
#include <QString>

#include <cstdint>

namespace toolchain {

// The value of one operand. "$" hexadecimal, "%" binary, "'" a character's code,
// a digit (or "-" and a digit) decimal; anything else is a name, looked up in pass 1
// only. The operand is left as later messages quote it: hexadecimal upper-cased
// without its "$", binary without its "%", both cut to their digits; decimal cut to
// 5 characters, a name to 100.
int32_t ParseArgValue(QString &operand);

} // namespace toolchain
