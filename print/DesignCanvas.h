#pragma once

#include <QWidget>

class DesignEditor;

// One label drawn large: click selects an object, dragging moves it, dragging its corner
// handle resizes it, Delete removes it. Every change goes through the editor.
class DesignCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit DesignCanvas(DesignEditor &editor, QWidget *parent = nullptr);

    int selected() const { return m_selected; }
    void select(int index);
    double pxPerMm() const;
    QPointF toMm(const QPointF &px) const;
    QPointF toPx(const QPointF &mm) const;

    QSize sizeHint() const override { return {640, 400}; }

signals:
    void selectionChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum class Drag { None, Move, Resize };
    static constexpr double margin = 20; // px around the label
    static constexpr double handle = 8; // px

    int objectAt(const QPointF &mm) const;
    QRectF handleRect(int index) const;

    DesignEditor &m_editor;
    int m_selected = -1;
    Drag m_drag = Drag::None;
    QPointF m_pressMm;
    QRectF m_startRect;
    int m_gesture = 0;
};
