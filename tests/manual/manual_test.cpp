// The manual as a reader gets it: the PDF beside the executable opens, has its table
// of contents, a chapter for every tool window, and every picture its text names.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QHash>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <vector>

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
    // The PDF is laid out several times over: give it what the test's own time limit leaves under load.
    if (!p.waitForFinished(110000))
        return r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// The ligatures the fonts draw come back as one character each: spelled out.
QString spelledOut(QString text)
{
    return text.replace(QChar(0xFB01), QLatin1String("fi")).replace(QChar(0xFB02), QLatin1String("fl"));
}

// The text of each page, as a PDF reader extracts it.
QStringList pages(const QString &pdf)
{
    const ToolRun r = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_EQ(r.status, 0) << qPrintable(r.err);
    QStringList p = spelledOut(r.out).split(QLatin1Char('\f'));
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

// A line of text or a picture on a page, where a PDF reader finds it (in the page's
// pixels, from the top).
struct Placed {
    int page = 0;
    double top = 0, left = 0, width = 0, height = 0;
    bool picture = false;
    QString text;
    double bottom() const { return top + height; }
};

struct PageLayout {
    double width = 0, height = 0;
    std::vector<Placed> items;
};

// Every page's lines and pictures, as pdftohtml reads them.
std::vector<PageLayout> layout(const QString &pdf)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("layout"));
    const ToolRun r = run(QStringLiteral("pdftohtml"), {QStringLiteral("-xml"), QStringLiteral("-q"),
                                                       QStringLiteral("-nodrm"), pdf, out});
    EXPECT_EQ(r.status, 0) << qPrintable(r.err);
    QFile f(out + QStringLiteral(".xml"));
    std::vector<PageLayout> pages;
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "pdftohtml wrote nothing";
        return pages;
    }
    QXmlStreamReader xml(&f);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        const auto number = [&a](const char *name) { return a.value(QLatin1String(name)).toDouble(); };
        if (xml.name() == QLatin1String("page")) {
            pages.push_back({number("width"), number("height"), {}});
            continue;
        }
        if (pages.empty() || (xml.name() != QLatin1String("image") && xml.name() != QLatin1String("text")))
            continue;
        Placed p;
        p.page = int(pages.size());
        p.top = number("top");
        p.left = number("left");
        p.width = number("width");
        p.height = number("height");
        p.picture = xml.name() == QLatin1String("image");
        if (!p.picture)
            p.text = spelledOut(xml.readElementText(QXmlStreamReader::IncludeChildElements)).simplified();
        pages.back().items.push_back(p);
    }
    return pages;
}

// The headings and the picture captions of a set of chapters.
struct Outline {
    QStringList headings;
    QStringList captions;
};

Outline outline(const QList<QPair<QString, QString>> &texts)
{
    Outline o;
    const QRegularExpression heading(QStringLiteral("^#+ (.+)$"), QRegularExpression::MultilineOption);
    const QRegularExpression picture(QStringLiteral("!\\[([^\\]]*)\\]\\([^)\\s]+\\)"));
    for (const auto &[name, body] : texts) {
        if (name.startsWith(QLatin1String("00-")))
            continue;
        for (auto m = heading.globalMatch(body); m.hasNext();)
            o.headings << squeezed(m.next().captured(1)).trimmed();
        for (auto m = picture.globalMatch(body); m.hasNext();)
            o.captions << squeezed(m.next().captured(1)).trimmed();
    }
    return o;
}

