#pragma once

#include "label/LabelArt.h"

#include <QWidget>

class DesignEditor;

// One label drawn large at a zoom, with an optional grid that moves snap to. Click selects an object, Shift+click adds or removes one, dragging on empty
// space selects with a rubber band, dragging a selected object moves the selection, dragging
// the corner handle of a single object resizes it, Delete removes, arrow keys nudge (by the grid step while snapping,
// Shift for further). Ctrl+wheel zooms. Every change goes through the editor.
class DesignCanvas : public QWidget
{
    Q_OBJECT
public:
    static constexpr double MinZoom = 0.25;
    static constexpr double MaxZoom = 16.0;
    static constexpr double NudgeMm = 0.5;
    static constexpr double FarNudgeMm = 5.0;

    explicit DesignCanvas(DesignEditor &editor, QWidget *parent = nullptr);

    // The one selected object, or -1.
    int selected() const;
    void select(int index);

    // 1 is the label's real size on a 96 dpi screen.
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    void zoomIn() { setZoom(m_zoom * 1.25); }
    void zoomOut() { setZoom(m_zoom / 1.25); }
    // The zoom at which the whole label fits into a viewport of that size.
    double fitZoom(const QSize &viewport) const;

    bool gridVisible() const { return m_gridVisible; }
    void setGridVisible(bool visible);
    double gridStep() const { return m_gridStep; }
    void setGridStep(double mm);
    bool snapping() const { return m_snap; }
    void setSnapping(bool on) { m_snap = on; }
    // A position in millimetres as a move places it: on the grid while snapping, else to a tenth.
    QPointF snapped(const QPointF &mm) const;

    double pxPerMm() const;
    QPointF toMm(const QPointF &px) const;
    QPointF toPx(const QPointF &mm) const;

    QSizeF labelSizeMm() const;
    QSize sizeHint() const override;

signals:
    void zoomChanged(double zoom);
    // Where the pointer is on the label, in millimetres.
    void pointerMoved(const QPointF &mm);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    enum class Drag { None, Move, Resize, Band };
    static constexpr double margin = 16; // px around the label
    static constexpr double handle = 8; // px

    int objectAt(const QPointF &mm) const;
    QPointF labelOrigin() const; // px
    QRectF handleRect(int index) const;
    void updateSize();
    void paintGrid(QPainter &painter, const QRectF &labelPx) const;

    DesignEditor &m_editor;
    LabelArt m_art; // images decoded once; barcodes stay placeholders here
    double m_zoom = 4.0;
    bool m_gridVisible = true;
    double m_gridStep = 1.0;
    bool m_snap = true;

    Drag m_drag = Drag::None;
    int m_dragObject = -1;
    QPointF m_pressMm;
    QPointF m_pressPx;
    QRectF m_startRect;
    QRectF m_band; // px
    int m_gesture = 0;
    bool m_moved = false; // the current drag has moved the selection
};
