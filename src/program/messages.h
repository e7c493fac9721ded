#pragma once
// Texts that more than one subsystem shows, kept in one wording.

namespace program {

// What the start-up, the settings and the build show when a library cannot be opened.
inline constexpr char kLibraryOpenFailedText[] = "Error al Abrir la Libreria!";

} // namespace program
