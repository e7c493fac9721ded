#pragma once
#include "grafo.h"

namespace editor {

// Fills the record's one-line Spanish description (also its cell's tooltip).
void BuildGrafoHelp(GrafoRecord &r);

} // namespace editor
