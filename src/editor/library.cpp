/*
 * Gives the editor its library loader. A placeholder that opens nothing is used until
 * setLibraryLoader installs another, and a registered reset puts the placeholder back. Opening the
 * configured library warns when the loader fell back to another file. Quick help for a block is
 * looked up through the current loader, with a fixed text whenever none is found.
 */
#include "editor/library.h"

#include "common/processstate.h"
#include "common/services.h"

#include "editor/config.h"
#include "editor/descriptions.h"
#include "program/messages.h"

namespace editor {

const char *const kLibraryCheckFailed = "Falla en la Libreria de Datos de Compilacion!";

QString libraryFallbackText(const QString &asked, const QString &reason, const QString &opened)
{
    const QString crlf = QStringLiteral("\r\n");
    // The lines are joined by CRLF: the fixed failure text, the path asked for, the reason when
    // there is one, and the path used instead.
    return QString::fromLatin1(program::kLibraryOpenFailedText) + crlf + asked + crlf + (reason.isEmpty() ? QString() : reason + crlf) +
           QStringLiteral("Se usa la Libreria ") + opened;
}

common::FileResult<void> openConfiguredLibrary(const QString &configured)
{
    QString opened = configured;
    // open may rewrite the path it is given. A changed path after success means the loader fell
    // back to another library, and that is reported. A failure is only returned, with no message
    // here.
    const common::FileResult<void> open = libraryLoader().open(opened);
    if (open.ok() && opened != configured)
        common::showMessage(QStringLiteral("Error"),
                            libraryFallbackText(configured, libraryLoader().fallbackReason(), opened),
                            common::MsgIcon::Exclamation);
    return open;
}

namespace {

// Stands in until the toolchain's loader is installed: no library opens.
class NoLibrary final : public LibraryLoader {
public:
    void setStartValues() override
    {
        model_ = QStringLiteral("Desconocido");
    }
    void clearControlCode() override {}
    common::FileResult<void> open(QString &libFile) override
    {
        // The placeholder points libFile at the default path and fails, so it never triggers the
        // fallback warning.
        libFile = defaultLibraryPath();
        return common::FileError{.text = QStringLiteral("No se puede abrir la libreria ") + libFile};
    }
    common::FileResult<void> readLines() override { return {}; }
    bool checkControlCode() override { return false; }
    QString model() const override { return model_; }
    int memory() const override { return 0; }
    QString setVersion() const override { return {}; }
    QString version() const override { return {}; }
    QString controlCode() const override { return {}; }

private:
    QString model_ = QStringLiteral("Desconocido");
};

NoLibrary g_none;
LibraryLoader *g_loader = &g_none;

} // namespace

LibraryLoader &libraryLoader() { return *g_loader; }

QString quickHelpText(const program::GrafoRecord &r)
{
    const QString none = QStringLiteral("No Hay Ayuda Disponible para este Grafo");
    // A zero type or subtype, or no template key, gets the fixed text. So do a help position of 0
    // and an empty help text.
    if (r.Type == 0 || r.Subtype == 0 || !isTemplateKey(r.Type, r.Subtype, r.Variant))
        return none;
    const LibraryLoader &lib = libraryLoader();
    const int32_t position = lib.helpPosition(r.Type, r.Subtype, r.Variant);
    if (position == 0)
        return none;
    const QString text = lib.helpText(position);
    return text.isEmpty() ? none : text;
}

LibraryLoader *setLibraryLoader(LibraryLoader *loader)
{
    // The reset is registered once, on the first call, and reinstalls the placeholder.
    static const bool registered = common::registerReset([] { g_loader = &g_none; });
    (void)registered;
    LibraryLoader *previous = g_loader;
    // A null loader installs the placeholder. The loader that was current before is returned.
    g_loader = loader ? loader : &g_none;
    return previous;
}

} // namespace editor
