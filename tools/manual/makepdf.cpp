// Turns the manual's Markdown chapters and its pictures into one PDF: a cover, the
// table of contents with page numbers, every chapter on a new page, page numbers at
// the foot. Every picture has its caption (its Markdown text) printed under it; a
// heading, a picture and a line that ends in ":" stay on the page of what follows
// them. A paragraph a page break parts keeps two lines or more on either side, no
// page holds a single line, and a chapter's last page holds more than a few. A
// picture the text names and nobody made stops the build.
// Usage: manualpdf SOURCE_FOLDER PICTURE_FOLDER OUTPUT.pdf
#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextList>

#include <algorithm>
#include <cmath>
#include <memory>
#include <cstdio>
#include <limits>
#include <map>
#include <vector>

namespace {

constexpr int kDpi = 96;
constexpr double kFooter = 36; // room under the text for the page number
constexpr double kPictureScale = 0.8; // screen pixels to page pixels
constexpr double kPageBand = 4;
// The least part of a page a chapter's last page fills, where the chapter runs over: a
// few lines alone on a page read as left over.
constexpr double kShortestLastPage = 0.2;
constexpr int kCaptionProperty = QTextFormat::UserProperty + 1;
constexpr int kRestProperty = QTextFormat::UserProperty + 2; // a block parted at a page break, after the break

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

// The screen resolution a picture was taken at, from the one its file records: the
// picture tool takes them at twice the screen's, so that they stay sharp in print.
double pixelRatio(const QImage &image)
{
    const double dpi = image.dotsPerMeterX() * 0.0254;
    const double ratio = std::round(dpi / kDpi * 4) / 4;
    return ratio >= 1 ? ratio : 1;
}

QFont captionFont()
{
    QFont f = bodyFont();
    f.setPointSizeF(9);
    f.setItalic(true);
    return f;
}

// The captions of the pictures, in the order the Markdown names them: a picture's
// text between its brackets.
QStringList pictureCaptions(const QString &markdown)
{
    QStringList captions;
    const QRegularExpression picture(QStringLiteral("!\\[([^\\]]*)\\]\\([^)]*\\)"));
    for (auto m = picture.globalMatch(markdown); m.hasNext();)
        captions << m.next().captured(1).simplified();
    return captions;
}

// A picture by its name, from the first folder that has it; every layout of the body
// loads them all again, and they are read only once.
QImage picture(const QString &name, const QStringList &folders)
{
    static QHash<QString, QImage> loaded;
    if (const auto it = loaded.constFind(name); it != loaded.constEnd())
        return *it;
    QImage image;
    for (const QString &folder : folders) {
        const QString path = QDir(folder).filePath(name);
        if (QFileInfo(path).isFile() && image.load(path))
            break;
    }
    if (!image.isNull())
        loaded.insert(name, image);
    return image;
}

// Loads every picture the document names, scaled to the page, and puts its caption
// in a paragraph of its own under it; the names it cannot find are returned.
QStringList loadPictures(QTextDocument &doc, const QStringList &folders, double textWidth,
                         const QStringList &captions)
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
    // From the last to the first, so that a caption put in moves no picture still to come.
    for (size_t k = found.size(); k-- > 0;) {
        Found &f = found[k];
        const QString name = f.format.name();
        const QImage image = picture(name, folders);
        if (image.isNull()) {
            missing.prepend(name);
            continue;
        }
        doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
        double w = image.width() * kPictureScale / pixelRatio(image);
        if (w > textWidth)
            w = textWidth;
        f.format.setWidth(w);
        f.format.setHeight(w * image.height() / image.width());
        QTextCursor c(&doc);
        c.setPosition(f.position);
        c.setPosition(f.position + f.length, QTextCursor::KeepAnchor);
        c.setCharFormat(f.format);
        // A picture alone on its line stands centred, its caption under it.
        QTextBlockFormat bf = c.block().blockFormat();
        if (c.block().text().trimmed().size() <= 1) {
            bf.setAlignment(Qt::AlignHCenter);
            bf.setBottomMargin(2);
            c.setBlockFormat(bf);
            const QString caption = k < size_t(captions.size()) ? captions[int(k)] : QString();
            if (!caption.isEmpty()) {
                QTextCursor end(c.block());
                end.movePosition(QTextCursor::EndOfBlock);
                QTextBlockFormat cf;
                cf.setAlignment(Qt::AlignHCenter);
                cf.setTopMargin(0);
                cf.setBottomMargin(14);
                cf.setProperty(kCaptionProperty, true);
                QTextCharFormat text;
                text.setFont(captionFont());
                text.setForeground(QColor(60, 60, 60));
                end.insertBlock(cf, text);
                end.insertText(caption, text);
            }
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

bool isPicture(const QTextBlock &b)
{
    for (auto it = b.begin(); !it.atEnd(); ++it)
        if (it.fragment().isValid() && it.fragment().charFormat().isImageFormat())
            return true;
    return false;
}

// A block that must share its page with the block after it: a heading, a picture
// (its caption follows), a line that ends in ":" (what it announces follows) and the
// text a picture shows (the picture follows).
bool keptWithNext(const QTextBlock &b)
{
    // The first part of a parted block ends where a line did, not where its text does.
    if (b.next().isValid() && b.next().blockFormat().boolProperty(kRestProperty))
        return false;
    if (b.blockFormat().headingLevel() > 0 || isPicture(b) || b.text().trimmed().endsWith(QLatin1Char(':')))
        return true;
    return !b.blockFormat().hasProperty(kCaptionProperty) && b.next().isValid() && isPicture(b.next());
}

int pageOfY(double y, double pageHeight) { return int(std::floor((y + 1) / pageHeight)); }

// Where a line of a block is laid out: a page break moves the block's lines, not the
// block's own top.
double lineY(QTextDocument &doc, const QTextBlock &b, int line)
{
    double y = doc.documentLayout()->blockBoundingRect(b).top();
    if (const QTextLayout *lines = b.layout(); lines && lines->lineCount() > 0)
        y += lines->lineAt(std::clamp(line, 0, lines->lineCount() - 1)).y();
    return y;
}

int lineCount(const QTextBlock &b) { return b.layout() ? b.layout()->lineCount() : 0; }

// Every block remembers where it starts in the text before any cut, so that a cut
// found in one layout names the same place in the next, parted blocks and all. It is
// kept out of the block's format: a code block given its format anew is spaced
// otherwise.
void markPositions(QTextDocument &doc)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        b.setUserState(b.position());
}

int cutPosition(const QTextBlock &b, int line)
{
    const int start = b.userState();
    return line > 0 ? start + b.layout()->lineAt(line).textStart() : start;
}

// Where the text is cut, and whether the cut starts a page; a cut that does not is at
// a line the layout puts at a page's top by itself.
using Cuts = std::map<int, bool>;

// A cut the layout asks for; the cuts after it up to `voidUntil` were made for pages
// that it does away with.
struct Cut {
    int at = -1;
    bool newPage = false;
    int voidUntil = -1;
};

// Inside a block a cut parts it, its rest a block of its own that starts its page as
// a carried line does: the layout draws the last line of a block that runs over a page
// on the next page too, above the top. At a block's start a cut sends the whole block
// over.
void cutPages(QTextDocument &doc, const Cuts &cuts)
{
    // From the last to the first, so that a part made moves no cut still to come.
    for (auto it = cuts.rbegin(); it != cuts.rend(); ++it) {
        const auto [at, newPage] = *it;
        QTextCursor c(&doc);
        c.setPosition(at);
        QTextBlockFormat bf = c.blockFormat();
        if (!c.atBlockStart()) {
            // A page break carries the margin under the block before it to the next
            // page's top: the first part has none, like the line it ends with.
            QTextBlockFormat first = bf;
            first.setBottomMargin(0);
            c.setBlockFormat(first);
            bf.setTopMargin(0);
            bf.setProperty(kRestProperty, true);
            c.insertBlock(bf);
            c.block().setUserState(at);
            // The rest of a list item stays where its text was, without a second bullet.
            if (QTextList *list = c.block().textList())
                list->remove(c.block());
            bf = c.blockFormat();
        }
        if (newPage) {
            bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            c.setBlockFormat(bf);
        }
    }
}

// The first of the blocks that must go over to the next page with this one.
QTextBlock keptRun(QTextBlock b)
{
    while (b.previous().isValid() && keptWithNext(b.previous()) &&
           b.blockFormat().pageBreakPolicy() != QTextFormat::PageBreak_AlwaysBefore)
        b = b.previous();
    return b;
}

// Where a block's last line ends on its page, from the page's top.
double lineBottom(QTextDocument &doc, const QTextBlock &b, int line, double pageHeight)
{
    const double top = lineY(doc, b, line);
    return top + b.layout()->lineAt(line).height() - pageOfY(top, pageHeight) * pageHeight;
}

// A chapter whose last page the rest of the rules leave nearly empty takes whole blocks
// of the page before along, the fewest that fill a fifth of it, so that neither page is
// left so short; a paragraph is never parted for it. Where that would overfill the last
// page or empty the one before, the pages stay as they are. The first such chapter
// gives the cut, or none.
template <typename Page, typename Moving>
Cut balanceChapterEnd(QTextDocument &doc, double pageHeight, const Page &page, const Moving &moving)
{
    const double shortest = kShortestLastPage * pageHeight;
    QTextBlock chapter = doc.begin();
    QTextBlock last; // the chapter's last block with lines
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (lineCount(b) > 0)
            last = b;
        const QTextBlock next = b.next();
        if (next.isValid() && next.blockFormat().headingLevel() != 1)
            continue;
        const QTextBlock first = chapter;
        chapter = next;
        if (!last.isValid() || lineCount(first) == 0)
            continue;
        const int lastPage = page(last, lineCount(last) - 1);
        if (lastPage == page(first, 0))
            continue;
        const double filled = lineBottom(doc, last, lineCount(last) - 1, pageHeight);
        if (filled >= shortest)
            continue;
        // From the foot of the page before upwards, block by block.
        double before = -1; // where the page before ends
        for (QTextBlock c = last; c.isValid() && c.blockNumber() >= first.blockNumber(); c = c.previous()) {
            const int lines = lineCount(c);
            if (lines == 0 || page(c, 0) == lastPage)
                continue;
            if (page(c, 0) < lastPage - 1)
                break;
            if (before < 0)
                before = lineBottom(doc, c, lines - 1, pageHeight);
            // The rest of a parted paragraph goes over with its first part.
            if (c.blockFormat().boolProperty(kRestProperty))
                continue;
            const QTextBlock run = keptRun(c);
            if (lineCount(run) == 0 || page(run, 0) != lastPage - 1)
                break;
            const double top = lineY(doc, run, 0) - (lastPage - 1) * pageHeight;
            const double moved = before - top;
            if (filled + moved < shortest)
                continue;
            const double slack = 2 * c.layout()->lineAt(0).height();
            if (top < shortest || filled + moved + slack > pageHeight - 2 * kPageBand)
                break;
            // The breaks that made the last page came after the blocks that now go over.
            if (const int at = moving(run, 0); at >= 0)
                return {at, true, chapter.isValid() ? chapter.userState() : std::numeric_limits<int>::max()};
            break;
        }
    }
    return {-1, false};
}

// The next cut the layout asks for, once it is whole; at -1 when it asks for none. A
// page holds no block in part (a block that runs over is parted), no single line of
// a paragraph at either side of a break, no kept block without the one after it, and
// never just one line; then no chapter ends on a page of a few lines. The first fault in
// the text is mended first: a cut moves only what comes after it.
Cut nextCut(QTextDocument &doc, const Cuts &cuts)
{
    const auto startsPage = [&cuts](int at) { const auto it = cuts.find(at); return it != cuts.end() && it->second; };
    doc.pageCount(); // finishes the layout
    const double pageHeight = doc.pageSize().height();
    const auto page = [&](const QTextBlock &b, int line) { return pageOfY(lineY(doc, b, line), pageHeight); };
    std::map<int, int> linesOnPage;
    std::map<int, std::pair<int, int>> firstOnPage; // block and line
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (int i = 0; i < lineCount(b); ++i)
            if (++linesOnPage[page(b, i)] == 1)
                firstOnPage[page(b, i)] = {b.blockNumber(), i};
    // A cut that moves lines to the next page: none where they start a page already.
    const auto moving = [&](const QTextBlock &b, int line) {
        const int at = cutPosition(b, line);
        const bool starts = firstOnPage[page(b, line)] == std::pair{b.blockNumber(), line};
        return starts || startsPage(at) ? -1 : at;
    };
    // A block goes over with the blocks kept with it, or alone when they fill a page.
    const auto moveBlock = [&](const QTextBlock &b) {
        const int run = moving(keptRun(b), 0);
        return run >= 0 ? run : moving(b, 0);
    };
    // A block's lines from this one on go over, where two stay; else the whole block.
    const auto moveFrom = [&](const QTextBlock &b, int line) {
        int first = line;
        while (first > 0 && page(b, first - 1) == page(b, line))
            --first;
        return line - first >= 2 ? moving(b, line) : moveBlock(b);
    };
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const int lines = lineCount(b);
        if (lines == 0)
            continue;
        // A block that starts a hair above a page's foot can have its first line left
        // on the page's edge, drawn on both pages, and a page break before it then
        // leaves a blank page: the two lines before go over with it instead.
        for (int i = 0; i < lines; ++i) {
            const double top = lineY(doc, b, i), bottom = top + b.layout()->lineAt(i).height();
            const double pageTop = pageOfY(top, pageHeight) * pageHeight;
            if (top >= pageTop + kPageBand - 0.5 && bottom <= pageTop + pageHeight - kPageBand + 0.5)
                continue;
            QTextBlock previous = b.previous();
            while (i == 0 && previous.isValid() && lineCount(previous) == 0)
                previous = previous.previous();
            int at = -1;
            if (i > 0)
                at = moveFrom(b, i - 1);
            else if (previous.isValid())
                at = moveFrom(previous, lineCount(previous) - 2);
            if (at < 0 && !startsPage(cutPosition(b, i)))
                at = cutPosition(b, i);
            if (at >= 0)
                return {at, true};
        }
        // A page of one line takes the two lines before it along.
        const QTextBlock before = b.previous();
        if (lines == 1 && linesOnPage[page(b, 0)] == 1 && !isPicture(b) &&
            b.blockFormat().pageBreakPolicy() != QTextFormat::PageBreak_AlwaysBefore && before.isValid() &&
            lineCount(before) > 0) {
            if (const int at = moveFrom(before, lineCount(before) - 2); at >= 0)
                return {at, true};
        }
        for (int k = 1; k < lines; ++k) {
            if (page(b, k) == page(b, k - 1))
                continue;
            int after = 1;
            while (k + after < lines && page(b, k + after) == page(b, k))
                ++after;
            int at = -1;
            if (k == 1)
                at = moveBlock(b);
            else if (after == 1)
                at = moveFrom(b, k - 1);
            if (at >= 0)
                return {at, true};
            if (!cuts.count(cutPosition(b, k)))
                return {cutPosition(b, k), false};
            break;
        }
        const QTextBlock next = b.next();
        if (!next.isValid() || !keptWithNext(b))
            continue;
        // A heading takes two lines of its text along, where its text has them.
        if (page(b, lines - 1) == page(next, b.blockFormat().headingLevel() > 0 ? 1 : 0))
            continue;
        if (const int at = moveBlock(b); at >= 0)
            return {at, true};
    }
    return balanceChapterEnd(doc, pageHeight, page, moving);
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
        headings.push_back({level, b.text(), pageOfY(lineY(doc, b, 0), pageHeight)});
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
        // is laid out again only when an event loop gets to it, and is not drawn. So
        // the body is made anew for every page break the layout asks for.
        const QStringList folders{pictures, QDir(sources).filePath(QStringLiteral("pictures"))};
        QTextDocument front;
        front.setMarkdown(cover, QTextDocument::MarkdownDialectGitHub);
        QStringList missing = loadPictures(front, folders, text.width(), {});
        Cuts cuts;
        auto makeBody = [&](QTextDocument &doc) {
            doc.setMarkdown(chapters, QTextDocument::MarkdownDialectGitHub);
            const QStringList lost = loadPictures(doc, folders, text.width(), pictureCaptions(chapters));
            breakChapters(doc);
            markPositions(doc);
            cutPages(doc, cuts);
            prepare(doc, &writer, text);
            return lost;
        };
        auto body = std::make_unique<QTextDocument>();
        missing += makeBody(*body);
        if (!missing.isEmpty()) {
            std::fprintf(stderr, "manualpdf: pictures named and not found: %s\n",
                         qPrintable(missing.join(QStringLiteral(", "))));
            return 1;
        }
        for (Cut cut = nextCut(*body, cuts); cut.at >= 0; cut = nextCut(*body, cuts)) {
            if (cut.voidUntil > cut.at)
                cuts.erase(cuts.upper_bound(cut.at), cuts.lower_bound(cut.voidUntil));
            cuts[cut.at] = cut.newPage;
            body = std::make_unique<QTextDocument>();
            makeBody(*body);
        }
        const std::vector<Heading> toc = headings(*body);

        prepare(front, &writer, text);

        // The contents' own length decides where the chapters begin.
        QTextDocument contents;
        prepare(contents, &writer, text);
        contents.setHtml(contentsHtml(toc, 0));
        const int firstChapterPage = 1 + contents.pageCount() + 1;
        contents.setHtml(contentsHtml(toc, firstChapterPage));

        QPainter p(&writer);
        // Screen pictures as they were taken: a lossy encoding blurs their small text.
        p.setRenderHint(QPainter::LosslessImageRendering);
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
        emitPages(*body);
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
