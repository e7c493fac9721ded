// The manual as a reader gets it: the PDF beside the executable opens, has its table
// of contents, a chapter for every tool window, and every picture its text names.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

QString sources() { return QStringLiteral(TARVOK_MANUAL_SOURCES); }

struct ToolRun {
    int status = -1;
    QString out, err;
};

ToolRun run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    ToolRun r;
    if (!p.waitForFinished(60000))
        return r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// The text of each page, as a PDF reader extracts it.
QStringList pages(const QString &pdf)
{
    const ToolRun r = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_EQ(r.status, 0) << qPrintable(r.err);
    // The ligatures the fonts draw come back as one character each: spell them out.
    QString out = r.out;
    out.replace(QChar(0xFB01), QLatin1String("fi")).replace(QChar(0xFB02), QLatin1String("fl"));
    QStringList p = out.split(QLatin1Char('\f'));
    if (!p.isEmpty() && p.last().trimmed().isEmpty())
        p.removeLast();
    return p;
}

// Every Markdown source but the cover, with its text.
QList<QPair<QString, QString>> chapters()
{
    QList<QPair<QString, QString>> c;
    for (const QString &name : QDir(sources()).entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name)) {
        QFile f(QDir(sources()).filePath(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(name);
        c.append({name, QString::fromUtf8(f.readAll())});
    }
    return c;
}

// Text with its blanks run together.
QString squeezed(QString s)
{
    return s.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
}

// The tool windows a reader must find a chapter for, by the chapter's title.
const char *const kToolWindows[] = {
    "La consola del ladrillo",
    "El monitor",
    "El grabador de recorridos",
    "El compositor de melodías",
    "El editor de código fuente",
    "El probador de ladrillos",
    "La configuración",
};

} // namespace

TEST(Manual, EveryPictureItNamesWasTaken)
{
    const QRegularExpression picture(QStringLiteral("!\\[[^\\]]*\\]\\(([^)\\s]+)\\)"));
    int named = 0;
    for (const auto &[name, text] : chapters())
        for (auto m = picture.globalMatch(text); m.hasNext();) {
            const QString file = m.next().captured(1);
            ++named;
            const bool taken = QFileInfo(QDir(QStringLiteral(TARVOK_MANUAL_SHOTS)).filePath(file)).isFile() ||
                               QFileInfo(QDir(sources()).filePath(QStringLiteral("pictures/") + file)).isFile();
            EXPECT_TRUE(taken) << qPrintable(name) << ": " << qPrintable(file);
        }
    EXPECT_GT(named, 20);
}

TEST(Manual, TheBuiltPdfOpensWithItsContentsAndAChapterPerToolWindow)
{
    // The build step itself, once more into a folder of the test's own.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("manual tarvok lab 2.pdf"));
    const ToolRun made = run(QStringLiteral(TARVOK_MANUALPDF), {sources(), QStringLiteral(TARVOK_MANUAL_SHOTS), pdf});
    ASSERT_EQ(made.status, 0) << qPrintable(made.err);
    EXPECT_FALSE(QFileInfo::exists(pdf + QStringLiteral(".part")));

    const ToolRun info = run(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_EQ(info.status, 0) << qPrintable(info.err);
    EXPECT_TRUE(info.out.contains(QStringLiteral("Manual de Tarvok Lab 2.0"))) << qPrintable(info.out);

    const QStringList text = pages(pdf);
    ASSERT_GT(text.size(), 10);
    EXPECT_TRUE(squeezed(text[0]).contains(QStringLiteral("Manual del usuario")));
    EXPECT_TRUE(text[1].contains(QStringLiteral("Índice")));

    const QRegularExpression heading(QStringLiteral("^##? (.+)$"), QRegularExpression::MultilineOption);
    QStringList titles;
    for (const auto &[name, body] : chapters())
        if (!name.startsWith(QLatin1String("00-")))
            for (auto m = heading.globalMatch(body); m.hasNext();)
                titles << m.next().captured(1).trimmed();
    ASSERT_FALSE(titles.isEmpty());

    // The contents run from the second page up to the first chapter.
    auto pageOf = [](const QString &title, const QString &in) {
        const QRegularExpression entry(QRegularExpression::escape(title) + QStringLiteral("\\s+(\\d+)\\s*$"),
                                       QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = entry.match(in);
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    };
    const int first = pageOf(titles.first(), text[1]);
    ASSERT_GE(first, 3);
    ASSERT_LE(first, text.size());
    QString contents;
    for (int i = 1; i < first - 1; ++i)
        contents += text[i];
    for (const QString &title : titles) {
        const int page = pageOf(title, contents);
        ASSERT_GE(page, first) << "not in the contents: " << qPrintable(title);
        ASSERT_LE(page, text.size()) << qPrintable(title);
        EXPECT_TRUE(squeezed(text[page - 1]).contains(title)) << qPrintable(title) << " not on page " << page;
    }

    // Every paragraph and list item was drawn: its first words are in the text.
    const QString whole = squeezed(text.join(QLatin1Char(' ')));
    for (const auto &[name, body] : chapters())
        for (const QString &chunk : body.split(QRegularExpression(QStringLiteral("\\n\\s*\\n|\\n(?=- |\\d+\\. )")))) {
            QString start = chunk.trimmed();
            start.remove(QRegularExpression(QStringLiteral("^(- |\\d+\\. )")));
            if (start.isEmpty() || (!start.at(0).isLetter() && start.at(0) != QLatin1Char('"') &&
                                    start.at(0) != QLatin1Char('*')))
                continue;
            start.remove(QLatin1Char('*')).remove(QLatin1Char('`'));
            const QString words = squeezed(start).section(QLatin1Char(' '), 0, 4);
            EXPECT_TRUE(whole.contains(words)) << qPrintable(name) << ": not drawn: " << qPrintable(words);
        }

    for (const char *window : kToolWindows)
        EXPECT_TRUE(titles.contains(QString::fromUtf8(window))) << "no chapter: " << window;
}

TEST(Manual, LiesBesideTheExecutable)
{
    const QString pdf = QStringLiteral(TARVOK_MANUAL_PDF);
    ASSERT_TRUE(QFileInfo(pdf).isFile());
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5) == "%PDF-");
}
