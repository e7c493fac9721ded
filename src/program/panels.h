#pragma once
// The workspace's status bar, panels 1..7, as plain state. Three subsystems write it,
// each panel through its own writer; the frame shows it through the view seam.
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace program {

struct StatusPanels {
    std::array<QString, 8> text;
    std::array<bool, 8> visible{true, true, true, true, true, true, true, false};
};

// What the panels hold; they change only through the writers below.
const StatusPanels &panels();
void resetPanels();

void setPortPanel(const QString &text);    // 1: "USB"
void setBrickPanel(const QString &text);   // 2: "Ladrillo: " and the brick
void setLibraryPanel(const QString &text); // 3: "Libreria: " and the library's model
void setObjectsPanel(const QString &text); // 4: "Objetos: " and the counts
void setMemoryPanel(const QString &text);  // 5: "Memoria: " used and available
void setEditorPanel(const QString &text);  // 6: the editor state
void setCancelPanel(const QString &text);  // 7: "Cancelar Insertar" or "Cancelar Reemplazar"
void showPanel(int panel, bool on);

// Panel 5. Before a build (no generated size): "Memoria: 0/" and the library's memory,
// "???" when it gave none. After a generation: the estimated size against the brick's
// memory, or against the library's in parentheses while no brick gave its own.
QString memoryPanelText(std::optional<int32_t> generatedSize, int16_t brickMemSize, int libBrickMem);

// The frame's display: called with the panel's number after every write.
void setPanelView(std::function<void(int panel)> changed);

} // namespace program
