#pragma once

#include <QWidget>
#include <cstdint>

// The picture control: draws the shared picture and passes its mouse input on as signals.
class PictureView : public QWidget {
    Q_OBJECT
public:
    explicit PictureView(QWidget *parent);
    // False where the display server draws the picture behind the view.
    void setPaintsPicture(bool paints) { m_paintsPicture = paints; }

signals:
    void aboutToPaint();
    // Every press, the second of a double-click too: which press completes one is the program's to tell.
    void mousePressed(Qt::MouseButton button, QPoint globalPosition, std::uint32_t timeMs);
    void mouseMoved(QPoint globalPosition, Qt::MouseButtons held);
    void mouseReleased(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_paintsPicture = true;
};
