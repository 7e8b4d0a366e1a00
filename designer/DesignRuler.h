#pragma once

#include <QWidget>

class DesignCanvas;

// A ruler in millimetres beside the canvas's scroll area. It stays in place while the label
// scrolls under it, follows the zoom, and marks where the pointer is.
class DesignRuler : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Thickness = 22; // px

    DesignRuler(DesignCanvas &canvas, Qt::Orientation orientation, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    // Where the pointer is, in millimetres, or a negative value for nowhere.
    void setMarker(double mm);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The ruler's pixel for a length on the label.
    double toRuler(double mm) const;

    DesignCanvas &m_canvas;
    Qt::Orientation m_orientation;
    double m_marker = -1;
};
