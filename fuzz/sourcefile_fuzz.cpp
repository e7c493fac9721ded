// A .src file from anywhere: opened and saved as the source editor does, through the
// text box and back, then assembled. Saving gives back the file's bytes (with CR LF
// added when it did not end with one), and the assembly passes agree.
#include "support.h"

#include "common/services.h"
#include "toolchain/sourcefile.h"

#include <QFile>
#include <QTextDocument>

namespace {

class Chooser final : public common::FileChooser {
public:
    std::optional<QString> openFile(const QString &, const QString &, const QString &) override { return path; }
    std::optional<QString> saveFile(const QString &, const QString &, const QString &) override { return savePath; }
    QString path;
    // A name that is not there: over one that is, the save asks first, and nobody answers here.
    QString savePath;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzing::startInput();
    fuzzing::loadShippedLibrary();
    const QByteArray bytes = fuzzing::bytesOf(data, size);
    Chooser chooser;
    chooser.path = fuzzing::putFile(QStringLiteral("fuzz.src"), bytes);
    chooser.savePath = chooser.path + QStringLiteral(".saved");
    QFile::remove(chooser.savePath);
    common::setFileChooser(&chooser);

    const std::optional<QString> text = toolchain::openSourceFile();
    FUZZ_CHECK(text.has_value());
    QTextDocument box;
    toolchain::setSourceDocument(box, *text);
    FUZZ_CHECK(toolchain::sourceOfDocument(box) == *text);
    FUZZ_CHECK(toolchain::saveSourceFile(*text));
    const QByteArray saved = fuzzing::fileBytes(chooser.savePath);
    FUZZ_CHECK(saved == (bytes.endsWith("\r\n") ? bytes : bytes + "\r\n"));
    fuzzing::checkAssembly(saved);
    common::setFileChooser(nullptr);
    return 0;
}
