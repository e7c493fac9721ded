// The factory test bench on a brick whose replies, and an operator whose keys, the
// input decides. Every run ends, with the report's closing line; its checks come in
// their order, each at most once, and the first that fails is the last (but for the line
// that says the link was lost); the link is never left open without its device, and
// nothing stays open after the run.
#include "support.h"

#include "scriptedhid.h"

#include "brick/factory.h"
#include "brick/link.h"

#include <QStringList>

namespace {

class ScriptedBench final : public brick::FactoryView {
public:
    explicit ScriptedBench(fuzzing::Script &script) : script_(script) {}

    void focusReport() override {}
    void appendReport(const QString &text) override { report += text; }
    // Every question gets its answer here, before the test waits for it: mostly Enter,
    // sometimes another key; once the input is used up the window closes.
    void showPrompt(const QString &) override
    {
        fuzzing::checkLink();
        if (script_.done()) {
            test->stop();
            return;
        }
        test->keyDown(script_.byte() < 0xE0 ? brick::kFactoryEnterKey : 'x');
    }
    void showCount(int64_t) override {}
    void showLedsAsked(bool) override {}
    void showFrontLightLit(bool) override {}
    void showMotors(const QString &, const QString &) override {}

    brick::FactoryTest *test = nullptr;
    QString report;

private:
    fuzzing::Script &script_;
};

// The checks in the order the test makes them.
const QStringList kChecks = {QStringLiteral("USB: "),      QStringLiteral("LEDS: "),
                             QStringLiteral("PARLANTE: "), QStringLiteral("MOTORES: "),
                             QStringLiteral("FLED+LDR: "), QStringLiteral("IR: ")};

void checkReport(const QString &report)
{
    const QString eol = QStringLiteral("\r\n");
    FUZZ_CHECK(report.startsWith(QStringLiteral("Reporte K3-USB:  1 - fecha") + eol));
    FUZZ_CHECK(report.endsWith(QStringLiteral("Reporte Terminado") + eol + eol));
    QStringList lines = report.split(eol);
    lines = lines.mid(1, lines.size() - 4);
    // A check whose command the brick did not take fails, and the line after it says so.
    if (!lines.isEmpty() && lines.back() == QStringLiteral("USB: CONEXION PERDIDA")) {
        lines.removeLast();
        FUZZ_CHECK(!lines.isEmpty() && lines.back().contains(QStringLiteral("FALLA")));
    }
    qsizetype next = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        FUZZ_CHECK(!line.contains(u'\r') && !line.contains(u'\n'));
        FUZZ_CHECK(next < kChecks.size() && line.startsWith(kChecks[next]));
        ++next;
        // A check that failed, or was cut short by the window closing, is the last.
        if (line.contains(QStringLiteral("FALLA")) || !line.endsWith(QStringLiteral("OK")))
            FUZZ_CHECK(i == lines.size() - 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzing::Script script(data, size);
    fuzzing::ScriptedLayer layer(script);
    fuzzing::startScriptedInput(script, layer);

    ScriptedBench bench(script);
    brick::FactoryTest test(bench);
    test.dateText = [] { return QStringLiteral("fecha"); };
    bench.test = &test;
    // The bench looks for a brick until one answers or the window closes.
    layer.onUsedUp = [&test] { test.stop(); };

    test.run();
    FUZZ_CHECK(!test.running());
    FUZZ_CHECK(test.TestCount == 1);
    checkReport(bench.report);
    fuzzing::checkLink();
    FUZZ_CHECK(!brick::ls().UsbLinkOpen && fuzzing::openScriptedDevices() == 0);
    brick::setHidLayer(nullptr);
    return 0;
}
