#pragma once
// A block appended to the active sheet as its window's "Aceptar" commits it.
#include "editor/model.h"

#include <cstdint>

namespace testing_support {

inline void commitBlock(uint8_t type, uint8_t subtype, uint8_t variant = 10)
{
    editor::ResetGrafoBuffer();
    editor::EditorState &s = editor::ed();
    s.GrafoBuffer.Type = type;
    s.GrafoBuffer.Subtype = subtype;
    s.GrafoBuffer.Variant = variant;
    s.NewMode = true;
    editor::CommitGrafo();
}

} // namespace testing_support
