#pragma once
// Draws one SVG onto a transparent picture of the given size, antialiased, so that
// stacked layers compose by alpha. An SVG that does not load gives the empty picture.
#include <QImage>
#include <QSize>
#include <QString>

QImage renderSvg(const QString &path, QSize size);
