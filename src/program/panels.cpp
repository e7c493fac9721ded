#include "program/panels.h"

namespace program {

namespace {

StatusPanels g_panels;
std::function<void(int)> g_view;

void write(int panel, const QString &text)
{
    g_panels.text[panel] = text;
    if (g_view)
        g_view(panel);
}

} // namespace

const StatusPanels &panels() { return g_panels; }
void resetPanels() { g_panels = StatusPanels{}; }

void setPortPanel(const QString &text) { write(1, text); }
void setBrickPanel(const QString &text) { write(2, text); }
void setLibraryPanel(const QString &text) { write(3, text); }
void setObjectsPanel(const QString &text) { write(4, text); }
void setMemoryPanel(const QString &text) { write(5, text); }
void setEditorPanel(const QString &text) { write(6, text); }
void setCancelPanel(const QString &text) { write(7, text); }

void showPanel(int panel, bool on)
{
    g_panels.visible[panel] = on;
    if (g_view)
        g_view(panel);
}

void setPanelView(std::function<void(int)> changed) { g_view = std::move(changed); }

} // namespace program