// The reader's two layout rules: no page ends with a heading (its text is on the page
// after), and every picture has its caption right under it, on the same page, in
// the order the chapters name them.
void expectLayoutRules(const QString &pdf, const Outline &o)
{
    const std::vector<PageLayout> pages = layout(pdf);
    ASSERT_FALSE(pages.empty());
    const QRegularExpression pageNumber(QStringLiteral("^\\d+$"));
    int pictures = 0;
    for (const PageLayout &page : pages) {
        const Placed *last = nullptr;
        for (const Placed &p : page.items)
            if (!p.picture && !pageNumber.match(p.text).hasMatch() && (!last || p.top > last->top))
                last = &p;
        // A line of the contents has its page number beside it.
        const bool contents = last && std::any_of(page.items.begin(), page.items.end(), [last, &pageNumber](const Placed &p) {
            return &p != last && !p.picture && std::abs(p.top - last->top) < 2 && pageNumber.match(p.text).hasMatch();
        });
        if (last && !contents) {
            EXPECT_FALSE(o.headings.contains(last->text))
                << "page " << last->page << " ends with the heading \"" << qPrintable(last->text) << "\"";
        }

        for (const Placed &image : page.items) {
            if (!image.picture)
                continue;
            // The first line under the picture, across its width.
            const Placed *under = nullptr;
            for (const Placed &p : page.items)
                if (!p.picture && p.top >= image.bottom() - 2 && p.left + p.width > image.left &&
                    p.left < image.left + image.width && (!under || p.top < under->top))
                    under = &p;
            ASSERT_LT(pictures, o.captions.size()) << "more pictures than the chapters name, page " << image.page;
            const QString &caption = o.captions[pictures++];
            ASSERT_TRUE(under) << "nothing under the picture \"" << qPrintable(caption) << "\", page "
                               << image.page;
            EXPECT_EQ(under->text, caption) << "page " << image.page;
            EXPECT_LT(under->top - image.bottom(), 24) << qPrintable(caption) << ", page " << image.page;
        }
    }
    EXPECT_EQ(pictures, o.captions.size());
}

// A page's lines of text from the top, each line's pieces (a font to a piece) in one;
// the page number at the foot is none of them.
std::vector<Placed> textLines(const PageLayout &page)
{
    std::vector<Placed> pieces;
    for (const Placed &p : page.items)
        if (!p.picture)
            pieces.push_back(p);
    std::sort(pieces.begin(), pieces.end(), [](const Placed &a, const Placed &b) { return a.top < b.top; });
    if (!pieces.empty() && QRegularExpression(QStringLiteral("^\\d+$")).match(pieces.back().text).hasMatch())
        pieces.pop_back();
    std::vector<std::vector<Placed>> rows;
    for (const Placed &p : pieces)
        if (!rows.empty() && p.top < rows.back().front().top + rows.back().front().height / 2)
            rows.back().push_back(p);
        else
            rows.push_back({p});
    std::vector<Placed> lines;
    for (std::vector<Placed> &row : rows) {
        std::sort(row.begin(), row.end(), [](const Placed &a, const Placed &b) { return a.left < b.left; });
        Placed line = row.front();
        for (size_t i = 1; i < row.size(); ++i)
            line.text += QLatin1Char(' ') + row[i].text;
        lines.push_back(line);
    }
    return lines;
}

// Text without its blanks and Markdown's marks: a printed line, found in its paragraph
// whatever the fonts made of the spaces between its pieces.
QString bare(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("[\\s*`\\\\]")));
}

// The paragraphs and list items of a set of chapters, bare.
QStringList paragraphs(const QList<QPair<QString, QString>> &texts)
{
    QStringList all;
    const QRegularExpression parts(QStringLiteral("\\n\\s*\\n|\\n(?=\\s*(- |\\d+\\. ))"));
    const QRegularExpression marks(QStringLiteral("^\\s*(#+ |- |\\d+\\. )|!\\[|\\]\\([^)]*\\)"));
    for (const auto &[name, body] : texts)
        for (QString part : body.split(parts))
            if (const QString text = bare(part.remove(marks)); !text.isEmpty())
                all << text;
    return all;
}

// Whether a page shows anything in the strip left of a line, where a list draws its
// bullet: the page drawn at the size pdftohtml gives its positions in.
bool markedLeftOf(const QString &pdf, int page, const PageLayout &layout, const Placed &line)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("page"));
    const ToolRun r = run(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                           QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-scale-to-x"),
                           QString::number(qRound(layout.width)), QStringLiteral("-scale-to-y"),
                           QString::number(qRound(layout.height)), pdf, out});
    const QImage image(out + QStringLiteral(".png"));
    EXPECT_FALSE(image.isNull()) << qPrintable(r.err);
    for (int y = qRound(line.top) + 2; y < qRound(line.bottom()) - 2 && y < image.height(); ++y)
        for (int x = std::max(0, qRound(line.left) - 24); x < qRound(line.left) - 3; ++x)
            if (qGray(image.pixel(x, y)) < 160)
                return true;
    return false;
}

