// A .gtf from anywhere: read, opened for real, saved and read again. What was read
// comes back: the same records and the same settings, and a second round writes the
// very same bytes.
#include "support.h"

#include "editor/programfile.h"
#include "program/program.h"

using namespace program;

namespace {

bool sameSettings(const ProgramSettings &a, const ProgramSettings &b)
{
    return a.MotNameRG == b.MotNameRG && a.MotNameLF == b.MotNameLF && a.MotorTime == b.MotorTime &&
           a.MotorSpin == b.MotorSpin && a.SetLuz == b.SetLuz && a.SenseTO == b.SenseTO && a.CountTO == b.CountTO &&
           a.DirMode == b.DirMode && a.AppID == b.AppID;
}

// What the file keeps of a record. The main start block's payload is the settings
// text, compared as settings; a label after a block nothing flows on from is marked
// as such (Result 15) once it is drawn.
bool sameRecord(const GrafoRecord &read, const GrafoRecord &again, bool mainStart)
{
    const bool result = again.Result == read.Result || (again.is(Saltos, Etiqueta) && again.Result == 15);
    return read.Type == again.Type && read.Subtype == again.Subtype && read.Variant == again.Variant &&
           read.Arg1 == again.Arg1 && read.Arg2 == again.Arg2 && result && read.Text == again.Text &&
           (mainStart || read.Payload == again.Payload);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzing::startInput();
    fuzzing::useBlankPictures();

    const QByteArray file = fuzzing::bytesOf(data, size);
    const common::FileResult<editor::ProgramFileImage> read = editor::parseProgramFile(file);
    const QString name = QStringLiteral("fuzz.gtf");
    const QString path = fuzzing::putFile(name, file);
    FUZZ_CHECK(editor::OpenProgram(name) == read.ok());
    if (!read)
        return 0;
    FUZZ_CHECK(sameSettings(prog().Settings, read->settings));

    FUZZ_CHECK(editor::SaveProgram(false));
    const QByteArray saved = fuzzing::fileBytes(path);
    FUZZ_CHECK(saved.size() == qsizetype(read->records.size()) * editor::kFileRecordSize);
    const common::FileResult<editor::ProgramFileImage> again = editor::parseProgramFile(saved);
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(sameSettings(again->settings, read->settings));
    FUZZ_CHECK(again->records.size() == read->records.size());
    for (size_t i = 0; i < read->records.size(); ++i)
        FUZZ_CHECK(sameRecord(read->records[i], again->records[i], i == 0));

    FUZZ_CHECK(editor::OpenProgram(name));
    FUZZ_CHECK(editor::SaveProgram(false));
    FUZZ_CHECK(fuzzing::fileBytes(path) == saved);
    return 0;
}
