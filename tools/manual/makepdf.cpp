// Turns the manual's Markdown chapters and its pictures into one PDF: a cover, the
// table of contents with page numbers, every chapter on a new page, page numbers at
// the foot. A picture the text names and nobody made stops the build.
// Usage: manualpdf SOURCE_FOLDER PICTURE_FOLDER OUTPUT.pdf
#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kDpi = 96;
constexpr double kFooter = 36; // room under the text for the page number
constexpr double kPictureScale = 0.8; // screen pixels to page pixels
constexpr double kPageBand = 4;

QString readText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "manualpdf: cannot read %s\n", qPrintable(path));
        return {};
    }
    return QString::fromUtf8(f.readAll());
}

QFont bodyFont()
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(10);
    return f;
}

void prepare(QTextDocument &doc, QPaintDevice *device, QSizeF page)
{
    doc.documentLayout()->setPaintDevice(device);
    doc.setDefaultFont(bodyFont());
    doc.setDocumentMargin(0);
    // A picture pushed to the next page would start right on the page's edge, and a
    // viewer's smoothing paints its top row at the foot of the page before as a stray
    // line: every page keeps a thin empty band at its top and foot.
    QTextFrameFormat frame = doc.rootFrame()->frameFormat();
    frame.setTopMargin(kPageBand);
    frame.setBottomMargin(kPageBand);
    doc.rootFrame()->setFrameFormat(frame);
    doc.setPageSize(page);
}

// Loads every picture the document names, scaled to the page; the names it cannot
// find are returned.
QStringList loadPictures(QTextDocument &doc, const QStringList &folders, double textWidth)
{
    struct Found {
        int position, length;
        QTextImageFormat format;
    };
    std::vector<Found> found;
    QStringList missing;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.isValid() && f.charFormat().isImageFormat())
                found.push_back({f.position(), f.length(), f.charFormat().toImageFormat()});
        }
    for (Found &f : found) {
        const QString name = f.format.name();
        QImage image;
        for (const QString &folder : folders) {
            const QString path = QDir(folder).filePath(name);
            if (QFileInfo(path).isFile() && image.load(path))
                break;
        }
        if (image.isNull()) {
            missing << name;
            continue;
        }
        doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
        double w = image.width() * kPictureScale;
        if (w > textWidth)
            w = textWidth;
        f.format.setWidth(w);
        f.format.setHeight(w * image.height() / image.width());
        QTextCursor c(&doc);
        c.setPosition(f.position);
        c.setPosition(f.position + f.length, QTextCursor::KeepAnchor);
        c.setCharFormat(f.format);
        // A picture alone on its line stands centred.
        QTextBlockFormat bf = c.block().blockFormat();
        if (c.block().text().trimmed().size() <= 1) {
            bf.setAlignment(Qt::AlignHCenter);
            c.setBlockFormat(bf);
        }
    }
    return missing;
}

struct Heading {
    int level;
    QString text;
    int page; // 0-based within the chapters
};

// Each chapter starts a page.
void breakChapters(QTextDocument &doc)
{
    bool first = true;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b.blockFormat().headingLevel() != 1)
            continue;
        if (!first) {
            QTextCursor c(b);
            QTextBlockFormat bf = b.blockFormat();
            bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            c.setBlockFormat(bf);
        }
        first = false;
    }
}

// The chapters and sections with the pages they start on, once the layout is whole.
std::vector<Heading> headings(QTextDocument &doc)
{
    doc.pageCount(); // finishes the layout
    std::vector<Heading> headings;
    const double pageHeight = doc.pageSize().height();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const int level = b.blockFormat().headingLevel();
        if (level < 1 || level > 2)
            continue;
        const QRectF r = doc.documentLayout()->blockBoundingRect(b);
        headings.push_back({level, b.text(), int(std::floor((r.top() + 1) / pageHeight))});
    }
    return headings;
}

QString escaped(const QString &s) { return s.toHtmlEscaped(); }

QString contentsHtml(const std::vector<Heading> &headings, int firstChapterPage)
{
    QString html = QStringLiteral("<h1>Índice</h1><table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\">");
    for (const Heading &h : headings) {
        const QString number = QString::number(firstChapterPage + h.page);
        if (h.level == 1)
            html += QStringLiteral("<tr><td><b>%1</b></td><td align=\"right\"><b>%2</b></td></tr>")
                        .arg(escaped(h.text), number);
        else
            html += QStringLiteral("<tr><td>&nbsp;&nbsp;&nbsp;&nbsp;%1</td><td align=\"right\">%2</td></tr>")
                        .arg(escaped(h.text), number);
    }
    return html + QStringLiteral("</table>");
}

