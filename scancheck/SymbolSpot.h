#pragma once

#include "label/LabelDesign.h"

#include <QByteArray>
#include <QImage>
#include <QMarginsF>
#include <QRectF>
#include <QTransform>
#include <optional>

// One symbol of a label as the check sees it: the value it must carry, where its dark modules
// lie and how wide its narrowest module (or bar) is.
struct SymbolSpot
{
    int object = -1; // in the design
    Symbology symbology = Symbology::Qr;
    QByteArray value; // in UTF-8
    QTransform toLabel; // from the object's upright box (corner at 0, 0) to the label, millimetres
    QRectF extentMm; // the dark modules, in the upright box
    double moduleMm = 0; // 0: not known

    // What must stay free of anything dark around the extent: four modules around a
    // two-dimensional symbol, ten narrow bars before and after a linear one.
    QMarginsF quietMm() const;
    // The object's box upright, corner at 0, 0, and the transform that puts it on the label.
    static QTransform uprightToLabel(const DesignObject &o);
    static QSizeF uprightSize(const DesignObject &o);
};

// Where the dark pixels of a symbol's picture lie and its narrowest run of one shade across them:
// a module, or a narrow bar or space. None for a picture without a dark pixel.
struct SymbolPixels
{
    QRect dark;
    int narrowest = 0;
    static std::optional<SymbolPixels> measure(const QImage &picture);
};