// What a reader gets at every page break: no line printed at the foot of a page and
// again at the top of the next, no blank page, no page but the cover with a single
// line of text (a caption may be alone with its picture), and a paragraph the break
// parts keeps two lines or more on either side, its rest starting where its lines do,
// without a bullet of its own, as high on its page as any other rest. Returns how many
// breaks fell inside a paragraph.
int expectPageBreakRules(const QString &pdf, const QList<QPair<QString, QString>> &texts)
{
    const std::vector<PageLayout> pages = layout(pdf);
    EXPECT_FALSE(pages.empty());
    const QStringList inText = paragraphs(texts);
    const QRegularExpression listNumber(QStringLiteral("^\\d+\\.\\s"));
    const auto hasPicture = [](const PageLayout &page, auto where) {
        return std::any_of(page.items.begin(), page.items.end(), [&](const Placed &p) { return p.picture && where(p); });
    };
    int parted = 0;
    double highest = 0, lowest = 0; // the rests' tops
    double foot = 0; // the lowest line of any page
    for (size_t i = 1; i < pages.size(); ++i)
        if (const std::vector<Placed> lines = textLines(pages[i]); !lines.empty())
            foot = std::max(foot, lines.back().top);
    for (size_t i = 0; i < pages.size(); ++i) {
        const std::vector<Placed> lines = textLines(pages[i]);
        const bool pictures = hasPicture(pages[i], [](const Placed &) { return true; });
        EXPECT_FALSE(lines.empty() && !pictures) << "page " << i + 1 << " is blank";
        if (i > 0 && lines.size() == 1) {
            EXPECT_TRUE(pictures) << "page " << i + 1 << " holds one line: " << qPrintable(lines.front().text);
        }
        if (i + 1 == pages.size() || lines.empty())
            continue;
        const std::vector<Placed> next = textLines(pages[i + 1]);
        if (next.empty())
            continue;
        const Placed &last = lines.back(), &first = next.front();
        EXPECT_FALSE(last.text == first.text) << "printed at the foot of page " << i + 1 << " and the top of page "
                                              << i + 2 << ": " << qPrintable(first.text);
        // A picture under the last line or over the first stands between them.
        if (hasPicture(pages[i], [&](const Placed &p) { return p.top > last.top; }) ||
            hasPicture(pages[i + 1], [&](const Placed &p) { return p.top < first.top; }))
            continue;
        const QString end = bare(QString(last.text).remove(listNumber));
        const QString start = bare(QString(first.text).remove(listNumber));
        if (end.isEmpty() || start.isEmpty())
            continue;
        const auto paragraph = std::find_if(inText.begin(), inText.end(),
                                            [&](const QString &p) { return p.contains(end + start); });
        if (paragraph == inText.end())
            continue;
        highest = parted ? std::min(highest, first.top) : first.top;
        lowest = parted ? std::max(lowest, first.top) : first.top;
        ++parted;
        EXPECT_FALSE(paragraph->startsWith(end)) << "the first line of a paragraph alone at the foot of page "
                                                 << i + 1 << ": " << qPrintable(last.text);
        EXPECT_FALSE(paragraph->endsWith(start)) << "the last line of a paragraph alone at the top of page "
                                                 << i + 2 << ": " << qPrintable(first.text);
        EXPECT_NEAR(first.left, last.left, 2) << "the rest of a paragraph moved aside, page " << i + 2 << ": "
                                              << qPrintable(first.text);
        // Two lines at most went over with the rest.
        EXPECT_GT(last.top, foot - 3.5 * last.height) << "a paragraph parted above the foot of page " << i + 1
                                                      << ": " << qPrintable(last.text);
        EXPECT_FALSE(markedLeftOf(pdf, int(i) + 2, pages[i + 1], first))
            << "the rest of a list item drawn as an item of its own, page " << i + 2 << ": " << qPrintable(first.text);
    }
    // A break the layout makes and one made to keep two lines together look alike.
    EXPECT_NEAR(highest, lowest, 1.5) << "the rest of a paragraph starts lower on some pages";
    return parted;
}

