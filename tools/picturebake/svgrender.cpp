/*
 * Fills a premultiplied ARGB32 image with transparency, then paints the SVG, scaled to fill that
 * image, with antialiasing.
 */
#include "svgrender.h"

#include <QPainter>
#include <QSvgRenderer>

QImage renderSvg(const QString &path, QSize size)
{
    QSvgRenderer svg(path);
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    if (!svg.isValid())
        return img;
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    svg.render(&p);
    p.end();
    return img;
}
