/*
 * Holds the status bar's panel texts and visibility in one file-local StatusPanels and calls the
 * registered view with the panel number after each change. The first call of state() registers
 * resetPanels with the common reset list, and setPanelView registers clearing the view, so a
 * process reset restores the defaults and drops the view.
 */
#include "program/panels.h"

#include "common/numbers.h"

#include "common/processstate.h"

namespace program {

namespace {

StatusPanels g_panels;
std::function<void(int)> g_view;

StatusPanels &state()
{
    static const bool registered = common::registerReset(resetPanels);
    (void)registered;
    return g_panels;
}

void write(int panel, const QString &text)
{
    // The panel is not range-checked: it must be 0..7, and the named writers use 1..7.
    state().text[panel] = text;
    if (g_view)
        g_view(panel);
}

} // namespace

const StatusPanels &panels() { return state(); }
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
    state().visible[panel] = on;
    if (g_view)
        g_view(panel);
}

QString memoryPanelText(std::optional<int32_t> generatedSize, int16_t brickMemSize, int libBrickMem)
{
    if (!generatedSize)
        return QStringLiteral("Memoria: 0/") +
               (libBrickMem != 0 ? common::plain(libBrickMem) : QStringLiteral("???"));
    if (brickMemSize != 0)
        return QStringLiteral("Memoria: %1/%2").arg(*generatedSize).arg(brickMemSize);
    return QStringLiteral("Memoria: %1/(%2)").arg(*generatedSize).arg(libBrickMem);
}

void setPanelView(std::function<void(int)> changed)
{
    static const bool registered = common::registerReset([] { g_view = nullptr; });
    (void)registered;
    g_view = std::move(changed);
}

} // namespace program