// No chapter that runs over a page ends on a page of a few lines: its last page is
// filled a sixth of the way down at least. Returns how many chapters ran over.
int expectNoNearlyEmptyChapterEnd(const QString &pdf, const QList<QPair<QString, QString>> &texts)
{
    const std::vector<PageLayout> pages = layout(pdf);
    EXPECT_FALSE(pages.empty());
    QStringList titles;
    const QRegularExpression chapter(QStringLiteral("^# (.+)$"), QRegularExpression::MultilineOption);
    for (const auto &[name, body] : texts)
        if (!name.startsWith(QLatin1String("00-")))
            for (auto m = chapter.globalMatch(body); m.hasNext();)
                titles << squeezed(m.next().captured(1)).trimmed();
    // What a page holds from its first line or picture to its last, the page number aside.
    const auto extent = [](const PageLayout &page) {
        const std::vector<Placed> lines = textLines(page);
        double top = lines.empty() ? 1e9 : lines.front().top, bottom = lines.empty() ? 0 : lines.back().bottom();
        for (const Placed &p : page.items)
            if (p.picture) {
                top = std::min(top, p.top);
                bottom = std::max(bottom, p.bottom());
            }
        return std::pair{top, bottom};
    };
    double full = 0;
    std::vector<int> starts; // the pages a chapter starts on, 0-based
    for (size_t i = 0; i < pages.size(); ++i) {
        const auto [top, bottom] = extent(pages[i]);
        full = std::max(full, bottom - top);
        const std::vector<Placed> lines = textLines(pages[i]);
        if (!lines.empty() && titles.contains(lines.front().text))
            starts.push_back(int(i));
    }
    EXPECT_EQ(starts.size(), size_t(titles.size())) << "a chapter does not start a page";
    int overrun = 0;
    for (size_t k = 0; k < starts.size(); ++k) {
        const int last = k + 1 < starts.size() ? starts[k + 1] - 1 : int(pages.size()) - 1;
        if (last == starts[k])
            continue;
        ++overrun;
        const auto [top, bottom] = extent(pages[size_t(last)]);
        EXPECT_GE(bottom - top, full / 6) << "the chapter \"" << qPrintable(titles[int(k)]) << "\" ends on page "
                                          << last + 1 << ", nearly empty";
    }
    return overrun;
}

