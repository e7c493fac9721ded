// The desktop's document opener, with a stand-in xdg-open that answers as the desktop
// would: nothing to open it with, opened, or a viewer that keeps running.
#include "common/win/widgetservices.h"

#include "common/services.h"

#include "editor/qtprint.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <optional>

namespace {

class DesktopOpener : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bin.isValid());
        path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
        QFile pdf(document());
        ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
        pdf.write("%PDF-1.4\n");
    }
    void TearDown() override { qputenv("PATH", path); }

    // xdg-open that notes what it was given, a line for each run, and then runs `then`.
    void opener(const QByteArray &then)
    {
        QFile script(bin.filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + QFile::encodeName(given()) + "'\n" + then + "\n");
        script.close();
        script.setPermissions(script.permissions() | QFile::ExeOwner | QFile::ExeUser);
    }
    QString document() const { return bin.filePath(QStringLiteral("manual tarvok lab 2.pdf")); }
    QString given() const { return bin.filePath(QStringLiteral("given.txt")); }
    QStringList readGiven() const
    {
        QFile f(given());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                           : QStringList();
    }

    QTemporaryDir bin;
    QByteArray path;
};

TEST_F(DesktopOpener, TellsWhetherTheDesktopOpenedIt)
{
    const QUrl web(QStringLiteral("https://www.brumelia.example/"));
    const struct {
        const char *then;
        bool file;
        bool opened;
    } cases[] = {
        {"exit 3", true, false}, // no application for the file
        {"exit 4", false, false},
        {"exit 0", true, true},
        {"exit 0", false, true},
        {"sleep 5", true, true}, // the viewer it started still runs
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.then << (c.file ? " file" : " web"));
        QFile::remove(given());
        opener(c.then);
        const QUrl url = c.file ? QUrl::fromLocalFile(document()) : web;
        EXPECT_EQ(common::desktopDocuments().open(url), c.opened);
        EXPECT_EQ(readGiven(), QStringList{c.file ? document() : web.toString()});
    }
}

// "Ayuda General", then at once the web page: the second command comes while the first
// is still watched, and opens its own document, with its own answer.
TEST_F(DesktopOpener, ACommandWhileAnotherIsWatchedOpensItsOwnDocument)
{
    const QUrl web(QStringLiteral("https://www.brumelia.example/"));
    const struct {
        const char *then;
        bool webOpens;
    } cases[] = {
        {"sleep 3", true},
        {"case \"$1\" in http*) exit 4;; esac; sleep 3", false}, // no browser
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.then);
        QFile::remove(given());
        opener(c.then);
        std::optional<bool> second;
        // Gone with the case, should the first command not wait.
        QObject scope;
        QTimer::singleShot(300, &scope, [&] { second = common::desktopDocuments().open(web); });
        EXPECT_TRUE(common::desktopDocuments().open(QUrl::fromLocalFile(document())));
        ASSERT_TRUE(second.has_value()) << "the second command came after the first's watch";
        EXPECT_EQ(*second, c.webOpens);
        EXPECT_EQ(readGiven(), (QStringList{document(), web.toString()}));
    }
}

// The application ends while the viewer it opened still runs, once the watch is over:
// the viewer goes on to its own end.
TEST_F(DesktopOpener, AViewerStillRunningOutlivesTheApplication)
{
    const QString ended = bin.filePath(QStringLiteral("ended.txt"));
    opener("sleep 4; printf ended > '" + QFile::encodeName(ended) + "'");
    QProcess app;
    app.start(QStringLiteral(TARVOK_OPEN_AND_QUIT), {document()});
    ASSERT_TRUE(app.waitForFinished(15000));
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0) << "the document did not open";
    EXPECT_FALSE(QFile::exists(ended)) << "the viewer ended within the watch";
    QDeadlineTimer deadline(10000);
    while (!QFile::exists(ended) && !deadline.hasExpired())
        QThread::msleep(50);
    EXPECT_TRUE(QFile::exists(ended)) << "the viewer ended with the application";
    EXPECT_EQ(readGiven(), QStringList{document()});
}

TEST_F(DesktopOpener, AMissingFileIsNotHandedOver)
{
    opener("exit 0");
    EXPECT_FALSE(common::desktopDocuments().open(QUrl::fromLocalFile(bin.filePath(QStringLiteral("falta.pdf")))));
    EXPECT_FALSE(QFile::exists(given()));
}

} // namespace