void drawPage(QPainter &p, QTextDocument &doc, int page, QSizeF size)
{
    p.save();
    p.setClipRect(QRectF(QPointF(0, 0), size));
    p.translate(0, -page * size.height());
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, page * size.height(), size.width(), size.height());
    doc.documentLayout()->draw(&p, context);
    p.restore();
}

void drawFooter(QPainter &p, int number, QSizeF text)
{
    p.save();
    QFont f = bodyFont();
    f.setPointSizeF(9);
    p.setFont(f);
    p.setPen(QColor(90, 90, 90));
    p.drawText(QRectF(0, text.height(), text.width(), kFooter), Qt::AlignHCenter | Qt::AlignBottom,
               QString::number(number));
    p.restore();
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: manualpdf SOURCE_FOLDER PICTURE_FOLDER OUTPUT.pdf\n");
        return 2;
    }
    const QString sources = QString::fromLocal8Bit(argv[1]);
    const QString pictures = QString::fromLocal8Bit(argv[2]);
    const QString output = QString::fromLocal8Bit(argv[3]);

    // 00-*.md is the cover; the others are the chapters, in the order of their names.
    QString cover, chapters;
    const QStringList files = QDir(sources).entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        const QString text = readText(QDir(sources).filePath(name));
        if (text.isEmpty())
            return 1;
        (name.startsWith(QLatin1String("00-")) ? cover : chapters) += text + QStringLiteral("\n\n");
    }

    const QString partial = output + QStringLiteral(".part");
    int pages = 0;
    {
        QPdfWriter writer(partial);
        writer.setResolution(kDpi);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(20, 18, 20, 14), QPageLayout::Millimeter);
        writer.setTitle(QStringLiteral("Manual de Tarvok Lab 2.0"));
        writer.setCreator(QStringLiteral("Tarvok Lab 2.0"));
        const QRectF area = writer.pageLayout().paintRectPixels(kDpi);
        const QSizeF text(area.width(), area.height() - kFooter);

        // Every change of format comes before the layout: a block changed after it
        // is laid out again only when an event loop gets to it, and is not drawn.
        QTextDocument body;
        body.setMarkdown(chapters, QTextDocument::MarkdownDialectGitHub);
        const QStringList folders{pictures, QDir(sources).filePath(QStringLiteral("pictures"))};
        QTextDocument front;
        front.setMarkdown(cover, QTextDocument::MarkdownDialectGitHub);
        const QStringList missing =
            loadPictures(body, folders, text.width()) + loadPictures(front, folders, text.width());
        if (!missing.isEmpty()) {
            std::fprintf(stderr, "manualpdf: pictures named and not found: %s\n",
                         qPrintable(missing.join(QStringLiteral(", "))));
            return 1;
        }
        breakChapters(body);
        prepare(body, &writer, text);
        const std::vector<Heading> toc = headings(body);

        prepare(front, &writer, text);

        // The contents' own length decides where the chapters begin.
        QTextDocument contents;
        prepare(contents, &writer, text);
        contents.setHtml(contentsHtml(toc, 0));
        const int firstChapterPage = 1 + contents.pageCount() + 1;
        contents.setHtml(contentsHtml(toc, firstChapterPage));

        QPainter p(&writer);
        // The cover: its text in the middle of the page.
        const double coverHeight = front.documentLayout()->documentSize().height();
        p.save();
        p.translate(0, std::max(0.0, (text.height() - coverHeight) / 2.5));
        front.drawContents(&p, QRectF(QPointF(0, 0), text));
        p.restore();
        ++pages;
        auto emitPages = [&](QTextDocument &doc) {
            for (int i = 0; i < doc.pageCount(); ++i) {
                writer.newPage();
                drawPage(p, doc, i, text);
                drawFooter(p, ++pages, text);
            }
        };
        emitPages(contents);
        emitPages(body);
        p.end();
    }
    QFile::remove(output);
    if (!QFile::rename(partial, output)) {
        std::fprintf(stderr, "manualpdf: cannot write %s\n", qPrintable(output));
        return 1;
    }
    std::printf("manualpdf: %d pages\n", pages);
    return 0;
}