// Writes the chapters into a folder of their own and lays them out as the build does,
// with the pictures of the folder's "shots"; the PDF's path, empty when it failed.
QString madePdf(const QTemporaryDir &dir, const QList<QPair<QString, QString>> &texts)
{
    const QString src = dir.filePath(QStringLiteral("src"));
    const QString shots = dir.filePath(QStringLiteral("shots"));
    if (!QDir().mkpath(src) || !QDir().mkpath(shots)) {
        ADD_FAILURE() << "no folder for the chapters";
        return {};
    }
    for (const auto &[name, body] : texts) {
        QFile f(QDir(src).filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(body.toUtf8()) <= 0) {
            ADD_FAILURE() << "cannot write " << qPrintable(name);
            return {};
        }
    }
    const QString pdf = dir.filePath(QStringLiteral("prueba.pdf"));
    const ToolRun made = run(QStringLiteral(TARVOK_MANUALPDF), {src, shots, pdf});
    if (made.status != 0) {
        ADD_FAILURE() << qPrintable(made.err);
        return {};
    }
    return pdf;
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

// Every text of the application's sources, with their blanks as written.
QString applicationSources()
{
    QString all;
    QDirIterator it(QStringLiteral(TARVOK_APP_SOURCES), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            all += QString::fromUtf8(f.readAll());
    }
    return all;
}

// The messages a chapter quotes, word for word as the application has them: a message
// changed on one side only leaves the reader looking for a text that never shows.
TEST(Manual, QuotesTheApplicationsMessagesAsItShowsThem)
{
    const struct {
        const char *chapter;
        const char *text;
        const char *shown = nullptr; // as the window shows it, when more than the text
    } quoted[] = {
        {"06-estructura.md", "El Programa Principal ya tiene el Maximo de 600 Objetos!"},
        {"06-estructura.md", "La Subrutina ya tiene el Maximo de 128 Objetos!"},
        {"06-estructura.md", "Error: Limitacion de Sistema"},
        {"06-estructura.md", "Las 8 Subrutinas Disponibles Estan Ocupadas"},
        {"06-estructura.md", "Solo Queda Espacio para 50 Instrucciones Graficas, Es Recomendable"},
        {"06-estructura.md", "Guardar el Programa y Volver a Abrirlo para Recuperar Espacio."},
        {"06-estructura.md", "Capacidad del Sistema Excedido (600 Instrucciones)"},
        {"15-problemas.md", "Capacidad del Sistema Excedido (600 Instrucciones)"},
        {"09-consola.md", "ERROR!!! El ladrillo no puede tocar esta frecuencia con este volumen: suba la "
                          "frecuencia o el volumen."},
        {"09-consola.md", "Ladrillo: Conectado?"},
        {"09-consola.md", "Ladrillo: Ninguno"},
        {"09-consola.md", "Automatico"},
        {"10-monitor.md", "No volver a mostrar este mensaje"},
        {"04-bloques.md", "Ya Existe una Etiqueta o Subrutina Con Este Nombre,"},
        {"04-bloques.md", "Cambie el Nombre de la Etiqueta."},
        {"04-bloques.md", "Error: Etiqueta en Uso"},
        {"04-bloques.md", "Error: Subrutina en Uso"},
        {"04-bloques.md", "Indique la Etiqueta a la que se Debe Saltar!"},
        {"05-editar.md", "Saltar A...", "Saltar A... [Modificar]"},
        {"05-editar.md", "Motores", "Motores [Modificar]"},
        {"05-editar.md", "Saltar a una Etiqueta del Programa"},
        {"05-editar.md", "Llamar a un Subrutina"},
        {"02-pantalla.md", "No se pudo abrir el manual. El archivo esta en:"},
        {"02-pantalla.md", "No se pudo abrir la pagina web. Su direccion es:"},
        {"15-problemas.md", "Esta funcion no Genera Codigo para este Ladrillo!"},
        {"02-pantalla.md", "Desea Guardar los Cambios Realizados en el Programa?"},
        {"02-pantalla.md", "Guardar Programa Grafico"},
        {"03-primer-programa.md", "Encender Motor para Avanzar"},
        {"03-primer-programa.md", "Apagar Motor"},
        {"03-primer-programa.md", "Programa No Compilado desde que se Abrio o Cambio!"},
        {"03-primer-programa.md", "Programa Sin Compilar"},
        {"03-primer-programa.md", "La Compilacion del Programa Tuvo Errores!"},
        {"04-bloques.md", "Esperar Presion en el Sensor de Tacto"},
        {"08-editor-fuente.md", "Desea Guardar los Cambios Realizados en el Codigo Fuente?"},
        {"08-editor-fuente.md", "El Codigo Fuente Tiene un Caracter No Permitido!"},
        {"08-editor-fuente.md", "Error de Codigo Fuente"},
        {"13-probador.md", "Nombre del Listado de Reporte"},
        {"13-probador.md", "El Nombre del Listado de Reporte no es valido:"},
        {"14-configuracion.md", "Tiempo de Direccion Fuera de Rango!"},
        {"14-configuracion.md", "corrija el tiempo en Configuracion (Motores)."},
        {"15-problemas.md", "Error al Abrir la Libreria!"},
        {"15-problemas.md", "Se usa la Libreria"},
        {"15-problemas.md", "Tiempo de Giro Fuera de Rango!"},
        {"15-problemas.md", "Tiempo de TimeOut Fuera de Rango!"},
        {"15-problemas.md", "Referencia de Luz Fuera de Rango!"},
        {"15-problemas.md", "No queda espacio libre en el disco"},
        {"15-problemas.md", "El disco es de solo lectura: no se puede escribir en el"},
        {"15-problemas.md", "Es un dispositivo, no un archivo"},
        {"15-problemas.md", "Es una tuberia (FIFO), no un archivo"},
        {"15-problemas.md", "No tiene permiso para usar este archivo o carpeta"},
        {"15-problemas.md", "El archivo es demasiado largo: tiene ",
         "El archivo es demasiado largo: tiene N bytes, mas de los 149408 que puede tener."},
        {"07-ejemplos.md", "El archivo es demasiado largo: tiene ",
         "El archivo es demasiado largo: tiene N bytes, mas de los 1048576 que puede tener."},
        {"05-editar.md", "Al Borrar el Inicio de la Subrutina Perdera Todo el Contenido de la Misma!"},
        {"05-editar.md", "Desea Borrar la Subrutina?"},
        {"13-probador.md", "USB: CONEXION PERDIDA"},
        {"14-configuracion.md", "Tiempo de Giro de 45° para Direccion de Motores Independientes"},
        {"14-configuracion.md", "mSegs (pasos de ", "mSegs (pasos de 100)"},
        {"14-configuracion.md", "mSegs (0 a ", "mSegs (0 a 2550, pasos de 10)"},
        {"03-primer-programa.md", "El Programa no Genera Codigo para este Ladrillo!"},
        {"03-primer-programa.md", "Programa Sin Codigo"},
        {"15-problemas.md", "El Programa no Genera Codigo para este Ladrillo!"},
        {"15-problemas.md", "Programa Sin Codigo"},
        {"14-configuracion.md", "Fuera de rango: el programa solo puede activar la direccion hasta ",
         "Fuera de rango: el programa solo puede activar la direccion hasta 2550 mSegs, y no se compila con este "
         "tiempo."},
        {"14-configuracion.md", "Fuera de rango: la Libreria solo puede esperarlo hasta ",
         "Fuera de rango: la Libreria solo puede esperarlo hasta 25500 mSegs, y el programa no se compila con este "
         "tiempo."},
        {"14-configuracion.md", "Fuera de rango (0 a ",
         "Fuera de rango (0 a 20000), pero el ladrillo lo espera asi: queda como esta mientras no lo cambie."},
        {"14-configuracion.md", "Fuera de rango: un nivel constante va de 0 a ",
         "Fuera de rango: un nivel constante va de 0 a 245 (246 a 250 son los contenedores), y el programa no se "
         "compila con este valor."},
    };
    QHash<QString, QString> chapter;
    for (const auto &[name, text] : chapters())
        chapter.insert(name, squeezed(text));
    const QString app = applicationSources();
    ASSERT_FALSE(app.isEmpty());
    for (const auto &q : quoted) {
        const QString text = QString::fromUtf8(q.text);
        const QString shown = q.shown ? QString::fromUtf8(q.shown) : text;
        SCOPED_TRACE(q.text);
        // A quote opens with its text; the source's literal may go on (a line break).
        EXPECT_TRUE(chapter.value(QString::fromUtf8(q.chapter)).contains(QLatin1Char('"') + shown + QLatin1Char('"')))
            << q.chapter;
        EXPECT_TRUE(app.contains(QLatin1Char('"') + text)) << "no such text in the application";
    }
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

TEST(Manual, NoHeadingEndsAPageAndEveryPictureHasItsCaptionUnderIt)
{
    expectLayoutRules(QStringLiteral(TARVOK_MANUAL_PDF), outline(chapters()));
}

// Chapters made to part headings and pictures from what follows them wherever a page
// ends: sections of every length, some opening with a picture, some with a line that
// announces one.
TEST(Manual, TheLayoutKeepsHeadingsAndPicturesWithWhatFollows)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString shots = dir.filePath(QStringLiteral("shots"));
    ASSERT_TRUE(QDir().mkpath(shots));
    for (const auto &[name, size] : {std::pair{"alta", QSize(420, 300)}, std::pair{"ancha", QSize(900, 160)},
                                     std::pair{"chica", QSize(200, 90)}}) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        ASSERT_TRUE(image.save(QDir(shots).filePath(QString::fromLatin1(name) + QStringLiteral(".png"))));
    }
    const char *const names[] = {"alta", "ancha", "chica"};
    QList<QPair<QString, QString>> texts;
    texts.append({QStringLiteral("00-portada.md"), QStringLiteral("# Prueba\n")});
    for (int chapter = 1; chapter <= 2; ++chapter) {
        QString body = QStringLiteral("# Capítulo %1\n\n").arg(chapter);
        for (int section = 1; section <= 40; ++section) {
            body += QStringLiteral("## Sección %1.%2\n\n").arg(chapter).arg(section);
            if (section % 4 == 1)
                body += QStringLiteral("![Figura %1.%2](%3.png)\n\n").arg(chapter).arg(section).arg(
                    QString::fromLatin1(names[section % 3]));
            for (int line = 0; line < (section * 7) % 5 + 1; ++line)
                body += QStringLiteral("Texto de la sección, renglón %1, con palabras suficientes para llenar un "
                                       "renglón entero de la página impresa.\n")
                            .arg(line + 1);
            if (section % 3 == 0)
                body += QStringLiteral("\nLa figura muestra:\n\n![Muestra %1.%2](%3.png)\n")
                            .arg(chapter)
                            .arg(section)
                            .arg(QString::fromLatin1(names[(section + 1) % 3]));
            body += QLatin1Char('\n');
        }
        texts.append({QStringLiteral("%1-capitulo.md").arg(chapter, 2, 10, QLatin1Char('0')), body});
    }
    const QString pdf = madePdf(dir, texts);
    ASSERT_FALSE(pdf.isEmpty());
    expectLayoutRules(pdf, outline(texts));
    // Its paragraphs wrap and meet pictures and headings at the breaks.
    expectPageBreakRules(pdf, texts);
}

