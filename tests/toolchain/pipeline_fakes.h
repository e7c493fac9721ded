/*
 * Gives the pipeline tests a BuildView, a SourceGenerator and a BrickPort that record what
 * BuildPipeline asks of them and answer from public fields the tests set beforehand. A test
 * reassigns these objects in place (view = FakeView()) to clear what they recorded while a
 * pipeline still holds references to them. The hooks duringWait, text and onSend let a test run
 * code at the moment the pipeline waits, generates or sends, and assembledImage reads back the
 * global assembler state a build leaves.
 */
#pragma once
// Stand-ins for the build window, the generator and the brick as the build pipeline
// reaches them.
#include "toolchain/pipeline.h"
#include "toolchain/state.h"

#include "program/grafo.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace toolchain {

// Records what the pipeline shows.
class FakeView final : public BuildView {
public:
    void prepare() override { ++prepared; }
    void setCaption(const QString &c) override { caption = c; }
    void showWindow() override { shown = true; }
    void setStatus(const QString &t) override { statuses << t; }
    void setProgressRange(int lo, int hi) override { ranges << QStringLiteral("%1-%2").arg(lo).arg(hi); }
    void setProgress(int v) override { progress.push_back(v); }
    void showError(const QString &t) override { errors << t; }
    void showMessages(const QString &m) override { messages = m; }
    void showExit() override { ++exitShown; }
    // Counts each wait for "Cerrar" and then runs duringWait, so a test can act while the pipeline
    // is blocked here, for example by starting a second build.
    void waitForClose() override
    {
        ++closeWaits;
        if (duringWait)
            duringWait();
    }
    void processEvents() override {}
    void hideWindow() override { hidden = true; }

    int prepared = 0;
    QString caption;
    bool shown = false;
    bool hidden = false;
    QStringList statuses;
    QStringList ranges;
    std::vector<int> progress;
    QStringList errors;
    QString messages;
    int exitShown = 0;
    int closeWaits = 0;
    std::function<void()> duringWait;
};

struct Generated {
    int16_t sheet;
    uint8_t type;
};

class FakeGenerator final : public SourceGenerator {
public:
    void resetOpenSubCount() override { openSub = 0; }
    void startGeneration(const QByteArray &library) override { libraryBytes = library.size(); }
    // Logs every call; a record of Type 17, Subtype 13 raises the open-subroutine count, which
    // wraps at 256 as a uint8_t. Without a text hook each record yields one NOP line.
    QByteArray generate(program::GrafoRecord &record, int16_t sheet) override
    {
        calls.push_back({sheet, record.Type});
        if (record.Type == 17 && record.Subtype == 13)
            openSub = uint8_t(openSub + 1);
        return text ? text(record, sheet) : QByteArray("    NOP\r\n");
    }
    int openSubCount() const override { return openSub; }
    // Counts generate() calls, not bytes, so it matches the image size only while each record
    // gives exactly one one-byte line.
    int32_t genCodeSize() const override { return int32_t(calls.size()); }
    HeldSettings heldSettings() const override { return held; }

    std::function<QByteArray(const program::GrafoRecord &, int16_t)> text;
    std::vector<Generated> calls;
    // Stays -1 until startGeneration() runs; then it holds the size of the library bytes passed
    // in.
    qsizetype libraryBytes = -1;
    uint8_t openSub = 0;
    HeldSettings held;
};

class FakeBrick final : public BrickPort {
public:
    bool linkReady() const override { return ready; }
    QString modelText() const override { return QStringLiteral("K3 Edu"); }
    int16_t memSize() const override { return brickMem; }
    bool connect() override
    {
        ++connects;
        return connectOk;
    }
    bool sendProgram(int16_t &length, const uint8_t *image) override
    {
        length = int16_t(length & 0xFF);
        // The last 4-byte packet carries what follows the image's end.
        const int padded = (length + 3) / 4 * 4;
        sent = QByteArray(reinterpret_cast<const char *>(image), padded);
        if (onSend)
            onSend();
        return sendOk;
    }
    bool endProgram() override
    {
        ++ends;
        return endOk;
    }
    bool runProgram() override
    {
        ++runs;
        return runOk;
    }
    void waitMs(int32_t ms) override { waits.push_back(ms); }

    bool ready = true, connectOk = true, sendOk = true, endOk = true, runOk = true;
    int16_t brickMem = 0;
    int connects = 0, ends = 0, runs = 0;
    QByteArray sent; // empty: nothing sent
    std::vector<int32_t> waits;
    std::function<void()> onSend;
};

// The image the last assembly left.
inline QByteArray assembledImage()
{
    return QByteArray(reinterpret_cast<const char *>(tc().ProgBytes.data()), tc().ProgCounter);
}

} // namespace toolchain
