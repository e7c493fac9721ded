// The desktop's document opener, with a stand-in xdg-open that answers as the desktop
// would: nothing to open it with, opened, or a viewer that keeps running.
#include "common/win/widgetservices.h"

#include "common/services.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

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

    // xdg-open that notes what it was given and then runs `then`.
    void opener(const QByteArray &then)
    {
        QFile script(bin.filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s' \"$1\" > '" + QFile::encodeName(given()) + "'\n" + then + "\n");
        script.close();
        script.setPermissions(script.permissions() | QFile::ExeOwner | QFile::ExeUser);
    }
    QString document() const { return bin.filePath(QStringLiteral("manual tarvok lab 2.pdf")); }
    QString given() const { return bin.filePath(QStringLiteral("given.txt")); }
    QString readGiven() const
    {
        QFile f(given());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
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
        EXPECT_EQ(readGiven(), c.file ? document() : web.toString());
    }
}

TEST_F(DesktopOpener, AMissingFileIsNotHandedOver)
{
    opener("exit 0");
    EXPECT_FALSE(common::desktopDocuments().open(QUrl::fromLocalFile(bin.filePath(QStringLiteral("falta.pdf")))));
    EXPECT_FALSE(QFile::exists(given()));
}

} // namespace