TEST(Manual, NoLineIsPrintedOnTwoPagesAndNoPageHoldsOneLine)
{
    expectPageBreakRules(QStringLiteral(TARVOK_MANUAL_PDF), chapters());
}

// A paragraph's last line holds more than a number or a word of a few letters: a "0."
// alone under a paragraph reads as a stray mark, not as the end of a sentence.
TEST(Manual, NoParagraphEndsWithALineOfAFewCharacters)
{
    const std::vector<PageLayout> pages = layout(QStringLiteral(TARVOK_MANUAL_PDF));
    ASSERT_FALSE(pages.empty());
    const QStringList inText = paragraphs(chapters());
    for (const PageLayout &page : pages) {
        const std::vector<Placed> lines = textLines(page);
        for (size_t i = 1; i < lines.size(); ++i) {
            const QString last = bare(lines[i].text);
            if (last.size() > 4)
                continue;
            const QString ending = bare(lines[i - 1].text) + last;
            EXPECT_FALSE(std::any_of(inText.begin(), inText.end(), [&](const QString &p) { return p.endsWith(ending); }))
                << "page " << lines[i].page << ": a paragraph ends with a line of \"" << qPrintable(lines[i].text)
                << "\"";
        }
    }
}

// Chapters whose first paragraph is a sentence longer each (less than a line), so that
// the page break falls on every line of what follows it: a second paragraph, a list
// item of four sentences and a last paragraph of one line. Where a chapter opens with
// a short note or without, its blocks end at other heights over a page's foot.
TEST(Manual, APageBreakKeepsTwoLinesOfAParagraphOnEitherSide)
{
    const struct {
        bool note;
        int first; // the first paragraph's sentences in chapter 1
        int second;
    } layouts[] = {{true, 47, 7}, {false, 61, 0}};
    for (const auto &l : layouts) {
        SCOPED_TRACE(l.note ? "with a note" : "without a note");
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QList<QPair<QString, QString>> texts{{QStringLiteral("00-portada.md"), QStringLiteral("# Prueba\n")}};
        QStringList sentences;
        for (int chapter = 1; chapter <= 24; ++chapter) {
            const auto paragraph = [&](const char *what, int count) {
                QStringList text;
                for (int n = 1; n <= count; ++n)
                    text << QStringLiteral("Capítulo %1, frase %2 %3, con palabras que llenan casi un renglón.")
                                .arg(chapter)
                                .arg(n)
                                .arg(QString::fromUtf8(what));
                sentences << text;
                return text.isEmpty() ? QString() : text.join(QLatin1Char(' ')) + QStringLiteral("\n\n");
            };
            QString body = QStringLiteral("# Capítulo %1\n\n").arg(chapter);
            if (l.note) {
                sentences << QStringLiteral("Capítulo %1, nota.").arg(chapter);
                body += sentences.last() + QStringLiteral("\n\n");
            }
            body += paragraph("del primer párrafo", l.first - 1 + chapter);
            body += paragraph("del segundo párrafo", l.second);
            body += QStringLiteral("- ") + paragraph("de la lista", 4);
            sentences << QStringLiteral("Capítulo %1, último renglón.").arg(chapter);
            body += sentences.last() + QLatin1Char('\n');
            texts.append({QStringLiteral("%1-capitulo.md").arg(chapter, 2, 10, QLatin1Char('0')), body});
        }
        const QString pdf = madePdf(dir, texts);
        ASSERT_FALSE(pdf.isEmpty());
        EXPECT_GE(expectPageBreakRules(pdf, texts), 8);
        // Every sentence once, none lost where a paragraph was parted, none twice.
        QStringList lines;
        for (const PageLayout &page : layout(pdf))
            for (const Placed &line : textLines(page))
                lines << line.text;
        const QString text = squeezed(lines.join(QLatin1Char(' ')));
        for (const QString &sentence : sentences)
            EXPECT_EQ(text.count(sentence), 1) << qPrintable(sentence);
    }
}

