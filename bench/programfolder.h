#pragma once
// The program folder startup_frame starts in: the compile library beside the benchmarks
// and a Config.txt naming it, so that the Config.txt beside the application is not touched.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

// Empty on success, else what failed.
inline QString layOutProgramFolder(const QString &folder)
{
    const QString lib = QStringLiteral("Clib_K3Q5_USB0.LIB");
    const QString target = QDir(folder).filePath(lib);
    if (!QFile::exists(target) &&
        !QFile::copy(QDir(QCoreApplication::applicationDirPath()).filePath(lib), target))
        return QStringLiteral("cannot copy the compile library to ") + folder;
    QFile config(QDir(folder).filePath(QStringLiteral("Config.txt")));
    if (!config.open(QIODevice::WriteOnly) ||
        config.write("1\r\n1\r\n1\r\n0\r\n1\r\n1\r\n" + target.toLocal8Bit() + "\r\n\r\n") < 0)
        return config.errorString();
    return {};
}