TEST(Manual, NoChapterEndsOnANearlyEmptyPage)
{
    EXPECT_GT(expectNoNearlyEmptyChapterEnd(QStringLiteral(TARVOK_MANUAL_PDF), chapters()), 5);
}

// Chapters that fill a page and then a sentence more each, so that their ends run over
// by one line, by two and on up to a dozen; a section heading now and then, and a list.
TEST(Manual, AChaptersLastPageTakesWholeParagraphsAlongWhereItWouldHoldAFewLines)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QList<QPair<QString, QString>> texts{{QStringLiteral("00-portada.md"), QStringLiteral("# Prueba\n")}};
    const auto paragraph = [](int sentences, const QString &which) {
        QStringList text;
        for (int k = 1; k <= sentences; ++k)
            text << QStringLiteral("Frase %1 %2, con palabras que llenan un renglón.").arg(k).arg(which);
        return text.join(QLatin1Char(' ')) + QStringLiteral("\n\n");
    };
    for (int chapter = 1; chapter <= 14; ++chapter) {
        QString body = QStringLiteral("# Capítulo %1\n\n").arg(chapter);
        for (int n = 1; n <= 15; ++n) {
            if (n % 6 == 0)
                body += QStringLiteral("## Sección %1.%2\n\n").arg(chapter).arg(n / 6);
            body += (n % 5 == 0 ? QStringLiteral("- ") : QString()) +
                    paragraph(3, QStringLiteral("del párrafo %1 del capítulo %2").arg(n).arg(chapter));
        }
        body += paragraph(chapter, QStringLiteral("del último párrafo del capítulo %1").arg(chapter));
        texts.append({QStringLiteral("%1-capitulo.md").arg(chapter, 2, 10, QLatin1Char('0')), body});
    }
    const QString pdf = madePdf(dir, texts);
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_GE(expectNoNearlyEmptyChapterEnd(pdf, texts), 12);
    expectLayoutRules(pdf, outline(texts));
    expectPageBreakRules(pdf, texts);
}

// The manual's one picture of a new label shows it as the grid will: the yellow flag
// of a label that a block flows into, not the green start sign its window shows on a
// sheet that holds the start block alone.
TEST(Manual, TheNewLabelsPictureShowsItAsTheGridWill)
{
    const QImage shot(QDir(QStringLiteral(TARVOK_MANUAL_SHOTS)).filePath(QStringLiteral("dialogo-7-1.png")));
    ASSERT_FALSE(shot.isNull());
    // The flag's and the start sign's fills in the block pictures.
    const QColor flag(0xF9, 0xA8, 0x25), start(0x43, 0xA0, 0x47);
    const auto near = [](QRgb pixel, const QColor &c) {
        return std::abs(qRed(pixel) - c.red()) < 16 && std::abs(qGreen(pixel) - c.green()) < 16 &&
               std::abs(qBlue(pixel) - c.blue()) < 16;
    };
    int flagPixels = 0, startPixels = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb pixel = shot.pixel(x, y);
            flagPixels += near(pixel, flag);
            startPixels += near(pixel, start);
        }
    EXPECT_GT(flagPixels, 500);
    EXPECT_LT(startPixels, 50);
}

// The status bar of a picture of the whole frame must read in print: every picture is
// taken at twice the screen's resolution and goes into the PDF without a lossy encoding.
TEST(Manual, PicturesKeepEveryPixelInPrint)
{
    const QDir shots(QStringLiteral(TARVOK_MANUAL_SHOTS));
    const QStringList names = shots.entryList({QStringLiteral("*.png")}, QDir::Files);
    ASSERT_FALSE(names.isEmpty());
    for (const QString &name : names) {
        const QImage image(shots.filePath(name));
        ASSERT_FALSE(image.isNull()) << qPrintable(name);
        EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, 192, 1) << qPrintable(name);
    }
    const QImage frame(shots.filePath(QStringLiteral("principal.png")));
    EXPECT_EQ(frame.size(), QImage(shots.filePath(QStringLiteral("inicio.png"))).size());

    const ToolRun list = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), QStringLiteral(TARVOK_MANUAL_PDF)});
    ASSERT_EQ(list.status, 0) << qPrintable(list.err);
    const QStringList rows = list.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    ASSERT_GT(rows.size(), 20);
    for (const QString &row : rows)
        EXPECT_FALSE(row.contains(QStringLiteral(" jpeg ")) || row.contains(QStringLiteral(" jpx "))) << qPrintable(row);
}
